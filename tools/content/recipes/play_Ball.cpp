#include "play_Ball.h"

#include <cmath>

namespace play {

using namespace content;

namespace {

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
        case BallSymbol::None:
            break;
    }
}

}  // namespace

// A glossy ball of outer radius R (outline included), lit from the top left:
// body gradient, the embossed symbol, a rim light at the bottom right, the
// highlight at the top left and the outline at 85 %.
void drawBall(cairo_t* cr, double cx, double cy, double R, Rgba base, BallSymbol sym, bool pearl) {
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
void drawBubble(cairo_t* cr, double cx, double cy, double R, double alpha) {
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

}  // namespace play
