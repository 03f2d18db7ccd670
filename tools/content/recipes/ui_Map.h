#pragma once

// The art of the level map's nodes and of the level info dialog. The game
// finds these frames in the sheets it always loads, so they join the dialog
// sheets drawn by ui_dialogs.cpp: badges, stars, pictures and panels the
// panel sheet (img/plistUi1), buttons the button sheet (img/plistUi2).
//
// The node places its children at fixed points round its badge (the number
// 4 above the centre, the stars 19 to 24 below it, the crown 30 above), so
// the badge is drawn to carry them there. The dialog's layout,
// assets/res/UIChapterInfo.csb, places the rest; its numbers and these sizes
// move together.

#include "AtlasWriter.h"

namespace ui {

void addMapPictures(content::AtlasWriter& a);
void addMapButtons(content::AtlasWriter& a);

}  // namespace ui
