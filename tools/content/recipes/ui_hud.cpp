// The play HUD, img/plistUi: the top bar and bottom panel that frame the
// board, the score bar and its star markers, the pause button, the prop
// bubble, counters and the time board.
#include <algorithm>
#include <cmath>

#include "AtlasWriter.h"
#include "Canvas.h"
#include "Recipe.h"
#include "ui_Pieces.h"

namespace {

using namespace content;
using namespace ui;

// The HUD names its pictures "img/game/..." (bar, stars, bubbles ...); the
// same bubble and "max" mark are also asked for as "img/ui/..." by the level
// info dialog, the props popup and the map, so both names are drawn.

// The dark wells the HUD's white digits sit in.
const Rgba kDigitWellTop = hex(0x5B3622);
const Rgba kDigitWellBottom = hex(0x84553A);
// Deep enough that the white count reads on the badge.
const Rgba kBadgeRed = hex(0x961A14);

constexpr int kBarW = 134, kBarH = 14;  // the fill; markers are placed on it
constexpr int kBarFrameW = 144, kBarFrameH = 24;

void drawTopBar(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    // Body: cream, warming towards the edge band at the bottom, which is the
    // board's ceiling.
    cairo_rectangle(cr, -4, -4, w + 8, h - 2);
    fillV3(cr, hex(0xFFF9E8), kCream, hex(0xF6DDA8));
    cairo_rectangle(cr, -4, h - 12, w + 8, 8);
    fillV(cr, kPanelEdge.lighter(0.2), kPanelEdge.darker(0.12));
    cairo_move_to(cr, -4, h - 4);
    cairo_line_to(cr, w + 4, h - 4);
    stroke(cr, kOutline, 2.5);
    cairo_move_to(cr, -4, h - 12);
    cairo_line_to(cr, w + 4, h - 12);
    stroke(cr, kPanelEdge.darker(0.3).withAlpha(0.6), 1);
    // Soft shadow cast on the board below.
    cairo_rectangle(cr, 0, h - 3, w, 3);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h - 3, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, kOutline.r, kOutline.g, kOutline.b, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1, kOutline.r, kOutline.g, kOutline.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A dark recess behind the score digits, just right of the caption: the
    // white digits do not read on the cream.
    roundedRect(cr, 84, 11, 112, 30, 15);
    fillV(cr, kDigitWellTop, kDigitWellBottom, 1.5, kPanelEdge.darker(0.25));
    roundedRect(cr, 85.5, 12.5, 109, 6, 3);
    setColour(cr, kOutline.withAlpha(0.12));
    cairo_fill(cr);
    // Little stitches along the top give the band some make.
    for (double x = 10; x < w; x += 24) {
        circlePath(cr, x, 5, 1.4);
        setColour(cr, kPanelEdge.withAlpha(0.55));
        cairo_fill(cr);
    }
}

void drawBottomPanel(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    auto edge = [&](double x, double base, double amp) {
        return base + amp * std::sin(x / 38.0) + amp * 0.5 * std::sin(x / 13.0 + 1);
    };
    // Back hill, a shade lighter, then the front meadow.
    cairo_move_to(cr, 0, h + 2);
    for (double x = 0; x <= w; x += 2) cairo_line_to(cr, x, edge(x + 60, 10, 3));
    cairo_line_to(cr, w, h + 2);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop.lighter(0.25), kMeadowTop, 2);
    cairo_move_to(cr, -2, h + 2);
    for (double x = -2; x <= w + 2; x += 2) cairo_line_to(cr, x, edge(x, 20, 3.5));
    cairo_line_to(cr, w + 2, h + 2);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop, kMeadowLow, 2);
    // Grass blades and tiny flowers between the prop bubbles.
    for (double x = 6; x < w; x += 17) {
        double y = edge(x, 20, 3.5) + 6 + std::fmod(x * 7, 9);
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, x + b * 2.5, y + 7);
            cairo_curve_to(cr, x + b * 2.5, y + 3, x + b * 3.5, y + 1, x + b * 4.5, y - (b == 0 ? 2 : 0));
        }
        stroke(cr, kMeadowLow.darker(0.22), 1.3);
    }
    for (double fx : {96.0, 192.0, 288.0, 384.0}) {
        for (int k = -1; k <= 1; k += 2) {
            double x = fx + k * 5, y = edge(x, 20, 3.5) + 10 + k;
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * kPi / 5;
                circlePath(cr, x + std::cos(a) * 2.6, y + std::sin(a) * 2.6, 2);
                setColour(cr, k < 0 ? kWhite : hex(0xFFF0A0));
                cairo_fill(cr);
            }
            circlePath(cr, x, y, 1.6);
            setColour(cr, k < 0 ? kGold : hex(0xF27BB5));
            cairo_fill(cr);
        }
    }
    // The light rim along the top edge.
    cairo_new_path(cr);
    for (double x = 0; x <= w; x += 2) {
        if (x == 0)
            cairo_move_to(cr, x, edge(x, 20, 3.5) + 3);
        else
            cairo_line_to(cr, x, edge(x, 20, 3.5) + 3);
    }
    stroke(cr, {1, 1, 1, 0.35}, 2);
}

// The caption stands on the cream bar: a dark warm word, edged in white.
void drawScoreCaption(const Canvas& c) {
    label(c.cr(), "SCORE", titleFontFile(), 21, c.width() / 2.0, c.height() / 2.0, hex(0x7A3E10), kWhite,
          2.4);
}

// The plate the HUD stretches behind digits that stand on light art (the
// counters on the cream bar, the ball count on the meadow): a dark pill,
// its round ends in the outer thirds.
void drawDigitPlate(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    fillV(cr, kDigitWellTop.withAlpha(0.9), kDigitWellBottom.withAlpha(0.9), 1.5, kPanelEdge.darker(0.25));
}

void drawBarFrame(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    fillV(cr, hex(0x5B3622), hex(0x8A5A38), 2.5);
    // Inner shadow along the top of the trough.
    roundedRect(cr, 4, 3.5, w - 8, 4, 2);
    setColour(cr, kOutline.withAlpha(0.35));
    cairo_fill(cr);
    // Highlight on the lower lip.
    cairo_move_to(cr, 12, h - 4);
    cairo_line_to(cr, w - 12, h - 4);
    stroke(cr, {1, 1, 1, 0.18}, 1.2);
}

void drawBarFill(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    fillV3(cr, hex(0xC8F58A), kMeadowTop, kMeadowLow);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, (h - 1) / 2);
    stroke(cr, kMeadowLow.darker(0.35), 1);
    roundedRect(cr, 4, 2, w - 8, h * 0.3, h * 0.15);
    setColour(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
    // Diagonal sheen stripes, the look of a filling bar.
    cairo_save(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    cairo_clip(cr);
    for (double x = -h; x < w; x += 16) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 6, h);
        cairo_line_to(cr, x + 6 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    setColour(cr, {1, 1, 1, 0.13});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Star markers: the frame is twice the bar's height so the filled star,
// placed at (half width, bar height), covers the empty one exactly.
void drawStarMarker(const Canvas& c, bool filled) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    if (filled) {
        softStar(cr, cx, cy + 0.5, 12, 5.4, hex(0xFFF08A), kGoldShade, 1.6);
        starPath(cr, cx - 1.5, cy - 1, 6, 2.6);
        setColour(cr, {1, 1, 1, 0.35});
        cairo_fill(cr);
        twinkle(cr, cx - 4, cy - 4, 2.5);
    } else {
        softStar(cr, cx, cy + 0.5, 12, 5.4, hex(0xF1E6CC), hex(0xC3AE88), 1.6);
        starPath(cr, cx, cy + 1.5, 6.5, 2.9);
        setColour(cr, kOutline.withAlpha(0.12));
        cairo_fill(cr);
    }
}

// The threshold tick, drawn over the bar where a star is earned.
void drawStarTick(const Canvas& c) {
    cairo_t* cr = c.cr();
    roundedRect(cr, 1, 1, c.width() - 2, c.height() - 2, (c.width() - 2) / 2.0);
    fillV(cr, kWhite, hex(0xFFF0C0), 1.3);
}

// The slash between the collected and total counters, in the digit style.
void drawSlash(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_move_to(cr, w - 4, 3.5);
    cairo_line_to(cr, 4, h - 3.5);
    stroke(cr, kOutline, 6, true);
    stroke(cr, kWhite, 2.8);
}

void drawPauseButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1;
    roundButton(cr, cx, cy, c.width() / 2.0 - 2.5, kSecondary);
    for (int side = -1; side <= 1; side += 2) {
        roundedRect(cr, cx + side * 6 - 3.5, cy - 10, 7, 20, 3);
        fillV(cr, kWhite, hex(0xFFF0DC), 1.8);
    }
}
// The count badge: a red disc centred at (17, 20) from the bottom left,
// where the game puts the count, the plus sign and the max mark.
void drawCountBadge(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = 17, cy = c.height() - 20;
    circlePath(cr, cx, cy + 1.5, 14.5);
    setColour(cr, kBadgeRed.darker(0.5));
    cairo_fill(cr);
    circlePath(cr, cx, cy, 14.5);
    fillLitBase(cr, kBadgeRed, 2);
    circlePath(cr, cx, cy, 11.5);
    stroke(cr, {1, 1, 1, 0.35}, 1.2);
    glossEllipse(cr, cx - 5, cy - 7, 7, 4, 0.55);
}

void drawPlusSign(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0, a = 8.5, b = 3.2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - b, cy - a);
    cairo_line_to(cr, cx + b, cy - a);
    cairo_line_to(cr, cx + b, cy - b);
    cairo_line_to(cr, cx + a, cy - b);
    cairo_line_to(cr, cx + a, cy + b);
    cairo_line_to(cr, cx + b, cy + b);
    cairo_line_to(cr, cx + b, cy + a);
    cairo_line_to(cr, cx - b, cy + a);
    cairo_line_to(cr, cx - b, cy + b);
    cairo_line_to(cr, cx - a, cy + b);
    cairo_line_to(cr, cx - a, cy - b);
    cairo_line_to(cr, cx - b, cy - b);
    cairo_close_path(cr);
    fillV(cr, kWhite, hex(0xFFF0E0), 1.8);
}
// The time board slides in at the right edge; its label sits at (37, 53)
// from the bottom left, in the dark window at the top, above a stopwatch.
void drawTimeBoard(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 18);
    fillV(cr, hex(0xFFF9E8), hex(0xF3D6A0), 2.2);
    roundedRect(cr, 4, 4, w - 8, h - 8, 15);
    stroke(cr, kPanelEdge.withAlpha(0.8), 2);
    double wy = h - 53;
    roundedRect(cr, 8, wy - 12, w - 16, 24, 12);
    fillV(cr, kDigitWellTop, kDigitWellBottom, 1.5);
    stopwatch(cr, w / 2, h - 20, 12.5, 0.3);
}

void buildHud(AtlasWriter& a) {
    a.draw("img/game/bg1.png", 480, 70, drawTopBar);
    a.draw("img/game/bg2.png", 480, 96, drawBottomPanel);
    a.draw("img/game/fenshu.png", 84, 30, drawScoreCaption);
    a.draw("img/game/progress_bar_bg.png", kBarFrameW, kBarFrameH, drawBarFrame);
    a.draw("img/game/progress_bar.png", kBarW, kBarH, drawBarFill);
    a.draw("img/game/xing001.png", 26, 2 * kBarH, [](const Canvas& c) { drawStarMarker(c, false); });
    a.draw("img/game/xing002.png", 26, 2 * kBarH, [](const Canvas& c) { drawStarMarker(c, true); });
    a.draw("img/game/xingjiao.png", 6, kBarH + 4, drawStarTick);
    a.draw("img/game/fengang.png", 14, 20, drawSlash);
    a.draw("img/game/zhanting.png", 52, 52, drawPauseButton);
    a.draw("img/game/paopao.png", kBubble, kBubble, drawPropBubble);
    a.draw("img/game/paopaojia001.png", 34, 40, drawCountBadge);
    a.draw("img/game/paopaojia002.png", 22, 22, drawPlusSign);
    a.draw("img/game/max.png", 40, 20, drawMaxMark);
    a.draw("img/game/scoreboard.png", 74, 72, drawTimeBoard);
    a.draw("img/game/shuzidi.png", 48, 22, drawDigitPlate);
}

}  // namespace

CONTENT_RECIPE("ui-hud", ({}), ({"img/plistUi.plist", "img/plistUi.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistUi", buildHud); });
