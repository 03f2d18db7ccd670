#pragma once

// The art of the dialogs at the end of play: pause, win, lose, the continue
// offer, the life shop and the video notices. The game loads a fixed set of
// atlases before any dialog, so these frames join the dialog sheets drawn by
// ui_dialogs.cpp: panels, pictures and captions the panel sheet
// (img/plistUi1), buttons the button sheet (img/plistUi2).
//
// The layouts in assets/res/UI*Dialog.csb place these frames; where a layout
// puts a widget on a panel (the title on the ribbon, a number on a plaque)
// the frame is drawn so the widget lands where it looks right, and the
// numbers here and in the layouts move together.

#include <cairo.h>

#include <string>

#include "AtlasWriter.h"
#include "Canvas.h"

namespace ui {

void addEndDialogPanels(content::AtlasWriter& a);
void addEndDialogButtons(content::AtlasWriter& a);

// The pieces other dialogs draw with: the wooden panel with its title
// ribbon, the red heart of lives, and a pill button with a word and a price
// in hearts.
void dialogPanel(const content::Canvas& c, content::Rgba ribbon, double ribbonWidth);
void heartIcon(cairo_t* cr, double cx, double cy, double size);
void heartPricedButton(const content::Canvas& c, content::Rgba base, const std::string& word,
                       const std::string& hearts);

// A burst of n soft rays round (cx, cy), fading out towards r: the shine
// behind something won.
void rays(cairo_t* cr, double cx, double cy, double r, content::Rgba colour, int n);

}  // namespace ui
