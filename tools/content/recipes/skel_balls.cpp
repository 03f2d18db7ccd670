// The special balls' looks, played over the pearl ball "qiu000.png" (a 40 px
// frame): "chuanci" the piercing arrow, "zhadan" the bomb, "tongse" the
// same-colour / row bolt, "caiqiu" the rainbow. Each is centred on the
// ball's middle and loops "animation" while the ball waits and flies; it
// must read at a glance among plain balls, so each has its own shape, not
// only its own colour.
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

// --- piercing arrow -----------------------------------------------------------------

bool chuanci(const content::Context& c) {
    // Pictures are drawn in cairo's space with y down, while parts are placed and moved with y up:
    // the arrow's head is drawn near y = -24, yet the glint on it sits at +21. A sign copied from
    // one space to the other puts a part on the wrong side.
    skel::Skeleton s("chuanci");
    // Radius 26 fills the 52 px picture exactly, so the glow reaches 6 px past the edge of the 40
    // px ball.
    s.region("aura", 52, 52, [](Canvas& cv) { content::glow(cv.cr(), 0, 0, 26, hex(0x4FB8FF), 0.6); });
    // An arrow straight through the ball: head out of the top, feathers below.
    s.region("arrow", 20, 50, 10, 25, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        // Feathers.
        for (double side : {-1.0, 1.0}) {
            // side flips only the x values, so both feathers start at (0, 14), return to (0, 20)
            // and meet on the shaft's centre line.
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 14);
            cairo_curve_to(cr, side * 7, 16, side * 8, 21, side * 7, 24);
            cairo_line_to(cr, 0, 20);
            cairo_close_path(cr);
            content::litFill(cv.cr(), hex(0xE8453C), side * 3, 19, 6, 1.4, 0.5, 0.2);
        }
        // Shaft.
        cv.roundedRect(-1.8, -12, 3.6, 34, 1.8);
        // The shaft runs from y = -12 to 22. Painted after the feathers and before the head, it
        // covers their inner edges, and its top end meets the head's base, which lies at -12.5 in
        // the middle.
        content::litFill(cv.cr(), hex(0xC8884A), 0, 4, 10, 1.4);
        // Head: a steel leaf point.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -24);
        cairo_curve_to(cr, 4, -19, 7, -14, 6.5, -10);
        cairo_line_to(cr, 0, -12.5);
        cairo_line_to(cr, -6.5, -10);
        cairo_curve_to(cr, -7, -14, -4, -19, 0, -24);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0xCFE3F2), -1, -17, 7, 1.5, 0.6, 0.3);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -22);
        cairo_line_to(cr, 0, -13);
        cv.setColor({1, 1, 1, 0.9});
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    });
    s.region("streak", 6, 22, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        // Alpha runs from 0 to 0.95 and back to 0 along the streak, so neither end shows a hard
        // edge while it moves.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -11, 0, 11);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.25, 0.65, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.35, 0.75, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.25, 0.65, 1, 0);
        cv.roundedRect(-1.5, -11, 3, 22, 1.5);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern once it is the source; this drops the
        // one taken at creation, which would leak otherwise.
        cairo_pattern_destroy(g);
    });
    s.region("glint", 14, 14, [](Canvas& cv) {
        content::twinklePath(cv.cr(), 0, 0, 6.5, 0.15);
        cv.setColor({1, 1, 1, 1});
        cairo_fill(cv.cr());
    });
    s.part("root");
    s.part("aura", "root").img("aura", 0);
    s.part("streakL", "root").at(-12, -4).img("streak", 1);
    s.part("streakR", "root").at(12, -2).img("streak", 1);
    s.part("arrow", "root").img("arrow", 2);
    // The glint hangs from the arrow, not the root, so it rides along with the thrust and stays on
    // the steel point.
    s.part("glint", "arrow").at(0, 21).img("glint", 3);

    const double d = 0.6;
    Anim& a = s.anim("animation", d);
    using skel::kInOut;
    // The arrow thrusts up and eases back, as if straining to be let go.
    a.translate("arrow").k(0, 0, 0, kInOut).k(0.3, 0, 3, kInOut).k(d, 0, 0);
    // The aura is largest around 0.3, when the arrow is at its highest and the alpha below peaks.
    // Moving one of the three means moving the others.
    skel::repeatPair(a.scale("aura"), d, 0.3, {{0.95, 0.95}, {1.1, 1.1}});
    a.color("aura").a(0, 0.8, kInOut).a(0.3, 1, kInOut).a(d, 0.8);
    // Wind streaks rush past downwards.
    skel::cyclePair(a.translate("streakL"), d, 0, {{{0, 0, 14}}, {{1, 0, -16}}});
    // Alpha is 0 at both ends of the run, which hides the jump from y = -16 back to 14. The phase
    // must equal the one given to the same streak's translate, or the jump shows; the right streak
    // uses 0.5 for both, so the two pass out of step.
    skel::cycleAlpha(a.color("streakL"), d, 0, {{{0, 0}}, {{0.3, 1}}, {{0.7, 1}}, {{1, 0}}});
    skel::cyclePair(a.translate("streakR"), d, 0.5, {{{0, 0, 14}}, {{1, 0, -16}}});
    skel::cycleAlpha(a.color("streakR"), d, 0.5, {{{0, 0}}, {{0.3, 1}}, {{0.7, 1}}, {{1, 0}}});
    a.scale("glint").k(0, 0).k(0.25, 0, skel::kOut).k(0.35, 1.2, skel::kIn).k(0.45, 0).k(d, 0);
    // The quarter turn falls in the same 0.25 to 0.45 window in which the glint has any size, so
    // its start and end are never seen.
    a.rotate("glint").k(0.25, 0).k(0.45, 90);
    return s.write(c);
}

// --- bomb --------------------------------------------------------------------------

bool zhadan(const content::Context& c) {
    skel::Skeleton s("zhadan");
    s.region("bomb", 40, 40, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_arc(cr, 0, 1, 15.5, 0, 2 * kPi);
        content::litFill(cv.cr(), hex(0x3A3F5C), 0, 1, 16, 2.0, 0.55, 0.35);
        content::highlight(cv.cr(), -6, -5, 5.5, 3.5, 0.75);
        cairo_arc(cr, -9, -2, 1.6, 0, 2 * kPi);
        cv.setColor({1, 1, 1, 0.8});
        cairo_fill(cr);
        // The collar the fuse comes out of, tilted towards the top right.
        cairo_save(cr);
        // The transform is needed only while the path is built. Cairo keeps the path's points
        // through the restore, so the fill below works in upright coordinates, and its light
        // centre is given as the collar's real place, (8, -11).
        cairo_translate(cr, 8, -11);
        cairo_rotate(cr, kPi / 4);
        cv.roundedRect(-5, -3.5, 10, 6, 2);
        cairo_restore(cr);
        content::litFill(cv.cr(), hex(0x9AA6B8), 8, -11, 6, 1.6, 0.5, 0.3);
    });
    // The fuse is its own part so it can sway; anchored where it leaves the collar.
    s.region("fuse", 16, 16, 3, 13, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 2, -4, 7, -5, 8, -9);
        // outline leaves the path in place, so the stroke below runs over the same curve. Being
        // 2.6 wide on top of 5, it leaves a dark edge of about 1.2 px on each side.
        content::outline(cv.cr(), 5);
        cv.setColor(hex(0xC89A60));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    });
    s.region("spark", 22, 22, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 11, hex(0xFFB03A), 1.0);
        cv.starPath(0, 0, 7.5, 2.8, 6);
        content::litFill(cv.cr(), hex(0xFFE04A), 0, 0, 5, 1.1, 0.7, 0.05);
        content::highlight(cv.cr(), 0, 0, 2.2, 2.2, 1.0);
    });
    s.region("danger", 52, 52, [](Canvas& cv) { content::glow(cv.cr(), 0, 0, 26, hex(0xFF5A3A), 0.45); });
    s.part("root");
    s.part("danger", "root").img("danger", 0);
    s.part("bomb", "root").img("bomb", 1);
    // This is the middle of the collar's outer edge. That edge lies 3.5 px from the collar's
    // centre, and turned by 45 degrees this gives (8 + 2.5, -11 - 2.5), about (11, -14) in the
    // picture and (11, 14) here.
    s.part("fuse", "bomb").at(11, 14).img("fuse", 2);
    // The fuse curve ends at (8, -9) in its picture, so the spark sits at (8, 9) and follows the
    // tip as the fuse sways.
    s.part("spark", "fuse").at(8, 9).img("spark", 3);

    // The loop is two beats of 0.24 s. The second set of body keys is the first moved by 0.24
    // (0.06 to 0.3, 0.14 to 0.38), so a new duration means new key times too.
    const double d = 0.48;
    Anim& a = s.anim("animation", d);
    using skel::kInOut;
    // Ticking: a squash-and-swell heartbeat twice a loop, the spark sputtering.
    a.scale("bomb")
        .k(0, 1, 1, kInOut)
        .k(0.06, 1.07, 0.94, kInOut)
        .k(0.14, 0.97, 1.03, kInOut)
        .k(0.24, 1, 1, kInOut)
        .k(0.3, 1.07, 0.94, kInOut)
        .k(0.38, 0.97, 1.03, kInOut)
        .k(d, 1, 1);
    skel::repeatAngle(a.rotate("fuse"), d, 0.24, {0, 10, 0, -8});
    skel::repeatPair(a.scale("spark"), d, 0.08, {{1, 1}, {1.4, 1.4}, {0.8, 0.8}}, skel::kLinear);
    a.rotate("spark").k(0, 0).k(d, -360);
    // The red glow flares at 0.06 and 0.3, the moments the bomb is at its widest.
    a.color("danger").a(0, 0.5, kInOut).a(0.06, 1, kInOut).a(0.24, 0.5, kInOut).a(0.3, 1, kInOut).a(d, 0.5);
    return s.write(c);
}

// --- same colour / row -----------------------------------------------------------------

bool tongse(const content::Context& c) {
    skel::Skeleton s("tongse");
    s.region("halo", 52, 52, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 26, {1, 1, 1, 1}, 0.7);
        content::glow(cv.cr(), 0, 0, 20, hex(0xFFE27A), 0.6);
    });
    s.region("bolt", 26, 36, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 3, -16);
        cairo_line_to(cr, -8, 2);
        cairo_line_to(cr, -1, 2);
        cairo_line_to(cr, -4, 16);
        cairo_line_to(cr, 8, -3);
        cairo_line_to(cr, 1, -3);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0xFFD23F), -1, -2, 14, 1.8, 0.6, 0.15);
        content::highlight(cv.cr(), -1, -6, 2, 4, 0.7);
    });
    // Ball colours are numbered from 1, hence i + 1. Each picture's function keeps its own copy of
    // the colour, so it does not depend on the loop variable.
    for (int i = 0; i < 6; ++i)
        s.region("dot" + std::to_string(i + 1), 12, 12,
                 [h = content::ballColour(i + 1)](Canvas& cv) { cv.glossyBall(0, 0, 5, h); });
    s.part("root");
    s.part("halo", "root").img("halo", 0);
    // A part without a picture: turning it carries the six dots round the ball's middle.
    s.part("ring", "root");
    for (int i = 0; i < 6; ++i) {
        // Starts at the top and steps 60 degrees counter-clockwise: dot1 lands at (0, 15), dot2 at
        // about (-13, 7.5). With a dot radius of 5 the circle of dots just reaches the ball's edge
        // at 20.
        double ang = (90 + i * 60) * kPi / 180;
        s.part("dot" + std::to_string(i + 1), "ring")
            .at(std::cos(ang) * 15, std::sin(ang) * 15)
            .img("dot" + std::to_string(i + 1), 1);
    }
    s.part("bolt", "root").img("bolt", 2);

    const double d = 1.0;
    Anim& a = s.anim("animation", d);
    using skel::kInOut;
    // The six colours circle the bolt, which crackles now and then.
    a.rotate("ring").k(0, 0).k(d, -360);
    // Each dot turns against the ring by the same amount over the same time, so the two cancel and
    // its gloss stays at the upper left. Changing the ring's turn or curve alone would make the
    // dots roll.
    for (int i = 0; i < 6; ++i) a.rotate("dot" + std::to_string(i + 1)).k(0, 0).k(d, 360);
    a.scale("bolt")
        .k(0, 1)
        .k(0.4, 1, kInOut)
        .k(0.46, 1.2, kInOut)
        .k(0.52, 0.95, kInOut)
        .k(0.6, 1.12, kInOut)
        .k(0.7, 1)
        .k(d, 1);
    a.rotate("bolt").k(0.4, 0, kInOut).k(0.46, -8, kInOut).k(0.52, 6, kInOut).k(0.7, 0);
    // The halo peaks at 0.46, together with the bolt's first and largest jump.
    a.scale("halo").k(0, 0.9, kInOut).k(0.46, 1.15, kInOut).k(d, 0.9);
    a.color("halo").a(0, 0.7, kInOut).a(0.46, 1, kInOut).a(d, 0.7);
    return s.write(c);
}

// --- rainbow ---------------------------------------------------------------------------

bool caiqiu(const content::Context& c) {
    skel::Skeleton s("caiqiu");
    // A translucent pinwheel of the six hues laid over the pearl ball.
    s.region("wheel", 40, 40, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_save(cr);
        // The sectors below are drawn out to 20, and this clip at 17.5 trims them to one clean
        // circle.
        cairo_arc(cr, 0, 0, 17.5, 0, 2 * kPi);
        cairo_clip(cr);
        for (int i = 0; i < 6; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            double a0 = i * kPi / 3, a1 = a0 + kPi / 3;
            // Curved spokes make it read as spinning.
            cairo_curve_to(cr, std::cos(a0 + 0.5) * 9, std::sin(a0 + 0.5) * 9, std::cos(a0 + 0.2) * 16,
                           std::sin(a0 + 0.2) * 16, std::cos(a0) * 20, std::sin(a0) * 20);
            cairo_arc(cr, 0, 0, 20, a0, a1);
            // The way back is the next sector's opening curve in reverse, with the same control
            // points taken at a1. Neighbours therefore share one edge, without gaps or
            // double-painted strips that would show in the translucent colours.
            cairo_curve_to(cr, std::cos(a1 + 0.2) * 16, std::sin(a1 + 0.2) * 16, std::cos(a1 + 0.5) * 9,
                           std::sin(a1 + 0.5) * 9, 0, 0);
            cairo_close_path(cr);
            cv.setColor(content::ballColour(i + 1).withAlpha(0.62));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    });
    // Gloss and rim stay put while the colours turn beneath them.
    s.region("gloss", 42, 42, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        content::highlight(cv.cr(), -6.5, -7.5, 7.5, 5, 0.85);
        cairo_arc(cr, 0, 0, 18, 0, 2 * kPi);
        content::outline(cv.cr(), 1.6, 0.85);
        // outline keeps its path; without this the arc below would be joined to the full circle
        // and both would be stroked white.
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 15, kPi * 0.05, kPi * 0.55);
        cv.setColor({1, 1, 1, 0.45});
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    });
    s.region("twinkle", 14, 14, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 7, {1, 1, 1, 1}, 0.7);
        content::twinklePath(cv.cr(), 0, 0, 6.5, 0.16);
        cv.setColor({1, 1, 1, 1});
        cairo_fill(cv.cr());
    });
    s.part("root");
    s.part("wheel", "root").img("wheel", 0);
    s.part("gloss", "root").img("gloss", 1);
    s.part("twinkle1", "root").at(10, 11).img("twinkle", 2);
    s.part("twinkle2", "root").at(-11, -9).img("twinkle", 2);

    const double d = 1.5;
    Anim& a = s.anim("animation", d);
    a.rotate("wheel").k(0, 0).k(d, -360);
    for (int i = 0; i < 2; ++i) {
        std::string p = "twinkle" + std::to_string(i + 1);
        // The twinkles start at 0.2 and 0.95 and last 0.4 s, so the second is over at 1.35, before
        // the loop ends at 1.5. A shorter d must still leave room for that.
        double t0 = 0.2 + i * d / 2;
        a.scale(p).k(0, 0).k(t0, 0, skel::kBackOut).k(t0 + 0.15, 1.1, skel::kIn).k(t0 + 0.4, 0).k(d, 0);
        // The rotation spans just the visible time; outside it the scale is 0.
        a.rotate(p).k(t0, 0).k(t0 + 0.4, 90);
    }
    return s.write(c);
}

}  // namespace

// The name given to outputsOf is the one the function gives its Skeleton. Rename both together,
// here and in the three recipes below.
CONTENT_RECIPE("skel-chuanci", ({}), (skel::outputsOf("chuanci")), chuanci);
CONTENT_RECIPE("skel-zhadan", ({}), (skel::outputsOf("zhadan")), zhadan);
CONTENT_RECIPE("skel-tongse", ({}), (skel::outputsOf("tongse")), tongse);
CONTENT_RECIPE("skel-caiqiu", ({}), (skel::outputsOf("caiqiu")), caiqiu);
