#include "ui_Map.h"

#include <cmath>

#include "Canvas.h"
#include "ui_EndDialogs.h"
#include "ui_Pieces.h"

namespace ui {

namespace {

using namespace content;

// The badge of a level: a round stone, grey and sunk while locked, a bright
// glossy disc once open. The number is written over its middle by the game.
void badge(const Canvas& c, bool lit) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 3;
    circlePath(cr, cx, cy + 2.5, r);
    setColour(cr, kOutline.withAlpha(0.35));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    if (lit) {
        litFill(cr, hex(0x3D8FE0), cx - r * 0.3, cy - r * 0.4, r * 1.3, 2.2);
        circlePath(cr, cx, cy, r - 5);
        stroke(cr, hex(0xFFFFFF, 0.85), 3);
        highlight(cr, cx - r * 0.35, cy - r * 0.5, r * 0.32, r * 0.18, 0.8);
    } else {
        litFill(cr, hex(0xA9A39C), cx - r * 0.3, cy - r * 0.4, r * 1.3, 2.2);
        // A small padlock where the number will be once the level opens.
        const double lw = r * 0.62, lh = r * 0.48, ly = cy - lh * 0.15;
        cairo_new_path(cr);
        cairo_arc(cr, cx, ly, lw * 0.32, M_PI, 2 * M_PI);
        stroke(cr, kOutline, 6.5);
        cairo_arc(cr, cx, ly, lw * 0.32, M_PI, 2 * M_PI);
        stroke(cr, hex(0xE8E2DA), 3.5);
        roundedRect(cr, cx - lw / 2, ly, lw, lh, 4);
        fillV(cr, kGold, kGoldShade, 1.8);
        circlePath(cr, cx, ly + lh * 0.45, 2.4);
        setColour(cr, kOutline);
        cairo_fill(cr);
    }
}

// The little cushion the stars sit on under a badge.
void starHolder(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    fillV(cr, hex(0x6E4634, 0.92), hex(0x402519, 0.92), 1.6);
    roundedRect(cr, 6, 4, w - 12, (h - 4) * 0.35, (h - 4) * 0.17);
    setColour(cr, {1, 1, 1, 0.15});
    cairo_fill(cr);
}

void crown(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedPolygon(
        cr,
        {{3, h - 5}, {5, 7}, {w * 0.3, h * 0.5}, {w / 2, 2}, {w * 0.7, h * 0.5}, {w - 5, 7}, {w - 3, h - 5}},
        2);
    fillV(cr, hex(0xFFE98A), kGoldShade, 1.8);
    for (double x : {w * 0.28, w / 2, w * 0.72}) {
        circlePath(cr, x, h - 9, 2.6);
        setColour(cr, x == w / 2 ? hex(0xE8453C) : hex(0x3D8FE0));
        cairo_fill(cr);
    }
    highlight(cr, w * 0.35, h * 0.45, w * 0.12, h * 0.1, 0.6);
}

// The picture of the free-the-sprites goal: a sprite of the top row held in
// a bubble.
void spriteGoal(const Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    fairy(c.cr(), cx, cy + 2, 22);
    soapBubble(c.cr(), cx, cy, c.width() / 2.0 - 3);
}

// The sunk board the goal is written on.
void goalBoard(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 20);
    fillV(cr, hex(0xF6E2B8), hex(0xFBEFD2), 2);
    roundedRect(cr, 5, 4, w - 10, 8, 4);
    setColour(cr, kOutline.withAlpha(0.08));
    cairo_fill(cr);
}

// A sunny patch of meadow the bird stands on.
void birdStage(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 24);
    fillV(cr, hex(0xBFE6FF), hex(0xE6F6FF), 2);
    cairo_save(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 24);
    cairo_clip(cr);
    ellipsePath(cr, w / 2, h + 10, w * 0.7, 52);
    fillV(cr, kMeadowTop, kMeadowLow);
    cairo_restore(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 24);
    stroke(cr, kPanelEdge, 2.5);
}

// The small badge a prop's count stands on.
void countBadge(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2);
    fillV(cr, hex(0xF0504A).lighter(0.2), hex(0xC0302A), 1.6);
}

// The green plus: none left, touch to buy.
void addIcon(const Canvas& c) {
    plusBadge(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 2, "+", 20);
}

// Two curved arrows round each other: another bird.
void changeBirdButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 3;
    roundButton(cr, cx, cy, r, kSecondary);
    for (int i = 0; i < 2; ++i) {
        double a0 = i * M_PI + 0.35, a1 = a0 + M_PI - 0.9;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.5, a0, a1);
        stroke(cr, kOutline, 8.5);
        cairo_arc(cr, cx, cy, r * 0.5, a0, a1);
        stroke(cr, kWhite, 4.5);
        double hx = cx + r * 0.5 * std::cos(a1), hy = cy + r * 0.5 * std::sin(a1);
        double tx = -std::sin(a1), ty = std::cos(a1);
        cairo_new_path(cr);
        cairo_move_to(cr, hx + tx * 8, hy + ty * 8);
        cairo_line_to(cr, hx - ty * 7, hy + tx * 7);
        cairo_line_to(cr, hx + ty * 7, hy - tx * 7);
        cairo_close_path(cr);
        fillV(cr, kWhite, hex(0xFFE6D0), 2);
    }
}

}  // namespace

void addMapPictures(AtlasWriter& a) {
    a.draw("img/ui/xuanguan1.png", 52, 52, [](const Canvas& c) { badge(c, false); });
    a.draw("img/ui/xuanguan2.png", 52, 52, [](const Canvas& c) { badge(c, true); });
    a.draw("img/ui/xuanguan3.png", 56, 22, starHolder);
    a.draw("img/ui/huangguan.png", 34, 24, crown);
    a.draw("img/ui/xing.png", 18, 18,
           [](const Canvas& c) { softStar(c.cr(), 9, 9.5, 8, 3.6, hex(0xFFF08A), kGoldShade, 1.4); });
    a.draw("img/ui/icon2.png", 44, 40, [](const Canvas& c) { heartIcon(c.cr(), 22, 21, 17); });
    a.draw("img/ui/chapterInfoPanel.png", 420, 600,
           [](const Canvas& c) { dialogPanel(c, hex(0x2B6CB8), 240); });
    a.draw("img/ui/goalBoard.png", 360, 110, goalBoard);
    a.draw("img/ui/spriteGoal.png", 70, 70, spriteGoal);
    a.draw("img/ui/birdStage.png", 360, 150, birdStage);
    a.draw("img/ui/countBadge.png", 36, 26, countBadge);
    a.draw("img/ui/addIcon.png", 30, 30, addIcon);
}

void addMapButtons(AtlasWriter& a) {
    a.draw("img/ui/playButton.png", 230, 68, [](const Canvas& c) { heartPricedButton(c, kGo, "Play", "5"); });
    a.draw("img/ui/changePetButton.png", 64, 64, changeBirdButton);
}

}  // namespace ui
