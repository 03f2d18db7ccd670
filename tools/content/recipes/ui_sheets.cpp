// The interface art of play: the HUD that frames the board, the prop icons,
// the question box and toast every screen shares, the tutorial cards and
// their pointing hand, the two digit strips and the bitmap font of tips.
//
// Everything lives in this one file on purpose: the generator rebuilds a
// recipe when its own source changes, so drawing helpers kept in a separate
// header would leave stale sheets behind after an edit.
//
// Frames are drawn at the size the game shows them (1 pixel per design
// point); where the game places a child at fixed coordinates inside a frame
// (the count on a badge, the digits on the time board, the filled star on
// its marker) the frame is sized so the child lands where it looks right.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AtlasWriter.h"
#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"

namespace {

namespace fs = std::filesystem;
using namespace content;

// --- things many pictures share -------------------------------------------------------

// A star lit from the top left, outlined.
void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, Rgba top, Rgba bottom,
              double outline) {
    starPath(cr, cx, cy, outer, inner);
    fillV(cr, top, bottom, outline);
}

void heartSymbolPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.78 * s);
    cairo_curve_to(cr, cx - 1.15 * s, cy + 0.05 * s, cx - 0.7 * s, cy - 0.95 * s, cx, cy - 0.38 * s);
    cairo_curve_to(cr, cx + 0.7 * s, cy - 0.95 * s, cx + 1.15 * s, cy + 0.05 * s, cx, cy + 0.78 * s);
    cairo_close_path(cr);
}

void leafPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 0.75 * s, cy + 0.7 * s);
    cairo_curve_to(cr, cx - 0.95 * s, cy - 0.3 * s, cx - 0.1 * s, cy - 0.9 * s, cx + 0.8 * s, cy - 0.8 * s);
    cairo_curve_to(cr, cx + 0.95 * s, cy + 0.1 * s, cx + 0.2 * s, cy + 0.85 * s, cx - 0.75 * s, cy + 0.7 * s);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 0.9 * s);
    cairo_curve_to(cr, cx + 0.3 * s, cy - 0.45 * s, cx + 0.62 * s, cy - 0.1 * s, cx + 0.62 * s,
                   cy + 0.28 * s);
    cairo_arc(cr, cx, cy + 0.28 * s, 0.62 * s, 0, kPi);
    cairo_curve_to(cr, cx - 0.62 * s, cy - 0.1 * s, cx - 0.3 * s, cy - 0.45 * s, cx, cy - 0.9 * s);
    cairo_close_path(cr);
}

// The white symbol each ball colour carries, at 55 % opacity, so players who
// cannot tell the hues apart still read the ball.
void ballSymbol(cairo_t* cr, int type, double cx, double cy, double r) {
    double s = r * 0.52;
    cairo_push_group(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    switch (content::ballLook(type).symbol) {
        case BallSymbol::Heart:
            heartSymbolPath(cr, cx, cy + 0.05 * s, s);
            cairo_fill(cr);
            break;
        case BallSymbol::Star:
            starPath(cr, cx, cy + 0.05 * s, s * 1.0, s * 0.45);
            cairo_fill(cr);
            break;
        case BallSymbol::Leaf:
            leafPath(cr, cx, cy, s);
            cairo_fill(cr);
            break;
        case BallSymbol::Drop:
            dropPath(cr, cx, cy + 0.05 * s, s);
            cairo_fill(cr);
            break;
        case BallSymbol::Moon:
            circlePath(cr, cx, cy, s * 0.85);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circlePath(cr, cx + s * 0.45, cy - s * 0.3, s * 0.7);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case BallSymbol::Flower:
            for (int i = 0; i < 5; ++i) {
                double a = -kPi / 2 + i * 2 * kPi / 5;
                circlePath(cr, cx + std::cos(a) * s * 0.5, cy + std::sin(a) * s * 0.5, s * 0.38);
                cairo_fill(cr);
            }
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circlePath(cr, cx, cy, s * 0.22);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case BallSymbol::None:
            break;
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.55);
}

// A glossy ball like those on the board: the body from Canvas, then its
// symbol; type 0 is the pearl special ball with its pale rainbow sheen.
void ball(const Canvas& c, double cx, double cy, double r, int type) {
    cairo_t* cr = c.cr();
    c.glossyBall(cx, cy, r, content::ballColour(type));
    if (type == 0) {
        cairo_save(cr);
        circlePath(cr, cx, cy, r - 2);
        cairo_clip(cr);
        for (int i = 1; i <= 5; ++i) {
            Rgba k = content::ballColour(i).withAlpha(0.22);
            cairo_arc(cr, cx + r * 0.25, cy + r * 0.3, r * (0.35 + 0.13 * i), kPi * 0.95, kPi * 1.6);
            stroke(cr, k, r * 0.13);
        }
        cairo_restore(cr);
        glossEllipse(cr, cx - r * 0.35, cy - r * 0.42, r * 0.35, r * 0.24, 0.9);
    } else {
        ballSymbol(cr, type, cx, cy, r);
    }
}

// A clear soap bubble: a faint blue body that is nearly clear in the middle,
// a dark rim and a curved white shine, so what sits under it shows through.
void soapBubble(cairo_t* cr, double cx, double cy, double r, double rimAlpha = 0.75) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.25, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.65, 0.78, 0.92, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.8, 1, 0.5);
    circlePath(cr, cx, cy, r - 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    circlePath(cr, cx, cy, r - 1);
    stroke(cr, kOutline.withAlpha(rimAlpha), 2);
    // Shine: a curved stroke along the top left and a dot below it.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.78, kPi * 1.08, kPi * 1.42);
    stroke(cr, {1, 1, 1, 0.9}, std::max(2.0, r * 0.09));
    circlePath(cr, cx - r * 0.72, cy - r * 0.05, std::max(1.2, r * 0.05));
    setColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    // Rim light at the bottom right.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.84, kPi * 0.1, kPi * 0.45);
    stroke(cr, {1, 1, 1, 0.45}, std::max(1.5, r * 0.05));
}

// A glossy round button body (pause, close) in a base colour.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgba base) {
    // Lip: a darker ring below makes it read as pressable.
    circlePath(cr, cx, cy + 2, r);
    setColour(cr, base.darker(0.45));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    Rgba l = base.lighter(0.4), d = base.darker(0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, l.r, l.g, l.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, kOutline, 2);
    glossEllipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.5, r * 0.28, 0.7);
}

// A rounded button with a lip, a shine along its top half and a word.
void pillButton(const Canvas& c, Rgba base, const std::string& word, double textSize) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    double r = (h - 6) / 2;
    roundedRect(cr, 1.5, 4.5, w - 3, h - 6, r);
    setColour(cr, base.darker(0.45));
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 6, r);
    fillV(cr, base.lighter(0.35), base.darker(0.1), 2);
    roundedRect(cr, 8, 4.5, w - 16, (h - 6) * 0.42, (h - 6) * 0.21);
    fillV(cr, {1, 1, 1, 0.55}, {1, 1, 1, 0.08});
    label(cr, word, titleFontFile(), textSize, w / 2, (h - 6) / 2 + 1.5, kWhite, hex(0xFFF4D6), 2.2);
}

// A fat arrow from (x1, y1) to (x2, y2): shaft of the given width, head
// twice as wide.
void fatArrow(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgba top, Rgba bottom,
              double outline = 2) {
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    double head = width * 1.5, hw = width * 1.1, sw = width / 2;
    double bx = x2 - ux * head, by = y2 - uy * head;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x1 + nx * sw, y1 + ny * sw);
    cairo_line_to(cr, bx + nx * sw, by + ny * sw);
    cairo_line_to(cr, bx + nx * hw, by + ny * hw);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, bx - nx * hw, by - ny * hw);
    cairo_line_to(cr, bx - nx * sw, by - ny * sw);
    cairo_line_to(cr, x1 - nx * sw, y1 - ny * sw);
    // Round the tail: from the -n side back round behind the start to +n.
    cairo_arc_negative(cr, x1, y1, sw, std::atan2(-ny, -nx), std::atan2(-ny, -nx) - kPi);
    cairo_close_path(cr);
    fillV(cr, top, bottom, outline);
}

// A zigzag lightning bolt between two points.
void bolt(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len;
    const double t[] = {0, 0.3, 0.45, 0.72, 0.84, 1};
    const double off[] = {0, 1, -0.6, 0.9, -0.4, 0};
    double amp = len * 0.09;
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        double px = x1 + dx * t[i] + nx * off[i] * amp, py = y1 + dy * t[i] + ny * off[i] * amp;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    stroke(cr, kOutline, width + 3, true);
    stroke(cr, hex(0xFFE44D), width, true);
    stroke(cr, {1, 1, 1, 0.9}, width * 0.35);
}

// Four-pointed twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double r, Rgba c = kWhite) {
    starPath(cr, cx, cy, r, r * 0.28, 4);
    setColour(cr, c);
    cairo_fill(cr);
}

// A stopwatch, face white, rim in the secondary orange; frac of the face is
// swept in red to show time running out.
void stopwatch(cairo_t* cr, double cx, double cy, double r, double frac) {
    // Crown and side button.
    roundedRect(cr, cx - r * 0.22, cy - r * 1.32, r * 0.44, r * 0.3, r * 0.1);
    fillLitBase(cr, kSecondary, 1.5);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -r * 0.13, -r * 1.22, r * 0.26, r * 0.26, r * 0.08);
    fillLitBase(cr, kSecondary, 1.5);
    cairo_restore(cr);
    roundedRect(cr, cx - r * 0.1, cy - r * 1.08, r * 0.2, r * 0.14, 1);
    fillLitBase(cr, kSecondary, 1.2);
    circlePath(cr, cx, cy, r);
    fillLitBase(cr, kSecondary, 2);
    circlePath(cr, cx, cy, r * 0.76);
    fillV(cr, kWhite, hex(0xE9EEF5), 1.5);
    if (frac > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 0.66, -kPi / 2, -kPi / 2 + frac * 2 * kPi);
        cairo_close_path(cr);
        setColour(cr, kClose.withAlpha(0.75));
        cairo_fill(cr);
    }
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        double r1 = r * (i % 3 == 0 ? 0.52 : 0.6), r2 = r * 0.68;
        cairo_move_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        cairo_line_to(cr, cx + std::cos(a) * r2, cy + std::sin(a) * r2);
        stroke(cr, kOutline.withAlpha(0.8), std::max(1.0, r * 0.06));
    }
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(-kPi / 2 + frac * 2 * kPi) * r * 0.55,
                  cy + std::sin(-kPi / 2 + frac * 2 * kPi) * r * 0.55);
    stroke(cr, kOutline, std::max(1.5, r * 0.1));
    circlePath(cr, cx, cy, std::max(1.5, r * 0.1));
    setColour(cr, kOutline);
    cairo_fill(cr);
    glossEllipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.35, r * 0.2, 0.8);
}

// A small green "+N" badge: adding something.
void plusBadge(cairo_t* cr, double cx, double cy, double r, const std::string& text, double size) {
    circlePath(cr, cx, cy, r);
    fillLitBase(cr, kGo, 1.8);
    glossEllipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.5, r * 0.25, 0.6);
    label(cr, text, titleFontFile(), size, cx, cy + 0.5, kWhite, hex(0xF0FFE8), 1.6);
}

// The bird that sits in a bubble on rescue stages: round, yellow, friendly.
void littleBird(cairo_t* cr, double cx, double cy, double s, bool flying = false) {
    // Tail.
    cairo_move_to(cr, cx - s * 0.85, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 1.25, cy - s * 0.25);
    cairo_line_to(cr, cx - s * 1.2, cy + s * 0.3);
    cairo_close_path(cr);
    fillLitBase(cr, hex(0xF2A93B), 1.5);
    circlePath(cr, cx, cy, s);
    fillLitBase(cr, hex(0xFFD84A), 1.8);
    // Belly.
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.15, cy + s * 0.4);
    cairo_scale(cr, s * 0.6, s * 0.45);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColour(cr, hex(0xFFF4D6));
    cairo_fill(cr);
    // Wing: up when flying.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.2, cy + (flying ? -s * 0.35 : s * 0.1));
    cairo_rotate(cr, flying ? -0.9 : -0.2);
    cairo_scale(cr, s * 0.55, s * 0.32);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    fillLitBase(cr, hex(0xF2B23B), 1.5);
    // Eye and beak.
    circlePath(cr, cx + s * 0.38, cy - s * 0.25, s * 0.16);
    setColour(cr, kOutline);
    cairo_fill(cr);
    circlePath(cr, cx + s * 0.42, cy - s * 0.3, s * 0.06);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_move_to(cr, cx + s * 0.8, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 1.22, cy + s * 0.02);
    cairo_line_to(cr, cx + s * 0.8, cy + s * 0.2);
    cairo_close_path(cr);
    fillLitBase(cr, hex(0xFF8A2A), 1.3);
    // Cheek.
    circlePath(cr, cx + s * 0.2, cy + s * 0.05, s * 0.13);
    setColour(cr, hex(0xF27BB5).withAlpha(0.6));
    cairo_fill(cr);
    glossEllipse(cr, cx - s * 0.35, cy - s * 0.5, s * 0.35, s * 0.2, 0.7);
}

// A sprite of the top row: a small glowing leaf-green fairy with wings.
void fairy(cairo_t* cr, double cx, double cy, double s) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 1.7);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.98, 0.7, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.98, 0.7, 0);
    circlePath(cr, cx, cy, s * 1.7);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.55, cy - s * 0.15);
        cairo_rotate(cr, side * -0.5);
        cairo_scale(cr, s * 0.5, s * 0.8);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        setColour(cr, {0.85, 0.97, 1, 0.85});
        cairo_fill_preserve(cr);
        stroke(cr, kOutline.withAlpha(0.8), 1.2);
    }
    // Body: a drop, head on top.
    dropPath(cr, cx, cy + s * 0.35, s * 0.65);
    fillLitBase(cr, hex(0x6FD05A), 1.4);
    circlePath(cr, cx, cy - s * 0.35, s * 0.42);
    fillLitBase(cr, hex(0xFFE2C4), 1.4);
    circlePath(cr, cx - s * 0.14, cy - s * 0.35, s * 0.07);
    circlePath(cr, cx + s * 0.14, cy - s * 0.35, s * 0.07);
    setColour(cr, kOutline);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - s * 0.77);
    cairo_curve_to(cr, cx + s * 0.1, cy - s * 1.0, cx + s * 0.3, cy - s * 1.05, cx + s * 0.35, cy - s * 0.95);
    stroke(cr, kOutline, 1.2);
    circlePath(cr, cx + s * 0.37, cy - s * 0.95, s * 0.1);
    setColour(cr, kGold);
    cairo_fill(cr);
}

// The burst of a popped ball: a soft splash in its colour with droplets.
void popBurst(cairo_t* cr, double cx, double cy, double r, Rgba colour) {
    starPath(cr, cx, cy, r, r * 0.55, 8, 0.2);
    fillV(cr, colour.lighter(0.45), colour, 1.5);
    circlePath(cr, cx, cy, r * 0.35);
    setColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        double a = 0.5 + i * 1.25;
        circlePath(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3, r * 0.12);
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        stroke(cr, kOutline, 1);
    }
}

// A row of aim dots from (x1, y1) to (x2, y2), getting bigger towards the
// end, as the aim guide draws them.
void aimDots(cairo_t* cr, double x1, double y1, double x2, double y2, int n, double r) {
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) / n;
        circlePath(cr, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, r * (0.6 + 0.4 * t));
        setColour(cr, kWhite);
        cairo_fill_preserve(cr);
        stroke(cr, kOutline.withAlpha(0.7), 1);
    }
}

// --- the play HUD (img/plistUi) --------------------------------------------------------
//
// The HUD names its pictures "img/game/..." (bar, stars, bubbles ...); the
// same bubble and "max" mark are also asked for as "img/ui/..." by the level
// info dialog, the props popup and the map, so both names are drawn.

constexpr int kBarW = 134, kBarH = 14;  // the fill; markers are placed on it
constexpr int kBarFrameW = 144, kBarFrameH = 24;
constexpr int kBubble = 84;

void drawTopBar(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Body: cream, warming towards the edge band at the bottom, which is the
    // board's ceiling.
    cairo_rectangle(cr, -4, -4, w + 8, h - 2);
    fillV3(cr, hex(0xFFF9E8), kCream, hex(0xF6DDA8));
    cairo_rectangle(cr, -4, h - 12, w + 8, 8);
    fillV(cr, kPanelEdge.lighter(0.2), kPanelEdge.darker(0.12));
    cairo_move_to(cr, -4, h - 4);
    cairo_line_to(cr, w + 4, h - 4);
    stroke(cr, kOutline, 2.5);
    cairo_move_to(cr, -4, h - 12);
    cairo_line_to(cr, w + 4, h - 12);
    stroke(cr, kPanelEdge.darker(0.3).withAlpha(0.6), 1);
    // Soft shadow cast on the board below.
    cairo_rectangle(cr, 0, h - 3, w, 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h - 3, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, kOutline.r, kOutline.g, kOutline.b, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, kOutline.r, kOutline.g, kOutline.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A recess behind the score digits, just right of the caption.
    roundedRect(cr, 84, 11, 112, 30, 15);
    fillV(cr, hex(0xE6C48C), hex(0xF4DDB0), 1.5, kPanelEdge.darker(0.25));
    roundedRect(cr, 85.5, 12.5, 109, 6, 3);
    setColour(cr, kOutline.withAlpha(0.12));
    cairo_fill(cr);
    // Little stitches along the top give the band some make.
    for (double x = 10; x < w; x += 24) {
        circlePath(cr, x, 5, 1.4);
        setColour(cr, kPanelEdge.withAlpha(0.55));
        cairo_fill(cr);
    }
}

void drawBottomPanel(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    auto edge = [&](double x, double base, double amp) {
        return base + amp * std::sin(x / 38.0) + amp * 0.5 * std::sin(x / 13.0 + 1);
    };
    // Back hill, a shade lighter, then the front meadow.
    cairo_move_to(cr, 0, h + 2);
    for (double x = 0; x <= w; x += 2) cairo_line_to(cr, x, edge(x + 60, 10, 3));
    cairo_line_to(cr, w, h + 2);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop.lighter(0.25), kMeadowTop, 2);
    cairo_move_to(cr, -2, h + 2);
    for (double x = -2; x <= w + 2; x += 2) cairo_line_to(cr, x, edge(x, 20, 3.5));
    cairo_line_to(cr, w + 2, h + 2);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop, kMeadowLow, 2);
    // Grass blades and tiny flowers between the prop bubbles.
    for (double x = 6; x < w; x += 17) {
        double y = edge(x, 20, 3.5) + 6 + std::fmod(x * 7, 9);
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, x + b * 2.5, y + 7);
            cairo_curve_to(cr, x + b * 2.5, y + 3, x + b * 3.5, y + 1, x + b * 4.5, y - (b == 0 ? 2 : 0));
        }
        stroke(cr, kMeadowLow.darker(0.22), 1.3);
    }
    for (double fx : {96.0, 192.0, 288.0, 384.0}) {
        for (int k = -1; k <= 1; k += 2) {
            double x = fx + k * 5, y = edge(x, 20, 3.5) + 10 + k;
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * kPi / 5;
                circlePath(cr, x + std::cos(a) * 2.6, y + std::sin(a) * 2.6, 2);
                setColour(cr, k < 0 ? kWhite : hex(0xFFF0A0));
                cairo_fill(cr);
            }
            circlePath(cr, x, y, 1.6);
            setColour(cr, k < 0 ? kGold : hex(0xF27BB5));
            cairo_fill(cr);
        }
    }
    // The light rim along the top edge.
    cairo_new_path(cr);
    for (double x = 0; x <= w; x += 2) {
        if (x == 0)
            cairo_move_to(cr, x, edge(x, 20, 3.5) + 3);
        else
            cairo_line_to(cr, x, edge(x, 20, 3.5) + 3);
    }
    stroke(cr, {1, 1, 1, 0.35}, 2);
}

void drawScoreCaption(const Canvas& c) {
    label(c.cr(), "SCORE", titleFontFile(), 21, c.width() / 2.0, c.height() / 2.0, hex(0xFFF6C8), kGoldShade,
          2.4);
}

void drawBarFrame(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    fillV(cr, hex(0x5B3622), hex(0x8A5A38), 2.5);
    // Inner shadow along the top of the trough.
    roundedRect(cr, 4, 3.5, w - 8, 4, 2);
    setColour(cr, kOutline.withAlpha(0.35));
    cairo_fill(cr);
    // Highlight on the lower lip.
    cairo_move_to(cr, 12, h - 4);
    cairo_line_to(cr, w - 12, h - 4);
    stroke(cr, {1, 1, 1, 0.18}, 1.2);
}

void drawBarFill(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    fillV3(cr, hex(0xC8F58A), kMeadowTop, kMeadowLow);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    stroke(cr, kMeadowLow.darker(0.35), 1);
    roundedRect(cr, 4, 2, w - 8, h * 0.3, h * 0.15);
    setColour(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
    // Diagonal sheen stripes, the look of a filling bar.
    cairo_save(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    cairo_clip(cr);
    for (double x = -h; x < w; x += 16) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 6, h);
        cairo_line_to(cr, x + 6 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    setColour(cr, {1, 1, 1, 0.13});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Star markers: the frame is twice the bar's height so the filled star,
// placed at (half width, bar height), covers the empty one exactly.
void drawStarMarker(const Canvas& c, bool filled) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    if (filled) {
        softStar(cr, cx, cy + 0.5, 12, 5.4, hex(0xFFF08A), kGoldShade, 1.6);
        starPath(cr, cx - 1.5, cy - 1, 6, 2.6);
        setColour(cr, {1, 1, 1, 0.35});
        cairo_fill(cr);
        twinkle(cr, cx - 4, cy - 4, 2.5);
    } else {
        softStar(cr, cx, cy + 0.5, 12, 5.4, hex(0xF1E6CC), hex(0xC3AE88), 1.6);
        starPath(cr, cx, cy + 1.5, 6.5, 2.9);
        setColour(cr, kOutline.withAlpha(0.12));
        cairo_fill(cr);
    }
}

// The threshold tick, drawn over the bar where a star is earned.
void drawStarTick(const Canvas& c) {
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, c.width() - 2, c.height() - 2, (c.width() - 2) / 2.0);
    fillV(cr, kWhite, hex(0xFFF0C0), 1.3);
}

// The slash between the collected and total counters, in the digit style.
void drawSlash(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_move_to(cr, w - 4, 3.5);
    cairo_line_to(cr, 4, h - 3.5);
    stroke(cr, kOutline, 6, true);
    stroke(cr, kWhite, 2.8);
}

void drawPauseButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1;
    roundButton(cr, cx, cy, c.width() / 2.0 - 2.5, kSecondary);
    for (int side = -1; side <= 1; side += 2) {
        roundedRect(cr, cx + side * 6 - 3.5, cy - 10, 7, 20, 3);
        fillV(cr, kWhite, hex(0xFFF0DC), 1.8);
    }
}

void drawPropBubble(const Canvas& c) {
    soapBubble(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 1);
}

// The count badge: a red disc centred at (17, 20) from the bottom left,
// where the game puts the count, the plus sign and the max mark.
void drawCountBadge(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = 17, cy = c.height() - 20;
    circlePath(cr, cx, cy + 1.5, 14.5);
    setColour(cr, kClose.darker(0.5));
    cairo_fill(cr);
    circlePath(cr, cx, cy, 14.5);
    fillLitBase(cr, kClose, 2);
    circlePath(cr, cx, cy, 11.5);
    stroke(cr, {1, 1, 1, 0.35}, 1.2);
    glossEllipse(cr, cx - 5, cy - 7, 7, 4, 0.55);
}

void drawPlusSign(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0, a = 8.5, b = 3.2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - b, cy - a);
    cairo_line_to(cr, cx + b, cy - a);
    cairo_line_to(cr, cx + b, cy - b);
    cairo_line_to(cr, cx + a, cy - b);
    cairo_line_to(cr, cx + a, cy + b);
    cairo_line_to(cr, cx + b, cy + b);
    cairo_line_to(cr, cx + b, cy + a);
    cairo_line_to(cr, cx - b, cy + a);
    cairo_line_to(cr, cx - b, cy + b);
    cairo_line_to(cr, cx - a, cy + b);
    cairo_line_to(cr, cx - a, cy - b);
    cairo_line_to(cr, cx - b, cy - b);
    cairo_close_path(cr);
    fillV(cr, kWhite, hex(0xFFF0E0), 1.8);
}

void drawMaxMark(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    fillLitBase(cr, kGo, 1.6);
    roundedRect(cr, 5, 2.5, w - 10, h * 0.3, h * 0.15);
    setColour(cr, {1, 1, 1, 0.45});
    cairo_fill(cr);
    label(cr, "MAX", titleFontFile(), 11.5, w / 2, h / 2 + 0.5, kWhite, hex(0xF0FFE8), 1.4);
}

// The time board slides in at the right edge; its label sits at (37, 53)
// from the bottom left, in the dark window at the top, above a stopwatch.
void drawTimeBoard(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 18);
    fillV(cr, hex(0xFFF9E8), hex(0xF3D6A0), 2.2);
    roundedRect(cr, 4, 4, w - 8, h - 8, 15);
    stroke(cr, kPanelEdge.withAlpha(0.8), 2);
    double wy = h - 53;
    roundedRect(cr, 8, wy - 12, w - 16, 24, 12);
    fillV(cr, hex(0x5B3622), hex(0x84553A), 1.5);
    stopwatch(cr, w / 2, h - 20, 12.5, 0.3);
}

void buildHud(AtlasWriter& a) {
    a.draw("img/game/bg1.png", 480, 70, drawTopBar);
    a.draw("img/game/bg2.png", 480, 96, drawBottomPanel);
    a.draw("img/game/fenshu.png", 84, 30, drawScoreCaption);
    a.draw("img/game/progress_bar_bg.png", kBarFrameW, kBarFrameH, drawBarFrame);
    a.draw("img/game/progress_bar.png", kBarW, kBarH, drawBarFill);
    a.draw("img/game/xing001.png", 26, 2 * kBarH, [](const Canvas& c) { drawStarMarker(c, false); });
    a.draw("img/game/xing002.png", 26, 2 * kBarH, [](const Canvas& c) { drawStarMarker(c, true); });
    a.draw("img/game/xingjiao.png", 6, kBarH + 4, drawStarTick);
    a.draw("img/game/fengang.png", 14, 20, drawSlash);
    a.draw("img/game/zhanting.png", 52, 52, drawPauseButton);
    a.draw("img/game/paopao.png", kBubble, kBubble, drawPropBubble);
    a.draw("img/game/paopaojia001.png", 34, 40, drawCountBadge);
    a.draw("img/game/paopaojia002.png", 22, 22, drawPlusSign);
    a.draw("img/game/max.png", 40, 20, drawMaxMark);
    a.draw("img/game/scoreboard.png", 74, 72, drawTimeBoard);
}

// --- prop icons (img/plistGift) --------------------------------------------------------
//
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

// --- question box and toast (img/plistUi1, img/plistUi2) -------------------------------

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
}

void buildDialogButtons(AtlasWriter& a) {
    a.draw("img/ui/menu2.png", 124, 56, [](const Canvas& c) { pillButton(c, kGo, "OK", 24); });
    a.draw("img/ui/menu16.png", 124, 56, [](const Canvas& c) { pillButton(c, kClose, "Cancel", 21); });
    a.draw("img/ui/menu12.png", 50, 50, drawCloseButton);
}

// --- tutorials (img/plistGuide) --------------------------------------------------------

constexpr int kCardW = 420, kCardH = 520;
constexpr int kPicW = 360, kPicH = 230;

// A tutorial card: a framed panel with a ribbon for the title. The tips card
// (frame003) is the same shape in sky colours, so any inner panel sits on
// either.
void drawCard(const Canvas& c, Rgba edge, Rgba inner, Rgba innerLow, Rgba ribbon) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 3, 31, w - 6, h - 32, 46);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    roundedRect(cr, 3, 26, w - 6, h - 32, 46);
    fillV(cr, edge.lighter(0.25), edge.darker(0.1), 2.5);
    roundedRect(cr, 14, 38, w - 28, h - 56, 36);
    fillV(cr, inner, innerLow, 2);
    roundedRect(cr, 20, 44, w - 40, 40, 20);
    fillV(cr, {1, 1, 1, 0.35}, {1, 1, 1, 0});
    // Ribbon with its tails folded behind.
    double rw = 300, rh = 50, rx = (w - rw) / 2, ry = 8;
    for (int side = -1; side <= 1; side += 2) {
        double tx = side < 0 ? rx - 26 : rx + rw + 26;
        double ix = side < 0 ? rx + 18 : rx + rw - 18;
        cairo_move_to(cr, ix, ry + 14);
        cairo_line_to(cr, tx, ry + 14);
        cairo_line_to(cr, tx + side * -12, ry + 14 + rh / 2);
        cairo_line_to(cr, tx, ry + 14 + rh);
        cairo_line_to(cr, ix, ry + 14 + rh);
        cairo_close_path(cr);
        fillV(cr, ribbon.darker(0.15), ribbon.darker(0.35), 2);
    }
    roundedRect(cr, rx, ry, rw, rh, 16);
    fillV(cr, ribbon.lighter(0.35), ribbon.darker(0.08), 2.5);
    roundedRect(cr, rx + 10, ry + 4, rw - 20, rh * 0.35, 10);
    setColour(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    // A few stars in the corners.
    softStar(cr, 40, h - 40, 9, 4, hex(0xFFF08A), kGoldShade, 1.4);
    softStar(cr, w - 40, h - 40, 9, 4, hex(0xFFF08A), kGoldShade, 1.4);
}

// The window every card picture is drawn in: sky above, a strip of meadow
// where the slingshot stands. The window clips what is drawn in it until
// pictureFrame puts the outline on.
void pictureWindow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    fillV(cr, kSkyTop, kSkyLow, 0);
    cairo_save(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    cairo_clip(cr);
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, h - 30 + 4 * std::sin(x / 30));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop, kMeadowLow, 1.5);
}

void pictureFrame(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_restore(cr);
    roundedRect(cr, 2, 2, c.width() - 4, c.height() - 4, 26);
    stroke(cr, kOutline, 2.5);
}

// Balls hanging from the top of a picture in the board's honeycomb, centred
// across the picture: each string is a line, '1'..'6' a colour, '.' an
// empty cell, 'b' a trapped bird, 'f' a ball with a sprite peeking out from
// behind it; odd lines shift by half a cell, as on the board.
struct Cell {
    double x, y;
};
Cell cellAt(double y0, double r, std::size_t cols, std::size_t line, std::size_t k) {
    double x0 = (kPicW - (cols * 2 * r + r)) / 2 + r;
    return {x0 + k * 2 * r + (line % 2 ? r : 0), y0 + line * r * 1.72};
}

void hangingBoard(const Canvas& c, double y0, double r, const std::vector<std::string>& lines) {
    cairo_t* cr = c.cr();
    std::size_t cols = 0;
    for (auto& l : lines) cols = std::max(cols, l.size());
    // Sprites first: they sit behind the top line.
    for (std::size_t k = 0; k < lines[0].size(); ++k)
        if (lines[0][k] == 'f') {
            Cell p = cellAt(y0, r, cols, 0, k);
            fairy(cr, p.x, p.y - r * 0.95, r * 0.62);
        }
    for (std::size_t li = 0; li < lines.size(); ++li) {
        for (std::size_t k = 0; k < lines[li].size(); ++k) {
            char ch = lines[li][k];
            Cell p = cellAt(y0, r, cols, li, k);
            if (ch >= '1' && ch <= '6') {
                ball(c, p.x, p.y, r, ch - '0');
            } else if (ch == 'f') {
                ball(c, p.x, p.y, r, 1 + static_cast<int>(k * 7 % 5));
            } else if (ch == 'b') {
                littleBird(cr, p.x - 1, p.y + 1, r * 0.62);
                soapBubble(cr, p.x, p.y, r, 0.8);
            }
        }
    }
}

// The slingshot with a ball in it, at the bottom of a picture.
void slingshot(const Canvas& c, double cx, double baseY, int ballType, double r = 14) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx, baseY);
    cairo_line_to(cr, cx, baseY - 22);
    cairo_move_to(cr, cx, baseY - 22);
    cairo_curve_to(cr, cx - 4, baseY - 30, cx - 14, baseY - 34, cx - 18, baseY - 46);
    cairo_move_to(cr, cx, baseY - 22);
    cairo_curve_to(cr, cx + 4, baseY - 30, cx + 14, baseY - 34, cx + 18, baseY - 46);
    stroke(cr, kOutline, 8.5, true);
    stroke(cr, hex(0xB87A3E), 5);
    ball(c, cx, baseY - 46, r, ballType);
}

void captionNumber(cairo_t* cr, const std::string& s, double x, double y, double size, Rgba fill = kWhite) {
    label(cr, s, titleFontFile(), size, x, y, fill, fill.darker(0.12), 2.2);
}

// Motion lines under a ball flying up.
void flyLines(cairo_t* cr, double cx, double cy, double r) {
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * r * 0.6, cy + r + 4);
        cairo_line_to(cr, cx + i * r * 0.6, cy + r + 14 - std::abs(i) * 4);
        stroke(cr, {1, 1, 1, 0.95}, 2.5);
    }
}

// Time limit: clear the board before the stopwatch runs out.
void pictureTime(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 17, 13.5, {"114422335566", "14422335566", "5..23.1.6", ".....3"});
    slingshot(c, 96, 222, 3);
    aimDots(cr, 96, 156, 118, 110, 5, 3);
    stopwatch(cr, 262, 146, 46, 0.8);
    // Ticks around the watch: it is running.
    for (int i = 0; i < 3; ++i) {
        double a = -0.55 + i * 0.35;
        cairo_move_to(cr, 262 + std::cos(a) * 58, 146 + std::sin(a) * 58);
        cairo_line_to(cr, 262 + std::cos(a) * 68, 146 + std::sin(a) * 68);
        stroke(cr, kOutline, 5.5, true);
        stroke(cr, kWhite, 2.5);
    }
}

// Ball count with sprites at the top: pop the top line to free them before
// the balls run out.
void pictureSprites(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 40, 14, {"ff.fffffff", "3421.5432", "14.3425", "5"});
    // The freed sprite flies off where its ball burst.
    Cell freed = cellAt(40, 14, 10, 0, 2);
    popBurst(cr, freed.x, freed.y + 2, 13, content::ballColour(4));
    fairy(cr, freed.x + 14, freed.y - 22, 11);
    fatArrow(cr, freed.x + 30, freed.y - 16, freed.x + 50, freed.y - 32, 6, kWhite, hex(0xFFF0C0), 1.5);
    slingshot(c, 104, 222, 4);
    aimDots(cr, 104, 156, freed.x + 2, freed.y + 50, 5, 3);
    // The ball counter: limited balls.
    roundedRect(cr, 206, 132, 124, 56, 24);
    fillV(cr, hex(0xFFF9E8), hex(0xF3D6A0), 2);
    ball(c, 236, 160, 16, 4);
    label(cr, "x", titleFontFile(), 18, 261, 161, kPanelText, kPanelText, 0);
    captionNumber(cr, "12", 294, 159, 26);
}

// Matching: three of a colour pop, and what hung from them falls.
void pictureMatch(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = 15;
    // Before: a blue ball flies up to two blues.
    auto piece = [&](double ox, bool after) {
        const int top[] = {1, 2, 6, 3};
        for (int k = 0; k < 4; ++k) ball(c, ox + k * 2 * r, 19, r, top[k]);
        if (!after) {
            ball(c, ox + r, 19 + 1.72 * r, r, 4);
            ball(c, ox + 3 * r, 19 + 1.72 * r, r, 4);
            ball(c, ox + 2 * r, 19 + 3.44 * r, r, 2);
        } else {
            popBurst(cr, ox + r, 19 + 1.72 * r, r, content::ballColour(4));
            popBurst(cr, ox + 3 * r, 19 + 1.72 * r, r, content::ballColour(4));
            popBurst(cr, ox + 4 * r, 19 + 3.44 * r, r, content::ballColour(4));
        }
        ball(c, ox + 5 * r, 19 + 1.72 * r, r, 1);
    };
    piece(28, false);
    ball(c, 28 + 4 * r, 150, r, 4);
    flyLines(cr, 28 + 4 * r, 150, r);
    aimDots(cr, 28 + 4 * r, 128, 28 + 4 * r, 19 + 3.44 * r + 18, 3, 2.6);
    fatArrow(cr, 160, 96, 198, 96, 10, kWhite, hex(0xFFF0C0), 2);
    // After: the blues burst and the yellow that hung from them drops.
    piece(210, true);
    ball(c, 210 + 2 * r, 146, r, 2);
    fatArrow(cr, 210 + 2 * r, 170, 210 + 2 * r, 196, 7, kWhite, hex(0xFFF0C0), 1.5);
    captionNumber(cr, "+100", 305, 150, 20, hex(0xFFF08A));
}

// Rescue the birds: burst the balls that hold them and they fly free.
void pictureBirds(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 19, 15.5, {"12b3314b25", "2b441.5b3", "5533..61", "6"});
    Cell freed = cellAt(19, 15.5, 10, 1, 5);
    popBurst(cr, freed.x, freed.y, 15, content::ballColour(4).lighter(0.5));
    littleBird(cr, freed.x + 40, freed.y + 40, 17, true);
    fatArrow(cr, freed.x + 66, freed.y + 28, freed.x + 92, freed.y + 4, 7, kWhite, hex(0xFFF0C0), 1.5);
    for (int i = 0; i < 3; ++i) twinkle(cr, freed.x + 20 + i * 24, freed.y + 70 - i * 6, 4.5, hex(0xFFF6B0));
    slingshot(c, 96, 222, 5);
    aimDots(cr, 96, 156, freed.x - 10, freed.y + 30, 5, 3);
}

// Speed: the board keeps sinking; keep it above the line.
void pictureSinking(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 17, 13.5, {"3312244153", "312564253", "1155223464", "66442..", "2"});
    for (double x : {22.0, 338.0}) fatArrow(cr, x, 22, x, 118, 9, kWhite, hex(0xFFF0C0), 2);
    // The line the board must not reach, with a warning sign.
    for (double x = 14; x < kPicW - 14; x += 16) {
        cairo_move_to(cr, x, 164);
        cairo_line_to(cr, x + 9, 164);
        stroke(cr, kOutline, 6, true);
        stroke(cr, kClose, 3.5);
    }
    cairo_move_to(cr, 290, 122);
    cairo_line_to(cr, 316, 158);
    cairo_line_to(cr, 264, 158);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillLitBase(cr, kGold, 2.5);
    label(cr, "!", titleFontFile(), 24, 290, 146, kOutline, kOutline, 0);
    slingshot(c, 150, 222, 6);
    aimDots(cr, 150, 156, 170, 112, 4, 3);
}

// The pointing hand of the tips: a friendly hand, index finger up and a
// little to the left, fingertip near the top left of the frame.
void drawHand(const Canvas& c) {
    cairo_t* cr = c.cr();
    Rgba skin = hex(0xFFE2C4);
    cairo_save(cr);
    cairo_translate(cr, 31, 40);
    cairo_rotate(cr, -0.35);
    // Index finger.
    roundedRect(cr, -12, -36, 12, 36, 6);
    fillV(cr, skin.lighter(0.3), skin.darker(0.05), 2);
    // Fist with three folded fingers.
    roundedRect(cr, -14, -8, 32, 34, 12);
    fillV(cr, skin.lighter(0.25), skin.darker(0.1), 2);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 0 + i * 0, -6 + i * 9, 17, 10, 5);
        fillV(cr, skin.lighter(0.2), skin.darker(0.08), 1.6);
    }
    // Thumb across the front.
    roundedRect(cr, -18, 2, 20, 10, 5);
    fillV(cr, skin.lighter(0.3), skin.darker(0.05), 1.8);
    // Cuff.
    roundedRect(cr, -13, 24, 30, 11, 4);
    fillV(cr, hex(0x7CC8F8).lighter(0.3), hex(0x3D8FE0), 2);
    glossEllipse(cr, -7, -28, 3, 5, 0.7);
    // Nail.
    roundedRect(cr, -9.5, -34, 7, 6, 3);
    setColour(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Pull back to aim: a broad downward arrow the hand slides along.
void drawPullArrow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_push_group(cr);
    fatArrow(cr, w / 2, 18, w / 2, h - 6, 30, hex(0xFFFBE0), kGold, 2.5);
    // Chevrons inside show the direction.
    for (int i = 0; i < 3; ++i) {
        double y = 36 + i * 26;
        cairo_move_to(cr, w / 2 - 9, y);
        cairo_line_to(cr, w / 2, y + 9);
        cairo_line_to(cr, w / 2 + 9, y);
        stroke(cr, kGoldShade, 3.5);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.88);
}

void addPicture(AtlasWriter& a, const std::string& name, void (*content)(const Canvas&)) {
    a.draw(name, kPicW, kPicH, [content](const Canvas& c) {
        pictureWindow(c);
        content(c);
        pictureFrame(c);
    });
}

void buildGuide(AtlasWriter& a) {
    a.draw("img/guide/newhand001.png", kCardW, kCardH,
           [](const Canvas& c) { drawCard(c, kPanelEdge, hex(0xFFF9E8), kCream, kGo); });
    a.draw("img/ui/frame003.png", kCardW, kCardH,
           [](const Canvas& c) { drawCard(c, kSkyTop, hex(0xF2FAFF), kSkyLow, kSecondary); });
    addPicture(a, "img/guide/newhand002.png", pictureTime);
    addPicture(a, "img/guide/newhand003.png", pictureSprites);
    addPicture(a, "img/guide/newhand004.png", pictureMatch);
    addPicture(a, "img/guide/newhand005.png", pictureBirds);
    addPicture(a, "img/guide/newhand006.png", pictureSinking);
    a.draw("img/guide/arrow001.png", 80, 150, drawPullArrow);
    a.draw("img/ui/hand003.png", 60, 76, drawHand);
}

// --- digit strips ---------------------------------------------------------------------

// Cells for '.', '/', '0'..'9' and ':' (consecutive in ASCII), bold rounded
// numerals with the dark outline, every glyph on one baseline.
constexpr double kDigitWiden = 1.38;

bool writeDigitStrip(const fs::path& out, int cellW, int cellH, double size, Rgba top, Rgba bottom,
                     double outline) {
    const std::string chars = "./0123456789:";
    Canvas c(cellW * static_cast<int>(chars.size()), cellH);
    cairo_t* cr = c.cr();
    cairo_font_face_t* face = content::fontFace(titleFontFile());
    if (!face) return false;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t zero;
    cairo_text_extents(cr, "0", &zero);
    double baseline = cellH / 2.0 - zero.height / 2 - zero.y_bearing;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        std::string ch(1, chars[i]);
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        double mid = i * cellW + cellW / 2.0;
        cairo_save(cr);
        cairo_rectangle(cr, i * cellW, 0, cellW, cellH);
        cairo_clip(cr);
        // Widen the numerals to fill their cells: every cell advances the
        // full width, so narrow glyphs would read as spaced-out digits.
        // A wide glyph ('4') is widened less, so it keeps a clear column
        // on both sides and never touches its neighbour.
        double widen = std::min(kDigitWiden, (cellW - 2.0) / (e.width + 2 * outline + 1));
        cairo_translate(cr, mid, 0);
        cairo_scale(cr, widen, 1);
        cairo_move_to(cr, -e.width / 2 - e.x_bearing, baseline);
        cairo_text_path(cr, ch.c_str());
        stroke(cr, kOutline, outline * 2, true);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline + zero.y_bearing, 0, baseline);
        cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
        cairo_set_source(cr, g);
        // Fatten the strokes a little: the face is light for numbers this small.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    return c.savePng(out);
}

// --- the tips bitmap font --------------------------------------------------------------

// Printable ASCII in the sentence face, white with the dark outline so a tip
// reads over the board, a toast or the sky. The page is a text .fnt with its
// PNG beside it.
bool writeTipsFont(const fs::path& fnt, const fs::path& png) {
    const double size = 24, outline = 2;
    const int pageW = 512;
    cairo_font_face_t* face = content::fontFace(bodyFontFile());
    if (!face) return false;
    // Measure first.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* pcr = cairo_create(probe);
    cairo_set_font_face(pcr, face);
    cairo_set_font_size(pcr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(pcr, &fe);
    struct G {
        int code, x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, adv = 0;
        double inkX = 0, inkY = 0;
    };
    std::vector<G> glyphs;
    const int pad = static_cast<int>(std::ceil(outline)) + 1;
    int ascent = static_cast<int>(std::ceil(fe.ascent));
    int top = pad;  // the line's top sits pad above the tallest ascender
    for (int code = 32; code <= 126; ++code) {
        std::string ch(1, static_cast<char>(code));
        cairo_text_extents_t e;
        cairo_text_extents(pcr, ch.c_str(), &e);
        G g{code};
        // The outline adds to both sides; keep neighbouring outlines apart.
        g.adv = static_cast<int>(std::lround(e.x_advance)) + 2;
        if (code != 32) {
            g.inkX = std::floor(e.x_bearing) - pad;
            g.inkY = std::floor(e.y_bearing) - pad;
            g.w = static_cast<int>(std::ceil(e.x_bearing + e.width) - std::floor(e.x_bearing)) + 2 * pad;
            g.h = static_cast<int>(std::ceil(e.y_bearing + e.height) - std::floor(e.y_bearing)) + 2 * pad;
            g.xoff = static_cast<int>(g.inkX);
            g.yoff = top + ascent + static_cast<int>(g.inkY);
        }
        glyphs.push_back(g);
    }
    cairo_destroy(pcr);
    cairo_surface_destroy(probe);
    // Shelf-pack the glyphs.
    int x = 1, y = 1, shelf = 0;
    for (auto& g : glyphs) {
        if (g.w == 0) continue;
        if (x + g.w + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    int pageH = 32;
    while (pageH < y + shelf + 1) pageH *= 2;
    Canvas page(pageW, pageH);
    cairo_t* cr = page.cr();
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    for (auto& g : glyphs) {
        if (g.w == 0) continue;
        std::string ch(1, static_cast<char>(g.code));
        double penX = g.x - g.inkX, baseY = g.y - g.inkY;
        cairo_move_to(cr, penX, baseY);
        cairo_text_path(cr, ch.c_str());
        stroke(cr, kOutline, outline * 2, true);
        cairo_pattern_t* grad = cairo_pattern_create_linear(0, baseY - fe.ascent, 0, baseY);
        cairo_pattern_add_color_stop_rgba(grad, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(grad, 1, 1, 0.95, 0.82, 1);
        cairo_set_source(cr, grad);
        cairo_fill(cr);
        cairo_pattern_destroy(grad);
    }
    if (!page.savePng(png)) return false;
    int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad;
    std::ofstream out(fnt);
    out << "info face=\"Tips\" size=" << static_cast<int>(size)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" << pad << "," << pad
        << "," << pad << "," << pad << " spacing=1,1 outline=" << static_cast<int>(outline) << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << top + ascent << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << png.filename().string() << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (auto& g : glyphs)
        out << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
            << " xoffset=" << g.xoff << " yoffset=" << g.yoff << " xadvance=" << g.adv << " page=0 chnl=15\n";
    return static_cast<bool>(out);
}

bool writeAtlas(const content::Context& c, const std::string& name, void (*build)(AtlasWriter&)) {
    AtlasWriter a;
    build(a);
    return a.write(c.out(name + ".png"), c.out(name + ".plist"));
}

}  // namespace

CONTENT_RECIPE("ui-hud", ({}), ({"img/plistUi.plist", "img/plistUi.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistUi", buildHud); });

CONTENT_RECIPE("ui-props", ({}), ({"img/plistGift.plist", "img/plistGift.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistGift", buildProps); });

CONTENT_RECIPE("ui-dialogs", ({}),
               ({"img/plistUi1.plist", "img/plistUi1.png", "img/plistUi2.plist", "img/plistUi2.png"}),
               [](const content::Context& c) {
                   return writeAtlas(c, "img/plistUi1", buildDialogPanels) &&
                          writeAtlas(c, "img/plistUi2", buildDialogButtons);
               });

CONTENT_RECIPE("ui-guide", ({}), ({"img/plistGuide.plist", "img/plistGuide.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistGuide", buildGuide); });

CONTENT_RECIPE(
    "ui-digits", ({}), ({"img/num/shuzi11.png", "img/num/shuzi2.png"}), [](const content::Context& c) {
        // shuzi11: white numerals for scores, counters and prices; shuzi2: gold
        // ones for the map's coins, lives and stars.
        return writeDigitStrip(c.out("img/num/shuzi11.png"), 18, 16, 15.5, kWhite, hex(0xFFF0C8), 1.6) &&
               writeDigitStrip(c.out("img/num/shuzi2.png"), 19, 17, 16.5, hex(0xFFF6B0), kGoldShade, 1.7);
    });

CONTENT_RECIPE("ui-tips-font", ({}), ({"fonts/Tips/font.fnt", "fonts/Tips/font.png"}),
               [](const content::Context& c) {
                   return writeTipsFont(c.out("fonts/Tips/font.fnt"), c.out("fonts/Tips/font.png"));
               });
