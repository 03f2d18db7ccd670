/*
 * Draws landscape pieces straight onto a cairo context, in canvas coordinates with y down. Each
 * call builds a path, fills it and keeps nothing for the next, except hillPath, which leaves its
 * closed path for the caller to paint. The hill painter uses that path and then traces the same
 * wave through hillTop. Later calls cover earlier ones, so callers paint from back to front.
 */
#include "play_Scenery.h"

#include <cmath>

namespace play {

using namespace content;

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
    const P puffs[] = {
        {-1.05, 0.12, 0.38}, {-0.5, -0.2, 0.62}, {0.25, -0.42, 0.82}, {0.95, -0.12, 0.6}, {1.4, 0.16, 0.34}};
    // The group makes alpha act once on the finished cloud, so the outline does not show through a
    // translucent fill.
    cairo_push_group(cr);
    cairo_new_path(cr);
    for (auto& p : puffs) circlePath(cr, x + p.x * s, y + p.y * s, p.r * s);
    // Fills the gaps under the puffs between the centres of the outer two. Its bottom, 0.5 s below
    // y, is also the lowest point of those two: 0.12 + 0.38 and 0.16 + 0.34.
    cairo_rectangle(cr, x - 1.05 * s, y - 0.1 * s, 2.45 * s, 0.6 * s);
    if (outline > 0) outlineUnder(cr, outline);
    fillWith(cr,
             vertical(y - 1.25 * s, y + 0.5 * s, {{0, kWhite}, {0.55, hex(0xF7FBFF)}, {1, hex(0xD0E4F5)}}));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// A rolling hill: a band whose top edge is a sum of gentle waves.
void hillPath(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, double bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, -10, bottom);
    for (double x = -10; x <= w + 10; x += 4) {
        // The weights add up to 1, so the crest stays within amp of baseY. hillTop repeats this
        // formula and must change with it, or the rim leaves the hill's edge.
        double y =
            baseY - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w + 10, bottom);
    cairo_close_path(cr);
}

double hillTop(double x, double baseY, double amp, double freq, double phase) {
    return baseY - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
}

void drawHill(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, double bottom,
              Rgba top, Rgba low, double outline) {
    hillPath(cr, w, baseY, amp, freq, phase, bottom);
    if (outline > 0) outlineUnder(cr, outline, kOutline.withAlpha(0.75));
    fillWith(cr, vertical(baseY - amp, bottom, {{0, top}, {1, low}}));
    // A lit rim along the crest.
    cairo_new_path(cr);
    for (double x = -10; x <= w + 10; x += 4) {
        // Moves the 2.5 wide rim inside the hill: with an outline of 2 its centre runs 4.5 below
        // the edge.
        double y = hillTop(x, baseY, amp, freq, phase) + 2.5 + outline;
        if (x == -10)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    setColour(cr, top.lighter(0.45).withAlpha(0.7));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void drawGrassTuft(cairo_t* cr, double x, double y, double h, Rgba c) {
    cairo_new_path(cr);
    const double lean[] = {-0.5, -0.15, 0.2, 0.55};
    for (int i = 0; i < 4; ++i) {
        // With h = 10 the first blade stands 3.3 left of x, leans 3 further left and is 7 tall.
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
    // Petals start 0.12 r from the middle (0.62 - 0.5), and this disc covers the gap.
    circlePath(cr, x, y, r * 0.36);
    setColour(cr, hex(0xFFD23F));
    cairo_fill_preserve(cr);
    if (outlined) {
        setColour(cr, hex(0xE89A1C));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    } else {
        // Drops the path the fill preserved, or the disc would join the caller's next shape.
        cairo_new_path(cr);
    }
}

// Soft speckle so big flat fills do not band in the JPEG.
void speckle(cairo_t* cr, double x0, double y0, double w, double h, int count, Rgba c, std::uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The order of these draws fixes the pattern for a seed; an added draw shifts every later
        // dot.
        double x = x0 + rng.range(0, w), y = y0 + rng.range(0, h), r = rng.range(0.6, 1.6);
        circlePath(cr, x, y, r);
        setColour(cr, c.withAlpha(c.a * rng.range(0.3, 1.0)));
        cairo_fill(cr);
    }
}

}  // namespace play
