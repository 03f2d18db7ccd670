// One-shot effects of play: "baozha" the bomb's explosion, "txdian" the
// lightning that clears a row, "lianji" the combo banners. Play removes each
// a fixed second after starting it, so every animation plays out and fades
// to nothing well within that (lianji runs at time scale 0.8).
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

// A cartoon puff: overlapping circles as one shape. The outline is stroked
// first and the fill laid over it, so only the outer edge keeps a line.
void puff(const Canvas& c, double r, Rgba colour, double outlineWidth) {
    cairo_t* cr = c.cr();
    // Each row is centre x, centre y and radius, as multiples of r. The farthest edge is 0.6 +
    // 0.72 = 1.32 r to the right, so a region that holds a puff needs half a width of 1.32 r plus
    // the outline.
    const double circles[][3] = {
        {0, 0, 1.0}, {-0.6, 0.15, 0.7}, {0.6, 0.1, 0.72}, {-0.25, -0.45, 0.66}, {0.35, -0.4, 0.6}};
    auto path = [&] {
        cairo_new_path(cr);
        for (auto& k : circles) {
            // Without a new sub-path, cairo_arc would join the end of one circle to the start of
            // the next with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, k[0] * r, k[1] * r, k[2] * r, 0, 2 * kPi);
        }
    };
    path();
    // The width is doubled because the fill then covers the inner half of the stroke, leaving
    // outlineWidth showing.
    content::outline(c.cr(), outlineWidth * 2);
    // Built again so that the fill does not depend on what outline leaves of the path.
    path();
    content::litFill(c.cr(), colour, -r * 0.25, -r * 0.3, r * 1.2, 0, 0.4, 0.2);
    // A puff of light on the top left lobe.
    content::highlight(c.cr(), -r * 0.35, -r * 0.55, r * 0.35, r * 0.22, 0.55);
}

// --- explosion --------------------------------------------------------------------

bool baozha(const content::Context& c) {
    skel::Skeleton s("baozha");
    s.region("flash", 130, 130, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 64, hex(0xFFF3C0), 1.0);
        content::glow(cv.cr(), 0, 0, 36, {1, 1, 1, 1}, 1.0);
    });
    // The comic "boom" star: jagged, hot yellow to orange.
    s.region("burst", 120, 120, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        // Twenty-four points, 15 degrees apart. Odd points are the valleys at 34; even ones are
        // tips, 50 when i divides by 4 and 56 otherwise, so twelve spikes alternate between short
        // and long.
        for (int i = 0; i < 24; ++i) {
            double ang = i * kPi / 12 + 0.1;
            double r = i % 2 ? 34 : (i % 4 ? 56 : 50);
            double x = std::cos(ang) * r, y = std::sin(ang) * r;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        // The gradient ends at 56, the longest tip, so only the long spikes reach the full orange.
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 4, 0, 0, 56);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 0.85, 0.25, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.45, 0.12, 1);
        cairo_set_source(cr, g);
        // The path is kept here because the outline is stroked along it next.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        content::outline(cv.cr(), 3.0);
        cairo_new_path(cr);
    });
    s.region("ring", 130, 130, [](Canvas& cv) {
        // The wide stroke reaches 58 + 5 = 63 from the centre, just inside the region's half size
        // of 65. The path is preserved so the thin bright line runs down the middle of the soft
        // one.
        cairo_arc(cv.cr(), 0, 0, 58, 0, 2 * kPi);
        cv.setColor(hex(0xFFD27A, 0.45));
        cairo_set_line_width(cv.cr(), 10);
        cairo_stroke_preserve(cv.cr());
        cv.setColor(hex(0xFFF6DA, 0.95));
        cairo_set_line_width(cv.cr(), 3.5);
        cairo_stroke(cv.cr());
    });
    // With r = 15 the puff reaches 19.8 plus 2 of outline, 21.8 in a half width of 26. A larger r
    // needs a larger region.
    s.region("smoke", 52, 46, [](Canvas& cv) { puff(cv, 15, hex(0xD2C4B6), 2.0); });
    s.region("fire", 40, 36, [](Canvas& cv) { puff(cv, 11, hex(0xFF8A2A), 1.8); });
    s.region("debris", 18, 10, [](Canvas& cv) {
        cv.roundedRect(-7, -3, 14, 6, 3);
        content::litFill(cv.cr(), hex(0xFFC83D), -2, -1, 7, 1.4, 0.6, 0.1);
    });
    s.part("root");
    s.part("flash", "root").hiddenImg("flash", 0);
    s.part("ring", "root").hiddenImg("ring", 1);
    // The animation loops below build the same names from these counts, "smoke1" upwards, so parts
    // and tracks stay matched only while both use them.
    const int kSmoke = 6, kFire = 5, kDebris = 8;
    for (int i = 0; i < kSmoke; ++i) s.part("smoke" + std::to_string(i + 1), "root").hiddenImg("smoke", 2);
    s.part("burst", "root").hiddenImg("burst", 3);
    for (int i = 0; i < kFire; ++i) s.part("fire" + std::to_string(i + 1), "root").hiddenImg("fire", 4);
    // The resting angle repeats the flight angle 15 + i * 45 used below, so each piece lies
    // lengthwise along its path. Change both together.
    for (int i = 0; i < kDebris; ++i)
        s.part("debris" + std::to_string(i + 1), "root").rot(15 + i * 45).hiddenImg("debris", 5);

    const double d = 0.7;
    Anim& a = s.anim("baozha", d);
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    // Parts start hidden, so each needs an image key at time 0 before its other tracks can show
    // anything.
    auto show = [&a](const std::string& part, const char* region) { a.image(part).k(0, region); };
    show("flash", "flash");
    // In these tracks an ease sits on the key that opens a stretch, and the last key has none. The
    // flash is largest at 0.1 and gone by 0.2, clearing the view for the star.
    a.scale("flash").k(0, 0.3, kOut).k(0.1, 1.5);
    a.color("flash").a(0, 1).a(0.06, 1, kIn).a(0.2, 0);
    show("burst", "burst");
    // The star overshoots to 1.15, settles at 1 by 0.16, then shrinks to 0.2 just as its alpha
    // reaches zero at 0.32.
    a.scale("burst").k(0, 0.2, skel::kBackOut).k(0.1, 1.15, kInOut).k(0.16, 1.0, kIn).k(0.32, 0.2);
    a.rotate("burst").k(0, 0).k(0.32, 25);
    a.color("burst").a(0, 1).a(0.22, 1, kIn).a(0.32, 0);
    show("ring", "ring");
    a.scale("ring").k(0.04, 0.3, kOut).k(0.4, 1.45);
    a.color("ring").a(0, 0).a(0.04, 1).a(0.18, 0.9, kIn).a(0.4, 0);
    for (int i = 0; i < kSmoke; ++i) {
        std::string p = "smoke" + std::to_string(i + 1);
        // Puffs leave 60 degrees apart and stop at 48 or 58 from the centre by turns. The extra 10
        // in the last y key drifts all of them the same way, whatever their angle.
        double ang = content::deg(30 + i * 60), r = 48 + (i % 2) * 10, t0 = 0.05;
        show(p, "smoke");
        a.translate(p)
            .k(t0, std::cos(ang) * 10, std::sin(ang) * 10, kOut)
            .k(d, std::cos(ang) * r, std::sin(ang) * r + 10);
        // The alpha track has no key before t0, so it is the zero scale at time 0 that makes the
        // puff start from nothing.
        a.scale(p).k(0, 0).k(t0, 0.4, kOut).k(0.3, 1.2, kInOut).k(d, 0.9);
        a.color(p).a(t0, 0.95).a(0.35, 0.85, kIn).a(0.66, 0);
    }
    for (int i = 0; i < kFire; ++i) {
        std::string p = "fire" + std::to_string(i + 1);
        // Five flames 72 degrees apart, reaching 30 or 38. They are gone by 0.34, while the smoke
        // lingers until 0.66.
        double ang = content::deg(10 + i * 72), r = 30 + (i % 2) * 8;
        show(p, "fire");
        a.translate(p).k(0, 0, 0, kOut).k(0.3, std::cos(ang) * r, std::sin(ang) * r);
        a.scale(p).k(0, 0.3, skel::kBackOut).k(0.12, 1.25, kInOut).k(0.34, 0.2);
        a.color(p).a(0, 1).a(0.22, 1, kIn).a(0.34, 0);
    }
    for (int i = 0; i < kDebris; ++i) {
        std::string p = "debris" + std::to_string(i + 1);
        // Reach cycles through 86, 94 and 102, so the eight pieces do not end on one neat circle.
        double ang = content::deg(15 + i * 45), r = 86 + (i % 3) * 8;
        show(p, "debris");
        a.translate(p)
            .k(0, std::cos(ang) * 12, std::sin(ang) * 12, kOut)
            .k(0.36, std::cos(ang) * r, std::sin(ang) * r);
        // Separate x and y scales: a piece starts stretched along its flight, 1.2 by 0.8, and ends
        // evenly small.
        a.scale(p).k(0, 1.2, 0.8).k(0.36, 0.5, 0.5);
        a.color(p).a(0, 1).a(0.24, 1, kIn).a(0.36, 0);
    }
    return s.write(c);
}

// --- row lightning ------------------------------------------------------------------

bool txdian(const content::Context& c) {
    skel::Skeleton s("txdian");
    constexpr int kW = 480;
    s.region("beam", kW, 44, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        // The stops mirror each other about 0.5 and have zero alpha at both ends, so the beam has
        // a white core and no hard top or bottom edge.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -22, 0, 22);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.55, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 0.35, 0.7, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.9, 0.97, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 0.65, 0.35, 0.7, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.55, 1, 0);
        cairo_rectangle(cr, -kW / 2.0, -22, kW, 44);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    for (int v = 0; v < 3; ++v)
        s.region("bolt" + std::to_string(v + 1), kW, 40, [v](Canvas& cv) {
            cairo_t* cr = cv.cr();
            // A jagged line across the row with a few short forks.
            auto jag = [v](int i) {
                // A fixed formula stands in for random numbers, so every run draws the same bolts,
                // while v makes the three differ. For i = 1, v = 0: h = 37 % 13 = 11, the offset
                // is 15, and y becomes 12 after the 0.8 factor.
                int h = (i * 37 + v * 11) % 13;
                return (i % 2 ? 1 : -1) * (4.0 + h);
            };
            const int steps = 24;
            cairo_new_path(cr);
            for (int i = 0; i <= steps; ++i) {
                // Both ends are pinned to y = 0, so the bolt starts and finishes on the row's
                // centre line; the points between are 20 apart in x.
                double x = -kW / 2.0 + kW * double(i) / steps, y = (i == 0 || i == steps) ? 0 : jag(i) * 0.8;
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            // Forks start on vertices of the main line: 3, 7, 11, 15 and 19, or one further when v
            // is 1. Each leans away from the centre line on the side its vertex already lies.
            for (int f = 0; f < 5; ++f) {
                int i = 3 + f * 4 + v % 2;
                double x = -kW / 2.0 + kW * double(i) / steps, y = jag(i) * 0.8;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 10, y + (jag(i) > 0 ? 9 : -9));
                cairo_line_to(cr, x + 16, y + (jag(i) > 0 ? 14 : -14));
            }
            // One path, forks included, is stroked three times from wide to narrow: a translucent
            // halo, a blue body, a white core. Only the last stroke may drop the path.
            cv.setColor(hex(0x1E6FD8, 0.45));
            cairo_set_line_width(cr, 11);
            cairo_stroke_preserve(cr);
            cv.setColor(hex(0x3FA8FF));
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            cv.setColor({1, 1, 1, 1});
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
    s.region("spark", 40, 40, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 19, hex(0x6FC8FF), 1.0);
        content::twinklePath(cv.cr(), 0, 0, 16, 0.14);
        cv.setColor({1, 1, 1, 1});
        cairo_fill(cv.cr());
    });
    s.part("root");
    s.part("beam", "root").hiddenImg("beam", 0);
    // The third drawing, bolt3, has no part of its own; it appears only through the image keys
    // below.
    s.part("boltA", "root").hiddenImg("bolt1", 1);
    s.part("boltB", "root").hiddenImg("bolt2", 1);
    const double sparkX[] = {-200, -100, 0, 100, 200};
    for (int i = 0; i < 5; ++i)
        s.part("spark" + std::to_string(i + 1), "root").at(sparkX[i], 0).hiddenImg("spark", 2);

    const double d = 0.6;
    Anim& a = s.anim("animation", d);
    using skel::kIn;
    using skel::kOut;
    // Shoots out from the middle to both walls, crackles, fades.
    a.image("beam").k(0, "beam");
    // The beam reaches full length at 0.1, and from then on only its height shrinks, from 1.2 to
    // 0.2.
    a.scale("beam").k(0, 0.05, 0.6, kOut).k(0.1, 1, 1.2, kOut).k(0.3, 1, 0.8, kIn).k(d, 1, 0.2);
    a.color("beam").a(0, 0.6).a(0.08, 1).a(0.3, 0.85, kIn).a(0.5, 0);
    // Both references are held across the loop, so ia must stay valid after the second image()
    // call.
    auto& ia = a.image("boltA");
    auto& ib = a.image("boltB");
    const char* cycle[] = {"bolt1", "bolt2", "bolt3"};
    // Eight steps of 0.05 s. boltA runs through the drawings 1, 2, 3 and round again; boltB shows
    // the following one on even steps and nothing on odd ones, so it flickers and never matches
    // boltA.
    for (int i = 0; i < 8; ++i) {
        double t = i * 0.05;
        ia.k(t, cycle[i % 3]);
        ib.k(t, i % 2 ? nullptr : cycle[(i + 1) % 3]);
    }
    ia.k(0.4, nullptr);
    ib.k(0.4, nullptr);
    for (const char* p : {"boltA", "boltB"}) {
        a.scale(p).k(0, 0.05, 1, kOut).k(0.1, 1, 1);
        a.color(p).a(0, 1).a(0.25, 1, kIn).a(0.4, 0);
    }
    for (int i = 0; i < 5; ++i) {
        std::string p = "spark" + std::to_string(i + 1);
        // The middle spark starts at 0.04, its neighbours at 0.07 and the outer two at 0.10, when
        // the beam reaches full length.
        double t0 = 0.04 + std::abs(i - 2) * 0.03;  // sparks follow the beam outwards
        a.image(p).k(0, "spark");
        // The two zero keys, at 0 and t0, hold the spark invisible until its turn.
        a.scale(p).k(0, 0).k(t0, 0, skel::kBackOut).k(t0 + 0.1, 1.1, kIn).k(t0 + 0.3, 0);
        a.rotate(p).k(t0, 0).k(t0 + 0.3, 120);
    }
    return s.write(c);
}

// --- combo banners -------------------------------------------------------------------

struct Banner {
    // Names the animation and ends the names of the "word" and "rays" regions. Its last character
    // must be a digit, as lianji reads the combo level from it.
    const char* anim;
    const char* word;
    unsigned colour;
    // When set, the letters take their gradient from content::kRainbow instead of colour.
    bool rainbow;
};
const Banner kBanners[] = {
    {"001", "Nice!", 0x5CCF4A, false},
    {"002", "Great!", 0x3D8FE0, false},
    {"003", "Super!", 0xFF9A3C, false},
    {"004", "Awesome!", 0xF27BB5, true},
};

void bannerText(Canvas& cv, const Banner& b, double w) {
    cairo_t* cr = cv.cr();
    const double size = 58;
    std::filesystem::path font = content::titleFontFile();
    // The outline first, then the letters again as a mask for a gradient fill.
    cv.text(b.word, font, size, 0, 0, content::kOutline, true, 4.5, content::kOutline);
    // The white letters go to an offscreen group whose alpha serves as the mask. The popped
    // pattern belongs to this function and is used twice, so it is released only after the gloss.
    cairo_push_group(cr);
    cv.text(b.word, font, size, 0, 0, {1, 1, 1, 1}, true);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_pattern_t* g;
    if (b.rainbow) {
        g = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
        // Six stops at 0, 0.2 and so on to 1, spread across the full width w.
        for (int i = 0; i < 6; ++i) {
            Rgba h = hex(content::kRainbow[i]).lighter(0.15);
            cairo_pattern_add_color_stop_rgb(g, i / 5.0, h.r, h.g, h.b);
        }
    } else {
        Rgba base = hex(b.colour), top = base.lighter(0.55), bottom = base.darker(0.1);
        g = cairo_pattern_create_linear(0, -size * 0.4, 0, size * 0.35);
        cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
        cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    }
    cairo_set_source(cr, g);
    cairo_mask(cr, mask);
    // This drops only our own reference; cairo keeps one for as long as the pattern is its source.
    cairo_pattern_destroy(g);
    // A white gloss over the upper half of the letters.
    cairo_save(cr);
    cairo_rectangle(cr, -w / 2, -size, w, size * 0.62);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_mask(cr, mask);
    // Lifts the clip and the white source again, so neither affects later drawing.
    cairo_restore(cr);
    cairo_pattern_destroy(mask);
}

bool lianji(const content::Context& c) {
    skel::Skeleton s("lianji");
    for (const auto& b : kBanners) {
        // The region width and the w passed to bannerText are the same 340, so keep them equal. b
        // refers to an entry of the static kBanners table, so the captured reference outlives this
        // loop.
        s.region(std::string("word") + b.anim, 340, 90, [&b](Canvas& cv) { bannerText(cv, b, 340); });
        s.region(std::string("rays") + b.anim, 220, 220, [&b](Canvas& cv) {
            cairo_t* cr = cv.cr();
            Rgba col = hex(0xFFE27A), rim = b.rainbow ? hex(0xF27BB5) : hex(b.colour);
            for (int i = 0; i < 12; ++i) {
                // Twelve wedges start 30 degrees apart and each is about 13 degrees wide, leaving
                // gaps of about 17.
                double a0 = i * kPi / 6, a1 = a0 + kPi / 14;
                cairo_new_path(cr);
                cairo_move_to(cr, 0, 0);
                cairo_arc(cr, 0, 0, 108, a0, a1);
                cairo_close_path(cr);
                cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 10, 0, 0, 108);
                cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.95);
                cairo_pattern_add_color_stop_rgba(g, 0.6, rim.r, rim.g, rim.b, 0.55);
                // Alpha falls to zero at the wedge's own radius of 108, so the rays fade out
                // without a visible rim.
                cairo_pattern_add_color_stop_rgba(g, 1, rim.r, rim.g, rim.b, 0);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
            content::glow(cv.cr(), 0, 0, 70, hex(0xFFF6D0), 0.8);
        });
    }
    s.region("star", 26, 26, [](Canvas& cv) {
        cv.starPath(0, 0, 11.5, 5);
        content::litFill(cv.cr(), hex(0xFFD23F), -2, -2, 11, 1.8, 0.6, 0.15);
        content::highlight(cv.cr(), -3, -3, 2.5, 1.8, 0.8);
    });
    s.region("twinkle", 20, 20, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 9, {1, 1, 1, 1}, 0.7);
        content::twinklePath(cv.cr(), 0, 0, 8.5, 0.15);
        cv.setColor({1, 1, 1, 1});
        cairo_fill(cv.cr());
    });
    s.part("root");
    s.part("rays", "root").hiddenImg("rays001", 0);
    // Must cover the highest level's star count, 4 + 4 = 8. A higher level would space its stars
    // for more parts than exist and leave a gap in the ring.
    const int kStars = 8;
    for (int i = 0; i < kStars; ++i)
        s.part("star" + std::to_string(i + 1), "root").hiddenImg(i % 2 ? "twinkle" : "star", 1);
    s.part("word", "root").hiddenImg("word001", 2);

    // At time scale 0.8 this lasts 0.8 / 0.8 = 1 second on screen. The last fade ends at 0.75,
    // about 0.94 s, so there is little room to lengthen it.
    const double d = 0.8;
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    // All four animations drive the same parts; each swaps in its own word and rays and scales the
    // effect by level.
    for (const auto& b : kBanners) {
        Anim& a = s.anim(b.anim, d);
        std::string id = b.anim;
        int level = id.back() - '0';  // 1..4: bigger combos, bigger fuss
        a.image("word").k(0, ("word" + id).c_str());
        // The word pops past full size, settles by 0.26 and swells slightly, then flattens to 1.25
        // by 0.7 while it fades and shifts.
        a.scale("word")
            .k(0, 0.1, skel::kBackOut)
            .k(0.16, 1.1, kInOut)
            .k(0.26, 1, kInOut)
            .k(0.55, 1.04, kIn)
            .k(0.75, 1.25, 0.7);
        a.rotate("word").k(0, -12, kOut).k(0.16, 3, kInOut).k(0.26, 0);
        a.translate("word").k(0.55, 0, 0, kIn).k(0.75, 0, 26);
        a.color("word").a(0, 1).a(0.55, 1, kIn).a(0.75, 0);
        a.image("rays").k(0, ("rays" + id).c_str());
        // The final scale runs from 1.0 at level 1 to 1.3 at level 4.
        a.scale("rays").k(0, 0.2, kOut).k(0.22, 0.9 + 0.1 * level);
        a.rotate("rays").k(0, 0).k(d, -40 - 10 * level);
        a.color("rays").a(0, 0).a(0.1, 1).a(0.45, 0.8, kIn).a(0.7, 0);
        int stars = 4 + level;  // 5 to 8
        for (int i = 0; i < kStars; ++i) {
            std::string p = "star" + std::to_string(i + 1);
            if (i >= stars) continue;  // unkeyed parts stay hidden
            // Stars are spread evenly over the circle: 72 degrees apart for five, 45 for eight.
            // The level also turns the whole ring, and 360.0 keeps the fraction when there are
            // seven.
            double ang = content::deg(90 + i * 360.0 / stars + 10 * level), r = 100 + (i % 2) * 24;
            a.image(p).k(0, i % 2 ? "twinkle" : "star");
            // The y distance is cut to 0.7 of x, so the stars fly out in a flat oval that suits
            // the wide word.
            a.translate(p)
                .k(0.04, std::cos(ang) * 20, std::sin(ang) * 14, kOut)
                .k(0.6, std::cos(ang) * r, std::sin(ang) * r * 0.7);
            a.scale(p).k(0, 0).k(0.04, 0.3, skel::kBackOut).k(0.16, 1.1).k(0.6, 0.5);
            a.rotate(p).k(0.04, 0).k(0.6, i % 2 ? 160 : -160);
            a.color(p).a(0.04, 1).a(0.4, 1, kIn).a(0.6, 0);
        }
    }
    return s.write(c);
}

}  // namespace

// The name given to outputsOf is the one the function gives its Skeleton, here and in the two
// recipes below, so rename both together.
CONTENT_RECIPE("skel-baozha", ({}), (skel::outputsOf("baozha")), baozha);
CONTENT_RECIPE("skel-txdian", ({}), (skel::outputsOf("txdian")), txdian);
CONTENT_RECIPE("skel-lianji", ({}), (skel::outputsOf("lianji")), lianji);
