// The two frame animations of play, img/goldTexture: the spinning coin and
// a ball's burst.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "AtlasWriter.h"
#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"

namespace {

using namespace content;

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

double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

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

}  // namespace

// The coin's spin and the ball's burst, the two frame animations of play.
CONTENT_RECIPE("play-gold", ({}), ({"img/goldTexture.plist", "img/goldTexture.png"}),
               [](const content::Context& c) {
                   content::AtlasWriter atlas;
                   for (int i = 1; i <= 5; ++i) {
                       char name[32];
                       std::snprintf(name, sizeof name, "gold%03d.png", i);
                       atlas.draw(name, 28, 28,
                                  [i](Canvas& cv) { drawCoin(cv.cr(), 14, 14, 12, (i - 1) * 36.0); });
                   }
                   for (int i = 1; i <= 17; ++i) {
                       char name[32];
                       std::snprintf(name, sizeof name, "%03d.png", i);
                       atlas.draw(name, 96, 96, [i](Canvas& cv) { drawBurst(cv.cr(), 48, 48, i - 1); });
                   }
                   return atlas.write(c.out("img/goldTexture.png"), c.out("img/goldTexture.plist"));
               });
