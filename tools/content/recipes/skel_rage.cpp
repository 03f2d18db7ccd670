// "baoqi2": the aura around the launcher bird while its rage ball waits. It
// sits on the bird (same origin: the middle of the body) and mostly shows
// around it, so everything lives on a ring outside the bird's outline. One
// animation per bird, each hinting at its rage ball: fire for the bomb bird,
// crackling arcs for the row-clearing blue bird, the six ball colours
// orbiting the same-colour green bird.
#include <algorithm>
#include <cmath>

#include "Balls.h"
#include "skel_Kit.h"

namespace {

using content::hex;
using skel::Anim;
using skel::Canvas;
using skel::Rgba;

using content::kPi;

void flamePath(const Canvas& c, double w, double h) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -h);
    cairo_curve_to(cr, w * 0.25, -h * 0.6, w, -h * 0.35, w * 0.8, -h * 0.1);
    cairo_curve_to(cr, w * 0.65, h * 0.12, w * 0.3, h * 0.2, 0, h * 0.2);
    cairo_curve_to(cr, -w * 0.3, h * 0.2, -w * 0.65, h * 0.12, -w * 0.8, -h * 0.1);
    cairo_curve_to(cr, -w, -h * 0.35, -w * 0.25, -h * 0.6, 0, -h);
    cairo_close_path(cr);
}

// A jagged line from a to b, offsets alternating by `jag`.
void zigzag(const Canvas& c, double ax, double ay, double bx, double by, int steps, double jag,
            unsigned seed) {
    cairo_t* cr = c.cr();
    double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len;
    cairo_move_to(cr, ax, ay);
    for (int i = 1; i < steps; ++i) {
        double t = double(i) / steps;
        double off = ((i + seed) % 2 ? 1 : -1) * jag * (0.6 + 0.4 * ((i * 7 + seed * 3) % 5) / 4.0);
        cairo_line_to(cr, ax + dx * t + nx * off, ay + dy * t + ny * off);
    }
    cairo_line_to(cr, bx, by);
}

// An electric stroke: wide soft glow, then a white-hot core.
void electric(const Canvas& c, Rgba colour, double width) {
    cairo_t* cr = c.cr();
    c.setColor(colour.darker(0.2).withAlpha(0.4));
    cairo_set_line_width(cr, width * 3.6);
    cairo_stroke_preserve(cr);
    c.setColor(colour);
    cairo_set_line_width(cr, width * 1.6);
    cairo_stroke_preserve(cr);
    c.setColor({1, 1, 1, 1});
    cairo_set_line_width(cr, width * 0.6);
    cairo_stroke(cr);
}

void draw(skel::Skeleton& s) {
    // --- fire ---
    s.region("fire_glow", 150, 150, [](Canvas& c) { content::glow(c.cr(), 0, 0, 74, hex(0xFF8A2A), 0.75); });
    // Tongues anchored at their base; they rise, as fire does.
    s.region("flame", 36, 54, 18, 46, [](Canvas& c) {
        cairo_t* cr = c.cr();
        flamePath(c, 15, 42);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -42, 0, 8);
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.78, 0.2, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.55, 1.0, 0.42, 0.1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.95, 0.2, 0.08, 0.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        flamePath(c, 8, 26);
        cairo_pattern_t* core = cairo_pattern_create_linear(0, -26, 0, 6);
        cairo_pattern_add_color_stop_rgba(core, 0, 1.0, 0.95, 0.6, 0.95);
        cairo_pattern_add_color_stop_rgba(core, 1, 1.0, 0.8, 0.3, 0.0);
        cairo_set_source(cr, core);
        cairo_fill(cr);
        cairo_pattern_destroy(core);
        cairo_pattern_destroy(g);
    });
    s.region("ember", 12, 12, [](Canvas& c) {
        content::glow(c.cr(), 0, 0, 6, hex(0xFFB347), 1.0);
        cairo_arc(c.cr(), 0, 0, 1.8, 0, 2 * kPi);
        c.setColor(hex(0xFFF6C8));
        cairo_fill(c.cr());
    });
    s.region("fire_ring", 132, 132, [](Canvas& c) {
        cairo_arc(c.cr(), 0, 0, 60, 0, 2 * kPi);
        c.setColor(hex(0xFF9A3C, 0.3));
        cairo_set_line_width(c.cr(), 10);
        cairo_stroke_preserve(c.cr());
        c.setColor(hex(0xFFD27A, 0.6));
        cairo_set_line_width(c.cr(), 2.5);
        cairo_stroke(c.cr());
    });

    // --- lightning ---
    s.region("volt_glow", 150, 150, [](Canvas& c) { content::glow(c.cr(), 0, 0, 74, hex(0x3FA8FF), 0.7); });
    for (int v = 0; v < 2; ++v)
        s.region(v == 0 ? "arc_a" : "arc_b", 140, 140, [v](Canvas& c) {
            // A crackling ring: a jagged circle broken into three arcs.
            cairo_t* cr = c.cr();
            for (int k = 0; k < 3; ++k) {
                double a0 = k * 2 * kPi / 3 + v * 0.6, a1 = a0 + 1.6;
                cairo_new_path(cr);
                int steps = 9;
                for (int i = 0; i <= steps; ++i) {
                    double a = a0 + (a1 - a0) * i / steps;
                    double r = 58 + ((i + k + v) % 2 ? 4.5 : -4.5);
                    if (i == 0)
                        cairo_move_to(cr, std::cos(a) * r, std::sin(a) * r);
                    else
                        cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
                }
                electric(c, hex(0x2F9CFF), 2.6);
            }
        });
    for (int v = 0; v < 2; ++v)
        s.region(v == 0 ? "zap_a" : "zap_b", 32, 46, [v](Canvas& c) {
            cairo_new_path(c.cr());
            zigzag(c, 0, -16, 0, 16, 5, 5, unsigned(v));
            electric(c, hex(0x2F9CFF), 2.2);
        });

    // --- colours ---
    s.region("hue_glow", 150, 150, [](Canvas& c) {
        content::glow(c.cr(), 0, 0, 74, hex(0xB8F27A), 0.6);
        content::glow(c.cr(), 0, 0, 50, hex(0xFFFFFF), 0.35);
    });
    for (int i = 0; i < 6; ++i)
        s.region("orb" + std::to_string(i + 1), 24, 24, [c = content::ballColour(i + 1)](Canvas& cv) {
            content::glow(cv.cr(), 0, 0, 12, c.lighter(0.4), 0.8);
            cv.glossyBall(0, 0, 7.5, c);
        });
    s.region("hue_ring", 132, 132, [](Canvas& c) {
        cairo_t* cr = c.cr();
        for (int i = 0; i < 6; ++i) {
            Rgba h = content::ballColour(i + 1);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 58, i * kPi / 3, (i + 1) * kPi / 3);
            c.setColor(h.withAlpha(0.55));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    });
    s.region("twinkle", 18, 18, [](Canvas& c) {
        content::glow(c.cr(), 0, 0, 8, {1, 1, 1, 1}, 0.8);
        content::twinklePath(c.cr(), 0, 0, 7.5, 0.16);
        c.setColor({1, 1, 1, 1});
        cairo_fill(c.cr());
    });
}

void rig(skel::Skeleton& s) {
    s.part("root");
    // Fire: a glow and a pulsing ring behind tongues of flame and rising embers.
    s.part("fire_glow", "root").hiddenImg("fire_glow", 0);
    s.part("fire_ring", "root").hiddenImg("fire_ring", 1);
    // Nine tongues on a ring round the bird, tallest over its head and shoulders.
    struct Tongue {
        double angle, size;
    };
    const Tongue tongues[] = {{90, 1.35}, {55, 1.25}, {125, 1.25}, {18, 1.05}, {162, 1.05},
                              {-20, 0.8}, {200, 0.8}, {-60, 0.6},  {240, 0.6}};
    for (int i = 0; i < 9; ++i) {
        double a = tongues[i].angle * kPi / 180;
        s.part("flame" + std::to_string(i + 1), "root")
            .at(std::cos(a) * 40, std::sin(a) * 36)
            .rot(-std::cos(a) * 14)
            .scl(tongues[i].size)
            .hiddenImg("flame", 2);
    }
    const double emberX[] = {-40, -14, 18, 44};
    for (int i = 0; i < 4; ++i)
        s.part("ember" + std::to_string(i + 1), "root").at(emberX[i], -30).hiddenImg("ember", 3);
    // Lightning: a glow, a spinning ring of arcs, four zaps around.
    s.part("volt_glow", "root").hiddenImg("volt_glow", 0);
    s.part("arcs", "root").hiddenImg("arc_a", 1);
    for (int i = 0; i < 4; ++i) {
        double a = 45 + i * 90;
        s.part("zap" + std::to_string(i + 1), "root")
            .at(std::cos(a * kPi / 180) * 64, std::sin(a * kPi / 180) * 64)
            .rot(a - 90)
            .hiddenImg("zap_a", 2);
    }
    // Colours: a glow, a ring of hues, six orbs circling.
    s.part("hue_glow", "root").hiddenImg("hue_glow", 0);
    s.part("hue_ring", "root").hiddenImg("hue_ring", 1);
    s.part("orbit", "root");
    for (int i = 0; i < 6; ++i) {
        double a = 90 + i * 60;
        s.part("orb" + std::to_string(i + 1), "orbit")
            .at(std::cos(a * kPi / 180) * 56, std::sin(a * kPi / 180) * 56)
            .hiddenImg("orb" + std::to_string(i + 1), 2);
    }
    s.part("twinkle1", "root").at(-48, 40).hiddenImg("twinkle", 3);
    s.part("twinkle2", "root").at(50, -30).hiddenImg("twinkle", 3);
}

void fire(skel::Skeleton& s) {
    const double d = 0.6;
    Anim& a = s.anim("animation", d);
    for (const char* p : {"fire_glow", "fire_ring"}) a.image(p).k(0, p);
    skel::repeatPair(a.scale("fire_glow"), d, 0.3, {{1, 1}, {1.08, 1.08}});
    a.scale("fire_ring").k(0, 0.8, skel::kOut).k(d, 1.15);
    a.color("fire_ring").a(0, 0).a(d * 0.15, 0.9).a(d * 0.4, 0.9, skel::kIn).a(d, 0);
    for (int i = 0; i < 9; ++i) {
        std::string p = "flame" + std::to_string(i + 1);
        a.image(p).k(0, "flame");
        // Each tongue flickers on its own beat so the ring never pulses as one.
        std::vector<std::pair<double, double>> flick{{1, 1}, {0.85, 1.3}, {1.1, 0.8}, {0.9, 1.15}};
        std::rotate(flick.begin(), flick.begin() + (i % 4), flick.end());
        skel::repeatPair(a.scale(p), d, 0.2, flick, skel::kInOut);
        skel::repeatAngle(a.rotate(p), d, 0.3, {(i % 2 ? 6.0 : -6.0), (i % 2 ? -6.0 : 6.0)});
    }
    for (int i = 0; i < 4; ++i) {
        // Embers rise from below the bird to above it, one after another.
        std::string p = "ember" + std::to_string(i + 1);
        a.image(p).k(0, "ember");
        double drift = i % 2 ? 10 : -10;
        skel::cyclePair(a.translate(p), d, i / 4.0, {{{0, 0, 0}}, {{1, drift, 84}}});
        skel::cycleAlpha(a.color(p), d, i / 4.0, {{{0, 0}}, {{0.15, 1}}, {{0.7, 1}}, {{1, 0}}});
    }
}

void volt(skel::Skeleton& s) {
    const double d = 1.2;
    Anim& a = s.anim("animation2", d);
    a.image("volt_glow").k(0, "volt_glow");
    skel::repeatPair(a.scale("volt_glow"), d, 0.15, {{1, 1}, {1.06, 1.06}});
    auto& arcs = a.image("arcs");
    for (int i = 0; i < 12; ++i) arcs.k(i * d / 12, i % 2 ? "arc_b" : "arc_a");
    a.rotate("arcs").k(0, 0).k(d, -360);
    a.color("arcs").a(0, 1).a(0.05, 0.6).a(0.1, 1).a(0.3, 0.7).a(0.35, 1).a(0.65, 0.6).a(0.7, 1).a(d, 1);
    for (int i = 0; i < 8; ++i) {
        std::string p = "zap" + std::to_string(i % 4 + 1);
        auto& im = a.image(p);
        // Zaps strike in turn, twice a loop: a short flicker, off otherwise.
        double t0 = d * (i + 0.25) / 8.0;
        im.k(0, nullptr).k(t0, "zap_a").k(t0 + 0.05, "zap_b").k(t0 + 0.1, nullptr);
        a.scale(p).k(t0, 0.6, skel::kOut).k(t0 + 0.1, 1.15);
    }
    // The image swap at 0 must match the end of the loop.
    a.image("arcs").k(d, "arc_a");
}

void hues(skel::Skeleton& s) {
    const double d = 1.2;
    Anim& a = s.anim("animation3", d);
    a.image("hue_glow").k(0, "hue_glow");
    a.image("hue_ring").k(0, "hue_ring");
    skel::repeatPair(a.scale("hue_glow"), d, 0.6, {{1, 1}, {1.07, 1.07}});
    a.rotate("hue_ring").k(0, 0).k(d, 360);
    a.rotate("orbit").k(0, 0).k(d, -360);
    for (int i = 0; i < 6; ++i) {
        std::string p = "orb" + std::to_string(i + 1);
        a.image(p).k(0, p);
        std::vector<std::pair<double, double>> beat{{1, 1}, {1.25, 1.25}, {1, 1}, {0.9, 0.9}};
        std::rotate(beat.begin(), beat.begin() + (i % 4), beat.end());
        skel::repeatPair(a.scale(p), d, 0.6, beat);
    }
    for (int i = 0; i < 2; ++i) {
        std::string p = "twinkle" + std::to_string(i + 1);
        double t0 = i * d / 2;
        a.image(p).k(0, "twinkle");
        a.scale(p).k(0, 0).k(t0, 0, skel::kBackOut).k(t0 + 0.2, 1.1, skel::kIn).k(t0 + 0.45, 0).k(d, 0);
        a.rotate(p).k(t0, 0).k(t0 + 0.45, 90);
    }
}

}  // namespace

CONTENT_RECIPE("skel-baoqi2", ({}), (skel::outputsOf("baoqi2")), [](const content::Context& c) {
    skel::Skeleton s("baoqi2");
    draw(s);
    rig(s);
    fire(s);
    volt(s);
    hues(s);
    return s.write(c);
});
