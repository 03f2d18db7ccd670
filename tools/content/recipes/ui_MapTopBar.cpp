// The map's top bar and menu buttons (img/plistMapBar): the title ribbon,
// the resource frame with its lives, timer and coin slots, the star button
// with its bar, the badges, the gold-coin-mode button and its glow, free
// coins, the two shops and the folding sound cluster.
//
// The game places its digits at fixed points on these frames: on the
// resource frame the timer at x 143..183 and the coins from x 320, all on
// y 28 from the bottom; on the star button the bar 18 above its bottom; the
// count of a badge at (9, 12). The slots are drawn under those points.

#include <cmath>

#include "Canvas.h"
#include "ui_EndDialogs.h"
#include "ui_Pieces.h"

namespace ui {

namespace {

using namespace content;

const Rgba kWood = hex(0x8A5632);
const Rgba kWoodLow = hex(0x5E3720);
const Rgba kSlot = hex(0x3A2014, 0.55);
const Rgba kBlue = hex(0x3D8FE0);

void coin(cairo_t* cr, double cx, double cy, double r) {
    circlePath(cr, cx, cy, r);
    fillV(cr, hex(0xFFE98A), kGoldShade, 1.8);
    circlePath(cr, cx, cy, r * 0.62);
    stroke(cr, kGoldShade.withAlpha(0.8), 1.6);
    highlight(cr, cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.16, 0.7);
}

// A sunk dark slot a number sits in.
void slot(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, h / 2);
    setColour(cr, kSlot);
    cairo_fill(cr);
}

void titleRibbon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h - 12);
    fillV(cr, kSkyTop.darker(0.25), kBlue);
    // A scalloped hem along the bottom.
    for (double x = 0; x < w + 20; x += 40) {
        circlePath(cr, x, h - 14, 14);
        setColour(cr, kBlue);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h - 20, w, 3);
    setColour(cr, kWhite.withAlpha(0.35));
    cairo_fill(cr);
}

// The board the lives, their timer and the coins are counted on.
void resourceFrame(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 18);
    fillV(cr, kWood, kWoodLow, 2.5);
    roundedRect(cr, 8, 5, w - 16, 10, 5);
    setColour(cr, kWhite.withAlpha(0.15));
    cairo_fill(cr);
    // y 28 from the bottom is the slots' middle.
    const double mid = h - 28;
    slot(cr, 36, mid - 15, 66, 30);    // lives, under the heart button
    slot(cr, 118, mid - 14, 92, 28);   // the restore timer
    slot(cr, 276, mid - 14, 132, 28);  // coins
    coin(cr, 294, mid, 13);
}

// The star button: a panel with a big star over the bar.
void starPanel(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    fillV(cr, kCream, kPanelEdge.lighter(0.3), 2.5);
    softStar(cr, w / 2, 26, 22, 10, hex(0xFFF08A), kGoldShade, 2);
}

void barTrough(const Canvas& c) {
    roundedRect(c.cr(), 0.5, 0.5, c.width() - 1, c.height() - 1, (c.height() - 1) / 2);
    fillV(c.cr(), hex(0x4A2A18), hex(0x6E4634), 1.2);
}

void barFill(const Canvas& c) {
    roundedRect(c.cr(), 1.5, 1.5, c.width() - 3, c.height() - 3, (c.height() - 3) / 2);
    fillV(c.cr(), hex(0xFFF08A), kGoldShade);
}

// The red dot that says "something is waiting": the count goes in its middle.
void promptBadge(const Canvas& c) {
    const double r = c.width() / 2.0 - 2;
    circlePath(c.cr(), c.width() / 2.0, c.height() / 2.0, r);
    fillV(c.cr(), kClose.lighter(0.2), kClose.darker(0.15), 2);
}

// The daily gold-coin mode: a pile of coins on a round button.
void goldModeButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 4;
    roundButton(cr, cx, cy, r, hex(0xFF9A3C));
    coin(cr, cx - 14, cy + 10, 14);
    coin(cr, cx + 14, cy + 10, 14);
    coin(cr, cx, cy - 8, 16);
}

// Light rays that turn behind the gold-mode button.
void raysGlow(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0;
    glow(cr, cx, cy, r * 0.7, hex(0xFFF2A0, 0.7));
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6, da = kPi / 24;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a - da), cy + r * std::sin(a - da));
        cairo_line_to(cr, cx + r * std::cos(a + da), cy + r * std::sin(a + da));
        cairo_close_path(cr);
        setColour(cr, hex(0xFFF6C0, 0.45));
        cairo_fill(cr);
    }
}

// Free coins: a play triangle over a coin.
void freeCoinsButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 4;
    roundButton(cr, cx, cy, r, kGo);
    coin(cr, cx + 12, cy + 12, 14);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 12, cy - 18);
    cairo_line_to(cr, cx + 12, cy - 4);
    cairo_line_to(cr, cx - 12, cy + 10);
    cairo_close_path(cr);
    fillV(cr, kWhite, hex(0xE6F6FF), 2.5);
}

// The props shop: a shopping bag.
void propsShopButton(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 4;
    roundButton(cr, cx, cy, r, kBlue);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - 8, 9, kPi, 2 * kPi);
    stroke(cr, kOutline, 6);
    cairo_arc(cr, cx, cy - 8, 9, kPi, 2 * kPi);
    stroke(cr, kWhite, 3);
    roundedRect(cr, cx - 18, cy - 8, 36, 30, 5);
    fillV(cr, kGold, kGoldShade, 2.5);
    softStar(cr, cx, cy + 7, 8, 3.6, kWhite, hex(0xFFF4D6), 1.2);
}

// The pet shop: one of the birds on a round button.
void petShopButton(const Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 4;
    roundButton(c.cr(), cx, cy, r, hex(0xB86BE0));
    littleBird(c.cr(), cx, cy + 2, 24);
}

void backIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    roundButton(cr, cx, cy, c.width() / 2.0 - 3, kSecondary);
    fatArrow(cr, cx + 14, cy, cx - 14, cy, 8, kWhite, hex(0xFFE6D0));
}

void musicIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    roundButton(cr, cx, cy, c.width() / 2.0 - 3, kBlue);
    for (double x : {cx - 9, cx + 9}) {
        ellipsePath(cr, x - 3, cy + 10, 6, 4.5);
        fillV(cr, kWhite, hex(0xE6F6FF), 2);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 6, cy + 10);
    cairo_line_to(cr, cx - 6, cy - 12);
    cairo_line_to(cr, cx + 12, cy - 16);
    cairo_line_to(cr, cx + 12, cy + 10);
    stroke(cr, kOutline, 6);
    cairo_move_to(cr, cx - 6, cy + 10);
    cairo_line_to(cr, cx - 6, cy - 12);
    cairo_line_to(cr, cx + 12, cy - 16);
    cairo_line_to(cr, cx + 12, cy + 10);
    stroke(cr, kWhite, 3);
}

void voiceIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    roundButton(cr, cx, cy, c.width() / 2.0 - 3, kGo);
    roundedPolygon(cr,
                   {{cx - 16, cy - 6},
                    {cx - 8, cy - 6},
                    {cx + 4, cy - 16},
                    {cx + 4, cy + 16},
                    {cx - 8, cy + 6},
                    {cx - 16, cy + 6}},
                   1.5);
    fillV(cr, kWhite, hex(0xE6F6FF), 2);
    strokeArc(cr, cx + 6, cy, 10, -0.8, 0.8, 3, kWhite);
}

void settingsIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    roundButton(cr, cx, cy, c.width() / 2.0 - 3, hex(0x7A8A99));
    starPath(cr, cx, cy, 19, 14, 8);
    fillV(cr, kWhite, hex(0xDDE6EE), 2);
    circlePath(cr, cx, cy, 6);
    setColour(cr, hex(0x7A8A99));
    cairo_fill(cr);
}

// The red "off" mark laid over a sound button.
void offMark(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 3;
    circlePath(cr, cx, cy, r);
    stroke(cr, kOutline, 7);
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    stroke(cr, kOutline, 7);
    circlePath(cr, cx, cy, r);
    stroke(cr, kClose, 4);
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    stroke(cr, kClose, 4);
}

void timerColon(const Canvas& c) {
    for (double y : {c.height() * 0.3, c.height() * 0.72}) {
        circlePath(c.cr(), c.width() / 2.0, y, 2.6);
        fillV(c.cr(), hex(0xFFF6B0), kGoldShade, 1.2);
    }
}

void fullWord(const Canvas& c) {
    label(c.cr(), "FULL", titleFontFile(), 20, c.width() / 2.0, c.height() / 2.0, hex(0xFFF6B0), kGoldShade,
          3);
}

void buildTopBar(AtlasWriter& a) {
    a.draw("img/ui/title_bg.png", 480, 130, titleRibbon);
    a.draw("img/ui/kuang004.png", 420, 56, resourceFrame);
    a.draw("img/ui/paopaojia003.png", 24, 24,
           [](const Canvas& c) { plusBadge(c.cr(), 12, 12, 10, "+", 16); });
    a.draw("img/ui/tfenge.png", 8, 18, timerColon);
    a.draw("img/ui/quanman.png", 70, 26, fullWord);
    a.draw("img/ui/kuang005.png", 100, 76, starPanel);
    a.draw("img/ui/StarCollectProgressBg.png", 70, 12, barTrough);
    a.draw("img/ui/StarCollectProgress.png", 70, 12, barFill);
    a.draw("img/ui/prompt.png", 30, 30, promptBadge);
    a.draw("img/ui/jinbimoshi.png", 90, 90, goldModeButton);
    a.draw("img/ui/brilliant.png", 130, 130, raysGlow);
    a.draw("img/ui/freecoins2.png", 84, 84, freeCoinsButton);
    a.draw("img/ui/menu5.png", 84, 84, propsShopButton);
    a.draw("img/ui/menu4.png", 84, 84, petShopButton);
    a.draw("img/ui/iconfanhui.png", 64, 64, backIcon);
    a.draw("img/ui/music1.png", 64, 64, musicIcon);
    a.draw("img/ui/voice1.png", 64, 64, voiceIcon);
    a.draw("img/ui/menu6.png", 64, 64, settingsIcon);
    a.draw("img/ui/closed.png", 34, 34, offMark);
}

}  // namespace

}  // namespace ui

CONTENT_RECIPE("ui-map-top-bar", ({}), ({"img/plistMapBar.plist", "img/plistMapBar.png"}),
               [](const content::Context& c) {
                   return ui::writeAtlas(c, "img/plistMapBar", ui::buildTopBar);
               });
