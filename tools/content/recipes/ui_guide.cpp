// The tutorial cards, img/plistGuide: a card per lesson with its picture,
// the pointing hand and the pull arrow.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AtlasWriter.h"
#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"
#include "ui_Pieces.h"

namespace {

using namespace content;
using namespace ui;

constexpr int kCardW = 420, kCardH = 520;
constexpr int kPicW = 360, kPicH = 230;

// A tutorial card: a framed panel with a ribbon for the title. The tips card
// (frame003) is the same shape in sky colours, so any inner panel sits on
// either.
void drawCard(const Canvas& c, Rgba edge, Rgba inner, Rgba innerLow, Rgba ribbon) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 3, 31, w - 6, h - 32, 46);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    roundedRect(cr, 3, 26, w - 6, h - 32, 46);
    fillV(cr, edge.lighter(0.25), edge.darker(0.1), 2.5);
    roundedRect(cr, 14, 38, w - 28, h - 56, 36);
    fillV(cr, inner, innerLow, 2);
    roundedRect(cr, 20, 44, w - 40, 40, 20);
    fillV(cr, {1, 1, 1, 0.35}, {1, 1, 1, 0});
    // Ribbon with its tails folded behind.
    double rw = 300, rh = 50, rx = (w - rw) / 2, ry = 8;
    for (int side = -1; side <= 1; side += 2) {
        double tx = side < 0 ? rx - 26 : rx + rw + 26;
        double ix = side < 0 ? rx + 18 : rx + rw - 18;
        cairo_move_to(cr, ix, ry + 14);
        cairo_line_to(cr, tx, ry + 14);
        cairo_line_to(cr, tx + side * -12, ry + 14 + rh / 2);
        cairo_line_to(cr, tx, ry + 14 + rh);
        cairo_line_to(cr, ix, ry + 14 + rh);
        cairo_close_path(cr);
        fillV(cr, ribbon.darker(0.15), ribbon.darker(0.35), 2);
    }
    roundedRect(cr, rx, ry, rw, rh, 16);
    fillV(cr, ribbon.lighter(0.35), ribbon.darker(0.08), 2.5);
    roundedRect(cr, rx + 10, ry + 4, rw - 20, rh * 0.35, 10);
    setColour(cr, {1, 1, 1, 0.35});
    cairo_fill(cr);
    // A few stars in the corners.
    softStar(cr, 40, h - 40, 9, 4, hex(0xFFF08A), kGoldShade, 1.4);
    softStar(cr, w - 40, h - 40, 9, 4, hex(0xFFF08A), kGoldShade, 1.4);
}

// The window every card picture is drawn in: sky above, a strip of meadow
// where the slingshot stands. The window clips what is drawn in it until
// pictureFrame puts the outline on.
void pictureWindow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    fillV(cr, kSkyTop, kSkyLow, 0);
    cairo_save(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    cairo_clip(cr);
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 4) cairo_line_to(cr, x, h - 30 + 4 * std::sin(x / 30));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillV(cr, kMeadowTop, kMeadowLow, 1.5);
}

void pictureFrame(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_restore(cr);
    roundedRect(cr, 2, 2, c.width() - 4, c.height() - 4, 26);
    stroke(cr, kOutline, 2.5);
}

// Balls hanging from the top of a picture in the board's honeycomb, centred
// across the picture: each string is a line, '1'..'6' a colour, '.' an
// empty cell, 'b' a trapped bird, 'f' a ball with a sprite peeking out from
// behind it; odd lines shift by half a cell, as on the board.
struct Cell {
    double x, y;
};
Cell cellAt(double y0, double r, std::size_t cols, std::size_t line, std::size_t k) {
    double x0 = (kPicW - (cols * 2 * r + r)) / 2 + r;
    return {x0 + k * 2 * r + (line % 2 ? r : 0), y0 + line * r * 1.72};
}

void hangingBoard(const Canvas& c, double y0, double r, const std::vector<std::string>& lines) {
    cairo_t* cr = c.cr();
    std::size_t cols = 0;
    for (auto& l : lines) cols = std::max(cols, l.size());
    // Sprites first: they sit behind the top line.
    for (std::size_t k = 0; k < lines[0].size(); ++k)
        if (lines[0][k] == 'f') {
            Cell p = cellAt(y0, r, cols, 0, k);
            fairy(cr, p.x, p.y - r * 0.95, r * 0.62);
        }
    for (std::size_t li = 0; li < lines.size(); ++li) {
        for (std::size_t k = 0; k < lines[li].size(); ++k) {
            char ch = lines[li][k];
            Cell p = cellAt(y0, r, cols, li, k);
            if (ch >= '1' && ch <= '6') {
                ball(c, p.x, p.y, r, ch - '0');
            } else if (ch == 'f') {
                ball(c, p.x, p.y, r, 1 + static_cast<int>(k * 7 % 5));
            } else if (ch == 'b') {
                littleBird(cr, p.x - 1, p.y + 1, r * 0.62);
                soapBubble(cr, p.x, p.y, r, 0.8);
            }
        }
    }
}

// The slingshot with a ball in it, at the bottom of a picture.
void slingshot(const Canvas& c, double cx, double baseY, int ballType, double r = 14) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, cx, baseY);
    cairo_line_to(cr, cx, baseY - 22);
    cairo_move_to(cr, cx, baseY - 22);
    cairo_curve_to(cr, cx - 4, baseY - 30, cx - 14, baseY - 34, cx - 18, baseY - 46);
    cairo_move_to(cr, cx, baseY - 22);
    cairo_curve_to(cr, cx + 4, baseY - 30, cx + 14, baseY - 34, cx + 18, baseY - 46);
    stroke(cr, kOutline, 8.5, true);
    stroke(cr, hex(0xB87A3E), 5);
    ball(c, cx, baseY - 46, r, ballType);
}

void captionNumber(cairo_t* cr, const std::string& s, double x, double y, double size, Rgba fill = kWhite) {
    label(cr, s, titleFontFile(), size, x, y, fill, fill.darker(0.12), 2.2);
}

// Motion lines under a ball flying up.
void flyLines(cairo_t* cr, double cx, double cy, double r) {
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * r * 0.6, cy + r + 4);
        cairo_line_to(cr, cx + i * r * 0.6, cy + r + 14 - std::abs(i) * 4);
        stroke(cr, {1, 1, 1, 0.95}, 2.5);
    }
}

// Time limit: clear the board before the stopwatch runs out.
void pictureTime(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 17, 13.5, {"114422335566", "14422335566", "5..23.1.6", ".....3"});
    slingshot(c, 96, 222, 3);
    aimDots(cr, 96, 156, 118, 110, 5, 3);
    stopwatch(cr, 262, 146, 46, 0.8);
    // Ticks around the watch: it is running.
    for (int i = 0; i < 3; ++i) {
        double a = -0.55 + i * 0.35;
        cairo_move_to(cr, 262 + std::cos(a) * 58, 146 + std::sin(a) * 58);
        cairo_line_to(cr, 262 + std::cos(a) * 68, 146 + std::sin(a) * 68);
        stroke(cr, kOutline, 5.5, true);
        stroke(cr, kWhite, 2.5);
    }
}

// Ball count with sprites at the top: pop the top line to free them before
// the balls run out.
void pictureSprites(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 40, 14, {"ff.fffffff", "3421.5432", "14.3425", "5"});
    // The freed sprite flies off where its ball burst.
    Cell freed = cellAt(40, 14, 10, 0, 2);
    popBurst(cr, freed.x, freed.y + 2, 13, content::ballColour(4));
    fairy(cr, freed.x + 14, freed.y - 22, 11);
    fatArrow(cr, freed.x + 30, freed.y - 16, freed.x + 50, freed.y - 32, 6, kWhite, hex(0xFFF0C0), 1.5);
    slingshot(c, 104, 222, 4);
    aimDots(cr, 104, 156, freed.x + 2, freed.y + 50, 5, 3);
    // The ball counter: limited balls.
    roundedRect(cr, 206, 132, 124, 56, 24);
    fillV(cr, hex(0xFFF9E8), hex(0xF3D6A0), 2);
    ball(c, 236, 160, 16, 4);
    label(cr, "x", titleFontFile(), 18, 261, 161, kPanelText, kPanelText, 0);
    captionNumber(cr, "12", 294, 159, 26);
}

// Matching: three of a colour pop, and what hung from them falls.
void pictureMatch(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = 15;
    // Before: a blue ball flies up to two blues.
    auto piece = [&](double ox, bool after) {
        const int top[] = {1, 2, 6, 3};
        for (int k = 0; k < 4; ++k) ball(c, ox + k * 2 * r, 19, r, top[k]);
        if (!after) {
            ball(c, ox + r, 19 + 1.72 * r, r, 4);
            ball(c, ox + 3 * r, 19 + 1.72 * r, r, 4);
            ball(c, ox + 2 * r, 19 + 3.44 * r, r, 2);
        } else {
            popBurst(cr, ox + r, 19 + 1.72 * r, r, content::ballColour(4));
            popBurst(cr, ox + 3 * r, 19 + 1.72 * r, r, content::ballColour(4));
            popBurst(cr, ox + 4 * r, 19 + 3.44 * r, r, content::ballColour(4));
        }
        ball(c, ox + 5 * r, 19 + 1.72 * r, r, 1);
    };
    piece(28, false);
    ball(c, 28 + 4 * r, 150, r, 4);
    flyLines(cr, 28 + 4 * r, 150, r);
    aimDots(cr, 28 + 4 * r, 128, 28 + 4 * r, 19 + 3.44 * r + 18, 3, 2.6);
    fatArrow(cr, 160, 96, 198, 96, 10, kWhite, hex(0xFFF0C0), 2);
    // After: the blues burst and the yellow that hung from them drops.
    piece(210, true);
    ball(c, 210 + 2 * r, 146, r, 2);
    fatArrow(cr, 210 + 2 * r, 170, 210 + 2 * r, 196, 7, kWhite, hex(0xFFF0C0), 1.5);
    captionNumber(cr, "+100", 305, 150, 20, hex(0xFFF08A));
}

// Rescue the birds: burst the balls that hold them and they fly free.
void pictureBirds(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 19, 15.5, {"12b3314b25", "2b441.5b3", "5533..61", "6"});
    Cell freed = cellAt(19, 15.5, 10, 1, 5);
    popBurst(cr, freed.x, freed.y, 15, content::ballColour(4).lighter(0.5));
    littleBird(cr, freed.x + 40, freed.y + 40, 17, true);
    fatArrow(cr, freed.x + 66, freed.y + 28, freed.x + 92, freed.y + 4, 7, kWhite, hex(0xFFF0C0), 1.5);
    for (int i = 0; i < 3; ++i) twinkle(cr, freed.x + 20 + i * 24, freed.y + 70 - i * 6, 4.5, hex(0xFFF6B0));
    slingshot(c, 96, 222, 5);
    aimDots(cr, 96, 156, freed.x - 10, freed.y + 30, 5, 3);
}

// Speed: the board keeps sinking; keep it above the line.
void pictureSinking(const Canvas& c) {
    cairo_t* cr = c.cr();
    hangingBoard(c, 17, 13.5, {"3312244153", "312564253", "1155223464", "66442..", "2"});
    for (double x : {22.0, 338.0}) fatArrow(cr, x, 22, x, 118, 9, kWhite, hex(0xFFF0C0), 2);
    // The line the board must not reach, with a warning sign.
    for (double x = 14; x < kPicW - 14; x += 16) {
        cairo_move_to(cr, x, 164);
        cairo_line_to(cr, x + 9, 164);
        stroke(cr, kOutline, 6, true);
        stroke(cr, kClose, 3.5);
    }
    cairo_move_to(cr, 290, 122);
    cairo_line_to(cr, 316, 158);
    cairo_line_to(cr, 264, 158);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillLitBase(cr, kGold, 2.5);
    label(cr, "!", titleFontFile(), 24, 290, 146, kOutline, kOutline, 0);
    slingshot(c, 150, 222, 6);
    aimDots(cr, 150, 156, 170, 112, 4, 3);
}

// The pointing hand of the tips: a friendly hand, index finger up and a
// little to the left, fingertip near the top left of the frame.
void drawHand(const Canvas& c) {
    cairo_t* cr = c.cr();
    Rgba skin = hex(0xFFE2C4);
    cairo_save(cr);
    cairo_translate(cr, 31, 40);
    cairo_rotate(cr, -0.35);
    // Index finger.
    roundedRect(cr, -12, -36, 12, 36, 6);
    fillV(cr, skin.lighter(0.3), skin.darker(0.05), 2);
    // Fist with three folded fingers.
    roundedRect(cr, -14, -8, 32, 34, 12);
    fillV(cr, skin.lighter(0.25), skin.darker(0.1), 2);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 0 + i * 0, -6 + i * 9, 17, 10, 5);
        fillV(cr, skin.lighter(0.2), skin.darker(0.08), 1.6);
    }
    // Thumb across the front.
    roundedRect(cr, -18, 2, 20, 10, 5);
    fillV(cr, skin.lighter(0.3), skin.darker(0.05), 1.8);
    // Cuff.
    roundedRect(cr, -13, 24, 30, 11, 4);
    fillV(cr, hex(0x7CC8F8).lighter(0.3), hex(0x3D8FE0), 2);
    glossEllipse(cr, -7, -28, 3, 5, 0.7);
    // Nail.
    roundedRect(cr, -9.5, -34, 7, 6, 3);
    setColour(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Pull back to aim: a broad downward arrow the hand slides along.
void drawPullArrow(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    cairo_push_group(cr);
    fatArrow(cr, w / 2, 18, w / 2, h - 6, 30, hex(0xFFFBE0), kGold, 2.5);
    // Chevrons inside show the direction.
    for (int i = 0; i < 3; ++i) {
        double y = 36 + i * 26;
        cairo_move_to(cr, w / 2 - 9, y);
        cairo_line_to(cr, w / 2, y + 9);
        cairo_line_to(cr, w / 2 + 9, y);
        stroke(cr, kGoldShade, 3.5);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.88);
}

void addPicture(AtlasWriter& a, const std::string& name, void (*content)(const Canvas&)) {
    a.draw(name, kPicW, kPicH, [content](const Canvas& c) {
        pictureWindow(c);
        content(c);
        pictureFrame(c);
    });
}

void buildGuide(AtlasWriter& a) {
    a.draw("img/guide/newhand001.png", kCardW, kCardH,
           [](const Canvas& c) { drawCard(c, kPanelEdge, hex(0xFFF9E8), kCream, kGo); });
    a.draw("img/ui/frame003.png", kCardW, kCardH,
           [](const Canvas& c) { drawCard(c, kSkyTop, hex(0xF2FAFF), kSkyLow, kSecondary); });
    addPicture(a, "img/guide/newhand002.png", pictureTime);
    addPicture(a, "img/guide/newhand003.png", pictureSprites);
    addPicture(a, "img/guide/newhand004.png", pictureMatch);
    addPicture(a, "img/guide/newhand005.png", pictureBirds);
    addPicture(a, "img/guide/newhand006.png", pictureSinking);
    a.draw("img/guide/arrow001.png", 80, 150, drawPullArrow);
    a.draw("img/ui/hand003.png", 60, 76, drawHand);
}

}  // namespace

CONTENT_RECIPE("ui-guide", ({}), ({"img/plistGuide.plist", "img/plistGuide.png"}),
               [](const content::Context& c) { return writeAtlas(c, "img/plistGuide", buildGuide); });
