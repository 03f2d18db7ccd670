// The props shop's and the pet shop's pictures and buttons, on a sheet of
// their own (img/plistShop) that the game loads with the other interface
// sheets. The layouts assets/res/UIPropsShopDialog.csb,
// UIPetShopLayer.csb and UIPetShopNiaoNode.csb place them; where a layout
// puts a widget on a picture (the title on its ribbon, the card on its slot)
// the picture is drawn so the widget lands where it looks right.
#include <cmath>

#include "AtlasWriter.h"
#include "Canvas.h"
#include "Recipe.h"
#include "ui_EndDialogs.h"
#include "ui_Pieces.h"

namespace {

using namespace content;
using namespace ui;

const Rgba kPetBlue = hex(0x3D8FE0);
const Rgba kSlotTop = hex(0xFFFDF4);
const Rgba kSlotLow = hex(0xF6E2B8);

// A ribbon with its word: the title over a shop.
void titleRibbon(const Canvas& c, Rgba base, const char* word) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), tail = 26, body = h - 12;
    // The folded tails behind the band.
    for (int side = 0; side < 2; ++side) {
        double x0 = side ? w - tail - 10 : 10, x1 = side ? w - 2 : tail + 10;
        double tip = side ? w - 2 : 2;
        cairo_move_to(cr, x0, 14);
        cairo_line_to(cr, x1, 14);
        cairo_line_to(cr, tip + (side ? -12 : 12), 14 + body / 2);
        cairo_line_to(cr, x1, 14 + body - 4);
        cairo_line_to(cr, x0, 14 + body - 4);
        cairo_close_path(cr);
        fillV(cr, base.darker(0.25), base.darker(0.45), 2);
    }
    roundedRect(cr, tail, 4, w - 2 * tail, body, 12);
    fillV(cr, base.lighter(0.25), base.darker(0.1), 2.5);
    roundedRect(cr, tail + 6, 8, w - 2 * tail - 12, body * 0.35, 8);
    fillV(cr, {1, 1, 1, 0.30}, {1, 1, 1, 0.0});
    label(cr, word, titleFontFile(), h * 0.46, w / 2, 4 + body / 2, kWhite, hex(0xFFF0C8), 3);
}

// The slot a prop's card stands in: a cream tile with a soft well where the
// bubble sits and a shelf for its price line.
void propSlot(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 5, w - 4, h - 6, 18);
    setColour(cr, kOutline.withAlpha(0.25));
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 4, h - 6, 18);
    fillV(cr, kSlotTop, kSlotLow, 2, kPanelEdge.darker(0.25));
    ellipsePath(cr, w / 2, h * 0.42, w * 0.36, h * 0.3);
    fillV(cr, hex(0xF2D9A6, 0.8), hex(0xFFF6E0, 0.4));
    roundedRect(cr, 10, h - 36, w - 20, 26, 12);
    setColour(cr, kPanelEdge.withAlpha(0.25));
    cairo_fill(cr);
}

// The free-coins button: a green pill with a coin and a play mark, since the
// coins come with a video.
void freeCoinsButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    pillBody(c, kGo);
    double h = c.height(), cx = 32, cy = (h - 6) / 2;
    circlePath(cr, cx, cy, 17);
    fillV(cr, kGold.lighter(0.3), kGoldShade, 2);
    circlePath(cr, cx, cy, 11);
    stroke(cr, kGoldShade.darker(0.2), 2);
    cairo_move_to(cr, cx - 4, cy - 6);
    cairo_line_to(cr, cx + 6, cy);
    cairo_line_to(cr, cx - 4, cy + 6);
    cairo_close_path(cr);
    setColour(cr, kWhite);
    cairo_fill(cr);
    label(cr, "Free Coins", titleFontFile(), 21, 58, cy, kWhite, hex(0xFFF4D6), 2.5, Align::Left);
}

// The carousel's arrow: a round orange button with a white arrowhead
// pointing right; the layout mirrors it for the left one.
void turnArrow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 3;
    roundButton(cr, cx, cy, r, kSecondary);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.25, cy - r * 0.45);
    cairo_line_to(cr, cx + r * 0.4, cy);
    cairo_line_to(cr, cx - r * 0.25, cy + r * 0.45);
    stroke(cr, kOutline, r * 0.36, true);
    stroke(cr, kWhite, r * 0.22);
}

// The stand a pet sits on: a grassy mound with a soft shadow.
void pedestal(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ellipsePath(cr, w / 2, h * 0.62, w / 2 - 2, h * 0.34);
    setColour(cr, kOutline.withAlpha(0.25));
    cairo_fill(cr);
    ellipsePath(cr, w / 2, h * 0.45, w / 2 - 4, h * 0.4);
    fillV(cr, kMeadowTop.lighter(0.2), kMeadowLow, 2.2);
    ellipsePath(cr, w / 2, h * 0.36, w * 0.34, h * 0.16);
    fillV(cr, {1, 1, 1, 0.28}, {1, 1, 1, 0.0});
}

// The plate the pet's name shows on.
void namePlate(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 4, w - 4, h - 6, (h - 6) / 2);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 4, h - 6, (h - 6) / 2);
    fillV(cr, kPetBlue.lighter(0.3), kPetBlue.darker(0.2), 2);
}

// The strength bar: a dark trough and its fill, warm from yellow to red.
void barTrough(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    fillV(cr, hex(0x2E1A12), hex(0x4A2C1E), 2);
}

void barFill(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    addStop(p, 0, kGold);
    addStop(p, 0.6, kSecondary);
    addStop(p, 1, kClose);
    fillWith(cr, p);
    roundedRect(cr, 4, 2, w - 8, h * 0.35, h * 0.2);
    fillV(cr, {1, 1, 1, 0.45}, {1, 1, 1, 0.0});
}

// The pet shop's main panel: a blue-rimmed frame round a sky board, so the
// pets stand out; its title comes on a ribbon of its own above it.
void petBoard(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 3, 8, w - 6, h - 10, 40);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    roundedRect(cr, 3, 3, w - 6, h - 10, 40);
    fillV(cr, kPetBlue.lighter(0.35), kPetBlue.darker(0.2), 2.5);
    roundedRect(cr, 16, 16, w - 32, h - 36, 28);
    fillV(cr, kSkyLow, kSkyTop.lighter(0.3), 2);
    // A meadow along the bottom of the board, where the pets stand.
    cairo_save(cr);
    roundedRect(cr, 16, 16, w - 32, h - 36, 28);
    cairo_clip(cr);
    cairo_move_to(cr, 0, h * 0.62);
    cairo_curve_to(cr, w * 0.3, h * 0.56, w * 0.7, h * 0.66, w, h * 0.6);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop.lighter(0.15), kMeadowLow);
    cairo_restore(cr);
}

// What a finger touches over a pet: nothing to see.
void clear(const Canvas&) {}

void buildShopSheet(AtlasWriter& a) {
    a.draw("img/ui/propsShopPanel.png", 440, 640, [](const Canvas& c) { dialogPanel(c, kSecondary, 260); });
    a.draw("img/ui/propsSlot.png", 124, 150, propSlot);
    a.draw("img/ui/shopFreeCoins.png", 200, 60, freeCoinsButton);
    a.draw("img/ui/petShopPanel.png", 400, 440, petBoard);
    a.draw("img/ui/petShopTitle.png", 300, 70, [](const Canvas& c) { titleRibbon(c, kPetBlue, "Pet Shop"); });
    a.draw("img/ui/petArrow.png", 56, 56, turnArrow);
    a.draw("img/ui/petChoose.png", 170, 60, [](const Canvas& c) { pillButton(c, kGo, "Choose", 24); });
    a.draw("img/ui/petPedestal.png", 170, 60, pedestal);
    a.draw("img/ui/petNamePlate.png", 150, 36, namePlate);
    a.draw("img/ui/petBarBg.png", 240, 22, barTrough);
    a.draw("img/ui/petBar.png", 240, 22, barFill);
    a.draw("img/ui/petTouch.png", 140, 96, clear);
}

}  // namespace

CONTENT_RECIPE("ui-shops", ({}), ({"img/plistShop.plist", "img/plistShop.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistShop", buildShopSheet); });
