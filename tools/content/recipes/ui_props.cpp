// The prop icons, img/plistGift, shown in the prop bubbles and the props popup.
#include <algorithm>
#include <cmath>

#include "AtlasWriter.h"
#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"
#include "ui_Pieces.h"

namespace {

using namespace content;
using namespace ui;

// One icon per prop, 64 x 64, each showing what the prop does to a shot:
// skill1 pierce (PROPS_CHUANCHI), skill2 long aim (ZHUNXIN), skill3 bomb
// (ZHADAN), skill4 rainbow (QICAI), skill5 the row-clearing shot (no prop
// of its own: the picture for a prop the game does not know), skill6 same
// colour (TONGSE), skill7 five more balls (BUSHU5), skill8 ten more seconds
// (SHIJIAN10).

void iconPierce(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double tx = 12, ty = 52;                 // tail
    const double ux = M_SQRT1_2, uy = -M_SQRT1_2;  // along the shaft
    const double nx = M_SQRT1_2, ny = M_SQRT1_2;   // across it
    // Speed lines trailing behind.
    for (int side = -1; side <= 1; side += 2) {
        double sx = tx + nx * side * 7 - ux * 2, sy = ty + ny * side * 7 - uy * 2;
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, sx - ux * 8, sy - uy * 8);
        stroke(cr, {1, 1, 1, 0.95}, 2.2);
    }
    // Two balls skewered on one arrow: it flies on through the board.
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, 50, 14);
    stroke(cr, kOutline, 6.5, true);
    stroke(cr, hex(0xC98A45), 3.5);
    ball(c, 24, 40, 11, 4);
    ball(c, 39, 25, 10, 1);
    // The shaft shows between the balls where it runs through them.
    cairo_move_to(cr, 29, 35);
    cairo_line_to(cr, 33.5, 30.5);
    stroke(cr, kOutline, 6.5, true);
    stroke(cr, hex(0xC98A45), 3.5);
    // Fletching and a gold head.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, tx + ux * 9, ty + uy * 9);
        cairo_line_to(cr, tx + ux * 3 + nx * side * 7, ty + uy * 3 + ny * side * 7);
        cairo_line_to(cr, tx - ux * 3 + nx * side * 7, ty - uy * 3 + ny * side * 7);
        cairo_line_to(cr, tx, ty);
        cairo_close_path(cr);
        fillLitBase(cr, kClose, 1.4);
    }
    cairo_move_to(cr, 60, 4);
    cairo_line_to(cr, 56, 20);
    cairo_line_to(cr, 51.5, 16.5);
    cairo_line_to(cr, 48, 12);
    cairo_line_to(cr, 44, 8);
    cairo_close_path(cr);
    fillV(cr, hex(0xFFF08A), kGoldShade, 1.8);
}

void iconAim(const Canvas& c) {
    cairo_t* cr = c.cr();
    aimDots(cr, 6, 60, 27, 37, 4, 3.2);
    double cx = 37, cy = 27, r = 19;
    circlePath(cr, cx, cy, r);
    setColour(cr, {1, 1, 1, 0.45});
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    stroke(cr, kOutline, 7.5, true);
    stroke(cr, kClose, 4);
    circlePath(cr, cx, cy, r * 0.45);
    stroke(cr, kOutline, 5, true);
    stroke(cr, kClose.lighter(0.2), 2);
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62);
        cairo_line_to(cr, cx + std::cos(a) * (r + 6), cy + std::sin(a) * (r + 6));
        stroke(cr, kOutline, 5.5, true);
        stroke(cr, kWhite, 2.4);
    }
    circlePath(cr, cx, cy, 3);
    fillLitBase(cr, kClose, 1.4);
    glossEllipse(cr, cx - 8, cy - 11, 6, 3, 0.8);
}

void iconBomb(const Canvas& c) {
    cairo_t* cr = c.cr();
    // Fuse first, the body covers its end.
    cairo_move_to(cr, 41, 20);
    cairo_curve_to(cr, 45, 12, 50, 14, 52, 9);
    stroke(cr, kOutline, 5, true);
    stroke(cr, hex(0xC98A45), 2.5);
    cairo_save(cr);
    cairo_translate(cr, 40, 22);
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -6, -5, 12, 10, 3);
    cairo_restore(cr);
    fillV(cr, hex(0xA8A4B8), hex(0x5F5A70), 1.8);
    c.glossyBall(29, 38, 21, hex(0x3E3856));
    // Spark: an orange burst and a white core.
    starPath(cr, 53, 9, 9, 3.6, 8, 0.2);
    fillV(cr, hex(0xFFE44D), hex(0xFF7A2E), 1.4);
    twinkle(cr, 53, 9, 4);
    glossEllipse(cr, 22, 29, 7, 4, 0.5);
}

void iconRainbow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = 32, cy = 33, r = 24;
    cairo_save(cr);
    circlePath(cr, cx, cy, r - 1);
    cairo_clip(cr);
    // Diagonal bands of the five colours a rainbow ball can become.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -kPi / 5);
    double band = 2.0 * r / 5;
    for (int i = 0; i < 5; ++i) {
        cairo_rectangle(cr, -r - 2, -r + i * band, 2 * r + 4, band + 0.5);
        Rgba k = content::ballColour(i + 1);
        setColour(cr, k);
        cairo_fill(cr);
    }
    cairo_identity_matrix(cr);
    // Shade it like a ball: light top left, dark bottom right.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.05, 0.1, 0.35);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    circlePath(cr, cx, cy, r - 1);
    stroke(cr, kOutline.withAlpha(0.9), 2);
    glossEllipse(cr, cx - r * 0.36, cy - r * 0.42, r * 0.38, r * 0.24, 0.95);
    twinkle(cr, 53, 10, 6, hex(0xFFF6B0));
    twinkle(cr, 9, 52, 4.5, kWhite);
    twinkle(cr, 56, 50, 3.5, kWhite);
}

void iconRowClear(const Canvas& c) {
    cairo_t* cr = c.cr();
    ball(c, 13, 34, 10, 2);
    ball(c, 32, 34, 10, 3);
    ball(c, 51, 34, 10, 5);
    bolt(cr, 3, 33, 61, 35, 4);
    // Arrows out to both sides: the whole row goes.
    fatArrow(cr, 26, 14, 4, 14, 5, kWhite, hex(0xFFF0C0), 1.6);
    fatArrow(cr, 38, 14, 60, 14, 5, kWhite, hex(0xFFF0C0), 1.6);
}

void iconSameColour(const Canvas& c) {
    cairo_t* cr = c.cr();
    // Three balls of one colour, struck together from the middle.
    ball(c, 32, 14, 11, 5);
    ball(c, 13, 47, 11, 5);
    ball(c, 51, 47, 11, 5);
    bolt(cr, 32, 35, 32, 22, 3);
    bolt(cr, 32, 35, 19, 43, 3);
    bolt(cr, 32, 35, 45, 43, 3);
    starPath(cr, 32, 35, 8, 3.5, 6);
    fillV(cr, kWhite, hex(0xFFE44D), 1.4);
}

void iconMoreBalls(const Canvas& c) {
    cairo_t* cr = c.cr();
    // The badge goes top right: the HUD puts the count badge bottom right.
    ball(c, 18, 46, 13, 1);
    ball(c, 39, 46, 13, 4);
    ball(c, 28.5, 28, 13, 2);
    plusBadge(cr, 49, 16, 13.5, "+5", 14.5);
}

void iconMoreTime(const Canvas& c) {
    cairo_t* cr = c.cr();
    stopwatch(cr, 27, 38, 19, 0.75);
    plusBadge(cr, 48, 16, 15, "+10", 12.5);
}

void buildProps(AtlasWriter& a) {
    a.draw("img/ui/skill1.png", 64, 64, iconPierce);
    a.draw("img/ui/skill2.png", 64, 64, iconAim);
    a.draw("img/ui/skill3.png", 64, 64, iconBomb);
    a.draw("img/ui/skill4.png", 64, 64, iconRainbow);
    a.draw("img/ui/skill5.png", 64, 64, iconRowClear);
    a.draw("img/ui/skill6.png", 64, 64, iconSameColour);
    a.draw("img/ui/skill7.png", 64, 64, iconMoreBalls);
    a.draw("img/ui/skill8.png", 64, 64, iconMoreTime);
    a.draw("img/ui/paopao.png", kBubble, kBubble, drawPropBubble);
    a.draw("img/ui/max.png", 40, 20, drawMaxMark);
}

}  // namespace

CONTENT_RECIPE("ui-props", ({}), ({"img/plistGift.plist", "img/plistGift.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistGift", buildProps); });
