// The play board's atlas, img/texture: the balls and the bubble, the ice and
// fog covers, the slingshot's pouch and band beads, the board lines and the
// swap arrow.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "AtlasWriter.h"
#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"
#include "play_Ball.h"

namespace {

using namespace content;
using namespace play;

// ---------------------------------------------------------------------------
// Board covers

// The ice and fog sprites sit at (22, 22) inside a 40 x 40 ball (bottom-left
// origin, y up). In a 48 x 48 frame whose centre is placed there, the ball's
// centre falls on (22, 26) of the frame (top-left origin), so the cover is
// drawn around that point.
constexpr double kCoverCx = 22, kCoverCy = 26;

// A faceted ice shell, translucent enough that the ball's colour and symbol
// still tell which colour breaks it.
void drawIce(cairo_t* cr, double cx, double cy, double R) {
    std::vector<std::pair<double, double>> outer, inner;
    const double jitter[6] = {1.0, 0.96, 1.03, 0.97, 1.02, 0.95};
    for (int i = 0; i < 6; ++i) {
        double a = deg(-90 + 60 * i + 8);
        outer.push_back({cx + std::cos(a) * R * jitter[i], cy + std::sin(a) * R * jitter[i]});
        inner.push_back(
            {cx - R * 0.08 + std::cos(a + 0.2) * R * 0.5, cy - R * 0.1 + std::sin(a + 0.2) * R * 0.5});
    }
    roundedPolygon(cr, outer, R * 0.3);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - R, cy - R, cx + R * 0.6, cy + R);
    cairo_pattern_add_color_stop_rgba(body, 0, 0.9, 0.98, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(body, 0.5, 0.62, 0.86, 0.98, 0.28);
    cairo_pattern_add_color_stop_rgba(body, 1, 0.42, 0.7, 0.93, 0.5);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Facets: the ones facing the light are whiter, the far ones bluer.
    for (int i = 0; i < 6; ++i) {
        auto a = outer[i], b = outer[(i + 1) % 6], c = inner[(i + 1) % 6], d = inner[i];
        cairo_move_to(cr, a.first, a.second);
        cairo_line_to(cr, b.first, b.second);
        cairo_line_to(cr, c.first, c.second);
        cairo_line_to(cr, d.first, d.second);
        cairo_close_path(cr);
        double facing = std::cos(deg(-90 + 60 * i + 38) - deg(-135));  // 1 toward the light
        if (facing > 0.2)
            setColour(cr, kWhite.withAlpha(0.28 * facing));
        else
            setColour(cr, hex(0x2F7FC8).withAlpha(0.16 * (0.2 - facing)));
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, outer[i].first, outer[i].second);
        cairo_line_to(cr, inner[i].first, inner[i].second);
    }
    for (int i = 0; i < 6; ++i) {
        if (i == 0)
            cairo_move_to(cr, inner[i].first, inner[i].second);
        else
            cairo_line_to(cr, inner[i].first, inner[i].second);
    }
    cairo_close_path(cr);
    setColour(cr, kWhite.withAlpha(0.55));
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A crack and a glare streak.
    cairo_move_to(cr, cx + R * 0.55, cy - R * 0.2);
    cairo_line_to(cr, cx + R * 0.3, cy + R * 0.05);
    cairo_line_to(cr, cx + R * 0.42, cy + R * 0.2);
    cairo_line_to(cr, cx + R * 0.18, cy + R * 0.48);
    setColour(cr, kWhite.withAlpha(0.75));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    strokeArc(cr, cx, cy, R * 0.76, deg(196), deg(246), R * 0.13, kWhite.withAlpha(0.85));
    cairo_restore(cr);
    // Inner light edge, then the outline.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.9, 0.9);
    cairo_translate(cr, -cx, -cy);
    roundedPolygon(cr, outer, R * 0.3);
    cairo_restore(cr);
    setColour(cr, kWhite.withAlpha(0.5));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedPolygon(cr, outer, R * 0.3);
    setColour(cr, kOutline.withAlpha(0.85));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Frost glints on the upper corners.
    sparklePath(cr, outer[0].first + 1, outer[0].second + 2, 3.6);
    sparklePath(cr, outer[5].first + 2, outer[5].second + 1, 2.6, 0.3);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

// A fog puff that hides the ball; the fog particles drift over it in play.
void drawFog(cairo_t* cr, double cx, double cy, double R) {
    struct Puff {
        double x, y, r;
    };
    const Puff puffs[] = {{0, 0.12, 0.6},     {-0.5, 0.2, 0.42}, {0.5, 0.18, 0.44},  {-0.25, -0.36, 0.47},
                          {0.3, -0.38, 0.42}, {0.02, 0.5, 0.44}, {-0.6, -0.1, 0.34}, {0.62, -0.08, 0.34}};
    cairo_push_group(cr);
    cairo_new_path(cr);
    for (auto& p : puffs) circlePath(cr, cx + p.x * R, cy + p.y * R, p.r * R);
    outlineUnder(cr, 1.6);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - R * 0.6, cy - R, cx + R * 0.3, cy + R);
    addStop(g, 0, hex(0xFFFFFF));
    addStop(g, 0.5, hex(0xE3E9F1));
    addStop(g, 1, hex(0xB7C2D2));
    fillWith(cr, g);
    // Soft round lights on the upper puffs, so it reads as a cloud.
    for (int i = 3; i < 5; ++i) {
        const Puff& p = puffs[i];
        double px = cx + p.x * R - p.r * R * 0.25, py = cy + p.y * R - p.r * R * 0.3;
        cairo_pattern_t* l = cairo_pattern_create_radial(px, py, 0, px, py, p.r * R * 0.8);
        cairo_pattern_add_color_stop_rgba(l, 0, 1, 1, 1, 0.9);
        cairo_pattern_add_color_stop_rgba(l, 1, 1, 1, 1, 0);
        circlePath(cr, px, py, p.r * R * 0.8);
        fillWith(cr, l);
    }
    // A swirl of mist.
    cairo_new_path(cr);
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0, a = deg(200) + t * deg(320), r = R * (0.08 + 0.3 * t);
        double x = cx + R * 0.05 + std::cos(a) * r, y = cy + R * 0.12 + std::sin(a) * r * 0.8;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    setColour(cr, hex(0x8E9BB0).withAlpha(0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.96);
}

// ---------------------------------------------------------------------------
// Slingshot, board lines, swap arrow

// The pouch: a leaf curled under the loaded ball. The frame is centred on
// the ball; the leaf's tips end where the bands attach, 25 points from the
// centre at 30 degrees below the horizontal on each side.
void drawPouch(cairo_t* cr, double cx, double cy) {
    const int n = 48;
    auto mid = [&](double u, double& x, double& y, double& w) {
        double a = deg(150 - 120 * u);  // y down: 90 degrees is straight below
        double e = std::abs(2 * u - 1);
        double r = 20.5 + 4.5 * e * e * e;
        x = cx + std::cos(a) * r;
        y = cy + std::sin(a) * r;
        w = 7.5 * std::pow(std::sin(kPi * u), 0.7) + 0.5;
    };
    cairo_new_path(cr);
    for (int i = 0; i <= n; ++i) {
        double x, y, w, u = double(i) / n;
        mid(u, x, y, w);
        double nx = x - cx, ny = y - cy, l = std::hypot(nx, ny);
        double ox = x + nx / l * w, oy = y + ny / l * w;
        if (i == 0)
            cairo_move_to(cr, ox, oy);
        else
            cairo_line_to(cr, ox, oy);
    }
    for (int i = n; i >= 0; --i) {
        double x, y, w, u = double(i) / n;
        mid(u, x, y, w);
        double nx = x - cx, ny = y - cy, l = std::hypot(nx, ny);
        cairo_line_to(cr, x - nx / l * w * 0.75, y - ny / l * w * 0.75);
    }
    cairo_close_path(cr);
    outlineUnder(cr, 1.25);
    cairo_pattern_t* g =
        vertical(cy + 8, cy + 30, {{0, hex(0x9BDB62)}, {0.5, hex(0x5DB53F)}, {1, hex(0x3A8A2C)}});
    fillWith(cr, g, true);
    cairo_save(cr);
    cairo_clip(cr);
    // Midrib and veins.
    cairo_new_path(cr);
    for (int i = 2; i <= n - 2; ++i) {
        double x, y, w;
        mid(double(i) / n, x, y, w);
        if (i == 2)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    setColour(cr, hex(0xD6F5A8).withAlpha(0.85));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Veins run from the midrib towards the nearer tip on both halves, the
    // way a real leaf's do.
    for (int k = 1; k < 10; ++k) {
        double u = k / 10.0;
        if (std::abs(u - 0.5) < 0.01) continue;
        double x, y, w, x2, y2, w2;
        mid(u, x, y, w);
        mid(u + (u < 0.5 ? -0.07 : 0.07), x2, y2, w2);
        double nx = x2 - cx, ny = y2 - cy, l = std::hypot(nx, ny);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x2 + nx / l * w2 * 0.8, y2 + ny / l * w2 * 0.8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x2 - nx / l * w2 * 0.6, y2 - ny / l * w2 * 0.6);
    }
    setColour(cr, hex(0xD6F5A8).withAlpha(0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Light along the inner (upper) edge.
    cairo_new_path(cr);
    for (int i = 4; i <= n - 4; ++i) {
        double x, y, w;
        mid(double(i) / n, x, y, w);
        double nx = x - cx, ny = y - cy, l = std::hypot(nx, ny);
        double px = x - nx / l * w * 0.45, py = y - ny / l * w * 0.45;
        if (i == 4)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    setColour(cr, kWhite.withAlpha(0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // A short curled stalk on the right tip.
    double tx, ty, tw;
    mid(1.0, tx, ty, tw);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - 1, ty);
    cairo_curve_to(cr, tx + 3, ty - 2, tx + 5, ty - 6, tx + 3, ty - 9);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0x5DB53F));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// A dashed line across the play width, drawn as rounded lit dashes.
void drawDashes(cairo_t* cr, int width, int height, double dash, double gap, Rgba colour) {
    const double h = height - 3.0, y = 1.5;
    for (double x = gap / 2; x + dash <= width - gap / 2 + 0.5; x += dash + gap) {
        cairo_new_path(cr);
        double r = h / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + dash - r, y + r, r, -kPi / 2, kPi / 2);
        cairo_arc(cr, x + r, y + r, r, kPi / 2, 3 * kPi / 2);
        cairo_close_path(cr);
        outlineUnder(cr, 0.75, kOutline.withAlpha(0.8));
        fillWith(cr,
                 vertical(y, y + h, {{0, colour.lighter(0.45)}, {0.6, colour}, {1, colour.darker(0.15)}}));
    }
}

// The swap arrow ring around the ready ball: two curved arrows chasing each
// other anticlockwise, the way the ring turns.
void drawSwapArrow(cairo_t* cr, double cx, double cy) {
    const double rm = 24, th = 5.5;
    cairo_new_path(cr);
    for (int k = 0; k < 2; ++k) {
        double a0 = deg(20 + 180 * k), a1 = a0 - deg(115);  // body runs anticlockwise from a0 to a1
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, rm + th / 2, a0, a1);
        cairo_line_to(cr, cx + std::cos(a1) * (rm + th * 1.45), cy + std::sin(a1) * (rm + th * 1.45));
        double tip = a1 - deg(26);
        cairo_line_to(cr, cx + std::cos(tip) * rm, cy + std::sin(tip) * rm);
        cairo_line_to(cr, cx + std::cos(a1) * (rm - th * 1.45), cy + std::sin(a1) * (rm - th * 1.45));
        cairo_arc(cr, cx, cy, rm - th / 2, a1, a0);
        cairo_close_path(cr);
    }
    outlineUnder(cr, 1.0);
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - rm, cy - rm, cx + rm, cy + rm);
    addStop(g, 0, kWhite);
    addStop(g, 0.55, hex(0xFFF4D6));
    addStop(g, 1, hex(0xFFD23F));
    fillWith(cr, g);
}

}  // namespace

// The play board's atlas: balls, bubble, covers, slingshot pieces, board lines
// and the swap arrow.
CONTENT_RECIPE(
    "play-texture", ({}), ({"img/texture.plist", "img/texture.png"}), [](const content::Context& c) {
        content::AtlasWriter atlas;
        // Balls are 40 x 40 with the ball 38 across; the aim guide reuses them
        // as its dots, shrunk to a tenth or a fifth.
        for (int type = 1; type <= 6; ++type) {
            atlas.draw(ballFrame(type), 40, 40, [&](Canvas& cv) { drawBall(cv.cr(), 20, 20, 19, type); });
        }
        atlas.draw(ballFrame(0), 40, 40, [](Canvas& cv) { drawBall(cv.cr(), 20, 20, 19, 0); });
        atlas.draw("img/game/bubble.png", 40, 40, [](Canvas& cv) { drawBubble(cv.cr(), 20, 20, 19); });
        atlas.draw("img/game/bingkuai.png", 48, 48,
                   [](Canvas& cv) { drawIce(cv.cr(), kCoverCx, kCoverCy, 21.5); });
        atlas.draw("img/game/miwu.png", 48, 48, [](Canvas& cv) { drawFog(cv.cr(), kCoverCx, kCoverCy, 21); });
        atlas.draw("img/game/shuye.png", 64, 64, [](Canvas& cv) { drawPouch(cv.cr(), 32, 32); });
        // Band beads: shown at 0.3 to 0.6, so drawn large enough to stay round.
        atlas.draw("img/game/danxian.png", 28, 28,
                   [](Canvas& cv) { drawBall(cv.cr(), 14, 14, 13, hex(0xB5532E), BallSymbol::None); });
        // The ceiling line, riding with the board just above its top row.
        atlas.draw("img/game/dashed02.png", 480, 8,
                   [](Canvas& cv) { drawDashes(cv.cr(), 480, 8, 14, 10, hex(0xFFF4D6)); });
        // The speed stage's limit line, in warning red, and the shine that runs along it.
        atlas.draw("img/game/dashed.png", 480, 10,
                   [](Canvas& cv) { drawDashes(cv.cr(), 480, 10, 18, 10, hex(0xE8453C)); });
        atlas.draw("img/game/dashed01.png", 84, 20, [](Canvas& cv) {
            cairo_t* cr = cv.cr();
            cairo_save(cr);
            cairo_translate(cr, 42, 10);
            cairo_scale(cr, 4.2, 1);
            cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 10);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
            cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.97, 0.8, 0.6);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.6, 0);
            circlePath(cr, 0, 0, 10);
            fillWith(cr, g);
            cairo_restore(cr);
            sparklePath(cr, 42, 10, 9);
            setColour(cr, kWhite.withAlpha(0.9));
            cairo_fill(cr);
        });
        atlas.draw("img/guide/arrow002.png", 72, 72, [](Canvas& cv) { drawSwapArrow(cv.cr(), 36, 36); });
        return atlas.write(c.out("img/texture.png"), c.out("img/texture.plist"));
    });
