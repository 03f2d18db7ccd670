// Skeletons of the end-of-play dialogs: "poxin" the heart that breaks on the
// lose dialog, "xinxin" the empty star place of the win dialog, "starstx"
// the earned star landing in it, and "shengli" the trophy in the middle of
// the win dialog. Each is centred on the holder node the game adds it to.
#include <cmath>
#include <string>

#include "skel_Kit.h"
#include "ui_EndDialogs.h"
#include "ui_Pieces.h"

namespace {

using content::hex;
using content::kGold;
using content::kGoldShade;
using content::kPi;
using skel::Anim;
using skel::Canvas;
using skel::kBackOut;
using skel::kIn;
using skel::kInOut;
using skel::kOut;
using skel::Rgba;

const Rgba kHeartRed = hex(0xF0504A);
const Rgba kStarTop = hex(0xFFF08A);

// --- the breaking heart ------------------------------------------------------------------
//
// Two halves that meet along a zigzag crack, both anchored at the heart's
// bottom tip, so turning them opens the heart from the top.

constexpr double kHeartS = 40;  // heartPath size
// Drawing coordinates, y down, from the notch at the top to the tip at (0, 0). heartHalf clips
// along these points and crackPath strokes them, so the halves and the crack line fit each other.
// The last point has to stay at the origin, which is the pivot the halves turn on.
const double kCrack[][2] = {{0, -52}, {-7, -41}, {6, -29}, {-5, -17}, {3, -7}, {0, 0}};

void crackPath(cairo_t* cr) {
    cairo_move_to(cr, kCrack[0][0], kCrack[0][1]);
    for (const auto& p : kCrack) cairo_line_to(cr, p[0], p[1]);
}

// Paints the whole heart through a clip that leaves one side of the crack showing; side is -1 for
// the left and 1 for the right. As both calls paint the same heart, its colours and contour run on
// across the crack while the halves are closed.
void heartHalf(Canvas& cv, int side) {
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_move_to(cr, 0, -120);
    for (const auto& p : kCrack) cairo_line_to(cr, p[0], p[1]);
    // The rest of the clip lies beyond the picture, which reaches 8 below the anchor, 88 above it
    // and 50 to either side, so the crack is the one edge where the heart gets cut.
    cairo_line_to(cr, 0, 10);
    cairo_line_to(cr, side * 120, 10);
    cairo_line_to(cr, side * 120, -120);
    cairo_close_path(cr);
    cairo_clip(cr);
    content::heartPath(cr, 0, -0.9 * kHeartS, kHeartS);
    content::fillV(cr, kHeartRed.lighter(0.35), kHeartRed.darker(0.18), 2.5);
    content::glossEllipse(cr, -0.45 * kHeartS, -1.25 * kHeartS, 0.3 * kHeartS, 0.18 * kHeartS, 0.75);
    // The broken edge, lighter inside, so the halves read as apart.
    crackPath(cr);
    // Still clipped, so half of the 2.5 width falls on this side and each half keeps about 1.25 of
    // dark edge.
    content::stroke(cr, content::kOutline, 2.5);
    cairo_restore(cr);
}

// Part offsets and keys count y upwards while the drawing lambdas count it downwards: the crack
// starts at -52 in kCrack and the first shard beside it sits at 52. "stand" is the one-shot break,
// and "stand2" takes over from its last pose.
bool poxin(const content::Context& c) {
    skel::Skeleton s("poxin");
    s.region("half_l", 100, 96, 50, 88, [](Canvas& cv) { heartHalf(cv, -1); });
    s.region("half_r", 100, 96, 50, 88, [](Canvas& cv) { heartHalf(cv, 1); });
    s.region("crack", 24, 60, 12, 56, [](Canvas& cv) {
        crackPath(cv.cr());
        // The last argument keeps the path, so the pale 1.4 line runs along the same zigzag and
        // leaves about 1.05 of outline on either side.
        content::stroke(cv.cr(), content::kOutline, 3.5, true);
        content::stroke(cv.cr(), hex(0xFFE0D8), 1.4);
    });
    s.region("shard", 18, 18, [](Canvas& cv) {
        content::roundedPolygon(cv.cr(), {{-6, -7}, {7, -3}, {-1, 7}}, 1.5);
        content::fillV(cv.cr(), kHeartRed.lighter(0.3), kHeartRed.darker(0.15), 1.5);
    });
    s.region("tear", 16, 22, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        cairo_move_to(cr, 0, -9);
        cairo_curve_to(cr, 4, -3, 6, 1, 6, 4);
        cairo_arc(cr, 0, 4, 6, 0, kPi);
        cairo_curve_to(cr, -6, 1, -4, -3, 0, -9);
        cairo_close_path(cr);
        content::fillV(cr, hex(0xCFEFFF), content::kSkyTop, 1.5);
    });

    s.part("root");
    // The heart is held by its tip and its picture reaches 88 above that, so lowering the tip by
    // 44 centres it on the root.
    s.part("heart", "root").at(0, -44);
    s.part("left", "heart").img("half_l", 1);
    s.part("right", "heart").img("half_r", 1);
    s.part("crack", "heart").img("crack", 2).tint({1, 1, 1, 0});
    const double shardAt[][2] = {{-8, 52}, {6, 40}, {-4, 28}};
    for (int i = 0; i < 3; ++i)
        s.part("shard" + std::to_string(i), "heart")
            .at(shardAt[i][0], shardAt[i][1])
            .img("shard", 3)
            .tint({1, 1, 1, 0});
    s.part("tear", "root").at(34, -10).img("tear", 4).tint({1, 1, 1, 0});

    // "stand": a beat, the crack runs down, the halves spring apart.
    const double d = 0.9, split = 0.42;
    Anim& a = s.anim("stand", d);
    a.scale("heart").k(0, 1, kOut).k(0.14, 1.16, kInOut).k(0.3, 0.96, kInOut).k(split, 1);
    // Fades in from 0.22 to 0.3, holds until the split and is gone by 0.47, so that no crack is
    // left hanging in the gap.
    a.color("crack").a(0, 0).a(0.22, 0, kOut).a(0.3, 1).a(split, 1).a(split + 0.05, 0);
    // Positive angles turn anticlockwise, so the left half leans left and the right one mirrors
    // it. Both swing out to 13 and settle at 10.
    a.rotate("left").k(split, 0, kBackOut).k(0.62, 13, kInOut).k(d, 10);
    a.rotate("right").k(split, 0, kBackOut).k(0.62, -13, kInOut).k(d, -10);
    a.translate("left").k(split, 0, 0, kOut).k(0.62, -5, 0);
    a.translate("right").k(split, 0, 0, kOut).k(0.62, 5, 0);
    a.translate("heart").k(split, 0, 0, kOut).k(d, 0, -6);
    const double fly[][2] = {{-46, 14}, {44, 24}, {-34, -22}};
    for (int i = 0; i < 3; ++i) {
        std::string p = "shard" + std::to_string(i);
        a.translate(p).k(split, 0, 0, kOut).k(d, fly[i][0], fly[i][1]);
        a.rotate(p).k(split, 0).k(d, i % 2 ? -200 : 220);
        a.color(p).a(split, 1).a(0.65, 1, kIn).a(d, 0);
    }
    a.color("tear").a(0, 0).a(0.6, 0, kOut).a(d, 1);
    a.translate("tear").k(0.6, 0, 6, kIn).k(d, 0, 0);

    // "stand2": the broken halves sway and a tear runs down, for ever.
    const double l = 1.6;
    Anim& b = s.anim("stand2", l);
    // One swing per loop, starting from the 10 and -10 that "stand" ends on. The side offsets of 5
    // and the heart's -6 below repeat its last keys too; change them in both animations or the
    // heart jumps at the hand-over.
    skel::repeatAngle(b.rotate("left"), l, 1.6, {10, 14});
    skel::repeatAngle(b.rotate("right"), l, 1.6, {-10, -14});
    b.translate("left").k(0, -5, 0);
    b.translate("right").k(0, 5, 0);
    skel::repeatPair(b.translate("heart"), l, 1.6, {{0, -6}, {0, -2}});
    // The tear falls 26 by 1.28 s, fading from 0.96 s on, then waits unseen. It returns to the top
    // at the loop point, so its way back isn't shown.
    b.translate("tear").k(0, 0, 0, kIn).k(l * 0.8, 0, -26).k(l, 0, -26);
    b.color("tear").a(0, 1).a(l * 0.6, 1, kIn).a(l * 0.8, 0).a(l, 0);
    return s.write(c);
}

// --- star places and stars ---------------------------------------------------------------

constexpr double kStarR = 38;

// The hollow and the star in starstx are both built from kStarR with half of it as inner radius,
// so an earned star covers its place.
bool xinxin(const content::Context& c) {
    skel::Skeleton s("xinxin");
    // A star-shaped hollow in the panel, waiting for its star.
    s.region("socket", 88, 88, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        content::starPath(cr, 0, 2, kStarR + 1, kStarR * 0.5);
        content::setColour(cr, content::kOutline.withAlpha(0.25));
        cairo_fill(cr);
        content::starPath(cr, 0, 0, kStarR, kStarR * 0.5);
        // Darker at the top than at the bottom, the reverse of the heart and the trophy's cup,
        // which makes the star look sunk.
        content::fillV(cr, hex(0xC9A27A), hex(0xE9CFA8), 2.2, hex(0x8A5A38));
        content::starPath(cr, 0, 3, kStarR * 0.6, kStarR * 0.3);
        content::stroke(cr, {1, 1, 1, 0.35}, 2);
    });
    s.region("shine", 88, 88, [](Canvas& cv) {
        content::starPath(cv.cr(), 0, 0, kStarR, kStarR * 0.5);
        content::setColour(cv.cr(), {1, 1, 0.9, 0.5});
        cairo_fill(cv.cr());
    });
    s.part("root");
    s.part("socket", "root").img("socket", 0);
    s.part("shine", "socket").img("shine", 1).tint({1, 1, 1, 0});

    Anim& a = s.anim("stand", 0.4);
    a.scale("socket").k(0, 0.2, kBackOut).k(0.3, 1.08, kInOut).k(0.4, 1);
    a.color("socket").a(0, 0, kOut).a(0.2, 1);
    Anim& b = s.anim("stand2", 1.6);
    skel::repeatPair(b.scale("socket"), 1.6, 1.6, {{1, 1}, {1.04, 1.04}});
    b.color("shine").a(0, 0, kInOut).a(0.8, 0.6, kInOut).a(1.6, 0);
    return s.write(c);
}

bool starstx(const content::Context& c) {
    skel::Skeleton s("starstx");
    s.region("star", 88, 88, [](Canvas& cv) {
        cairo_t* cr = cv.cr();
        ui::softStar(cr, 0, 0, kStarR, kStarR * 0.5, kStarTop, kGoldShade, 2.5);
        content::starPath(cr, 0, 1, kStarR * 0.55, kStarR * 0.28);
        content::fillV(cr, {1, 1, 1, 0.35}, {1, 1, 1, 0});
        content::glossEllipse(cr, -11, -14, 9, 5, 0.85);
    });
    s.region("ring", 150, 150, [](Canvas& cv) {
        content::circlePath(cv.cr(), 0, 0, 66);
        content::stroke(cv.cr(), hex(0xFFF6C0, 0.9), 6);
    });
    s.region("rays", 170, 170, [](Canvas& cv) { ui::rays(cv.cr(), 0, 0, 84, hex(0xFFE27A, 0.85), 10); });
    s.region("spark", 24, 24, [](Canvas& cv) { ui::twinkle(cv.cr(), 0, 0, 11, hex(0xFFF8D0)); });

    s.part("root");
    s.part("rays", "root").img("rays", 0).tint({1, 1, 1, 0});
    s.part("ring", "root").img("ring", 1).tint({1, 1, 1, 0});
    s.part("star", "root").img("star", 2).tint({1, 1, 1, 0});
    const double sparkTo[][2] = {{-50, 38}, {54, 30}, {-36, -46}, {44, -40}};
    for (int i = 0; i < 4; ++i)
        s.part("spark" + std::to_string(i), "root").img("spark", 3).tint({1, 1, 1, 0});

    // "animations": the star drops in big, lands with a squash and a burst.
    const double d = 0.6, land = 0.22;
    Anim& a = s.anim("animations", d);
    a.scale("star").k(0, 2.4, kIn).k(land, 0.86, 1.14, kOut).k(0.34, 1.1, 0.92, kInOut).k(0.46, 1);
    a.color("star").a(0, 0, kOut).a(0.12, 1);
    a.rotate("star").k(0, -40, kOut).k(land, 0);
    // Ring, rays and sparks have no keys before land; until then they have just the zero-alpha
    // tint of their parts, so the burst waits for the impact.
    a.scale("ring").k(land, 0.3, kOut).k(d, 1.2);
    a.color("ring").a(land, 1, kIn).a(d, 0);
    a.scale("rays").k(land, 0.4, kBackOut).k(0.45, 1.1, kInOut).k(d, 1);
    a.color("rays").a(land, 0, kOut).a(0.32, 1).a(d, 0.8);
    // Ends at -20, with scale 1 and alpha 0.8, which is where "animations2" picks the rays up.
    a.rotate("rays").k(land, 0).k(d, -20);
    for (int i = 0; i < 4; ++i) {
        std::string p = "spark" + std::to_string(i);
        a.translate(p).k(land, 0, 0, kOut).k(d, sparkTo[i][0], sparkTo[i][1]);
        a.color(p).a(land, 1, kIn).a(d, 0);
        a.scale(p).k(land, 1.3).k(d, 0.5);
    }
    // "animations2": the rays turn and fade while the star glints; the star
    // stays, full size, once it ends.
    const double e = 1.2;
    Anim& b = s.anim("animations2", e);
    // The part's own tint is transparent, so the star needs this key to show without leaning on
    // what "animations" left behind.
    b.color("star").a(0, 1);
    b.scale("star").k(0, 1, kInOut).k(0.3, 1.08, kInOut).k(0.6, 1);
    b.rotate("rays").k(0, -20).k(e, -56);
    b.scale("rays").k(0, 1);
    b.color("rays").a(0, 0.8, kInOut).a(e, 0);
    // The first burst spark serves again as the glint. It is parked at the star's upper right for
    // the whole animation while its alpha and scale change.
    b.translate("spark0").k(0, 16, 18);
    b.color("spark0").a(0, 0, kOut).a(0.3, 1, kIn).a(0.7, 0);
    b.scale("spark0").k(0, 0.4, kOut).k(0.3, 1.1, kIn).k(0.7, 0.4);
    return s.write(c);
}

// --- the victory trophy ------------------------------------------------------------------

void trophy(Canvas& cv) {
    cairo_t* cr = cv.cr();
    // Handles first, behind the cup.
    for (int side = -1; side <= 1; side += 2) {
        // With a current point left over, cairo_arc would first draw a line from it to the start
        // of the arc.
        cairo_new_path(cr);
        // With y down, pi/2 to 3pi/2 passes through the left and -pi/2 to pi/2 through the right,
        // so both handles bulge away from the cup.
        cairo_arc(cr, side * 34, -22, 15, side < 0 ? kPi * 0.5 : -kPi * 0.5,
                  side < 0 ? kPi * 1.5 : kPi * 0.5);
        content::stroke(cr, content::kOutline, 10, true);
        content::stroke(cr, kGold, 5.5);
    }
    // Cup, stem and base.
    cairo_new_path(cr);
    cairo_move_to(cr, -40, -48);
    cairo_line_to(cr, 40, -48);
    cairo_curve_to(cr, 40, -2, 22, 12, 0, 12);
    cairo_curve_to(cr, -22, 12, -40, -2, -40, -48);
    cairo_close_path(cr);
    content::fillV(cr, kStarTop, kGoldShade, 2.5);
    content::roundedRect(cr, -8, 10, 16, 20, 4);
    content::fillV(cr, kGold, kGoldShade, 2.2);
    content::roundedRect(cr, -30, 28, 60, 16, 6);
    content::fillV(cr, hex(0xB86B35), hex(0x8A4A22), 2.2);
    content::roundedRect(cr, -20, 32, 40, 8, 3);
    content::setColour(cr, kGold);
    cairo_fill(cr);
    content::ellipsePath(cr, 0, -48, 40, 7);
    content::fillV(cr, kGoldShade.darker(0.1), kGoldShade.lighter(0.2), 2);
    ui::softStar(cr, 0, -20, 15, 7, content::kWhite, kStarTop, 1.8);
    content::glossEllipse(cr, -22, -32, 7, 12, 0.75);
}

// Here "stand2" is the entrance and "stand" the loop, the reverse of poxin and xinxin.
bool shengli(const content::Context& c) {
    skel::Skeleton s("shengli");
    s.region("rays", 204, 204, [](Canvas& cv) { ui::rays(cv.cr(), 0, 0, 100, hex(0xFFE88A, 0.8), 12); });
    s.region("glow", 150, 150, [](Canvas& cv) { content::glow(cv.cr(), 0, 0, 72, hex(0xFFF6C8), 0.95); });
    // The trophy is anchored at the middle of its base, so it pops up from it.
    s.region("trophy", 112, 104, 56, 90, [](Canvas& cv) {
        cairo_translate(cv.cr(), 0, -46);
        trophy(cv);
    });
    const Rgba confetti[] = {content::kGo, content::kSecondary, content::kSkyTop, kHeartRed, kGold};
    // The colour is copied into the lambda, so the drawing doesn't depend on the local array or on
    // i at the time it runs.
    for (int i = 0; i < 5; ++i)
        s.region("bit" + std::to_string(i), 16, 16, [colour = confetti[i]](Canvas& cv) {
            content::roundedRect(cv.cr(), -5, -3, 10, 6, 2);
            content::fillV(cv.cr(), colour.lighter(0.3), colour, 1.2);
        });
    s.region("spark", 24, 24, [](Canvas& cv) { ui::twinkle(cv.cr(), 0, 0, 11, hex(0xFFF8D0)); });

    s.part("root");
    s.part("rays", "root").at(0, 6).img("rays", 0).tint({1, 1, 1, 0});
    s.part("glow", "root").at(0, 6).img("glow", 1).tint({1, 1, 1, 0});
    s.part("trophy", "root").at(0, -44).img("trophy", 2);
    const double spark[][2] = {{-52, 30}, {50, 44}, {40, -30}};
    for (int i = 0; i < 3; ++i)
        s.part("spark" + std::to_string(i), "root")
            .at(spark[i][0], spark[i][1])
            .img("spark", 4)
            .tint({1, 1, 1, 0});
    const double bitTo[][2] = {{-78, 40}, {-44, 70}, {6, 82}, {52, 66}, {80, 30}};
    for (int i = 0; i < 5; ++i)
        s.part("bit" + std::to_string(i), "root").img("bit" + std::to_string(i), 3).tint({1, 1, 1, 0});

    // "stand2": the trophy springs up out of a flash, confetti flies.
    const double d = 0.7;
    Anim& a = s.anim("stand2", d);
    a.scale("trophy").k(0, 0, kBackOut).k(0.35, 1.12, 0.94, kInOut).k(0.5, 0.97, 1.04, kInOut).k(0.62, 1);
    a.color("glow").a(0, 0, kOut).a(0.2, 1, kInOut).a(d, 0.7);
    a.scale("glow").k(0, 0.3, kOut).k(0.3, 1.2, kInOut).k(d, 1);
    a.color("rays").a(0.1, 0, kOut).a(0.4, 1);
    a.scale("rays").k(0.1, 0.3, kBackOut).k(0.5, 1);
    a.rotate("rays").k(0, 0).k(d, -10);
    for (int i = 0; i < 5; ++i) {
        std::string p = "bit" + std::to_string(i);
        // A bit bursts out to its bitTo point by 0.45, then drops 34 and drifts a tenth further:
        // the first goes from (-78, 40) to (-85.8, 6).
        a.translate(p)
            .k(0.1, 0, -10, kOut)
            .k(0.45, bitTo[i][0], bitTo[i][1], kIn)
            .k(d, bitTo[i][0] * 1.1, bitTo[i][1] - 34);
        a.rotate(p).k(0.1, 0).k(d, i % 2 ? 260 : -300);
        a.color(p).a(0.1, 1).a(0.5, 1, kIn).a(d, 0);
    }
    // "stand": the rays turn one ray's step per loop, the glow breathes, the
    // trophy bobs and sparkles wink in turn.
    const double l = 2.0;
    Anim& b = s.anim("stand", l);
    // Starts at the -10 that "stand2" ends on. The 30 degrees are 360 / 12 for the twelve rays, so
    // the loop closes unseen.
    b.rotate("rays").k(0, -10).k(l, -40);
    b.scale("rays").k(0, 1);
    b.color("rays").a(0, 1);
    b.scale("glow").k(0, 1);
    b.color("glow").a(0, 0.7, kInOut).a(l / 2, 1, kInOut).a(l, 0.7);
    skel::repeatPair(b.translate("trophy"), l, 1.0, {{0, 0}, {0, 4}});
    for (int i = 0; i < 3; ++i) {
        std::string p = "spark" + std::to_string(i);
        // The division has to be in floating point: i / 3 would give 0 for all three. A wink takes
        // 0.3 of the cycle, less than the third between two phases, so the sparkles don't overlap.
        skel::cycleAlpha(b.color(p), l, i / 3.0, {{{0, 0}}, {{0.15, 1}}, {{0.3, 0}}, {{1, 0}}});
        skel::cyclePair(b.scale(p), l, i / 3.0,
                        {{{0, 0.4, 0.4}}, {{0.15, 1.1, 1.1}}, {{0.3, 0.4, 0.4}}, {{1, 0.4, 0.4}}});
    }
    return s.write(c);
}

}  // namespace

// The name given to outputsOf has to match the one passed to the Skeleton constructor in the
// function; rename both together.
CONTENT_RECIPE("skel-poxin", ({}), (skel::outputsOf("poxin")), poxin);
CONTENT_RECIPE("skel-xinxin", ({}), (skel::outputsOf("xinxin")), xinxin);
CONTENT_RECIPE("skel-starstx", ({}), (skel::outputsOf("starstx")), starstx);
CONTENT_RECIPE("skel-shengli", ({}), (skel::outputsOf("shengli")), shengli);
