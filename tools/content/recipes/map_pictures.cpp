// The level map: the four stacked pictures of one landscape (img/map/
// ditu007..010.jpg, bottom to top), the leafy side pieces in front of its
// edges (ditu002.png, ditu003.png) and the layout file of the 102 level
// places on its road (res/UIMapLayer.csb).
//
// The road climbs from the meadow of play through a forest with a pond, the
// autumn highlands and the snow to the clouds, so the player sees how far
// they have come by the land around them.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "Canvas.h"
#include "Recipe.h"
#include "play_Scenery.h"

// The road: one winding path up the landscape with the 102 level places
// spread evenly along it. The pictures draw the road through these places and
// the layout file is written from the same numbers, so the level nodes always
// stand on the drawn road.
namespace map {

inline constexpr int kLevels = 102;
inline constexpr double kWidth = 480, kHeight = 4320;
// One picture of the four stacked images.
inline constexpr double kImageHeight = kHeight / 4;

struct Place {
    double x, y;  // map coordinates: origin at the bottom left, y up
};

// The road's centre line at height y.
double roadX(double y);
// The level places, level 1 first.
std::vector<Place> levelPlaces();

namespace {
constexpr double kFirstY = 110, kLastY = 4200;
constexpr double kSwing = 160, kPeriod = 620;
}  // namespace

double roadX(double y) {
    // A slow second wave keeps the bends from repeating exactly.
    return kWidth / 2 + kSwing * std::sin(2 * M_PI * (y - kFirstY) / kPeriod + 0.4) +
           18 * std::sin(y / 310.0);
}

std::vector<Place> levelPlaces() {
    // Even steps along the curve, not in height, so bends keep their spacing.
    std::vector<Place> samples;
    std::vector<double> length{0};
    for (double y = kFirstY; y <= kLastY + 0.01; y += 1) {
        if (!samples.empty()) {
            const Place& p = samples.back();
            length.push_back(length.back() + std::hypot(roadX(y) - p.x, y - p.y));
        }
        samples.push_back({roadX(y), y});
    }
    std::vector<Place> places;
    const double step = length.back() / (kLevels - 1);
    std::size_t j = 0;
    for (int i = 0; i < kLevels; ++i) {
        const double want = step * i;
        while (j + 1 < samples.size() && length[j + 1] < want) ++j;
        places.push_back(samples[std::min(j + (i > 0 ? 1 : 0), samples.size() - 1)]);
    }
    return places;
}

}  // namespace map

namespace {

using namespace content;
using map::kHeight;
using map::kWidth;

// Cairo draws with y down; the map counts y up from its bottom.
double down(double mapY) {
    return kHeight - mapY;
}

// The ground's colours by height: each zone's two colours, blended over
// 240 points at the seams so the climb reads as one land.
struct Zone {
    double from;
    Rgba top, low;
};
const Zone kZones[] = {
    {0, hex(0x8ED65A), hex(0x4EA83A)},     // meadow
    {1080, hex(0x6CC04E), hex(0x2F8A3E)},  // forest
    {2160, hex(0xF0C068), hex(0xC9803C)},  // autumn highlands
    {3240, hex(0xF4F8FF), hex(0xBFD6EE)},  // snow
};

Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

int zoneOf(double y) {
    int z = 0;
    for (int i = 0; i < 4; ++i)
        if (y >= kZones[i].from) z = i;
    return z;
}

Rgba groundAt(double y, double shade) {
    int z = zoneOf(y);
    Rgba c = mix(kZones[z].top, kZones[z].low, shade);
    if (z < 3 && y > kZones[z + 1].from - 240) {
        double t = (y - (kZones[z + 1].from - 240)) / 240;
        c = mix(c, mix(kZones[z + 1].top, kZones[z + 1].low, shade), std::clamp(t, 0.0, 1.0));
    }
    return c;
}

bool offRoad(double x, double y, double margin) {
    return std::fabs(x - map::roadX(y)) > margin;
}

void drawGround(cairo_t* cr) {
    // Bands of rolling ground, one every 90 points, each a little lighter at
    // its crest: the land rises in terraces under the road.
    for (double y = kHeight + 60; y > -90; y -= 90) {
        double base = down(y);
        play::hillPath(cr, kWidth, base, 14, 0.011, y * 0.013, base + 140);
        Rgba top = groundAt(y, 0.15), low = groundAt(y, 0.85);
        fillWith(cr, vertical(base - 14, base + 120, {{0, top}, {1, low}}));
    }
    play::speckle(cr, 0, 0, kWidth, kHeight, 9000, hex(0x2E5E20, 0.16), 21);
    play::speckle(cr, 0, 0, kWidth, kHeight, 6000, hex(0xFFFFFF, 0.14), 22);
}

void drawSkyTop(cairo_t* cr) {
    // The summit opens into the sky: the last 420 points fade to blue.
    const double y0 = down(kHeight), y1 = down(kHeight - 420);
    cairo_rectangle(cr, 0, y0, kWidth, y1 - y0);
    fillWith(cr, vertical(y0, y1, {{0, kSkyTop}, {0.7, kSkyLow.withAlpha(0.9)}, {1, kSkyLow.withAlpha(0)}}));
    const double clouds[][3] = {{80, 4260, 30},  {400, 4230, 34}, {250, 4290, 22}, {40, 4120, 22},
                                {440, 4080, 26}, {330, 3990, 18}, {120, 3960, 20}};
    for (auto& c : clouds) play::drawCloud(cr, c[0], down(c[1]), c[2], 0.9, 1.6);
}

void roundTree(cairo_t* cr, double x, double cy, double s, Rgba leaf) {
    cairo_rectangle(cr, x - s * 0.12, cy - s * 0.2, s * 0.24, s * 0.55);
    fillV(cr, hex(0xA86B3C), hex(0x7A4A28), 1.5);
    circlePath(cr, x, cy - s * 0.45, s * 0.48);
    circlePath(cr, x - s * 0.32, cy - s * 0.25, s * 0.32);
    circlePath(cr, x + s * 0.32, cy - s * 0.25, s * 0.32);
    outlineUnder(cr, 2);
    fillV(cr, leaf.lighter(0.25), leaf.darker(0.15));
    highlight(cr, x - s * 0.2, cy - s * 0.65, s * 0.16, s * 0.1, 0.45);
}

void pineTree(cairo_t* cr, double x, double cy, double s, Rgba needle, bool snow) {
    cairo_rectangle(cr, x - s * 0.08, cy - s * 0.1, s * 0.16, s * 0.3);
    fillV(cr, hex(0x8A5530), hex(0x5E3A20), 1.2);
    for (int i = 0; i < 3; ++i) {
        double w = s * (0.5 - i * 0.12), top = cy - s * (0.55 + i * 0.32), bottom = cy - s * (0.05 + i * 0.3);
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, bottom);
        cairo_line_to(cr, x - w, bottom);
        cairo_close_path(cr);
        outlineUnder(cr, 1.8);
        fillV(cr, needle.lighter(0.2), needle.darker(0.2));
        if (snow) {
            cairo_new_path(cr);
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + w * 0.45, top + (bottom - top) * 0.45);
            cairo_line_to(cr, x - w * 0.45, top + (bottom - top) * 0.45);
            cairo_close_path(cr);
            setColour(cr, hex(0xFFFFFF, 0.92));
            cairo_fill(cr);
        }
    }
}

void rock(cairo_t* cr, double x, double cy, double s, Rgba base) {
    roundedPolygon(cr,
                   {{x - s, cy},
                    {x - s * 0.7, cy - s * 0.7},
                    {x + s * 0.1, cy - s},
                    {x + s, cy - s * 0.4},
                    {x + s * 0.9, cy}},
                   s * 0.25);
    outlineUnder(cr, 1.8);
    fillV(cr, base.lighter(0.3), base.darker(0.2));
}

void drawPond(cairo_t* cr, double x, double y) {
    ellipsePath(cr, x, down(y), 62, 30);
    outlineUnder(cr, 2.5);
    fillV(cr, hex(0x8FD3F7), hex(0x3D8FE0));
    glossEllipse(cr, x - 18, down(y) - 10, 26, 6, 0.45);
    for (double lx : {-30.0, 24.0}) {
        ellipsePath(cr, x + lx, down(y) + 8, 9, 4);
        fillV(cr, hex(0x7ED05A), hex(0x3F9230), 1.2);
    }
}

void drawScenery(cairo_t* cr) {
    Rng rng(7);
    const unsigned petals[] = {0xFFFFFF, 0xFFF4D6, 0xF9C0DA, 0xFFE27A};
    // Flowers and tufts on the meadow and the forest floor.
    for (int i = 0; i < 260; ++i) {
        double x = rng.range(8, kWidth - 8), y = rng.range(20, 2100);
        if (!offRoad(x, y, 36)) continue;
        if (i % 2)
            play::drawFlower(cr, x, down(y), rng.range(2.5, 4.2), hex(petals[i % 4], 0.9), false);
        else
            play::drawGrassTuft(cr, x, down(y), rng.range(8, 13), hex(0x2F7A28, 0.5));
    }
    drawPond(cr, map::roadX(1500) > 240 ? 110 : 370, 1500);
    // Trees: round ones below, pines in the forest, orange crowns in the
    // highlands, snowy pines on the snow. Drawn top first so nearer (lower)
    // ones overlap those behind them.
    struct T {
        double x, y, s;
    };
    std::vector<T> trees;
    for (int i = 0; i < 150; ++i) {
        double x = rng.range(16, kWidth - 16), y = rng.range(60, 3980), s = rng.range(34, 56);
        if (offRoad(x, y, 62) && std::hypot(x - (map::roadX(1500) > 240 ? 110 : 370), y - 1500) > 90)
            trees.push_back({x, y, s});
    }
    std::sort(trees.begin(), trees.end(), [](const T& a, const T& b) { return a.y > b.y; });
    for (const T& t : trees) {
        switch (zoneOf(t.y)) {
            case 0:
                if (t.y > 300) roundTree(cr, t.x, down(t.y), t.s, hex(0x5DBB46));
                break;
            case 1:
                if (int(t.x) % 3)
                    pineTree(cr, t.x, down(t.y), t.s * 1.1, hex(0x2F8A4A), false);
                else
                    roundTree(cr, t.x, down(t.y), t.s, hex(0x4AA83E));
                break;
            case 2:
                if (int(t.x) % 2)
                    roundTree(cr, t.x, down(t.y), t.s, hex(0xF08A2C));
                else
                    rock(cr, t.x, down(t.y), t.s * 0.4, hex(0xB09A86));
                break;
            default:
                pineTree(cr, t.x, down(t.y), t.s, hex(0x3E7F6A), true);
        }
    }
}

void roadPath(cairo_t* cr) {
    cairo_new_path(cr);
    for (double y = -20; y <= kHeight + 20; y += 4) {
        double x = map::roadX(y);
        if (y == -20)
            cairo_move_to(cr, x, down(y));
        else
            cairo_line_to(cr, x, down(y));
    }
}

void drawRoad(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    roadPath(cr);
    stroke(cr, kOutline.withAlpha(0.22), 46);  // soft shadow beside it
    roadPath(cr);
    stroke(cr, kOutline.withAlpha(0.85), 38);
    roadPath(cr);
    stroke(cr, hex(0xE9C27E), 34);
    roadPath(cr);
    stroke(cr, hex(0xF7E2B0), 22);
    // Stepping stones down the middle.
    const double dash[] = {6, 14};
    cairo_set_dash(cr, dash, 2, 0);
    roadPath(cr);
    stroke(cr, hex(0xFFF6DC, 0.9), 6);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A leafy vine down the side of the map; the right one is its mirror.
void drawSidePiece(const Canvas& c, bool right) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_new_path(cr);
    for (double y = 0; y <= h; y += 6) {
        double x = 8 + 6 * std::sin(y / 70.0);
        if (y == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    stroke(cr, kOutline, 9);
    cairo_new_path(cr);
    for (double y = 0; y <= h; y += 6) cairo_line_to(cr, 8 + 6 * std::sin(y / 70.0), y);
    stroke(cr, hex(0x7A5230), 6);
    Rng rng(right ? 41 : 40);
    for (double y = 20; y < h; y += rng.range(34, 60)) {
        double x = 8 + 6 * std::sin(y / 70.0);
        double len = rng.range(18, 34), ang = rng.range(-0.7, 0.5);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, ang);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -len * 0.45, len * 0.8, -len * 0.35, len, 0);
        cairo_curve_to(cr, len * 0.8, len * 0.35, len * 0.3, len * 0.45, 0, 0);
        Rgba leaf = (int(y) / 7) % 3 ? hex(0x5CCF4A) : hex(0x3FA548);
        fillV(cr, leaf.lighter(0.25), leaf.darker(0.2), 1.6);
        cairo_move_to(cr, 2, 0);
        cairo_line_to(cr, len * 0.8, 0);
        stroke(cr, leaf.darker(0.35).withAlpha(0.7), 1.2);
        cairo_restore(cr);
        if (rng.next() < 0.18) play::drawFlower(cr, x + 10, y + 8, 4, hex(0xF9C0DA), true);
    }
    (void)w;
}

bool writePlaces(const content::Context& c) {
    std::ofstream out(c.out("res/UIMapLayer.csb"));
    out << "{\n  // Written by the map recipe from the road it draws: the places of the\n"
           "  // level nodes in map coordinates. Only positions are read.\n"
           "  \"version\": 1,\n  \"root\": { \"type\": \"Node\", \"name\": \"UIMapLayer\", \"children\": [\n"
           "    { \"type\": \"Layout\", \"name\": \"Panel_1\", \"size\": [480, 4320], \"touchEnabled\": "
           "false }";
    int n = 1;
    for (const map::Place& p : map::levelPlaces())
        out << ",\n    { \"type\": \"ImageView\", \"name\": \"Chapter_" << n++ << "\", \"position\": ["
            << std::lround(p.x) << ", " << std::lround(p.y) << "] }";
    out << "\n  ] }\n}\n";
    return bool(out);
}

bool buildMap(const content::Context& c) {
    Canvas whole{int(kWidth), int(kHeight)};
    cairo_t* cr = whole.cr();
    drawGround(cr);
    drawRoad(cr);
    drawScenery(cr);
    drawSkyTop(cr);
    // Four pictures of 1080 points, ditu007 at the bottom.
    const char* names[] = {"img/map/ditu010.jpg", "img/map/ditu009.jpg", "img/map/ditu008.jpg",
                           "img/map/ditu007.jpg"};
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        Canvas part{int(kWidth), int(map::kImageHeight)};
        cairo_set_source_surface(part.cr(), whole.surface(), 0, -i * map::kImageHeight);
        cairo_paint(part.cr());
        ok = ok && part.saveJpg(c.out(names[i]), 90);
    }
    for (bool right : {false, true}) {
        Canvas side(64, 2800);
        drawSidePiece(side, right);
        ok = ok && side.savePng(c.out(right ? "img/map/ditu003.png" : "img/map/ditu002.png"));
    }
    return ok && writePlaces(c);
}

}  // namespace

CONTENT_RECIPE("map-pictures", ({}),
               ({"img/map/ditu007.jpg", "img/map/ditu008.jpg", "img/map/ditu009.jpg", "img/map/ditu010.jpg",
                 "img/map/ditu002.png", "img/map/ditu003.png", "res/UIMapLayer.csb"}),
               buildMap);
