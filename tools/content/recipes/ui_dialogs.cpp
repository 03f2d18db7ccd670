// The question box and the toast every screen shares (img/plistUi1) and
// their buttons (img/plistUi2); the end-of-play dialogs, the props popup and
// the map add theirs.
#include <algorithm>
#include <cmath>

#include "AtlasWriter.h"
#include "Canvas.h"
#include "Recipe.h"
#include "ui_EndDialogs.h"
#include "ui_Map.h"
#include "ui_Pieces.h"
#include "ui_PropsPopup.h"

namespace {

using namespace content;
using namespace ui;

// The question box: a cream frame round a dark warm board, because the game
// writes its question in plain white text. The OK and Cancel buttons stand
// on its bottom edge, the close button in its top right corner.
void drawQuestionBox(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 5, w - 4, h - 6, 44);
    setColour(cr, kOutline.withAlpha(0.35));
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 4, h - 6, 44);
    fillV(cr, hex(0xFFF9E8), hex(0xF3D6A0), 2.5);
    roundedRect(cr, 7, 7, w - 14, h - 16, 39);
    stroke(cr, kPanelEdge, 3);
    roundedRect(cr, 18, 18, w - 36, h - 38, 28);
    fillV3(cr, hex(0x6E4634), hex(0x553426), hex(0x402519), 2);
    // A soft light on the board's top half and a faint inner rim.
    roundedRect(cr, 26, 24, w - 52, (h - 38) * 0.35, 22);
    fillV(cr, {1, 1, 1, 0.10}, {1, 1, 1, 0.0});
    roundedRect(cr, 21, 21, w - 42, h - 44, 25);
    stroke(cr, {1, 1, 1, 0.10}, 1.5);
}

void drawCloseButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 2.5;
    roundButton(cr, cx, cy, r, kClose);
    // Both bars as one shape: outline first, then the white over it, so the
    // crossing shows no seam.
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, kPi / 4 + i * kPi / 2);
        roundedRect(cr, -r * 0.55, -3.6, r * 1.1, 7.2, 3.6);
        cairo_restore(cr);
    }
    stroke(cr, kOutline, 3.6, true);
    fillV(cr, kWhite, hex(0xFFE6E0));
}

// The toast's backing, stretched by the game to the message: a dark warm
// translucent pill. Corners stay inside a third of each side, the default
// stretch margins.
void drawToastBacking(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, 28);
    setColour(cr, hex(0x2A1812, 0.78));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xFFF4D6, 0.45), 2);
    roundedRect(cr, 6, 5, w - 12, h * 0.3, 14);
    fillV(cr, {1, 1, 1, 0.12}, {1, 1, 1, 0});
}

void buildDialogPanels(AtlasWriter& a) {
    a.draw("img/ui/djheidi.png", 440, 300, drawQuestionBox);
    a.draw("img/ui/blank.png", 96, 96, drawToastBacking);
    addEndDialogPanels(a);
    addPropsPopupPictures(a);
    addMapPictures(a);
}

void buildDialogButtons(AtlasWriter& a) {
    a.draw("img/ui/menu2.png", 124, 56, [](const Canvas& c) { pillButton(c, kGo, "OK", 24); });
    a.draw("img/ui/menu16.png", 124, 56, [](const Canvas& c) { pillButton(c, kClose, "Cancel", 21); });
    a.draw("img/ui/menu12.png", 50, 50, drawCloseButton);
    addEndDialogButtons(a);
    addPropsPopupButtons(a);
    addMapButtons(a);
}

}  // namespace

CONTENT_RECIPE("ui-dialogs", ({}),
               ({"img/plistUi1.plist", "img/plistUi1.png", "img/plistUi2.plist", "img/plistUi2.png"}),
               [](const content::Context& c) {
                   return writeAtlas(c, "img/plistUi1", buildDialogPanels) &&
                          writeAtlas(c, "img/plistUi2", buildDialogButtons);
               });
