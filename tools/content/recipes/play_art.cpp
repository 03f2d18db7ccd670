// The art of play and of the cover: balls, covers, slingshot, board lines,
// the coin and the burst, the play background, the cover scene, the title
// and the start button.
//
// Everything lives in this one file on purpose: the generator fingerprints a
// recipe by its own source file, so helpers shared by several recipes (the
// ball is drawn on the board and on the cover) must sit beside them, or a
// change to a helper would not rebuild the art that uses it.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "AtlasWriter.h"
#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"

namespace {

using namespace content;

// Cuts a hole into what is already drawn in the current group.
void clearFill(cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}
void clearStroke(cairo_t* cr, double width) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Draws a symbol centred on the origin, about 2s across, opaque in colour c.
// Must run inside a pushed group: the holes are cut with CLEAR.
void symbolShape(cairo_t* cr, BallSymbol sym, double s, Rgba c) {
    cairo_new_path(cr);
    setColour(cr, c);
    switch (sym) {
        case BallSymbol::Heart:
            cairo_move_to(cr, 0, s * 0.92);
            cairo_curve_to(cr, -s * 0.35, s * 0.62, -s * 1.06, s * 0.16, -s * 1.0, -s * 0.32);
            cairo_curve_to(cr, -s * 0.95, -s * 0.9, -s * 0.22, -s * 1.02, 0, -s * 0.46);
            cairo_curve_to(cr, s * 0.22, -s * 1.02, s * 0.95, -s * 0.9, s * 1.0, -s * 0.32);
            cairo_curve_to(cr, s * 1.06, s * 0.16, s * 0.35, s * 0.62, 0, s * 0.92);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case BallSymbol::Star:
            starPath(cr, 0, s * 0.06, s * 1.02, s * 0.46);
            cairo_set_line_width(cr, s * 0.24);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        case BallSymbol::Leaf:
            cairo_save(cr);
            cairo_rotate(cr, deg(40));
            cairo_move_to(cr, 0, -s * 1.05);
            cairo_curve_to(cr, s * 0.9, -s * 0.5, s * 0.82, s * 0.5, 0, s * 0.86);
            cairo_curve_to(cr, -s * 0.82, s * 0.5, -s * 0.9, -s * 0.5, 0, -s * 1.05);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_move_to(cr, 0, s * 0.8);
            cairo_line_to(cr, 0, s * 1.2);
            cairo_set_line_width(cr, s * 0.24);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_move_to(cr, 0, -s * 0.6);
            cairo_line_to(cr, 0, s * 0.62);
            clearStroke(cr, s * 0.17);
            cairo_restore(cr);
            break;
        case BallSymbol::Drop:
            cairo_move_to(cr, 0, -s * 1.1);
            cairo_curve_to(cr, s * 0.2, -s * 0.66, s * 0.82, -s * 0.12, s * 0.82, s * 0.3);
            cairo_arc(cr, 0, s * 0.3, s * 0.82, 0, kPi);
            cairo_curve_to(cr, -s * 0.82, -s * 0.12, -s * 0.2, -s * 0.66, 0, -s * 1.1);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, 0, s * 0.3, s * 0.48, deg(105), deg(165));
            clearStroke(cr, s * 0.18);
            break;
        case BallSymbol::Moon:
            circlePath(cr, -s * 0.12, 0, s * 0.98);
            cairo_fill(cr);
            circlePath(cr, s * 0.38, -s * 0.3, s * 0.8);
            clearFill(cr);
            break;
        case BallSymbol::Flower:
            for (int i = 0; i < 5; ++i) {
                double a = -kPi / 2 + i * 2 * kPi / 5;
                circlePath(cr, std::cos(a) * s * 0.58, std::sin(a) * s * 0.58, s * 0.43);
            }
            circlePath(cr, 0, 0, s * 0.5);
            cairo_fill(cr);
            circlePath(cr, 0, 0, s * 0.25);
            clearFill(cr);
            break;
        case BallSymbol::None: break;
    }
}

// A glossy ball of outer radius R (outline included), lit from the top left:
// body gradient, the embossed symbol, a rim light at the bottom right, the
// highlight at the top left and the outline at 85 %.
void drawBall(cairo_t* cr, double cx, double cy, double R, Rgba base, BallSymbol sym, bool pearl = false) {
    const double rb = R - 1;  // the 2 px outline is centred here, so its outer edge is R
    cairo_save(cr);
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - R * 0.34, cy - R * 0.4, 0, cx, cy, R * 1.02);
    if (pearl) {
        addStop(body, 0, kWhite);
        addStop(body, 0.45, base);
        addStop(body, 0.85, content::kPearlRim);
        addStop(body, 1, content::kPearlEdge);
    } else {
        addStop(body, 0, base.lighter(0.5));
        addStop(body, 0.48, base);
        addStop(body, 0.82, base.darker(0.14));
        addStop(body, 1, base.darker(0.36));
    }
    circlePath(cr, cx, cy, rb);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_clip(cr);

    if (pearl) {
        // Nacre: a pale rainbow that is strongest towards the rim.
        cairo_push_group(cr);
        cairo_pattern_t* bow = cairo_pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
        for (int i = 0; i < 7; ++i) addStop(bow, i / 6.0, hex(content::kPearlSheen[i]));
        cairo_set_source(cr, bow);
        cairo_paint(cr);
        cairo_pattern_destroy(bow);
        cairo_pop_group_to_source(cr);
        cairo_pattern_t* mask = cairo_pattern_create_radial(cx - R * 0.2, cy - R * 0.25, R * 0.2, cx, cy, R);
        cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, 0.0);
        cairo_pattern_add_color_stop_rgba(mask, 0.6, 0, 0, 0, 0.45);
        cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0.75);
        cairo_mask(cr, mask);
        cairo_pattern_destroy(mask);
    }

    if (sym != BallSymbol::None) {
        const double s = R * 0.5;
        // Emboss: a soft shade below right, the white symbol at 55 % on top.
        cairo_push_group(cr);
        cairo_translate(cr, cx + R * 0.05, cy + R * 0.1);
        symbolShape(cr, sym, s, base.darker(0.55));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.3);
        cairo_push_group(cr);
        cairo_translate(cr, cx, cy + R * 0.03);
        symbolShape(cr, sym, s, kWhite);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.55);
    }

    // Rim light at the bottom right, light bounced back from the board.
    strokeArc(cr, cx, cy, rb - R * 0.13, deg(12), deg(78), R * 0.1, kWhite.withAlpha(pearl ? 0.6 : 0.38));

    // Highlight: a soft oval and a crisp glint inside it.
    cairo_save(cr);
    cairo_translate(cr, cx - R * 0.36, cy - R * 0.45);
    cairo_rotate(cr, deg(-35));
    cairo_scale(cr, 1.0, 0.6);
    cairo_pattern_t* shine = cairo_pattern_create_radial(0, 0, 0, 0, 0, R * 0.46);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(shine, 0.5, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    circlePath(cr, 0, 0, R * 0.46);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
    ellipsePath(cr, cx - R * 0.42, cy - R * 0.5, R * 0.13, R * 0.09);
    setColour(cr, kWhite);
    cairo_fill(cr);

    cairo_reset_clip(cr);
    circlePath(cr, cx, cy, rb);
    setColour(cr, kOutline.withAlpha(0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Ball type 0..6 as the board shows it, in its colour with its symbol (0 is
// the pearl).
void drawBall(cairo_t* cr, double cx, double cy, double R, int type) {
    const content::BallLook& look = content::ballLook(type);
    drawBall(cr, cx, cy, R, look.colour, look.symbol, type == 0);
}

// A clear soap bubble: nearly empty inside so what it holds shows, a film
// thickening to the rim with a shifting rainbow, highlights near the rim only
// (the coin or bird sits in the middle, over it).
void drawBubble(cairo_t* cr, double cx, double cy, double R, double alpha = 1.0) {
    cairo_push_group(cr);
    cairo_pattern_t* film = cairo_pattern_create_radial(cx - R * 0.15, cy - R * 0.2, 0, cx, cy, R);
    cairo_pattern_add_color_stop_rgba(film, 0, 0.92, 0.98, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(film, 0.62, 0.9, 0.97, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(film, 0.9, 0.82, 0.94, 1, 0.32);
    cairo_pattern_add_color_stop_rgba(film, 1, 0.75, 0.9, 1, 0.55);
    circlePath(cr, cx, cy, R - 0.5);
    fillWith(cr, film);
    // The rainbow of the film, sliding through the hues around the rim.
    const int n = 90;
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n + 0.01;
        double hue = 0.55 + 0.35 * std::sin(a0 * 2 + 0.6) + a0 / (2 * kPi) * 0.5;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, R - R * 0.12, a0, a1);
        setColour(cr, hsv(hue, 0.5, 1, 0.42));
        cairo_set_line_width(cr, R * 0.13);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_stroke(cr);
    }
    circlePath(cr, cx, cy, R - 0.75);
    setColour(cr, kOutline.withAlpha(0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    strokeArc(cr, cx, cy, R * 0.74, deg(192), deg(250), R * 0.15, kWhite.withAlpha(0.92));
    circlePath(cr, cx + std::cos(deg(268)) * R * 0.74, cy + std::sin(deg(268)) * R * 0.74, R * 0.075);
    setColour(cr, kWhite.withAlpha(0.92));
    cairo_fill(cr);
    strokeArc(cr, cx, cy, R * 0.76, deg(22), deg(58), R * 0.07, kWhite.withAlpha(0.6));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// ---------------------------------------------------------------------------
// Board covers

// The ice and fog sprites sit at (22, 22) inside a 40 x 40 ball (bottom-left
// origin, y up). In a 48 x 48 frame whose centre is placed there, the ball's
// centre falls on (22, 26) of the frame (top-left origin), so the cover is
// drawn around that point.
constexpr double kCoverCx = 22, kCoverCy = 26;

// A faceted ice shell, translucent enough that the ball's colour and symbol
// still tell which colour breaks it.
void drawIce(cairo_t* cr, double cx, double cy, double R) {
    std::vector<std::pair<double, double>> outer, inner;
    const double jitter[6] = {1.0, 0.96, 1.03, 0.97, 1.02, 0.95};
    for (int i = 0; i < 6; ++i) {
        double a = deg(-90 + 60 * i + 8);
        outer.push_back({cx + std::cos(a) * R * jitter[i], cy + std::sin(a) * R * jitter[i]});
        inner.push_back({cx - R * 0.08 + std::cos(a + 0.2) * R * 0.5, cy - R * 0.1 + std::sin(a + 0.2) * R * 0.5});
    }
    roundedPolygon(cr, outer, R * 0.3);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - R, cy - R, cx + R * 0.6, cy + R);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.9, 0.98, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(body, 0.5, 0.62, 0.86, 0.98, 0.28);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.42, 0.7, 0.93, 0.5);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Facets: the ones facing the light are whiter, the far ones bluer.
    for (int i = 0; i < 6; ++i) {
        auto a = outer[i], b = outer[(i + 1) % 6], c = inner[(i + 1) % 6], d = inner[i];
        cairo_move_to(cr, a.first, a.second);
        cairo_line_to(cr, b.first, b.second);
        cairo_line_to(cr, c.first, c.second);
        cairo_line_to(cr, d.first, d.second);
        cairo_close_path(cr);
        double facing = std::cos(deg(-90 + 60 * i + 38) - deg(-135));  // 1 toward the light
        if (facing > 0.2) setColour(cr, kWhite.withAlpha(0.28 * facing));
        else setColour(cr, hex(0x2F7FC8).withAlpha(0.16 * (0.2 - facing)));
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, outer[i].first, outer[i].second);
        cairo_line_to(cr, inner[i].first, inner[i].second);
    }
    for (int i = 0; i < 6; ++i) {
        if (i == 0) cairo_move_to(cr, inner[i].first, inner[i].second);
        else cairo_line_to(cr, inner[i].first, inner[i].second);
    }
    cairo_close_path(cr);
    setColour(cr, kWhite.withAlpha(0.55));
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A crack and a glare streak.
    cairo_move_to(cr, cx + R * 0.55, cy - R * 0.2);
    cairo_line_to(cr, cx + R * 0.3, cy + R * 0.05);
    cairo_line_to(cr, cx + R * 0.42, cy + R * 0.2);
    cairo_line_to(cr, cx + R * 0.18, cy + R * 0.48);
    setColour(cr, kWhite.withAlpha(0.75));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    strokeArc(cr, cx, cy, R * 0.76, deg(196), deg(246), R * 0.13, kWhite.withAlpha(0.85));
    cairo_restore(cr);
    // Inner light edge, then the outline.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.9, 0.9);
    cairo_translate(cr, -cx, -cy);
    roundedPolygon(cr, outer, R * 0.3);
    cairo_restore(cr);
    setColour(cr, kWhite.withAlpha(0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedPolygon(cr, outer, R * 0.3);
    setColour(cr, kOutline.withAlpha(0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Frost glints on the upper corners.
    sparklePath(cr, outer[0].first + 1, outer[0].second + 2, 3.6);
    sparklePath(cr, outer[5].first + 2, outer[5].second + 1, 2.6, 0.3);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

// A fog puff that hides the ball; the fog particles drift over it in play.
void drawFog(cairo_t* cr, double cx, double cy, double R) {
    struct Puff {
        double x, y, r;
    };
    const Puff puffs[] = {{0, 0.12, 0.6},    {-0.5, 0.2, 0.42},  {0.5, 0.18, 0.44}, {-0.25, -0.36, 0.47},
                          {0.3, -0.38, 0.42}, {0.02, 0.5, 0.44},  {-0.6, -0.1, 0.34}, {0.62, -0.08, 0.34}};
    cairo_push_group(cr);
    cairo_new_path(cr);
    for (auto& p : puffs) circlePath(cr, cx + p.x * R, cy + p.y * R, p.r * R);
    outlineUnder(cr, 1.6);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - R * 0.6, cy - R, cx + R * 0.3, cy + R);
    addStop(g, 0, hex(0xFFFFFF));
    addStop(g, 0.5, hex(0xE3E9F1));
    addStop(g, 1, hex(0xB7C2D2));
    fillWith(cr, g);
    // Soft round lights on the upper puffs, so it reads as a cloud.
    for (int i = 3; i < 5; ++i) {
        const Puff& p = puffs[i];
        double px = cx + p.x * R - p.r * R * 0.25, py = cy + p.y * R - p.r * R * 0.3;
        cairo_pattern_t* l = cairo_pattern_create_radial(px, py, 0, px, py, p.r * R * 0.8);
        cairo_pattern_add_color_stop_rgba(l, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(l, 1, 1, 1, 1, 0);
        circlePath(cr, px, py, p.r * R * 0.8);
        fillWith(cr, l);
    }
    // A swirl of mist.
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0, a = deg(200) + t * deg(320), r = R * (0.08 + 0.3 * t);
        double x = cx + R * 0.05 + std::cos(a) * r, y = cy + R * 0.12 + std::sin(a) * r * 0.8;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    setColour(cr, hex(0x8E9BB0).withAlpha(0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.96);
}

// ---------------------------------------------------------------------------
// Slingshot, board lines, swap arrow

// The pouch: a leaf curled under the loaded ball. The frame is centred on
// the ball; the leaf's tips end where the bands attach, 25 points from the
// centre at 30 degrees below the horizontal on each side.
void drawPouch(cairo_t* cr, double cx, double cy) {
    const int n = 48;
    auto mid = [&](double u, double& x, double& y, double& w) {
        double a = deg(150 - 120 * u);  // y down: 90 degrees is straight below
        double e = std::abs(2 * u - 1);
        double r = 20.5 + 4.5 * e * e * e;
        x = cx + std::cos(a) * r;
        y = cy + std::sin(a) * r;
        w = 7.5 * std::pow(std::sin(kPi * u), 0.7) + 0.5;
    };
    cairo_new_path(cr);
    for (int i = 0; i <= n; ++i) {
        double x, y, w, u = double(i) / n;
        mid(u, x, y, w);
        double nx = x - cx, ny = y - cy, l = std::hypot(nx, ny);
        double ox = x + nx / l * w, oy = y + ny / l * w;
        if (i == 0) cairo_move_to(cr, ox, oy);
        else cairo_line_to(cr, ox, oy);
    }
    for (int i = n; i >= 0; --i) {
        double x, y, w, u = double(i) / n;
        mid(u, x, y, w);
        double nx = x - cx, ny = y - cy, l = std::hypot(nx, ny);
        cairo_line_to(cr, x - nx / l * w * 0.75, y - ny / l * w * 0.75);
    }
    cairo_close_path(cr);
    outlineUnder(cr, 1.25);
    cairo_pattern_t* g = vertical(cy + 8, cy + 30, {{0, hex(0x9BDB62)}, {0.5, hex(0x5DB53F)}, {1, hex(0x3A8A2C)}});
    fillWith(cr, g, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Midrib and veins.
    cairo_new_path(cr);
    for (int i = 2; i <= n - 2; ++i) {
        double x, y, w;
        mid(double(i) / n, x, y, w);
        if (i == 2) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    setColour(cr, hex(0xD6F5A8).withAlpha(0.85));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Veins run from the midrib towards the nearer tip on both halves, the
    // way a real leaf's do.
    for (int k = 1; k < 10; ++k) {
        double u = k / 10.0;
        if (std::abs(u - 0.5) < 0.01) continue;
        double x, y, w, x2, y2, w2;
        mid(u, x, y, w);
        mid(u + (u < 0.5 ? -0.07 : 0.07), x2, y2, w2);
        double nx = x2 - cx, ny = y2 - cy, l = std::hypot(nx, ny);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x2 + nx / l * w2 * 0.8, y2 + ny / l * w2 * 0.8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x2 - nx / l * w2 * 0.6, y2 - ny / l * w2 * 0.6);
    }
    setColour(cr, hex(0xD6F5A8).withAlpha(0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Light along the inner (upper) edge.
    cairo_new_path(cr);
    for (int i = 4; i <= n - 4; ++i) {
        double x, y, w;
        mid(double(i) / n, x, y, w);
        double nx = x - cx, ny = y - cy, l = std::hypot(nx, ny);
        double px = x - nx / l * w * 0.45, py = y - ny / l * w * 0.45;
        if (i == 4) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    setColour(cr, kWhite.withAlpha(0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A short curled stalk on the right tip.
    double tx, ty, tw;
    mid(1.0, tx, ty, tw);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - 1, ty);
    cairo_curve_to(cr, tx + 3, ty - 2, tx + 5, ty - 6, tx + 3, ty - 9);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0x5DB53F));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// A dashed line across the play width, drawn as rounded lit dashes.
void drawDashes(cairo_t* cr, int width, int height, double dash, double gap, Rgba colour) {
    const double h = height - 3.0, y = 1.5;
    for (double x = gap / 2; x + dash <= width - gap / 2 + 0.5; x += dash + gap) {
        cairo_new_path(cr);
        double r = h / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + dash - r, y + r, r, -kPi / 2, kPi / 2);
        cairo_arc(cr, x + r, y + r, r, kPi / 2, 3 * kPi / 2);
        cairo_close_path(cr);
        outlineUnder(cr, 0.75, kOutline.withAlpha(0.8));
        fillWith(cr, vertical(y, y + h, {{0, colour.lighter(0.45)}, {0.6, colour}, {1, colour.darker(0.15)}}));
    }
}

// The swap arrow ring around the ready ball: two curved arrows chasing each
// other anticlockwise, the way the ring turns.
void drawSwapArrow(cairo_t* cr, double cx, double cy) {
    const double rm = 24, th = 5.5;
    cairo_new_path(cr);
    for (int k = 0; k < 2; ++k) {
        double a0 = deg(20 + 180 * k), a1 = a0 - deg(115);  // body runs anticlockwise from a0 to a1
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, rm + th / 2, a0, a1);
        cairo_line_to(cr, cx + std::cos(a1) * (rm + th * 1.45), cy + std::sin(a1) * (rm + th * 1.45));
        double tip = a1 - deg(26);
        cairo_line_to(cr, cx + std::cos(tip) * rm, cy + std::sin(tip) * rm);
        cairo_line_to(cr, cx + std::cos(a1) * (rm - th * 1.45), cy + std::sin(a1) * (rm - th * 1.45));
        cairo_arc(cr, cx, cy, rm - th / 2, a1, a0);
        cairo_close_path(cr);
    }
    outlineUnder(cr, 1.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - rm, cy - rm, cx + rm, cy + rm);
    addStop(g, 0, kWhite);
    addStop(g, 0.55, hex(0xFFF4D6));
    addStop(g, 1, hex(0xFFD23F));
    fillWith(cr, g);
}

// ---------------------------------------------------------------------------
// Coin and burst

// One view of the spinning coin at angle theta (degrees, 0 = face on). The
// face is symmetric, so half a turn brings the first frame back and five
// frames loop without a seam.
void drawCoin(cairo_t* cr, double cx, double cy, double R, double theta) {
    const double k = std::cos(deg(theta));
    const double w = std::max(std::abs(k), 0.13);
    const double e = R * 0.14 * std::sin(deg(theta)) * (k >= 0 ? 1 : -1);  // edge shows behind the face
    const Rgba gold = hex(0xFFD23F), shade = hex(0xE89A1C);
    // Edge band.
    cairo_new_path(cr);
    ellipsePath(cr, cx + e, cy, R * w, R);
    if (std::abs(e) > 0.01) cairo_rectangle(cr, cx - std::abs(e), cy - R, 2 * std::abs(e), 2 * R);
    ellipsePath(cr, cx - e, cy, R * w, R);
    outlineUnder(cr, 0.75);
    setColour(cr, shade.darker(0.1));
    cairo_fill(cr);
    // Face.
    const double fx = cx - e;
    ellipsePath(cr, fx, cy, R * w, R);
    outlineUnder(cr, 0.75);
    cairo_pattern_t* face = cairo_pattern_create_radial(fx - R * w * 0.35, cy - R * 0.4, 0, fx, cy, R);
    addStop(face, 0, hex(0xFFF4B8));
    addStop(face, 0.55, gold);
    addStop(face, 1, shade);
    fillWith(cr, face, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Raised rim ring and the star in the middle.
    ellipsePath(cr, fx, cy, R * w * 0.74, R * 0.74);
    setColour(cr, shade.withAlpha(0.9));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, fx, cy);
    cairo_scale(cr, w, 1);
    starPath(cr, 0, R * 0.03, R * 0.48, R * 0.22);
    cairo_restore(cr);
    setColour(cr, hex(0xFFF0A0));
    cairo_fill_preserve(cr);
    setColour(cr, shade.darker(0.15));
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The shine sweeps across as the coin turns.
    double sx = fx + R * w * (-1.2 + 2.4 * std::fmod(theta, 180.0) / 180.0);
    cairo_move_to(cr, sx - R * 0.25, cy - R);
    cairo_line_to(cr, sx + R * 0.05, cy - R);
    cairo_line_to(cr, sx - R * 0.35, cy + R);
    cairo_line_to(cr, sx - R * 0.65, cy + R);
    cairo_close_path(cr);
    setColour(cr, kWhite.withAlpha(0.45));
    cairo_fill(cr);
    cairo_restore(cr);
    ellipsePath(cr, fx - R * w * 0.4, cy - R * 0.5, R * w * 0.22, R * 0.14);
    setColour(cr, kWhite.withAlpha(0.9));
    cairo_fill(cr);
}

double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// Frame i (0..16) of a ball's pop: the ball flashes and swells, its skin
// snaps into a ring with a few pop streaks, breaks into droplets, and
// sparkles twinkle out and fade. It is neutral in colour so it sits on every
// ball (the burst particles add the colour in play), and cream with a soft
// outline so it still reads on the pale sky.
void drawBurst(cairo_t* cr, double cx, double cy, int i) {
    const Rgba cream{1, 0.96, 0.78, 1};
    // The swelling flash: squashed wide on the first frame, stretched after.
    if (i <= 2) {
        const double r[] = {20.5, 24, 27}, sq[] = {1.07, 0.97, 1.0}, a[] = {0.95, 0.6, 0.22};
        cairo_pattern_t* g = cairo_pattern_create_radial(cx - 5, cy - 6, 0, cx, cy, r[i]);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, a[i]);
        cairo_pattern_add_color_stop_rgba(g, 0.65, 1, 0.99, 0.9, a[i] * 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, cream.r, cream.g, cream.b, a[i]);
        ellipsePath(cr, cx, cy, r[i] * sq[i], r[i] / sq[i]);
        fillWith(cr, g, true);
        setColour(cr, kOutline.withAlpha(0.5 * a[i]));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        if (i == 0) {
            ellipsePath(cr, cx - 8, cy - 9, 6, 3.5);
            setColour(cr, kWhite);
            cairo_fill(cr);
        }
    }
    // The skin's ring, breaking up as it grows.
    if (i >= 1 && i <= 5) {
        double u = (i - 1) / 4.0;
        double r = 23 + 16 * easeOut(u), width = 5.5 * (1 - u) + 1.2, a = std::pow(1 - u * 0.85, 0.8);
        const int pieces = i <= 2 ? 1 : 10;
        for (int p = 0; p < pieces; ++p) {
            double a0 = pieces == 1 ? 0 : 2 * kPi * p / pieces + 0.2;
            double a1 = pieces == 1 ? 2 * kPi : a0 + 2 * kPi / pieces * (1.05 - 0.2 * (i - 2));
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, a0, a1);
            setColour(cr, kOutline.withAlpha(0.45 * a));
            cairo_set_line_width(cr, width + 2.4);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke_preserve(cr);
            setColour(cr, cream.withAlpha(a));
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
        }
    }
    // Pop streaks flying off between the droplets.
    if (i >= 1 && i <= 4) {
        double u = (i - 1) / 3.0;
        double r0 = 27 + 12 * u, len = 7 * (1 - u) + 2, a = 1 - u * 0.7;
        for (int k = 0; k < 8; ++k) {
            double ang = 2 * kPi * k / 8 + kPi / 8;
            cairo_move_to(cr, cx + std::cos(ang) * r0, cy + std::sin(ang) * r0);
            cairo_line_to(cr, cx + std::cos(ang) * (r0 + len), cy + std::sin(ang) * (r0 + len));
        }
        setColour(cr, kOutline.withAlpha(0.4 * a));
        cairo_set_line_width(cr, 4.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, kWhite.withAlpha(a));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // Droplets flung outwards; they sag a little as they go.
    Rng rng(7);
    for (int d = 0; d < 12; ++d) {
        double ang = 2 * kPi * d / 12 + rng.range(-0.2, 0.2);
        double speed = rng.range(0.9, 1.05), size = rng.range(2.4, 3.8);
        if (i < 3 || i > 13) continue;
        double u = (i - 3) / 10.0;
        double r = (30 + 13 * easeOut(u)) * speed, sz = size * (1 - 0.75 * u);
        double x = cx + std::cos(ang) * r, y = cy + std::sin(ang) * r + 6 * u * u;
        circlePath(cr, x, y, sz);
        outlineUnder(cr, 0.7, kOutline.withAlpha(0.55 * (1 - u)));
        cairo_pattern_t* g = cairo_pattern_create_radial(x - sz * 0.4, y - sz * 0.4, 0, x, y, sz);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1 - u * 0.5);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.78, 0.9, 1, 1 - u * 0.6);
        fillWith(cr, g);
    }
    // Sparkles that twinkle in and out.
    Rng srng(23);
    for (int k = 0; k < 9; ++k) {
        double ang = srng.range(0, 2 * kPi), r0 = srng.range(14, 28), birth = srng.range(1, 8);
        double life = srng.range(6, 9), smax = srng.range(5, 8), spin = srng.range(-0.25, 0.25);
        double age = i - birth;
        if (age < 0 || age > life) continue;
        double env = std::sin(kPi * age / life);
        double r = r0 + age * 1.5, size = smax * env;
        double x = cx + std::cos(ang) * r, y = cy + std::sin(ang) * r;
        sparklePath(cr, x, y, size, spin * age);
        outlineUnder(cr, 0.6, kOutline.withAlpha(0.5 * env));
        setColour(cr, hex(0xFFD23F).withAlpha(std::min(1.0, 0.4 + env)));
        cairo_fill(cr);
        sparklePath(cr, x, y, size * 0.55, spin * age);
        setColour(cr, kWhite.withAlpha(env));
        cairo_fill(cr);
    }
    // Three late twinkles keep the tail of the pop alive to the last frame.
    const double late[3][3] = {{deg(-60), 30, 9}, {deg(160), 34, 10.5}, {deg(60), 26, 12}};
    for (auto& l : late) {
        double age = i - l[2], life = 17 - l[2];
        if (age < 0) continue;
        double env = std::sin(kPi * std::min(1.0, (age + 0.5) / life));
        double x = cx + std::cos(l[0]) * (l[1] + age), y = cy + std::sin(l[0]) * (l[1] + age);
        sparklePath(cr, x, y, 5.5 * env + 1);
        outlineUnder(cr, 0.6, kOutline.withAlpha(0.45 * env));
        setColour(cr, hex(0xFFD23F).withAlpha(0.5 + 0.5 * env));
        cairo_fill(cr);
        sparklePath(cr, x, y, 3 * env + 0.5);
        setColour(cr, kWhite.withAlpha(env));
        cairo_fill(cr);
    }
    // Tiny glints left hanging at the end.
    Rng grng(41);
    for (int g = 0; g < 10; ++g) {
        double ang = grng.range(0, 2 * kPi), r0 = grng.range(22, 38), birth = grng.range(5, 10);
        double age = i - birth;
        if (age < 0) continue;
        double fade = 1 - age / (17 - birth);
        if (fade <= 0) continue;
        double x = cx + std::cos(ang) * (r0 + age), y = cy + std::sin(ang) * (r0 + age) - age * 0.6;
        circlePath(cr, x, y, 1.6 * fade + 0.5);
        outlineUnder(cr, 0.5, kOutline.withAlpha(0.3 * fade));
        setColour(cr, Rgba{1, 0.94, 0.7, fade});
        cairo_fill(cr);
    }
}

// ---------------------------------------------------------------------------
// Scenery

void skyGradient(cairo_t* cr, double w, double y0, double y1, Rgba top, Rgba horizon) {
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    fillWith(cr, vertical(y0, y1, {{0, top}, {1, horizon}}));
}

// A cartoon cloud: round puffs on a flat base, white with a bluish belly.
// No puff reaches below the base, so the outline drawn under the union
// closes along the flat bottom too.
void drawCloud(cairo_t* cr, double x, double y, double s, double alpha, double outline) {
    struct P {
        double x, y, r;
    };
    const P puffs[] = {{-1.05, 0.12, 0.38}, {-0.5, -0.2, 0.62}, {0.25, -0.42, 0.82},
                       {0.95, -0.12, 0.6},  {1.4, 0.16, 0.34}};
    cairo_push_group(cr);
    cairo_new_path(cr);
    for (auto& p : puffs) circlePath(cr, x + p.x * s, y + p.y * s, p.r * s);
    cairo_rectangle(cr, x - 1.05 * s, y - 0.1 * s, 2.45 * s, 0.6 * s);
    if (outline > 0) outlineUnder(cr, outline);
    fillWith(cr, vertical(y - 1.25 * s, y + 0.5 * s, {{0, kWhite}, {0.55, hex(0xF7FBFF)}, {1, hex(0xD0E4F5)}}));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// A rolling hill: a band whose top edge is a sum of gentle waves.
void hillPath(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, double bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, -10, bottom);
    for (double x = -10; x <= w + 10; x += 4) {
        double y = baseY - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w + 10, bottom);
    cairo_close_path(cr);
}

double hillTop(double x, double baseY, double amp, double freq, double phase) {
    return baseY - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
}

void drawHill(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, double bottom, Rgba top,
              Rgba low, double outline) {
    hillPath(cr, w, baseY, amp, freq, phase, bottom);
    if (outline > 0) outlineUnder(cr, outline, kOutline.withAlpha(0.75));
    fillWith(cr, vertical(baseY - amp, bottom, {{0, top}, {1, low}}));
    // A lit rim along the crest.
    cairo_new_path(cr);
    for (double x = -10; x <= w + 10; x += 4) {
        double y = hillTop(x, baseY, amp, freq, phase) + 2.5 + outline;
        if (x == -10) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    setColour(cr, top.lighter(0.45).withAlpha(0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void drawGrassTuft(cairo_t* cr, double x, double y, double h, Rgba c) {
    cairo_new_path(cr);
    const double lean[] = {-0.5, -0.15, 0.2, 0.55};
    for (int i = 0; i < 4; ++i) {
        double bx = x + (i - 1.5) * h * 0.22, tip = lean[i] * h * 0.6;
        double hh = h * (i == 1 || i == 2 ? 1.0 : 0.7);
        cairo_move_to(cr, bx - h * 0.1, y);
        cairo_curve_to(cr, bx - h * 0.05, y - hh * 0.5, bx + tip * 0.5, y - hh * 0.8, bx + tip, y - hh);
        cairo_curve_to(cr, bx + tip * 0.4, y - hh * 0.7, bx + h * 0.08, y - hh * 0.4, bx + h * 0.1, y);
        cairo_close_path(cr);
    }
    setColour(cr, c);
    cairo_fill(cr);
}

void drawFlower(cairo_t* cr, double x, double y, double r, Rgba petal, bool outlined) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / 5;
        circlePath(cr, x + std::cos(a) * r * 0.62, y + std::sin(a) * r * 0.62, r * 0.5);
    }
    if (outlined) outlineUnder(cr, 0.8, kOutline.withAlpha(0.8));
    setColour(cr, petal);
    cairo_fill(cr);
    circlePath(cr, x, y, r * 0.36);
    setColour(cr, hex(0xFFD23F));
    cairo_fill_preserve(cr);
    if (outlined) {
        setColour(cr, hex(0xE89A1C));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
}

// A round little bird for the cover. dir = 1 looks right, -1 left; flap 0..1
// lifts the wing.
void drawBird(cairo_t* cr, double x, double y, double s, Rgba body, Rgba belly, int dir, double flap) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, dir * s, s);
    const Rgba wing = body.darker(0.18);
    // Tail feathers.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.75, 0.05);
    cairo_curve_to(cr, -1.2, -0.2, -1.45, -0.05, -1.5, 0.12);
    cairo_curve_to(cr, -1.35, 0.18, -1.3, 0.3, -1.42, 0.42);
    cairo_curve_to(cr, -1.15, 0.5, -0.95, 0.4, -0.7, 0.3);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.06);
    setColour(cr, kOutline);
    cairo_stroke_preserve(cr);
    setColour(cr, wing);
    cairo_fill(cr);
    // Body.
    circlePath(cr, 0, 0, 1);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-0.35, -0.45, 0, 0, 0, 1.05);
    addStop(g, 0, body.lighter(0.45));
    addStop(g, 0.6, body);
    addStop(g, 1, body.darker(0.2));
    fillWith(cr, g);
    cairo_save(cr);
    circlePath(cr, 0, 0, 0.965);
    cairo_clip(cr);
    ellipsePath(cr, 0.25, 0.5, 0.72, 0.55);
    setColour(cr, belly);
    cairo_fill(cr);
    cairo_restore(cr);
    // Head tuft.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.05, -0.95);
    cairo_curve_to(cr, -0.05, -1.35, 0.25, -1.45, 0.35, -1.3);
    cairo_curve_to(cr, 0.25, -1.2, 0.25, -1.05, 0.3, -0.93);
    cairo_close_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke_preserve(cr);
    setColour(cr, body);
    cairo_fill(cr);
    // Wing, lifted by flap.
    cairo_save(cr);
    cairo_translate(cr, -0.15, 0.05);
    cairo_rotate(cr, -flap * 1.1);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.2, 0);
    cairo_curve_to(cr, 0.1, -0.35, -0.6, -0.4, -0.85, -0.1);
    cairo_curve_to(cr, -0.7, 0.05, -0.72, 0.12, -0.62, 0.2);
    cairo_curve_to(cr, -0.4, 0.35, 0.05, 0.35, 0.2, 0);
    cairo_close_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke_preserve(cr);
    setColour(cr, wing);
    cairo_fill(cr);
    cairo_restore(cr);
    // Eye, cheek, beak.
    circlePath(cr, 0.42, -0.28, 0.2);
    setColour(cr, kWhite);
    cairo_fill_preserve(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    circlePath(cr, 0.47, -0.26, 0.11);
    setColour(cr, kOutline);
    cairo_fill(cr);
    circlePath(cr, 0.5, -0.3, 0.04);
    setColour(cr, kWhite);
    cairo_fill(cr);
    ellipsePath(cr, 0.5, 0.05, 0.15, 0.09);
    setColour(cr, hex(0xFF7F9E).withAlpha(0.6));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.85, -0.22);
    cairo_curve_to(cr, 1.1, -0.18, 1.3, -0.08, 1.32, -0.04);
    cairo_curve_to(cr, 1.15, 0.04, 1.0, 0.06, 0.86, 0.04);
    cairo_close_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0xFF9A3C));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Soft speckle so big flat fills do not band in the JPEG.
void speckle(cairo_t* cr, double x0, double y0, double w, double h, int count, Rgba c, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = x0 + rng.range(0, w), y = y0 + rng.range(0, h), r = rng.range(0.6, 1.6);
        circlePath(cr, x, y, r);
        setColour(cr, c.withAlpha(c.a * rng.range(0.3, 1.0)));
        cairo_fill(cr);
    }
}

// The play board's scene: sky over a meadow, kept quiet so balls read on it.
// 480 x 960 with the ground at the bottom: a 480 x 800 screen shows the lower
// 800 rows, taller screens see more sky.
void drawPlayBackground(cairo_t* cr, double w, double h) {
    const double horizon = h - 250;  // 250 points of ground at the bottom
    skyGradient(cr, w, 0, horizon + 20, hex(0x7CC8F8), hex(0xD8F1FF));
    // The sun's glow at the top left, where all our light comes from.
    cairo_pattern_t* sun = cairo_pattern_create_radial(40, 200, 0, 40, 200, 320);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 0.92, 0.55);
    cairo_pattern_add_color_stop_rgba(sun, 0.4, 1, 1, 0.92, 0.18);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 1, 0.92, 0);
    cairo_rectangle(cr, 0, 0, w, horizon);
    fillWith(cr, sun);
    // Faint clouds, low in contrast behind the board.
    drawCloud(cr, 90, 300, 34, 0.4, 0);
    drawCloud(cr, 380, 420, 28, 0.35, 0);
    drawCloud(cr, 150, 560, 24, 0.32, 0);
    drawCloud(cr, 400, 200, 30, 0.35, 0);
    drawCloud(cr, 300, 640, 20, 0.4, 0);
    // Far hills in haze, then the meadow.
    drawHill(cr, w, horizon - 10, 18, 0.012, 0.6, h, hex(0xC6E9C8), hex(0xB4DFB8), 0);
    drawHill(cr, w, horizon + 30, 22, 0.009, 2.2, h, hex(0xA8DE86), hex(0x86C966), 0);
    drawHill(cr, w, horizon + 95, 16, 0.014, 4.0, h, hex(0x8ED65A), hex(0x4EA83A), 0);
    speckle(cr, 0, horizon + 110, w, h - horizon - 110, 900, hex(0x3F9230, 0.35), 11);
    speckle(cr, 0, horizon + 110, w, h - horizon - 110, 500, hex(0xB6EB7E, 0.35), 12);
    Rng rng(5);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, w), y = rng.range(horizon + 120, h - 4);
        drawGrassTuft(cr, x, y, rng.range(8, 14), hex(0x3F9230, 0.55));
    }
    const unsigned petals[] = {0xFFFFFF, 0xFFF4D6, 0xF9C0DA, 0xFFE27A};
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(8, w - 8), y = rng.range(horizon + 130, h - 6);
        drawFlower(cr, x, y, rng.range(2.5, 4), hex(petals[i % 4], 0.85), false);
    }
}

// The cover: a sunny meadow with a rainbow, birds flying among bubbles and
// balls, and a clear sky at the top for the title.
void drawCoverBackground(cairo_t* cr, double w, double h) {
    const double horizon = h - 300;
    skyGradient(cr, w, 0, horizon + 40, hex(0x5DB8F5), hex(0xD8F1FF));
    // Sun at the top left with soft rays.
    const double sx = 66, sy = 215;  // low enough to show on a 480 x 800 screen
    cairo_save(cr);
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * kPi / 14 + 0.1;
        cairo_move_to(cr, sx, sy);
        cairo_arc(cr, sx, sy, 620, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    cairo_pattern_t* rays = cairo_pattern_create_radial(sx, sy, 40, sx, sy, 600);
    cairo_pattern_add_color_stop_rgba(rays, 0, 1, 1, 0.85, 0.28);
    cairo_pattern_add_color_stop_rgba(rays, 1, 1, 1, 0.85, 0);
    fillWith(cr, rays);
    cairo_restore(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 30, sx, sy, 160);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.98, 0.8, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.98, 0.8, 0);
    circlePath(cr, sx, sy, 160);
    fillWith(cr, glow);
    circlePath(cr, sx, sy, 44);
    outlineUnder(cr, 1.0, kOutline.withAlpha(0.6));
    cairo_pattern_t* disc = cairo_pattern_create_radial(sx - 14, sy - 16, 0, sx, sy, 46);
    addStop(disc, 0, hex(0xFFFBE0));
    addStop(disc, 0.6, hex(0xFFE46B));
    addStop(disc, 1, hex(0xFFC53A));
    fillWith(cr, disc);
    // A rainbow over the meadow.
    const auto& bands = content::kRainbow;
    const double rcx = w * 0.62, rcy = horizon + 120, r0 = 330;
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, rcx, rcy, r0 - i * 11, kPi, 2 * kPi);
        setColour(cr, hex(bands[i], 0.42));
        cairo_set_line_width(cr, 11.5);
        cairo_stroke(cr);
    }
    // Clouds, outlined like the rest of the cover art.
    drawCloud(cr, 380, 200, 30, 1.0, 1.0);
    drawCloud(cr, 90, 470, 24, 1.0, 1.0);
    drawCloud(cr, 410, 560, 20, 1.0, 1.0);
    drawCloud(cr, 240, 320, 17, 1.0, 1.0);
    // Meadow: three hills, the nearest with flowers.
    drawHill(cr, w, horizon + 5, 26, 0.011, 1.0, h, hex(0xB7E59A), hex(0x9AD67A), 1.0);
    // A round tree on the far hill.
    auto tree = [&](double x, double y, double s) {
        cairo_rectangle(cr, x - 0.12 * s, y - 0.2 * s, 0.24 * s, 0.75 * s);
        outlineUnder(cr, 1.0);
        setColour(cr, hex(0x9A6234));
        cairo_fill(cr);
        cairo_new_path(cr);
        circlePath(cr, x, y - 0.55 * s, 0.5 * s);
        circlePath(cr, x - 0.38 * s, y - 0.25 * s, 0.36 * s);
        circlePath(cr, x + 0.4 * s, y - 0.28 * s, 0.38 * s);
        outlineUnder(cr, 1.0);
        fillWith(cr, vertical(y - 1.05 * s, y + 0.1 * s, {{0, hex(0x8ED65A)}, {1, hex(0x3F9230)}}));
    };
    tree(420, hillTop(420, horizon + 5, 26, 0.011, 1.0) + 6, 62);
    tree(60, hillTop(60, horizon + 5, 26, 0.011, 1.0) + 8, 44);
    drawHill(cr, w, horizon + 80, 24, 0.008, 3.0, h, hex(0x9ADE68), hex(0x6FC24C), 1.0);
    drawHill(cr, w, horizon + 170, 18, 0.013, 5.2, h, hex(0x8ED65A), hex(0x4EA83A), 1.0);
    speckle(cr, 0, horizon + 185, w, h - horizon - 185, 700, hex(0x3F9230, 0.4), 31);
    Rng rng(9);
    for (int i = 0; i < 30; ++i) {
        double x = rng.range(0, w), y = rng.range(horizon + 190, h - 4);
        drawGrassTuft(cr, x, y, rng.range(10, 16), hex(0x3F9230, 0.7));
    }
    const unsigned petals[] = {0xFFFFFF, 0xF27BB5, 0xFFE27A, 0xE8453C, 0xC7A6F0};
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(8, w - 8), y = rng.range(horizon + 100, h - 8);
        if (y < hillTop(x, horizon + 80, 24, 0.008, 3.0) + 10) continue;
        double r = 3 + (y - horizon) / 300 * 5;
        drawFlower(cr, x, y, r, hex(petals[i % 5]), true);
    }
    // Bubbles and balls floating up over the meadow.
    struct Float {
        double x, y, r;
        int ball;  // 0 = soap bubble, 1..6 = ball colour, 7 = pearl
    };
    const Float floats[] = {{48, 580, 22, 1},  {430, 640, 19, 4},  {310, 660, 14, 0}, {100, 690, 16, 0},
                            {205, 430, 12, 0}, {455, 420, 14, 0},  {370, 700, 18, 2}, {160, 720, 20, 6},
                            {28, 420, 12, 0},  {250, 610, 17, 3},  {450, 740, 13, 0}, {330, 560, 11, 5},
                            {130, 610, 10, 0}, {270, 720, 10, 0},  {420, 80, 12, 0},  {60, 60, 9, 0}};
    for (auto& f : floats) {
        if (f.ball == 0) drawBubble(cr, f.x, f.y, f.r);
        else drawBall(cr, f.x, f.y, f.r, f.ball);
    }
    // Birds at play.
    drawBird(cr, 140, 500, 30, hex(0xE8453C), hex(0xFFE0C8), 1, 0.9);
    drawBird(cr, 370, 460, 24, hex(0x3D8FE0), hex(0xDDF2FF), -1, 0.2);
    drawBird(cr, 290, 560, 19, hex(0xF7C325), hex(0xFFF6D8), 1, 0.6);
    drawBird(cr, 80, 800, 26, hex(0x9B59D0), hex(0xF1E4FF), 1, 0.0);
    drawBird(cr, 420, 820, 24, hex(0xFF9A3C), hex(0xFFF0DC), -1, 0.0);
}

// ---------------------------------------------------------------------------
// Title and start button

struct Glyph {
    std::string text;
    double x, y, rot;
    Rgba colour;
};

void glyphPath(cairo_t* cr, const Glyph& g, double size) {
    cairo_save(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, g.text.c_str(), &ext);
    cairo_translate(cr, g.x, g.y);
    cairo_rotate(cr, g.rot);
    cairo_move_to(cr, -ext.x_advance / 2, 0);
    cairo_text_path(cr, g.text.c_str());
    cairo_restore(cr);
}

// A feather: a curved quill with a soft vane notched twice.
void drawFeather(cairo_t* cr, double x, double y, double len, double rot, Rgba c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    const double L = len, W = len * 0.27;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, W * 1.2, -L * 0.2, W * 1.1, -L * 0.7, W * 0.1, -L);
    cairo_line_to(cr, W * 0.35, -L * 0.72);
    cairo_line_to(cr, W * 0.75, -L * 0.66);
    cairo_curve_to(cr, W * 0.7, -L * 0.5, W * 0.6, -L * 0.35, W * 0.25, -L * 0.2);
    cairo_curve_to(cr, W * 0.35, -L * 0.12, W * 0.2, -L * 0.06, 0, 0);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -W * 0.3, -L * 0.06, -W * 0.4, -L * 0.12, -W * 0.3, -L * 0.22);
    cairo_curve_to(cr, -W * 1.1, -L * 0.35, -W * 1.2, -L * 0.6, -W * 0.85, -L * 0.6);
    cairo_line_to(cr, -W * 0.5, -L * 0.56);
    cairo_curve_to(cr, -W * 1.0, -L * 0.75, -W * 0.6, -L * 0.95, W * 0.1, -L);
    cairo_curve_to(cr, -W * 0.1, -L * 0.6, -W * 0.1, -L * 0.3, 0, 0);
    cairo_close_path(cr);
    outlineUnder(cr, 1.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(-W, -L, W, 0);
    addStop(g, 0, c.lighter(0.55));
    addStop(g, 0.5, c);
    addStop(g, 1, c.darker(0.2));
    fillWith(cr, g);
    // The quill.
    cairo_move_to(cr, 0, L * 0.12);
    cairo_curve_to(cr, 0, -L * 0.3, W * 0.1, -L * 0.6, W * 0.1, -L * 0.97);
    setColour(cr, kWhite.withAlpha(0.85));
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The logo: "Featherpop" in bubbly letters, each in one of our ball colours,
// bobbing like balls on the board, with a feather tucked behind the F and a
// little bird perched on the last letter.
void drawTitle(cairo_t* cr, double w, double h) {
    cairo_font_face_t* face = content::fontFace(content::titleFontFile());
    if (!face) return;
    cairo_set_font_face(cr, face);
    const std::string word = "Featherpop";
    const Rgba colours[] = {hex(0xE8453C), hex(0xFF9A3C), hex(0xF7C325), hex(0x4CBB47), hex(0x3D8FE0),
                            hex(0x9B59D0), hex(0xF27BB5), hex(0xE8453C), hex(0xFF9A3C), hex(0x3D8FE0)};
    // The face is thin for a logo; every letter is fattened by stroking it
    // in its own colour, and spaced a little tighter so the letters touch
    // like balls on the board.
    const double fatten = 6.0, tighten = 0.9;
    double size = 100;
    cairo_set_font_size(cr, size);
    double total = 0;
    std::vector<double> adv;
    for (char ch : word) {
        cairo_text_extents_t e;
        std::string s(1, ch);
        cairo_text_extents(cr, s.c_str(), &e);
        adv.push_back(e.x_advance * tighten);
        total += adv.back();
    }
    const double target = w - 60;
    size *= target / total;
    for (auto& a : adv) a *= target / total;
    std::vector<Glyph> glyphs;
    double x = (w - target) / 2 + 6;
    const double baseline = h * 0.76;
    for (std::size_t i = 0; i < word.size(); ++i) {
        double cx = x + adv[i] / 2;
        double arch = -14 * std::sin(kPi * (cx / w));  // the word arches up in the middle
        double bob = 4.0 * std::sin(i * 1.9 + 0.4);
        double rot = deg(5) * std::sin(i * 1.3 + 1.1);
        glyphs.push_back({std::string(1, word[i]), cx, baseline + arch + bob, rot, colours[i]});
        x += adv[i];
    }
    // The feather rises from behind the F and leans out to the upper left.
    drawFeather(cr, glyphs[0].x - size * 0.08, glyphs[0].y - size * 0.5, size * 1.15, deg(-26), hex(0x3D8FE0));
    auto allGlyphs = [&](double dy) {
        cairo_new_path(cr);
        for (auto& g : glyphs) {
            Glyph s = g;
            s.y += dy;
            glyphPath(cr, s, size);
        }
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Drop shadow, dark outline, white sticker border, then the letters.
    allGlyphs(5);
    setColour(cr, kOutline.withAlpha(0.45));
    cairo_set_line_width(cr, fatten + 16);
    cairo_stroke(cr);
    allGlyphs(0);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, fatten + 15);
    cairo_stroke_preserve(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, fatten + 8);
    cairo_stroke(cr);
    for (auto& g : glyphs) {
        double top = g.y - size * 0.78, bot = g.y + size * 0.1;
        cairo_new_path(cr);
        glyphPath(cr, g, size);
        cairo_pattern_t* p =
            vertical(top, bot, {{0, g.colour.lighter(0.4)}, {0.55, g.colour}, {1, g.colour.darker(0.22)}});
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, fatten);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    // Gloss on the upper part of the letters: the fattened letters, clipped
    // to an oval band, washed with white.
    for (auto& g : glyphs) {
        cairo_push_group(cr);
        cairo_new_path(cr);
        glyphPath(cr, g, size);
        setColour(cr, kWhite);
        cairo_set_line_width(cr, fatten - 2);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        ellipsePath(cr, g.x + size * 0.05, g.y + size * 0.05, size * 0.75, size * 0.5);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        setColour(cr, kWhite);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.4);
    }
    // A bird perched on the final p, and bubbles rising off the word.
    const Glyph& last = glyphs.back();
    drawBird(cr, last.x + 2, last.y - size * 0.5 - 24, 19, hex(0xF7C325), hex(0xFFF6D8), -1, 0.0);
    drawBubble(cr, w - 16, h * 0.34, 10);
    drawBubble(cr, w - 40, h * 0.12, 7);
    drawBubble(cr, w * 0.5, h * 0.14, 6);
    drawBubble(cr, 26, h * 0.9, 7);
}

// The start button: a big green pill with a lip beneath, a gloss band and a
// play mark beside the word.
void drawPlayButton(cairo_t* cr, double w, double h) {
    const double x = 6, y = 5, bw = w - 12, bh = h - 18, lip = 8;
    const Rgba green = hex(0x5CCF4A);
    auto pill = [&](double px, double py, double pw, double ph) {
        double r = ph / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, px + pw - r, py + r, r, -kPi / 2, kPi / 2);
        cairo_arc(cr, px + r, py + r, r, kPi / 2, 3 * kPi / 2);
        cairo_close_path(cr);
    };
    // Lip (the button's thickness) and its soft shadow.
    pill(x, y + lip + 3, bw, bh);
    setColour(cr, kOutline.withAlpha(0.25));
    cairo_fill(cr);
    pill(x, y + lip, bw, bh);
    outlineUnder(cr, 1.25);
    setColour(cr, green.darker(0.35));
    cairo_fill(cr);
    // Face.
    pill(x, y, bw, bh);
    outlineUnder(cr, 1.25);
    fillWith(cr, vertical(y, y + bh, {{0, green.lighter(0.35)}, {0.55, green}, {1, green.darker(0.12)}}), true);
    cairo_save(cr);
    cairo_clip(cr);
    pill(x + 14, y + 5, bw - 28, bh * 0.42);
    fillWith(cr, vertical(y + 5, y + 5 + bh * 0.42, {{0, kWhite.withAlpha(0.7)}, {1, kWhite.withAlpha(0.12)}}));
    strokeArc(cr, x + bw - bh / 2, y + bh / 2, bh / 2 - 5, deg(10), deg(70), 3, kWhite.withAlpha(0.45));
    cairo_restore(cr);
    // Play mark and word.
    cairo_font_face_t* face = content::fontFace(content::titleFontFile());
    if (!face) return;
    cairo_set_font_face(cr, face);
    const double size = bh * 0.62;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Play", &ext);
    const double mark = bh * 0.42, gap = 12;
    const double total = mark + gap + ext.width;
    const double left = x + (bw - total) / 2, mid = y + bh / 2;
    cairo_new_path(cr);
    std::vector<std::pair<double, double>> tri = {
        {left, mid - mark * 0.55}, {left + mark, mid}, {left, mid + mark * 0.55}};
    roundedPolygon(cr, tri, 5);
    double tx = left + mark + gap - ext.x_bearing, ty = mid - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, "Play");
    // Shadow, outline, white fill.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    setColour(cr, green.darker(0.5).withAlpha(0.6));
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    fillWith(cr, vertical(mid - size * 0.4, mid + size * 0.4, {{0, kWhite}, {1, hex(0xFFF4D6)}}));
    cairo_path_destroy(path);
}

}  // namespace

// The play board's atlas: balls, bubble, covers, slingshot pieces, board lines
// and the swap arrow.
CONTENT_RECIPE("play-texture", ({}), ({"img/texture.plist", "img/texture.png"}), [](const content::Context& c) {
    content::AtlasWriter atlas;
    // Balls are 40 x 40 with the ball 38 across; the aim guide reuses them
    // as its dots, shrunk to a tenth or a fifth.
    for (int type = 1; type <= 6; ++type) {
        atlas.draw(ballFrame(type), 40, 40, [&](Canvas& cv) { drawBall(cv.cr(), 20, 20, 19, type); });
    }
    atlas.draw(ballFrame(0), 40, 40, [](Canvas& cv) { drawBall(cv.cr(), 20, 20, 19, 0); });
    atlas.draw("img/game/bubble.png", 40, 40, [](Canvas& cv) { drawBubble(cv.cr(), 20, 20, 19); });
    atlas.draw("img/game/bingkuai.png", 48, 48, [](Canvas& cv) { drawIce(cv.cr(), kCoverCx, kCoverCy, 21.5); });
    atlas.draw("img/game/miwu.png", 48, 48, [](Canvas& cv) { drawFog(cv.cr(), kCoverCx, kCoverCy, 21); });
    atlas.draw("img/game/shuye.png", 64, 64, [](Canvas& cv) { drawPouch(cv.cr(), 32, 32); });
    // Band beads: shown at 0.3 to 0.6, so drawn large enough to stay round.
    atlas.draw("img/game/danxian.png", 28, 28, [](Canvas& cv) { drawBall(cv.cr(), 14, 14, 13, hex(0xB5532E), BallSymbol::None); });
    // The ceiling line, riding with the board just above its top row.
    atlas.draw("img/game/dashed02.png", 480, 8, [](Canvas& cv) { drawDashes(cv.cr(), 480, 8, 14, 10, hex(0xFFF4D6)); });
    // The speed stage's limit line, in warning red, and the shine that runs along it.
    atlas.draw("img/game/dashed.png", 480, 10, [](Canvas& cv) { drawDashes(cv.cr(), 480, 10, 18, 10, hex(0xE8453C)); });
    atlas.draw("img/game/dashed01.png", 84, 20, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_save(cr);
        cairo_translate(cr, 42, 10);
        cairo_scale(cr, 4.2, 1);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 10);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.97, 0.8, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.6, 0);
        circlePath(cr, 0, 0, 10);
        fillWith(cr, g);
        cairo_restore(cr);
        sparklePath(cr, 42, 10, 9);
        setColour(cr, kWhite.withAlpha(0.9));
        cairo_fill(cr);
    });
    atlas.draw("img/guide/arrow002.png", 72, 72, [](Canvas& cv) { drawSwapArrow(cv.cr(), 36, 36); });
    return atlas.write(c.out("img/texture.png"), c.out("img/texture.plist"));
});

// The coin's spin and the ball's burst, the two frame animations of play.
CONTENT_RECIPE("play-gold", ({}), ({"img/goldTexture.plist", "img/goldTexture.png"}), [](const content::Context& c) {
    content::AtlasWriter atlas;
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "gold%03d.png", i);
        atlas.draw(name, 28, 28, [i](Canvas& cv) { drawCoin(cv.cr(), 14, 14, 12, (i - 1) * 36.0); });
    }
    for (int i = 1; i <= 17; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d.png", i);
        atlas.draw(name, 96, 96, [i](Canvas& cv) { drawBurst(cv.cr(), 48, 48, i - 1); });
    }
    return atlas.write(c.out("img/goldTexture.png"), c.out("img/goldTexture.plist"));
});

CONTENT_RECIPE("play-background", ({}), ({"img/map/1.jpg"}), [](const content::Context& c) {
    Canvas cv(480, 960);
    drawPlayBackground(cv.cr(), 480, 960);
    return cv.saveJpg(c.out("img/map/1.jpg"), 92);
});

CONTENT_RECIPE("play-cover", ({}), ({"img/map/cove_1.jpg", "img/map/cove_2.png", "img/map/cove_3.png"}),
               [](const content::Context& c) {
                   Canvas bg(480, 960);
                   drawCoverBackground(bg.cr(), 480, 960);
                   Canvas title(460, 210);
                   drawTitle(title.cr(), 460, 210);
                   Canvas button(240, 104);
                   drawPlayButton(button.cr(), 240, 104);
                   return bg.saveJpg(c.out("img/map/cove_1.jpg"), 92) && title.savePng(c.out("img/map/cove_2.png")) &&
                          button.savePng(c.out("img/map/cove_3.png"));
               });
