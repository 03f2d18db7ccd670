// Skeletons that live on the play screen's edges: "nuqitiao" the rage bar,
// "jingling" the sprite freed from the top row, "littlebird" the chick
// rescued from a bubble, and the two flowers on the bottom panel, "hua001"
// and "hua002". Most are played at a slow time scale (0.3 to 0.8), so their
// animation times here are short: what the player sees is longer.
#include <algorithm>
#include <cmath>

#include "skel_Kit.h"

namespace {

using content::hex;
using skel::Anim;
using skel::Canvas;
using skel::Rgba;

using content::kPi;

// --- rage bar ------------------------------------------------------------------------
//
// A glass tube at the left edge with four chambers that fill one per clearing
// turn, hot colours rising to the badge on top. Play puts stage n on track n
// (one-shots "01", "03", "05", "07" fill a chamber and hold; loops "02",
// "04", "06", "08" idle on top of them), so a stage keys only what it adds.

constexpr double kTubeX = -3, kTubeBottom = -48, kTubeTop = 36, kTubeW = 28;
// Skeleton units, y up. The chambers' bottoms lie at -44.5, -25, -5.5 and 14; being 18 high with a
// step of 19.5 they leave gaps of 1.5, and the top one ends at 32, inside the tube's 36.
constexpr double kSegH = 18, kSegStep = 19.5, kSegFirst = -44.5;
// Indexed by chamber, bottom first. The loops below count to four by hand, so another chamber
// needs a colour here and new bounds there.
const unsigned kSegColours[] = {0xFFD23F, 0xFFA933, 0xFF7A2E, 0xF0483A};

bool nuqitiao(const content::Context& c) {
    skel::Skeleton s("nuqitiao");
    const double tubeH = kTubeTop - kTubeBottom;
    s.region("glow", 90, 150, [](Canvas& cv) {
        cairo_save(cv.cr());
        // Squeezed to 0.6 across: the radius of 72 becomes 43.2, which fits the region's
        // half-width of 45.
        cairo_scale(cv.cr(), 0.6, 1.0);
        content::glow(cv.cr(), 0, 0, 72, hex(0xFF8A2A), 0.85);
        cairo_restore(cv.cr());
    });
    s.region("tube_back", int(kTubeW + 6), int(tubeH + 6), [tubeH](Canvas& cv) {
        cv.roundedRect(-kTubeW / 2, -tubeH / 2, kTubeW, tubeH, kTubeW / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(-kTubeW / 2, 0, kTubeW / 2, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.28, 0.14, 0.1, 0.75);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.42, 0.22, 0.14, 0.6);
        cairo_set_source(cv.cr(), g);
        cairo_fill(cv.cr());
        // cairo_set_source took its own reference, so this gives up ours; without it the pattern
        // would leak.
        cairo_pattern_destroy(g);
    });
    s.region("tube_glass", int(kTubeW + 6), int(tubeH + 6), [tubeH](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cv.roundedRect(-kTubeW / 2 + 4, -tubeH / 2 + 6, 5, tubeH - 16, 2.5);
        cv.setColor({1, 1, 1, 0.42});
        cairo_fill(cr);
        content::highlight(cv.cr(), -kTubeW / 2 + 9, -tubeH / 2 + 7, 5, 3, 0.7);
        // The border path is built once: the 4.5 stroke keeps it and the outline follows the same
        // edge. The stroke reaches 2.25 outside the tube, within the 3 that the region leaves on
        // each side. There is no fill, so the chambers show through.
        cv.roundedRect(-kTubeW / 2, -tubeH / 2, kTubeW, tubeH, kTubeW / 2);
        cv.setColor(hex(0xE7A95A));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke_preserve(cr);
        content::outline(cv.cr(), 2.2);
        // The outline call leaves its path in place, so without this the border would be stroked
        // again together with the marks.
        cairo_new_path(cr);
        // Marks between the chambers.
        for (int k = 1; k < 4; ++k) {
            // Turns a skeleton height into a picture height. The middle of a gap lies 0.75, half
            // of 1.5, below the next chamber; it is negated because y runs down here, then shifted
            // by the tube's centre at -6. For k = 1 that gives 25.75 - 6 = 19.75, below the
            // middle.
            double y = -(kSegFirst + k * kSegStep - 0.75) + (kTubeBottom + kTubeTop) / 2;
            cairo_move_to(cr, kTubeW / 2 - 1, y);
            cairo_line_to(cr, kTubeW / 2 - 6, y);
        }
        content::outline(cv.cr(), 1.6, 0.8);
        cairo_new_path(cr);
    });
    // Chambers are anchored at their bottom: they fill upwards.
    for (int k = 0; k < 4; ++k)
        s.region("seg" + std::to_string(k + 1), 24, int(kSegH + 4), 12, kSegH + 2, [k](Canvas& cv) {
            cv.roundedRect(-10, -kSegH, 20, kSegH, 6);
            content::litFill(cv.cr(), hex(kSegColours[k]), -3, -kSegH / 2, 12, 1.4, 0.45, 0.12);
            content::highlight(cv.cr(), -3.5, -kSegH + 5, 4, 2.2, 0.75);
        });
    s.region("shine", 24, int(kSegH + 4), 12, kSegH + 2, [](Canvas& cv) {
        cv.roundedRect(-10, -kSegH, 20, kSegH, 6);
        cv.setColor({1, 1, 0.9, 0.85});
        cairo_fill(cv.cr());
    });
    s.region("badge", 40, 40, [](Canvas& cv) {
        cairo_arc(cv.cr(), 0, 0, 16, 0, 2 * kPi);
        content::litFill(cv.cr(), hex(0xE8453C), 0, 0, 16, 2.2, 0.45, 0.25);
        cairo_arc(cv.cr(), 0, 0, 12.5, 0, 2 * kPi);
        cv.setColor(hex(0xFFD23F, 0.9));
        cairo_set_line_width(cv.cr(), 1.6);
        cairo_stroke(cv.cr());
        content::highlight(cv.cr(), -6, -7, 5, 3, 0.6);
    });
    // The flame on the badge, anchored at its base so it flickers upwards.
    s.region("flame", 22, 28, 11, 22, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        // Builds a drop from its tip at -h down the right side and back up the left in mirror
        // image, w being roughly half its width. It dips 0.22 of h below the anchor, about 4.2 for
        // the outer tongue, which is why the region leaves 6 there.
        auto tongue = [cr](double w, double h) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, -h);
            cairo_curve_to(cr, w * 0.3, -h * 0.6, w, -h * 0.4, w * 0.85, -h * 0.1);
            cairo_curve_to(cr, w * 0.7, h * 0.15, w * 0.3, h * 0.22, 0, h * 0.22);
            cairo_curve_to(cr, -w * 0.3, h * 0.22, -w * 0.7, h * 0.15, -w * 0.85, -h * 0.1);
            cairo_curve_to(cr, -w, -h * 0.4, -w * 0.3, -h * 0.6, 0, -h);
            cairo_close_path(cr);
        };
        tongue(9, 19);
        content::litFill(cv.cr(), hex(0xFFB347), 0, -8, 12, 1.6, 0.5, 0.1);
        tongue(4.5, 10);
        cv.setColor(hex(0xFFF3B0));
        cairo_fill(cr);
    });

    s.part("root");
    // Stays transparent through the first three stages; the fourth fill and its idle loop are the
    // ones that key it.
    s.part("glow", "root").at(kTubeX, 4).img("glow", 0).tint({1, 1, 1, 0});
    s.part("back", "root").at(kTubeX, (kTubeBottom + kTubeTop) / 2).img("tube_back", 1);
    for (int k = 0; k < 4; ++k) {
        double y = kSegFirst + k * kSegStep;
        // Starts without its picture; the image key in the chamber's fill animation puts it on.
        s.part("seg" + std::to_string(k + 1), "root")
            .at(kTubeX, y)
            .hiddenImg("seg" + std::to_string(k + 1), 2);
        s.part("shine" + std::to_string(k + 1), "root").at(kTubeX, y).img("shine", 3).tint({1, 1, 1, 0});
    }
    s.part("glass", "root").at(kTubeX, (kTubeBottom + kTubeTop) / 2).img("tube_glass", 5);
    s.part("badge", "root").at(kTubeX, kTubeTop + 15).img("badge", 6);
    // A child of the badge, so its scale multiplies with the badge's: at the fourth fill, 1.5 and
    // 1.27 give about 1.9.
    s.part("flame", "badge").at(0, -8).img("flame", 7);

    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    const double fill = 0.35, idle = 0.6;
    for (int k = 0; k < 4; ++k) {
        std::string seg = "seg" + std::to_string(k + 1), shine = "shine" + std::to_string(k + 1);
        // Room for two digits and the terminator, with one to spare. The buffer is written twice
        // per pass, an odd number for the fill and an even one for the loop: k = 2 gives "05" and
        // "06".
        char name[4];
        std::snprintf(name, sizeof name, "%02d", 2 * k + 1);
        Anim& f = s.anim(name, fill);
        // The chamber pours in from the bottom, overshoots and settles, flashing.
        f.image(seg).k(0, seg.c_str());
        // The height starts at 0 on the bottom anchor, so the chamber rises in place, shoots up to
        // 1.15, dips to 0.95 and comes to rest at its true size.
        f.scale(seg).k(0, 1, 0, kOut).k(0.16, 1.08, 1.15, kInOut).k(0.26, 0.97, 0.95, kInOut).k(fill, 1, 1);
        f.color(shine).a(0, 0).a(0.12, 0.9, kIn).a(fill, 0);
        f.scale("badge").k(0, 1, kOut).k(0.14, 1.12 + 0.05 * k, kInOut).k(fill, 1);
        f.scale("flame").k(0, 1, kOut).k(0.14, 1.2 + 0.1 * k, kInOut).k(fill, 1);
        if (k == 3) {  // full: the whole bar blazes
            // Three, not four: the fourth chamber's own flash has already been keyed on its track
            // above.
            for (int j = 0; j < 3; ++j)
                f.color("shine" + std::to_string(j + 1)).a(0, 0).a(0.16, 0.8, kIn).a(fill, 0);
            // Ends at 0.6, the value the "08" loop starts from.
            f.color("glow").a(0, 0).a(0.16, 1, kInOut).a(fill, 0.6);
        }

        std::snprintf(name, sizeof name, "%02d", 2 * k + 2);
        // The loop doesn't key the chamber's picture or scale, so it needs the fill animation
        // still holding on its own track; played alone it would leave the tube empty.
        Anim& l = s.anim(name, idle);
        // Idle: the newest chamber glimmers, the flame licks; hotter each stage.
        l.color(shine).a(0, 0, kInOut).a(idle / 2, 0.35 + 0.05 * k, kInOut).a(idle, 0);
        // The flame's stretch grows with the stage, from 1.1 to 1.28, and its swing below from 4
        // to 7 degrees either way.
        double lick = 1.1 + 0.06 * k;
        skel::repeatPair(l.scale("flame"), idle, 0.3 - 0.05 * k, {{1, 1}, {0.92, lick}}, kInOut);
        skel::repeatAngle(l.rotate("flame"), idle, 0.3, {-4.0 - k, 4.0 + k});
        if (k == 3) {  // full and waiting: every chamber throbs, the bar glows
            for (int j = 0; j < 4; ++j) {
                std::string sh = "shine" + std::to_string(j + 1);
                skel::cycleAlpha(l.color(sh), idle, j * 0.15,
                                 {{{0, 0}}, {{0.25, 0.55}}, {{0.5, 0}}, {{1, 0}}});
            }
            l.color("glow").a(0, 0.6, kInOut).a(idle / 2, 1, kInOut).a(idle, 0.6);
            skel::repeatPair(l.scale("badge"), idle, 0.3, {{1, 1}, {1.12, 1.12}}, kInOut);
        }
    }
    return s.write(c);
}

// --- freed sprite ---------------------------------------------------------------------

void wingShape(const Canvas& cv, double len, double width, double tilt, Rgba colour) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    // Cairo transforms path points as they are added, so the tilt stays in the path after
    // cairo_restore, while the gradient and pen widths below work in upright coordinates. With y
    // down, a negative tilt turns the wing upwards.
    cairo_rotate(cr, tilt * kPi / 180);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -width, len, -width * 1.1, len, 0);
    cairo_curve_to(cr, len, width * 0.8, len * 0.4, width * 0.6, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    // Centred on the wing's root, white by the body and darkest at the tip. Being round, it needs
    // no tilt of its own.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 2, 0, 0, len);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.5, colour.r, colour.g, colour.b, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r * 0.8, colour.g * 0.8, colour.b * 0.9, 0.9);
    cairo_set_source(cr, g);
    // The path is kept through the fill and the white stroke, so rim and outline follow the same
    // edge; the last cairo_new_path leaves the caller an empty one.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cv.setColor({1, 1, 1, 0.9});
    cairo_set_line_width(cr, 2.6);
    cairo_stroke_preserve(cr);
    content::outline(cv.cr(), 1.4, 0.75);
    cairo_new_path(cr);
}

bool jingling(const content::Context& c) {
    skel::Skeleton s("jingling");
    s.region("aura", 100, 100, [](Canvas& cv) { content::glow(cv.cr(), 0, 0, 48, hex(0xFFF4B8), 0.8); });
    // Wings are anchored at the root by the body; the right ones point right.
    s.region("wing_up", 46, 40, 4, 34, [](Canvas& cv) {
        wingShape(cv, 38, 15, -35, hex(0xFF9FD2));
        cairo_arc(cv.cr(), 24, -19, 4, 0, 2 * kPi);
        cv.setColor({1, 1, 1, 0.7});
        cairo_fill(cv.cr());
    });
    s.region("wing_low", 34, 30, 4, 6, [](Canvas& cv) { wingShape(cv, 26, 10, 35, hex(0x9FE8FF)); });
    s.region("dress", 28, 28, 14, 6, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, -4, 0);
        cairo_curve_to(cr, -9, 8, -12, 14, -10, 18);
        cairo_curve_to(cr, -4, 21, 4, 21, 10, 18);
        cairo_curve_to(cr, 12, 14, 9, 8, 4, 0);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0xB98CFF), -2, 9, 12, 1.8, 0.45, 0.2);
    });
    s.region("head", 44, 44, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        // Hair: a round bob with a curl on top.
        cairo_arc(cr, 0, -1, 17, 0, 2 * kPi);
        content::litFill(cv.cr(), hex(0xFFA8D4), 0, -1, 17, 2.0, 0.45, 0.2);
        cairo_new_path(cr);
        // The face goes over the disc of hair, smaller and set lower, so a rim of hair is left
        // around the top; the fringe then covers the brow.
        cairo_arc(cr, 0, 3, 13.5, 0, 2 * kPi);
        content::litFill(cv.cr(), hex(0xFFE3CC), -2, 1, 14, 0, 0.4, 0.1);
        // Fringe.
        cairo_new_path(cr);
        cairo_move_to(cr, -14, -2);
        cairo_curve_to(cr, -10, -12, 8, -14, 14, -3);
        cairo_curve_to(cr, 8, -7, 4, -5, 1, -8);
        cairo_curve_to(cr, -3, -4, -8, -6, -14, -2);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0xFFA8D4), -2, -7, 14, 0, 0.45, 0.2);
        cairo_new_path(cr);
        // From 18 to 162 degrees, which with y down is the lower curve: the chin gets a line and
        // the forehead under the fringe gets none.
        cairo_arc(cr, 0, 3, 13.5, kPi * 0.1, kPi * 0.9);
        content::outline(cv.cr(), 1.8, 0.6);
        cairo_new_path(cr);
        content::highlight(cv.cr(), -7, -10, 5, 3, 0.6);
        // Scaling y to 0.6 turns the round glow into an oval cheek. Saving and restoring in each
        // pass keeps the first cheek's shift from being added to the second's.
        for (double x : {-8.5, 8.5}) {
            cairo_save(cr);
            cairo_translate(cr, x, 7);
            cairo_scale(cr, 1, 0.6);
            content::glow(cv.cr(), 0, 0, 4.5, hex(0xFF7F8F), 0.6);
            cairo_restore(cr);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, -2.5, 9);
        cairo_curve_to(cr, -1, 11, 1, 11, 2.5, 9);
        content::outline(cv.cr(), 1.4);
        cairo_new_path(cr);
    });
    s.region("eyes", 24, 10, [](Canvas& cv) {
        for (double x : {-5.5, 5.5}) {
            content::ellipsePath(cv.cr(), x, 0, 2.8, 3.6);
            cv.setColor(hex(0x2A1A14));
            cairo_fill(cv.cr());
            cairo_arc(cv.cr(), x - 1, -1.2, 1.1, 0, 2 * kPi);
            cv.setColor({1, 1, 1, 1});
            cairo_fill(cv.cr());
        }
    });
    // Same region size and eye spacing as "eyes", so swapping the pictures doesn't shift the face.
    s.region("eyes_shut", 24, 10, [](Canvas& cv) {
        for (double x : {-5.5, 5.5}) {
            cairo_move_to(cv.cr(), x - 3, 0);
            cairo_curve_to(cv.cr(), x - 1.5, 2, x + 1.5, 2, x + 3, 0);
        }
        content::outline(cv.cr(), 1.6);
        cairo_new_path(cv.cr());
    });
    s.region("antenna", 14, 20, 4, 18, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 0, -7, 3, -11, 6, -13);
        content::outline(cv.cr(), 1.5);
        cairo_new_path(cr);
        content::glow(cv.cr(), 6, -13, 5, hex(0xFFF08A), 1.0);
        cairo_arc(cr, 6, -13, 2.2, 0, 2 * kPi);
        cv.setColor(hex(0xFFE04A));
        cairo_fill(cr);
    });
    s.region("dust", 12, 12, [](Canvas& cv) {
        content::glow(cv.cr(), 0, 0, 6, hex(0xFFF6C0), 1.0);
        content::twinklePath(cv.cr(), 0, 0, 5, 0.2);
        cv.setColor({1, 1, 1, 1});
        cairo_fill(cv.cr());
    });

    s.part("root");
    // On the root rather than on "fly", as the dust is, so both stay in place while the sprite
    // bobs.
    s.part("aura", "root").img("aura", 0);
    // Has no picture: it carries the wings, dress and head, so one track moves them together.
    s.part("fly", "root");
    // Mirrored in the picture, not in the part, so the four wings can share the same scale keys.
    s.part("wingUL", "fly").at(-3, 0).img("wing_up", 1).imgScl(-1, 1);
    s.part("wingUR", "fly").at(3, 0).img("wing_up", 1);
    s.part("wingLL", "fly").at(-3, -2).img("wing_low", 1).imgScl(-1, 1);
    s.part("wingLR", "fly").at(3, -2).img("wing_low", 1);
    s.part("dress", "fly").at(0, -2).img("dress", 3);
    s.part("head", "fly").at(0, 14).img("head", 4);
    s.part("eyes", "head").at(0, -1).img("eyes", 5);
    s.part("antL", "head").at(-5, 14).rot(25).img("antenna", 3).imgScl(-1, 1);
    s.part("antR", "head").at(5, 14).rot(-25).img("antenna", 3);
    s.part("dust1", "root").at(-16, -20).img("dust", 6);
    s.part("dust2", "root").at(14, -16).img("dust", 6);

    // Played at time scale 0.3: 0.6 s here is a 2 s loop on screen.
    const double d = 0.6;
    Anim& a = s.anim("animation", d);
    using skel::kInOut;
    // Six beats per loop. Squeezing x to 0.35 about the anchor at the body folds the wings in; at
    // time scale 0.3 a beat lasts a third of a second.
    for (const char* w : {"wingUL", "wingUR", "wingLL", "wingLR"})
        skel::repeatPair(a.scale(w), d, 0.1, {{1, 1}, {0.35, 0.95}}, kInOut);
    skel::repeatPair(a.translate("fly"), d, 0.3, {{0, 0}, {0, 4}}, kInOut);
    skel::repeatPair(a.scale("aura"), d, 0.3, {{1, 1}, {1.12, 1.12}}, kInOut);
    skel::repeatAngle(a.rotate("antL"), d, 0.3, {0, 8});
    skel::repeatAngle(a.rotate("antR"), d, 0.3, {0, -8});
    // Shut for 0.03 s, which is a tenth of a second on screen.
    a.image("eyes").k(0, "eyes").k(0.42, "eyes_shut").k(0.45, "eyes");
    for (int i = 0; i < 2; ++i) {
        std::string p = "dust" + std::to_string(i + 1);
        // A mote sinks 24 while drifting 4 to its own side, the two of them half a cycle apart.
        // Its alpha is 0 at both ends of the cycle, which hides the jump from -14 back up to 10.
        skel::cyclePair(a.translate(p), d, i * 0.5, {{{0, 0, 10}}, {{1, i ? 4.0 : -4.0, -14}}});
        skel::cycleAlpha(a.color(p), d, i * 0.5, {{{0, 0}}, {{0.2, 1}}, {{0.6, 1}}, {{1, 0}}});
    }
    return s.write(c);
}

// --- rescued chick ---------------------------------------------------------------------

bool littlebird(const content::Context& c) {
    skel::Skeleton s("littlebird");
    const Rgba yellow = hex(0xFFD23F);
    s.region("body", 30, 30, [yellow](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_arc(cr, 0, 0, 11.5, 0, 2 * kPi);
        content::litFill(cv.cr(), yellow, 0, 0, 12, 0, 0.5, 0.15);
        cairo_save(cr);
        cairo_arc(cr, 0, 0, 11.5, 0, 2 * kPi);
        // The belly reaches 12 below the centre and the body 11.5, so the clip trims the overhang.
        // It has to be undone before the outline is drawn, or the outer half of that line would be
        // cut off.
        cairo_clip(cr);
        content::ellipsePath(cv.cr(), 1.5, 6, 7.5, 6);
        cv.setColor(hex(0xFFF1B0));
        cairo_fill(cr);
        cairo_restore(cr);
        for (double x : {-7.5, 8.0}) {
            cairo_save(cr);
            cairo_translate(cr, x, 2);
            cairo_scale(cr, 1, 0.6);
            content::glow(cv.cr(), 0, 0, 3.2, hex(0xFF7F6F), 0.7);
            cairo_restore(cr);
        }
        content::highlight(cv.cr(), -4.5, -6, 3.5, 2.2, 0.7);
        cairo_arc(cr, 0, 0, 11.5, 0, 2 * kPi);
        content::outline(cv.cr(), 1.5);
        cairo_new_path(cr);
    });
    s.region("tuft", 12, 10, 6, 9, [yellow](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -1, -3, -4, -5, -3, -7);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 1, -3, 3, -5, 3.5, -8);
        // The outline keeps the path, so the 1.6 yellow stroke runs down the middle of the 3.4
        // dark one. The flowers' stalk and stem are painted the same way.
        content::outline(cv.cr(), 3.4);
        cv.setColor(yellow.darker(0.08));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    });
    s.region("eyes", 18, 8, [](Canvas& cv) {
        for (double x : {-4.0, 4.5}) {
            cairo_arc(cv.cr(), x, 0, 1.9, 0, 2 * kPi);
            cv.setColor(hex(0x2A1A14));
            cairo_fill(cv.cr());
            cairo_arc(cv.cr(), x - 0.6, -0.7, 0.7, 0, 2 * kPi);
            cv.setColor({1, 1, 1, 1});
            cairo_fill(cv.cr());
        }
    });
    s.region("eyes_shut", 18, 8, [](Canvas& cv) {
        for (double x : {-4.0, 4.5}) {
            cairo_move_to(cv.cr(), x - 2, -0.3);
            cairo_curve_to(cv.cr(), x - 1, 1.2, x + 1, 1.2, x + 2, -0.3);
        }
        content::outline(cv.cr(), 1.3);
        cairo_new_path(cv.cr());
    });
    s.region("beak", 10, 8, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_move_to(cr, -2.8, -1.5);
        cairo_line_to(cr, 3.2, 0);
        cairo_line_to(cr, -2.8, 1.8);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0xFF9A3C), 0, 0, 3, 1.1, 0.4, 0.1);
    });
    s.region("wing", 12, 12, 2, 2, [yellow](Canvas& cv) {
        content::ellipsePath(cv.cr(), 3.5, 3.5, 3.2, 5);
        content::litFill(cv.cr(), yellow.darker(0.12), 3, 3, 5, 1.3, 0.4, 0.1);
    });
    s.region("foot", 8, 6, 4, 1, [](Canvas& cv) {
        cairo_move_to(cv.cr(), 0, 0);
        cairo_line_to(cv.cr(), -1.8, 3.5);
        cairo_move_to(cv.cr(), 0, 0);
        cairo_line_to(cv.cr(), 1.8, 3.5);
        cv.setColor(hex(0xFF9A3C));
        cairo_set_line_width(cv.cr(), 1.5);
        cairo_stroke(cv.cr());
    });
    s.part("root");
    // The feet hang from the root, not the body, so they stay planted while the body breathes and
    // tilts.
    s.part("footL", "root").at(-3, -10).img("foot", 0);
    s.part("footR", "root").at(3.5, -10).img("foot", 0);
    s.part("body", "root").img("body", 1);
    s.part("tuft", "body").at(0, 10).img("tuft", 0);
    // Eyes, beak and belly sit a little right of centre, so the chick looks that way.
    s.part("eyes", "body").at(0.5, 3).img("eyes", 2);
    s.part("beak", "body").at(1.5, -1.5).img("beak", 3);
    // The picture is mirrored but the part isn't, so the left wing takes angles of opposite sign:
    // -20 to 55 on the right goes with 20 to -55 on the left.
    s.part("wingL", "body").at(-10, 0).img("wing", 4).imgScl(-1, 1);
    s.part("wingR", "body").at(10, 0).img("wing", 4);

    using skel::kInOut;
    {
        // In the bubble and on the way to the counter, at time scale 0.3: 0.3 s
        // here is a second on screen, three wing beats.
        const double d = 0.3;
        Anim& a = s.anim("fly", d);
        skel::repeatAngle(a.rotate("wingR"), d, 0.1, {-20, 55});
        skel::repeatAngle(a.rotate("wingL"), d, 0.1, {20, -55});
        skel::repeatPair(a.translate("body"), d, 0.1, {{0, -1}, {0, 1.5}});
        // Two kicks per loop, with the legs in opposite phase: one starts at -15 while the other
        // starts at 10.
        skel::repeatAngle(a.rotate("footL"), d, 0.15, {-15, 10});
        skel::repeatAngle(a.rotate("footR"), d, 0.15, {10, -15});
        skel::repeatAngle(a.rotate("tuft"), d, 0.1, {-8, 8});
    }
    {
        // In the counter, at time scale 0.3: a 2 s loop of breathing and a blink.
        const double d = 0.6;
        Anim& a = s.anim("stand", d);
        skel::repeatPair(a.scale("body"), d, 0.3, {{1, 1}, {1.05, 0.95}}, kInOut);
        // Tilts to 6 and back in the first half of the loop and then keeps still, so its two
        // breaths don't look alike.
        a.rotate("body").k(0, 0, kInOut).k(0.15, 6, kInOut).k(0.3, 0, kInOut).k(d, 0);
        a.image("eyes").k(0, "eyes").k(0.4, "eyes_shut").k(0.43, "eyes");
        skel::repeatAngle(a.rotate("wingR"), d, 0.3, {0, 10});
        skel::repeatAngle(a.rotate("wingL"), d, 0.3, {0, -10});
        skel::repeatAngle(a.rotate("tuft"), d, 0.3, {0, -10});
    }
    return s.write(c);
}

// --- flowers --------------------------------------------------------------------------

void leaf(const Canvas& cv, double len, double width, Rgba colour) {
    // A leaf from the anchor upwards, a midrib down its middle.
    cairo_t* cr = cv.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    // width is how far the curve's handles reach, not the leaf's edge: the leaf bulges to about
    // 0.71 of it on either side, so 9 gives roughly 6.4.
    cairo_curve_to(cr, width, -len * 0.25, width * 0.9, -len * 0.75, 0, -len);
    cairo_curve_to(cr, -width * 0.9, -len * 0.75, -width, -len * 0.25, 0, 0);
    cairo_close_path(cr);
    content::litFill(cv.cr(), colour, -width * 0.3, -len * 0.55, len * 0.6, 1.8, 0.4, 0.15);
    cairo_move_to(cr, 0, -2);
    cairo_curve_to(cr, 0.5, -len * 0.4, 0.3, -len * 0.7, 0, -len * 0.85);
    cv.setColor(colour.darker(0.3).withAlpha(0.7));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

bool hua001(const content::Context& c) {
    skel::Skeleton s("hua001");
    const Rgba green = hex(0x5CC04A), deep = hex(0x3E9C38);
    s.region("leaf_big", 22, 34, 11, 32, [green](Canvas& cv) { leaf(cv, 30, 9, green); });
    s.region("leaf_small", 18, 26, 9, 24, [deep](Canvas& cv) { leaf(cv, 22, 7, deep); });
    // The stalk ends 26 above its anchor, which is where the bud is attached; change the two
    // together.
    s.region("stalk", 10, 30, 5, 28, [](Canvas& cv) {
        cairo_move_to(cv.cr(), 0, 0);
        cairo_curve_to(cv.cr(), 1.5, -9, -1.5, -18, 0, -26);
        content::outline(cv.cr(), 4.2);
        cv.setColor(hex(0x4EA83A));
        cairo_set_line_width(cv.cr(), 2.2);
        cairo_stroke(cv.cr());
    });
    // A closed bud, green with a blush of white at the tip.
    s.region("bud", 20, 24, 10, 20, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 8, -3, 7, -12, 0, -18);
        cairo_curve_to(cr, -7, -12, -8, -3, 0, 0);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0xE9F7D2), -1, -10, 9, 1.8, 0.3, 0.1);
        // Two green sepals from one curve, mirrored by side. They end at 12 of the bud's 18, which
        // leaves the pale tip bare.
        for (double side : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, side * 8, -1, side * 7, -8, side * 3, -12);
            cairo_curve_to(cr, side * 2, -6, side * 1, -3, 0, 0);
            cairo_close_path(cr);
            content::litFill(cv.cr(), hex(0x6FCB55), side * 3, -6, 7, 1.5, 0.4, 0.15);
        }
    });
    s.region("tuft", 40, 12, 20, 6, [](Canvas& cv) {
        content::ellipsePath(cv.cr(), 0, 1, 17, 4.5);
        content::litFill(cv.cr(), hex(0x4EA83A), -3, 0, 17, 1.6, 0.35, 0.15);
    });
    s.part("root");
    s.part("stalk", "root").at(0, 2).img("stalk", 1);
    s.part("bud", "stalk").at(0, 26).img("bud", 2);
    // Positive angles lean left, so the leaves fan out from left to right in index order.
    const double leafAngles[] = {52, 24, -18, -48};
    // Odd i gives the big leaf. The inner pair, i = 1 and 2, goes on layer 4 in front of the outer
    // pair on 3, so "leaf2" is big and in front while "leaf4" is big and behind.
    for (int i = 0; i < 4; ++i)
        s.part("leaf" + std::to_string(i + 1), "root")
            .at(i < 2 ? -2 : 2, 2)
            .rot(leafAngles[i])
            .img(i % 2 ? "leaf_big" : "leaf_small", 3 + (i == 1 || i == 2 ? 1 : 0));
    // On the top layer, over the feet of the stalk and leaves, so their joints are covered.
    s.part("tuft", "root").img("tuft", 5);

    // At time scale 0.8: 1.6 s here is 2 s on screen.
    const double d = 1.6;
    Anim& a = s.anim("lvse", d);
    using skel::kInOut;
    for (int i = 0; i < 4; ++i) {
        std::vector<double> sway{0, i % 2 ? 6.0 : -6.0};
        std::string p = "leaf" + std::to_string(i + 1);
        // The left pair sways twice per loop and the right pair once. Both periods divide 1.6, so
        // the loop closes without a jump; the sign in sway sends neighbours opposite ways.
        skel::repeatAngle(a.rotate(p), d, i < 2 ? 0.8 : 1.6, sway);
        skel::repeatPair(a.scale(p), d, 0.8, {{1, 1}, {1, 1.06}});
    }
    a.rotate("stalk").k(0, 0, kInOut).k(0.4, -6, kInOut).k(0.8, 0, kInOut).k(1.2, 6, kInOut).k(d, 0);
    // The bud is carried by the stalk and turns against it about 0.1 s later, 5 against -6, which
    // keeps it nearly upright.
    a.rotate("bud").k(0, 0, kInOut).k(0.5, 5, kInOut).k(0.9, 0, kInOut).k(1.3, -5, kInOut).k(d, 0);
    skel::repeatPair(a.scale("bud"), d, 0.8, {{1, 1}, {1.08, 0.95}});
    return s.write(c);
}

bool hua002(const content::Context& c) {
    skel::Skeleton s("hua002");
    const Rgba pink = hex(0xF27BB5);
    s.region("stem", 12, 44, 6, 42, [](Canvas& cv) {
        cairo_move_to(cv.cr(), 0, 0);
        cairo_curve_to(cv.cr(), 2.5, -14, -2.5, -26, 0, -40);
        content::outline(cv.cr(), 4.6);
        cv.setColor(hex(0x4EA83A));
        cairo_set_line_width(cv.cr(), 2.6);
        cairo_stroke(cv.cr());
    });
    s.region("leaf", 18, 26, 9, 24, [](Canvas& cv) { leaf(cv, 22, 7, hex(0x5CC04A)); });
    s.region("petal", 16, 20, 8, 18, [pink](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 7, -3, 7, -13, 0, -16.5);
        cairo_curve_to(cr, -7, -13, -7, -3, 0, 0);
        cairo_close_path(cr);
        content::litFill(cv.cr(), pink, -1, -9, 9, 1.6, 0.45, 0.15);
    });
    s.region("centre", 28, 28, [](Canvas& cv) {
        cairo_arc(cv.cr(), 0, 0, 10, 0, 2 * kPi);
        content::litFill(cv.cr(), hex(0xFFD23F), 0, 0, 10, 1.8, 0.5, 0.15);
        content::highlight(cv.cr(), -4, -4.5, 3.5, 2.2, 0.7);
        for (double x : {-6.0, 6.0}) {
            cairo_save(cv.cr());
            cairo_translate(cv.cr(), x, 3.5);
            cairo_scale(cv.cr(), 1, 0.6);
            content::glow(cv.cr(), 0, 0, 3, hex(0xFF7F6F), 0.75);
            cairo_restore(cv.cr());
        }
        cairo_move_to(cv.cr(), -2.2, 3.5);
        cairo_curve_to(cv.cr(), -1, 5.2, 1, 5.2, 2.2, 3.5);
        content::outline(cv.cr(), 1.3);
        cairo_new_path(cv.cr());
    });
    s.region("eyes", 14, 6, [](Canvas& cv) {
        for (double x : {-3.5, 3.5}) {
            content::ellipsePath(cv.cr(), x, 0, 1.5, 2);
            cv.setColor(hex(0x2A1A14));
            cairo_fill(cv.cr());
        }
    });
    s.region("eyes_shut", 14, 6, [](Canvas& cv) {
        for (double x : {-3.5, 3.5}) {
            cairo_move_to(cv.cr(), x - 1.8, -0.5);
            cairo_curve_to(cv.cr(), x - 0.8, 1, x + 0.8, 1, x + 1.8, -0.5);
        }
        content::outline(cv.cr(), 1.2);
        cairo_new_path(cv.cr());
    });
    s.part("root");
    s.part("stem", "root").img("stem", 1);
    s.part("leafL", "stem").at(0, 12).rot(55).img("leaf", 2);
    s.part("leafR", "stem").at(0, 20).rot(-50).img("leaf", 2);
    // Has no picture: it sits at the top of the 40-high stem so that the petals and the face turn
    // and pulse as one.
    s.part("head", "stem").at(0, 40);
    // Steps of 60 degrees from 0 to 300 close the ring. A petal is 16.5 long and the centre, 10 in
    // radius, covers its root, so about 6.5 of it shows.
    for (int i = 0; i < 6; ++i) s.part("petal" + std::to_string(i + 1), "head").rot(i * 60).img("petal", 3);
    s.part("centre", "head").img("centre", 4);
    s.part("eyes", "centre").at(0, 1).img("eyes", 5);

    // At time scale 0.8: 2 s here is 2.5 s on screen.
    const double d = 2.0;
    Anim& a = s.anim("stand", d);
    using skel::kInOut;
    a.rotate("stem").k(0, 0, kInOut).k(0.5, 5, kInOut).k(1.0, 0, kInOut).k(1.5, -5, kInOut).k(d, 0);
    // Turns against the stem with a lag of 0.1 s, -6 against 5, so the face stays nearly level
    // while the stem leans.
    a.rotate("head").k(0, 0, kInOut).k(0.6, -6, kInOut).k(1.1, 0, kInOut).k(1.6, 6, kInOut).k(d, 0);
    skel::repeatPair(a.scale("head"), d, 1.0, {{1, 1}, {1.06, 1.06}});
    skel::repeatAngle(a.rotate("leafL"), d, 1.0, {0, 10});
    skel::repeatAngle(a.rotate("leafR"), d, 1.0, {0, -10});
    // Shut for 0.12 s, which is 0.15 s on screen.
    a.image("eyes").k(0, "eyes").k(1.3, "eyes_shut").k(1.42, "eyes");
    return s.write(c);
}

}  // namespace

// As a skeleton's name is written here and again in its function's constructor, a rename has to
// reach both, or the declared outputs no longer belong to the skeleton being built.
CONTENT_RECIPE("skel-nuqitiao", ({}), (skel::outputsOf("nuqitiao")), nuqitiao);
CONTENT_RECIPE("skel-jingling", ({}), (skel::outputsOf("jingling")), jingling);
CONTENT_RECIPE("skel-littlebird", ({}), (skel::outputsOf("littlebird")), littlebird);
CONTENT_RECIPE("skel-hua001", ({}), (skel::outputsOf("hua001")), hua001);
CONTENT_RECIPE("skel-hua002", ({}), (skel::outputsOf("hua002")), hua002);
