// "skeleton", the slingshot's wooden fork under the launcher, and
// "loading01", the loading screen's animation.
//
// The fork's shape is fixed by play: the bands are drawn by the game from two
// posts 50 points either side of the slingshot's centre and 95 above the
// node's origin, and the loaded ball sits 65 above it, between the arms. So
// the wood never moves; only the leaves and grass on it sway.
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

// --- slingshot ------------------------------------------------------------------------

constexpr double kPostX = 50, kPostY = 95;  // where the bands are tied

// Strokes the stem from y 46 up to -22, then one arm per side, starting at -18 so that it overlaps
// the stem. The source and line cap are whatever the caller has set. Repeated calls with other
// widths follow the same centre lines, which keeps the layers of the fork aligned.
void limbs(const Canvas& cv, double stemW, double armW, double grow) {
    cairo_t* cr = cv.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 46);
    cairo_curve_to(cr, 2, 20, -2, 0, 0, -22);
    cairo_set_line_width(cr, stemW + grow);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -18);
        cairo_curve_to(cr, side * 4, -48, side * kPostX, -60, side * kPostX, -(kPostY + 8));
        cairo_set_line_width(cr, armW + grow);
        cairo_stroke(cr);
    }
}

// Draws the regions, hangs parts on them by region name, then keys a two-second loop by part name.
// The strings tie these steps together, so a renamed region or part must be changed at each use.
bool slingshot(const content::Context& c) {
    skel::Skeleton s("skeleton");
    const Rgba wood = hex(0xB0773F);
    // The origin lies 64 from the left and 112 from the top. The arm tips reach y -103, and their
    // outlined round caps add (13 + 4.4) / 2 = 8.7, giving -111.7, so a longer or thicker arm
    // would be cut off.
    s.region("fork", 128, 174, 64, 112, [wood](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cv.setColor(content::kOutline);
        // The outline goes down first, 4.4 wider than the wood. The wood pass then covers its
        // middle and leaves a rim of 2.2 on both sides.
        limbs(cv, 20, 13, 4.4);
        // Wood lit from the top left: a gradient across the limbs.
        cairo_pattern_t* g = cairo_pattern_create_linear(-60, -110, 40, 40);
        Rgba hi = wood.lighter(0.3), lo = wood.darker(0.2);
        cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, g);
        limbs(cv, 20, 13, 0);
        // The context holds its own reference to the gradient, so this releases only ours.
        cairo_pattern_destroy(g);
        // A lighter streak down the lit side of each limb, and bark grain.
        cairo_save(cr);
        // The shift applies to the streak alone; the restore below brings the origin back before
        // the grain is drawn.
        cairo_translate(cr, -4, 0);
        cv.setColor(wood.lighter(0.45).withAlpha(0.7));
        limbs(cv, 4, 3, 0);
        cairo_restore(cr);
        cv.setColor(wood.darker(0.35).withAlpha(0.55));
        cairo_set_line_width(cr, 1.3);
        const double grain[][4] = {{3, 30, 4, 18},       {-2, 10, -3, -2},   {4, -6, 3, -14},
                                   {-38, -70, -42, -80}, {40, -68, 44, -78}, {-20, -48, -26, -54},
                                   {22, -46, 28, -52}};
        for (auto& gl : grain) {
            cairo_move_to(cr, gl[0], gl[1]);
            cairo_line_to(cr, gl[2], gl[3]);
        }
        cairo_stroke(cr);
        // A knot on the stem.
        content::ellipsePath(cv.cr(), 2, 6, 3.2, 4.2);
        cv.setColor(wood.darker(0.3));
        // Keeps the ellipse as the current path, so the outline can follow the same edge.
        cairo_fill_preserve(cr);
        content::outline(cv.cr(), 1.2, 0.7);
        cairo_new_path(cr);
        // Leather wraps where the bands are tied.
        for (double side : {-1.0, 1.0}) {
            // The wrap spans y -101 to -88, around the tie point at -95, and the two slanted
            // stitches below start at -97 and -92.
            cv.roundedRect(side * kPostX - 9, -(kPostY + 6), 18, 13, 4);
            content::litFill(cv.cr(), hex(0xE3B77E), side * kPostX - 2, -(kPostY), 10, 1.8, 0.4, 0.15);
            cv.setColor(hex(0x9A6A3C, 0.8));
            cairo_set_line_width(cr, 1.2);
            for (double y : {-(kPostY + 2), -(kPostY - 3)}) {
                cairo_move_to(cr, side * kPostX - 8, y);
                cairo_line_to(cr, side * kPostX + 8, y + 1.5);
            }
            cairo_stroke(cr);
        }
    });
    // The leaf grows from its origin at the stalk to a tip at y -20, so rotating the part swings
    // it about the stalk.
    s.region("leaf", 16, 24, 8, 22, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 7, -5, 6, -15, 0, -20);
        cairo_curve_to(cr, -6, -15, -7, -5, 0, 0);
        cairo_close_path(cr);
        content::litFill(cv.cr(), hex(0x6CC94F), -2, -11, 10, 1.6, 0.4, 0.15);
        cairo_move_to(cr, 0, -2);
        cairo_line_to(cr, 0, -16);
        cv.setColor(hex(0x3E8A30, 0.7));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    });
    s.region("grass", 70, 30, 35, 28, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        // A clump of round-tipped blades, outlined as one shape.
        const double blades[][3] = {{-24, -13, -0.35}, {-14, -20, -0.15}, {-4, -24, 0.0},
                                    {7, -21, 0.12},    {17, -17, 0.3},    {26, -11, 0.45}};
        // The clump is needed twice, and each call starts a new path. Stroking first and filling
        // over it hides the lines where blades overlap, leaving only the outer edge.
        auto path = [&] {
            cairo_new_path(cr);
            content::ellipsePath(cv.cr(), 0, -3, 30, 5);
            for (auto& b : blades) {
                // Each blade's x offset and lean are applied while its points are added. The
                // restore undoes the transform but not the path, so the placed blades pile up in
                // one shape.
                cairo_save(cr);
                cairo_translate(cr, b[0], -3);
                cairo_rotate(cr, b[2]);
                cairo_new_sub_path(cr);
                cairo_move_to(cr, -4, 0);
                cairo_curve_to(cr, -4, b[1] * 0.6, -2, b[1], 0, b[1]);
                cairo_curve_to(cr, 2, b[1], 4, b[1] * 0.6, 4, 0);
                cairo_close_path(cr);
                cairo_restore(cr);
            }
        };
        path();
        content::outline(cv.cr(), 3.6);
        path();
        content::litFill(cv.cr(), hex(0x6FCB55), -10, -12, 30, 0, 0.35, 0.2);
    });
    s.region("daisy", 20, 20, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        for (int i = 0; i < 6; ++i) {
            // Petals sit 60 degrees apart on a circle of radius 5 and are gathered into one path,
            // so they are filled together. They reach 5 + 3.6 = 8.6 from the centre, inside the
            // region's 10.
            double a = i * kPi / 3;
            content::ellipsePath(cv.cr(), std::cos(a) * 5, std::sin(a) * 5, 3.6, 3.6);
        }
        content::litFill(cv.cr(), hex(0xFFFFFF), -2, -2, 9, 1.4, 0.2, 0.12);
        cairo_arc(cr, 0, 0, 3.2, 0, 2 * kPi);
        content::litFill(cv.cr(), hex(0xFFD23F), -1, -1, 3.5, 1.2, 0.5, 0.15);
    });

    s.part("root");
    // Reuses the front clump's drawing, mirrored so the two don't look alike.
    s.part("grassBack", "root").at(-4, -36).img("grass", 0).imgScl(-1, 1);
    s.part("fork", "root").img("fork", 1);
    // Sprigs: two leaves on each arm, one on the stem.
    struct Sprig {
        const char* name;
        double x, y, angle;
    };
    // Part positions count y upwards while the drawings count it downwards. The left arm passes
    // through about (-34, -63) as drawn, so leafL1 at (-34, 64) sits on the wood. If the arm curve
    // changes, these must move too.
    const Sprig sprigs[] = {{"leafL1", -34, 64, 62},
                            {"leafL2", -36, 66, 20},
                            {"leafR1", 35, 60, -60},
                            {"leafR2", 37, 62, -18},
                            {"leafS", -8, -6, 70}};
    for (auto& sp : sprigs) s.part(sp.name, "root").at(sp.x, sp.y).rot(sp.angle).img("leaf", 2);
    s.part("grassFront", "root").at(6, -42).img("grass", 3);
    // Placed relative to the front grass, so it moves with the clump; at rest it is at 6 - 20 =
    // -14, -42 + 16 = -26 from the root.
    s.part("daisy", "grassFront").at(-20, 16).img("daisy", 4);

    const double d = 2.0;
    Anim& a = s.anim("animation", d);
    using skel::kInOut;
    int i = 0;
    // The index varies the sprigs: even ones get -9 and odd ones 9, while leafL1 and leafR2 (0 and
    // 3) get 2.0 and the others 1.0. Reordering the table changes how each leaf moves.
    for (auto& sp : sprigs) {
        std::vector<double> sway{0, (i % 2 ? 9.0 : -9.0)};
        skel::repeatAngle(a.rotate(sp.name), d, i % 3 ? 1.0 : 2.0, sway, kInOut);
        ++i;
    }
    // The first and last keys match, as on the other tracks here, so the loop restarts without a
    // jump.
    a.scale("grassFront")
        .k(0, 1, 1, kInOut)
        .k(0.5, 1, 1.08, kInOut)
        .k(1.0, 1, 1, kInOut)
        .k(1.5, 1, 1.08, kInOut)
        .k(d, 1, 1);
    a.rotate("grassFront").k(0, 0, kInOut).k(1.0, 2.5, kInOut).k(d, 0);
    // Runs opposite to the front clump: this one is tallest at 0, 1 and 2 seconds, when the front
    // one is at its normal height.
    a.scale("grassBack")
        .k(0, 1, 1.06, kInOut)
        .k(0.5, 1, 1, kInOut)
        .k(1.0, 1, 1.06, kInOut)
        .k(1.5, 1, 1, kInOut)
        .k(d, 1, 1.06);
    a.rotate("daisy").k(0, 0, kInOut).k(1.0, -12, kInOut).k(d, 0);
    return s.write(c);
}

// --- loading --------------------------------------------------------------------------

constexpr double kBallR = 15, kFloor = -2, kBallGap = 38;

// Builds the loading animation in the same three steps: regions, parts, then keys. The balls,
// shadows and dots are numbered from 1 in their names, and the animation loops rebuild those
// names, so the counts must agree.
bool loading(const content::Context& c) {
    skel::Skeleton s("loading01");
    s.region("panel", 260, 150, [](Canvas& cv) {
        cv.roundedRect(-124, -68, 248, 136, 40);
        cairo_t* cr = cv.cr();
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -68, 0, 68);
        Rgba top = hex(0xFFF9E8), bottom = hex(0xFFEFC8);
        cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cv.setColor(hex(0xE7A95A));
        cairo_set_line_width(cr, 6);
        // The path survives the fill and this stroke because the outline still needs it.
        cairo_stroke_preserve(cr);
        content::outline(cv.cr(), 2.2);
        cairo_new_path(cr);
        // A patch of sky and meadow through the panel's window.
        cv.roundedRect(-106, -52, 212, 70, 24);
        cairo_save(cr);
        // Clipping keeps the path for the sky fill, and confines the meadow: its ellipse is 300
        // wide and reaches y 56, but only the part from y 4 to the window's edge at 18 shows.
        cairo_clip_preserve(cr);
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, -52, 0, 18);
        Rgba s0 = hex(0x7CC8F8), s1 = hex(0xD8F1FF);
        cairo_pattern_add_color_stop_rgb(sky, 0, s0.r, s0.g, s0.b);
        cairo_pattern_add_color_stop_rgb(sky, 1, s1.r, s1.g, s1.b);
        cairo_set_source(cr, sky);
        cairo_fill(cr);
        cairo_pattern_destroy(sky);
        content::ellipsePath(cv.cr(), 0, 30, 150, 26);
        Rgba m0 = hex(0x8ED65A);
        cv.setColor(m0);
        cairo_fill(cr);
        cairo_restore(cr);
        // The fill used up the window path, so it is built again. Doing so after the restore lets
        // the outline show at full width instead of being clipped to its inner half.
        cv.roundedRect(-106, -52, 212, 70, 24);
        content::outline(cv.cr(), 1.8, 0.8);
        cairo_new_path(cr);
    });
    // With radius 16 and centre y -16, the ball's lowest point falls exactly on the origin.
    for (int i = 0; i < 4; ++i)
        s.region("ball" + std::to_string(i + 1), 36, 36, 18, 34,
                 [i](Canvas& cv) { cv.glossyBall(0, -kBallR - 1, kBallR + 1, content::ballColour(i + 1)); });
    s.region("shadow", 34, 10, [](Canvas& cv) {
        cairo_save(cv.cr());
        // Flattens the round glow to a quarter of its height, about 32 by 8, to fit the 34 by 10
        // region.
        cairo_scale(cv.cr(), 1, 0.25);
        content::glow(cv.cr(), 0, 0, 16, hex(0x33201A), 0.4);
        cairo_restore(cv.cr());
    });
    s.region("word", 150, 40,
             [](Canvas& cv) { cv.text("Loading", content::titleFontFile(), 26, 0, 0, hex(0x6B3A1F), true); });
    s.region("dot", 10, 10, [](Canvas& cv) {
        cairo_arc(cv.cr(), 0, 0, 3.2, 0, 2 * kPi);
        cv.setColor(hex(0x6B3A1F));
        cairo_fill(cv.cr());
    });
    s.part("root");
    s.part("panel", "root").img("panel", 0);
    // Centres the row on the panel: the balls stand at -57, -19, 19 and 57.
    const double firstX = -1.5 * kBallGap;
    for (int i = 0; i < 4; ++i) {
        double x = firstX + i * kBallGap;
        // The shadow hangs on the root, not on the ball, so it stays on the floor during the hop.
        s.part("shadow" + std::to_string(i + 1), "root").at(x, kFloor - 1).img("shadow", 1);
        // The ball's origin is its bottom, so it squashes on the floor.
        s.part("ball" + std::to_string(i + 1), "root").at(x, kFloor).img("ball" + std::to_string(i + 1), 2);
    }
    s.part("word", "root").at(-8, -40).img("word", 3);
    for (int i = 0; i < 3; ++i)
        s.part("dot" + std::to_string(i + 1), "root").at(54 + i * 10, -48).img("dot", 3);

    const double d = 1.2;
    Anim& a = s.anim("animation", d);
    for (int i = 0; i < 4; ++i) {
        std::string b = "ball" + std::to_string(i + 1), sh = "shadow" + std::to_string(i + 1);
        // A wave of hops: each ball leaves the floor a little after the one before.
        double off = i * 0.12;
        // Key times are fractions of the cycle, so the delay is divided by d: ball 4 starts 0.36 s
        // late, a shift of 0.3. At the top of the hop a ball reaches -2 + 20 + 32 = 50, just under
        // the window's upper edge at 52.
        skel::cyclePair(a.translate(b), d, -off / d,
                        {{{0, 0, 0}}, {{0.08, 0, 0}}, {{0.3, 0, 20}}, {{0.5, 0, 0}}, {{1, 0, 0}}});
        // Width and height change in opposite directions, so the ball seems to keep its volume:
        // 1.12 by 0.88 just after it lands at 0.5. The first and last keys must stay equal for the
        // cycle to close.
        skel::cyclePair(a.scale(b), d, -off / d,
                        {{{0, 1.1, 0.9}},
                         {{0.1, 0.93, 1.08}},
                         {{0.3, 1, 1}},
                         {{0.48, 0.96, 1.05}},
                         {{0.55, 1.12, 0.88}},
                         {{0.66, 0.97, 1.03}},
                         {{0.76, 1, 1}},
                         {{0.92, 1, 1}},
                         {{1, 1.1, 0.9}}});
        // Uses the ball's own delay, and is smallest at 0.3 when the ball is highest; changing one
        // track's timing means changing the other's.
        skel::cyclePair(a.scale(sh), d, -off / d,
                        {{{0, 1, 1}}, {{0.08, 1, 1}}, {{0.3, 0.6, 0.6}}, {{0.5, 1, 1}}, {{1, 1, 1}}});
    }
    for (int i = 0; i < 3; ++i) {
        std::string p = "dot" + std::to_string(i + 1);
        // The dots appear at 0.3, 0.6 and 0.9 s and vanish together at 1.2. Stepped keys switch
        // them without a fade.
        double on = 0.3 * (i + 1);
        a.color(p).a(0, 0, skel::kStep).a(on, 1, skel::kStep).a(d, 0);
        // The pop takes 0.12 s, so the last dot is full size at 1.02 s, before the loop ends.
        a.scale(p).k(on, 0.4, skel::kBackOut).k(on + 0.12, 1);
    }
    return s.write(c);
}

}  // namespace

// The name given to outputsOf is the one slingshot builds its Skeleton with; keep the two the
// same, here and for loading01 below.
CONTENT_RECIPE("skel-skeleton", ({}), (skel::outputsOf("skeleton")), slingshot);
CONTENT_RECIPE("skel-loading01", ({}), (skel::outputsOf("loading01")), loading);
