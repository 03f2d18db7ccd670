// The paths and paints of the drawing kit (Canvas.h).
#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace content {

// Splits the hue circle into six sectors; `f` is the position within one, `p` the lowest channel,
// and `q` and `t` the falling and rising ones. Hue 0.5 at full saturation and value gives sector
// 3, f 0, and so (0, 1, 1), cyan.
Rgba hsv(double h, double s, double v, double a) {
    h = std::fmod(h, 1.0);
    // fmod keeps the sign, so -0.25 has to be lifted to 0.75.
    if (h < 0) h += 1;
    double i = std::floor(h * 6), f = h * 6 - i;
    double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // A tiny negative hue can round to exactly 1.0 after the lift, making `i` 6; the remainder
    // brings it back to sector 0.
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, t, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {t, p, v, a};
        default:
            return {v, p, q, a};
    }
}

// --- paths ---------------------------------------------------------------------------

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    // Without a new sub-path cairo_arc would draw a line from the current point to the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale cannot be inverted and would put the context into an error state that stops all
    // later drawing, so flat ellipses keep a sliver of size.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // The path survives the restore, as it is not part of the saved state. Undoing the scale here
    // keeps a later stroke evenly wide.
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the arcs overlap: 100 by 20 with r 30 is cut
    // to 10 and becomes a pill. The straight sides are the lines cairo adds between arcs.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void roundedPolygon(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double round) {
    const std::size_t n = pts.size();
    auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
        return std::pair<double, double>{a.first + (b.first - a.first) * t,
                                         a.second + (b.second - a.second) * t};
    };
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping at i = 0, where the
        // previous corner is the last one.
        auto prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        double lp = std::hypot(cur.first - prev.first, cur.second - prev.second);
        double ln = std::hypot(next.first - cur.first, next.second - cur.second);
        // Each curve takes at most half a side, so neighbouring corners can meet but not cross: on
        // a side of 10, a `round` of 8 is cut to 5.
        auto a = lerp(cur, prev, std::min(0.5, round / lp));
        auto b = lerp(cur, next, std::min(0.5, round / ln));
        if (i == 0)
            cairo_move_to(cr, a.first, a.second);
        else
            cairo_line_to(cr, a.first, a.second);
        // This is a quadratic curve with the corner as its control point, written as the cubic
        // cairo needs: each control point lies two thirds of the way to the corner.
        cairo_curve_to(cr, (a.first + cur.first * 2) / 3, (a.second + cur.second * 2) / 3,
                       (b.first + cur.first * 2) / 3, (b.second + cur.second * 2) / 3, b.first, b.second);
    }
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so there are twice `points` steps, 36 degrees each for five
        // points. With y down, -90 degrees is up and growing angles turn clockwise.
        double a = -kPi / 2 + turn + i * kPi / points;
        double rad = (i % 2 == 0) ? outer : inner;
        double px = cx + std::cos(a) * rad, py = cy + std::sin(a) * rad;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void sparklePath(cairo_t* cr, double cx, double cy, double r, double turn) {
    starPath(cr, cx, cy, r, r * 0.3, 4, turn);
}

void twinklePath(cairo_t* cr, double cx, double cy, double r, double waist) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 4; ++i) {
        double a = -kPi / 2 + i * kPi / 2;
        double tipX = cx + std::cos(a) * r, tipY = cy + std::sin(a) * r;
        double na = a + kPi / 2;
        double nx = cx + std::cos(na) * r, ny = cy + std::sin(na) * r;
        if (i == 0) cairo_move_to(cr, tipX, tipY);
        // Concave sides pulled towards the centre give the twinkle its waist.
        double mx = cx + std::cos(a + kPi / 4) * r * waist, my = cy + std::sin(a + kPi / 4) * r * waist;
        // Both control points sit at the same spot, which pulls the side in without reaching it.
        // For r 100 and waist 0.22 that spot is 22 from the centre and the side passes at about
        // 34, where a straight one would pass at 71.
        cairo_curve_to(cr, mx, my, mx, my, nx, ny);
    }
    cairo_close_path(cr);
}

// Two mirrored curves run from the bottom tip, 0.9 s below the centre, to the notch 0.4 s above it
// and back. The lobes rise to about 0.58 s, so the heart is nearly 1.5 s tall.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.05, cx - s * 0.95, cy - s * 1.0, cx, cy - s * 0.4);
    cairo_curve_to(cr, cx + s * 0.95, cy - s * 1.0, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// --- paint ----------------------------------------------------------------------------

void setColour(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void addStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// The caller owns the result; handing it to fillWith also releases it.
cairo_pattern_t* vertical(double y0, double y1, std::initializer_list<std::pair<double, Rgba>> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto& s : stops) addStop(p, s.first, s.second);
    return p;
}

void fillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    // The context took its own reference when the source was set, so only ours is dropped. The
    // caller must not use `p` again.
    cairo_pattern_destroy(p);
}

void stroke(cairo_t* cr, Rgba c, double width, bool preserve) {
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (preserve)
        cairo_stroke_preserve(cr);
    else
        cairo_stroke(cr);
}

void strokeArc(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width, Rgba c) {
    // Drops any path in progress, which would otherwise be joined to the arc and stroked with it.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    setColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Sets no line cap, so the ends of an open path take whichever cap the context last had.
void outline(cairo_t* cr, double width, double alpha) {
    setColour(cr, kOutline.withAlpha(alpha));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

void outlineUnder(cairo_t* cr, double width, Rgba colour) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

// --- light from the top left -------------------------------------------------------------

namespace {

// A linear gradient over the current path, slanting right as it goes down.
cairo_pattern_t* slanted(cairo_t* cr, std::initializer_list<std::pair<double, Rgba>> stops) {
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // A 200 by 40 bar shifts the gradient only 10 to the right. The path must already exist, since
    // its extents place the gradient.
    cairo_pattern_t* g = cairo_pattern_create_linear(x1, y1, x1 + (y2 - y1) * 0.25, y2);
    for (auto& s : stops) addStop(g, s.first, s.second);
    return g;
}

// Uses up both the path and the pattern `g`, so callers can pass a freshly made gradient straight
// in. A width of zero or less only fills.
void fillThenStroke(cairo_t* cr, cairo_pattern_t* g, double width, Rgba line) {
    cairo_set_source(cr, g);
    if (width > 0) {
        cairo_fill_preserve(cr);
        stroke(cr, line, width);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(g);
}

}  // namespace

void fillV(cairo_t* cr, Rgba top, Rgba bottom, double outlineWidth, Rgba line) {
    fillThenStroke(cr, slanted(cr, {{0, top}, {1, bottom}}), outlineWidth, line);
}

void fillV3(cairo_t* cr, Rgba top, Rgba mid, Rgba bottom, double outlineWidth) {
    fillThenStroke(cr, slanted(cr, {{0, top}, {0.5, mid}, {1, bottom}}), outlineWidth, kOutline);
}

void fillLitBase(cairo_t* cr, Rgba base, double outlineWidth) {
    fillV(cr, base.lighter(0.4), base.darker(0.12), outlineWidth);
}

void litFill(cairo_t* cr, Rgba base, double cx, double cy, double r, double outlineWidth, double light,
             double dark) {
    // The small bright circle lies wholly inside the large one (0.60 r + 0.05 r against 1.05 r),
    // so the gradient covers the whole shape. The box only places the light; the shape is the
    // current path.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.05, cx, cy, r * 1.05);
    Rgba hi = base.lighter(light), lo = base.darker(dark);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, base.a);
    cairo_set_source(cr, g);
    if (outlineWidth > 0) {
        cairo_fill_preserve(cr);
        outline(cr, outlineWidth);
        // outline() keeps the path, so it is cleared here to end as the plain fill does, with none
        // left.
        cairo_new_path(cr);
    } else {
        cairo_fill(cr);
    }
    cairo_pattern_destroy(g);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgba colour, double innerAlpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, innerAlpha);
    // Below the straight line between the ends, which would give 0.55 here: the glow drops quickly
    // near the centre and then trails off. With innerAlpha 0.8 this stop is 0.36.
    cairo_pattern_add_color_stop_rgba(g, 0.45, colour.r, colour.g, colour.b, innerAlpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

namespace {

// A white ellipse whose alpha falls off through the stops; the path is
// started afresh, so nothing drawn before joins it.
void whiteEllipse(cairo_t* cr, double cx, double cy, double rx, double ry,
                  std::initializer_list<std::pair<double, double>> alphas) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Both radii must be non-zero here, as there is no lower limit like the one in ellipsePath.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    for (auto& a : alphas) cairo_pattern_add_color_stop_rgba(g, a.first, 1, 1, 1, a.second);
    // cairo ties a source to the matrix in force when it is set, so this has to follow the scale
    // for the unit gradient to stretch with the ellipse.
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

}  // namespace

void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    whiteEllipse(cr, cx, cy, rx, ry, {{0, alpha}, {1, 0}});
}

void glossEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    // The middle stop makes the shoulder: with alpha 0.5 it gives 0.3 at 0.6 of the radius, where
    // highlight() has fallen to 0.2.
    whiteEllipse(cr, cx, cy, rx, ry, {{0, alpha}, {0.6, alpha * 0.6}, {1, 0}});
}

}  // namespace content
