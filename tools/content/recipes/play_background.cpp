// The play board's scene, img/map/1.jpg.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"
#include "play_Scenery.h"

namespace {

using namespace content;
using namespace play;

// The play board's scene: sky over a meadow, kept quiet so balls read on it.
// 480 x 960 with the ground at the bottom: a 480 x 800 screen shows the lower
// 800 rows, taller screens see more sky.
void drawPlayBackground(cairo_t* cr, double w, double h) {
    const double horizon = h - 250;  // 250 points of ground at the bottom
    skyGradient(cr, w, 0, horizon + 20, hex(0x7CC8F8), hex(0xD8F1FF));
    // The sun's glow at the top left, where all our light comes from.
    cairo_pattern_t* sun = cairo_pattern_create_radial(40, 200, 0, 40, 200, 320);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 0.92, 0.55);
    cairo_pattern_add_color_stop_rgba(sun, 0.4, 1, 1, 0.92, 0.18);
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 1, 0.92, 0);
    cairo_rectangle(cr, 0, 0, w, horizon);
    fillWith(cr, sun);
    // Faint clouds, low in contrast behind the board.
    drawCloud(cr, 90, 300, 34, 0.4, 0);
    drawCloud(cr, 380, 420, 28, 0.35, 0);
    drawCloud(cr, 150, 560, 24, 0.32, 0);
    drawCloud(cr, 400, 200, 30, 0.35, 0);
    drawCloud(cr, 300, 640, 20, 0.4, 0);
    // Far hills in haze, then the meadow.
    drawHill(cr, w, horizon - 10, 18, 0.012, 0.6, h, hex(0xC6E9C8), hex(0xB4DFB8), 0);
    drawHill(cr, w, horizon + 30, 22, 0.009, 2.2, h, hex(0xA8DE86), hex(0x86C966), 0);
    drawHill(cr, w, horizon + 95, 16, 0.014, 4.0, h, hex(0x8ED65A), hex(0x4EA83A), 0);
    speckle(cr, 0, horizon + 110, w, h - horizon - 110, 900, hex(0x3F9230, 0.35), 11);
    speckle(cr, 0, horizon + 110, w, h - horizon - 110, 500, hex(0xB6EB7E, 0.35), 12);
    Rng rng(5);
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, w), y = rng.range(horizon + 120, h - 4);
        drawGrassTuft(cr, x, y, rng.range(8, 14), hex(0x3F9230, 0.55));
    }
    const unsigned petals[] = {0xFFFFFF, 0xFFF4D6, 0xF9C0DA, 0xFFE27A};
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(8, w - 8), y = rng.range(horizon + 130, h - 6);
        drawFlower(cr, x, y, rng.range(2.5, 4), hex(petals[i % 4], 0.85), false);
    }
}

}  // namespace

CONTENT_RECIPE("play-background", ({}), ({"img/map/1.jpg"}), [](const content::Context& c) {
    Canvas cv(480, 960);
    drawPlayBackground(cv.cr(), 480, 960);
    return cv.saveJpg(c.out("img/map/1.jpg"), 92);
});
