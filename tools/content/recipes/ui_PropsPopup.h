#pragma once

// The art of the props purchase popup and the birds' tick: the popup is
// built in code on the question box's board, so its pictures join the
// dialog sheets drawn by ui_dialogs.cpp, which the game always loads:
// pictures the panel sheet (img/plistUi1), buttons the button sheet
// (img/plistUi2).
//
// The popup places its children at fixed points of the board (the quantity
// well under the card, minus and plus 50 points either side of it), so the
// sizes here keep them from overlapping.

#include "AtlasWriter.h"

namespace ui {

void addPropsPopupPictures(content::AtlasWriter& a);
void addPropsPopupButtons(content::AtlasWriter& a);

}  // namespace ui
