// The props purchase popup's pictures and buttons, and the tick of the
// chosen bird.
#include "ui_PropsPopup.h"

#include <cmath>

#include "Canvas.h"
#include "ui_Pieces.h"

namespace ui {

namespace {

using namespace content;

const Rgba kDiamond = hex(0x4FC3F7);
const Rgba kBadge = hex(0xE8453C);

// The well the quantity shows in: a dark inset with a cream rim, the same
// browns as the board round it.
void quantityWell(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, 10);
    fillV(cr, hex(0xFFF9E8), hex(0xF3D6A0), 1.5);
    roundedRect(cr, 5, 5, w - 10, h - 10, 7);
    fillV(cr, hex(0x2E1A12), hex(0x4A2C1E));
    roundedRect(cr, 6, 6, w - 12, (h - 12) * 0.35, 5);
    fillV(cr, {0, 0, 0, 0.25}, {0, 0, 0, 0});
}

// The bargain badge in the card's top right corner: a red burst with a
// white per-cent sign, tilted like a sticker.
void discountBadge(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 1.5;
    starPath(cr, cx, cy, r, r * 0.78, 12, deg(8));
    fillV(cr, kBadge.lighter(0.3), kBadge.darker(0.15), 1.5);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, deg(-12));
    label(cr, "%", titleFontFile(), r * 1.05, 0, 0, kWhite, hex(0xFFE6E0), 1.6);
    cairo_restore(cr);
    highlight(cr, cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.16, 0.6);
}

// The frame of a card's price line: a dark translucent pill the currency
// icon and the digits sit on.
void priceFrame(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    setColour(cr, hex(0x2A1812, 0.7));
    cairo_fill_preserve(cr);
    stroke(cr, hex(0xFFF4D6, 0.5), 1.5);
}

// The diamond of prices in diamonds: a cut gem, lit from the top left.
void diamondIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    const double top = h * 0.2, girdle = h * 0.38, bottom = h * 0.88;
    const double l = w * 0.1, r = w * 0.9, tl = w * 0.3, tr = w * 0.7;
    cairo_move_to(cr, tl, top);
    cairo_line_to(cr, tr, top);
    cairo_line_to(cr, r, girdle);
    cairo_line_to(cr, w / 2, bottom);
    cairo_line_to(cr, l, girdle);
    cairo_close_path(cr);
    fillV(cr, kDiamond.lighter(0.45), kDiamond.darker(0.3), 2);
    // Facets: the table's edges running down to the point.
    cairo_move_to(cr, l, girdle);
    cairo_line_to(cr, r, girdle);
    cairo_move_to(cr, tl, top);
    cairo_line_to(cr, w * 0.4, girdle);
    cairo_line_to(cr, w / 2, bottom);
    cairo_line_to(cr, w * 0.6, girdle);
    cairo_line_to(cr, tr, top);
    stroke(cr, kWhite.withAlpha(0.55), 1.2);
    twinkle(cr, w * 0.28, h * 0.3, 4);
}

// The tick on the chosen bird: a green disc with a white check.
void tick(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 2;
    roundButton(cr, cx, cy, r, kGo);
    cairo_move_to(cr, cx - r * 0.45, cy + r * 0.02);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.36);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.34);
    stroke(cr, kOutline, r * 0.42, true);
    stroke(cr, kWhite, r * 0.24);
}

// The minus and plus beside the quantity: small round buttons, orange to
// take one away, green to add one.
void stepButton(const Canvas& c, bool plus) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 2.5;
    roundButton(cr, cx, cy, r, plus ? kGo : kSecondary);
    cairo_new_path(cr);
    roundedRect(cr, cx - r * 0.5, cy - r * 0.13, r, r * 0.26, r * 0.13);
    if (plus) roundedRect(cr, cx - r * 0.13, cy - r * 0.5, r * 0.26, r, r * 0.13);
    stroke(cr, kOutline, 3, true);
    fillV(cr, kWhite, hex(0xFFF4D6));
}

}  // namespace

void addPropsPopupPictures(AtlasWriter& a) {
    a.draw("img/ui/djheidi2.png", 60, 34, quantityWell);
    a.draw("img/ui/dazhe.png", 34, 34, discountBadge);
    a.draw("img/ui/kuang007.png", 80, 24, priceFrame);
    a.draw("img/ui/icon3.png", 40, 40, diamondIcon);
    a.draw("img/ui/gou.png", 34, 34, tick);
}

void addPropsPopupButtons(AtlasWriter& a) {
    a.draw("img/ui/menu10.png", 38, 38, [](const Canvas& c) { stepButton(c, false); });
    a.draw("img/ui/menu9.png", 38, 38, [](const Canvas& c) { stepButton(c, true); });
    a.draw("img/ui/menu17.png", 120, 50, [](const Canvas& c) { pillButton(c, kGo, "Buy", 24); });
}

}  // namespace ui
