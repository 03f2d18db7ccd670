/*
 * Paints the pictures of the pause, win, lose, continue, advert and life shop dialogs with Cairo
 * and names each one for an atlas. The two functions at the end give AtlasWriter a file name, a
 * pixel size and a drawing function, which gets a Canvas and works out most of its layout from the
 * canvas width and height. Painting runs from back to front, shadow first and gloss last, so the
 * order of calls decides what covers what. Small pictures such as the coin, heart and camera take
 * a centre and a size, so panels, rows and pills can share them. The current path of the Cairo
 * context is the shared state: shapes are added to it, then a fill or stroke uses it up.
 */
#include "ui_EndDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "Canvas.h"
#include "ui_Pieces.h"

namespace ui {

namespace {

using namespace content;

// Wood of the panel frames and plaques, lit from the top left.
const Rgba kWoodLight = hex(0xDDA062);
const Rgba kWoodDark = hex(0xA8652F);
// Shared by the heart pictures and the ribbon of the life shop panel, so a change here recolours
// both.
const Rgba kHeart = hex(0xF0504A);
// The blue of the sound switches and the video buttons.
const Rgba kBlue = kSkyTop.darker(0.25);

// Space above a panel's wood for its ribbon to stand out of.
constexpr double kRibbonRise = 26;

// Measures words before a pill is laid out, on a throwaway 1 x 1 surface because Cairo needs a
// context even to measure. The result is the width of the ink, not the advance, so spaces at
// either end add nothing. If the title font gives no face the width is 0, and the callers then
// centre as if there were no word. Pass the same size as the later label call, or the layout will
// not match the drawing.
double textWidth(const std::string& utf8, double size) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    double w = 0;
    if (cairo_font_face_t* face = fontFace(titleFontFile())) {
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, utf8.c_str(), &e);
        w = e.width;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return w;
}

// White words with the dark outline, for buttons and ribbons.
void whiteWords(cairo_t* cr, const std::string& words, double size, double x, double cy,
                Align align = Align::Centre) {
    // x is the middle of the words by default and their left edge with Align::Left, which the
    // pills use after measuring.
    label(cr, words, titleFontFile(), size, x, cy, kWhite, hex(0xFFF4D6), 2.2, align);
}

// --- small pictures -------------------------------------------------------------------

void coin(cairo_t* cr, double cx, double cy, double r) {
    // The darker disc lies 0.12 r lower and shows as a crescent under the coin, its thickness. A
    // coin therefore needs 1.12 r of room below its centre.
    circlePath(cr, cx, cy + r * 0.12, r);
    setColour(cr, kGoldShade.darker(0.25));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    // The test is strict: the coin of radius 14 on a priced pill still gets the thinner 1.5 line,
    // the one of 15 on the collect button gets 2.
    litFill(cr, kGold, cx, cy, r, r > 14 ? 2 : 1.5, 0.5, 0.2);
    circlePath(cr, cx, cy, r * 0.72);
    stroke(cr, kGoldShade, std::max(1.2, r * 0.1));
    starPath(cr, cx, cy + r * 0.04, r * 0.46, r * 0.2);
    fillV(cr, hex(0xFFF6C2), kGoldShade.lighter(0.2));
    glossEllipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.32, r * 0.18, 0.8);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    heartPath(cr, cx, cy, s);
    // The line grows with the heart but stops thinning at 1.5, which takes over below a size of
    // about 16.7. The smaller hearts of a shop row rely on that.
    fillV(cr, kHeart.lighter(0.35), kHeart.darker(0.15), std::max(1.5, s * 0.09));
    glossEllipse(cr, cx - s * 0.45, cy - s * 0.35, s * 0.28, s * 0.18, 0.8);
}

// A right-pointing triangle with rounded corners: play, resume.
void playMark(cairo_t* cr, double cx, double cy, double s) {
    roundedPolygon(cr, {{cx - s * 0.45, cy - s * 0.6}, {cx + s * 0.6, cy}, {cx - s * 0.45, cy + s * 0.6}},
                   s * 0.15);
    fillV(cr, kWhite, hex(0xEAF6FF), 2.2);
}

// The points run clockwise from the roof's tip, with the eaves 0.2 s wider than the walls on each
// side.
void houseMark(cairo_t* cr, double cx, double cy, double s) {
    roundedPolygon(cr,
                   {{cx, cy - s * 0.62},
                    {cx + s * 0.62, cy - s * 0.02},
                    {cx + s * 0.42, cy - s * 0.02},
                    {cx + s * 0.42, cy + s * 0.55},
                    {cx - s * 0.42, cy + s * 0.55},
                    {cx - s * 0.42, cy - s * 0.02},
                    {cx - s * 0.62, cy - s * 0.02}},
                   s * 0.08);
    fillV(cr, kWhite, hex(0xFFF4D6), 2.2);
    // The door ends at 0.15 s + 0.4 s = 0.55 s, level with the foot of the walls. Its colour is a
    // darker shade of the map button's own, so it reads as an opening.
    roundedRect(cr, cx - s * 0.13, cy + s * 0.15, s * 0.26, s * 0.4, s * 0.08);
    setColour(cr, kSecondary.darker(0.2));
    cairo_fill(cr);
}

// A film camera: what a rewarded video is.
void videoMark(cairo_t* cr, double cx, double cy, double s) {
    // The body runs from -0.62 s to 0.24 s and the horn on to 0.66 s, so the camera is about 1.28
    // s wide, more than the size it is given. Leave room for that beside it.
    roundedRect(cr, cx - s * 0.62, cy - s * 0.36, s * 0.86, s * 0.72, s * 0.16);
    fillV(cr, kWhite, hex(0xEAF6FF), 2.2);
    roundedPolygon(cr,
                   {{cx + s * 0.26, cy - s * 0.08},
                    {cx + s * 0.66, cy - s * 0.34},
                    {cx + s * 0.66, cy + s * 0.34},
                    {cx + s * 0.26, cy + s * 0.08}},
                   s * 0.06);
    fillV(cr, kWhite, hex(0xEAF6FF), 2.2);
    // -0.19 s is the middle of the body alone, not of the whole camera.
    circlePath(cr, cx - s * 0.19, cy, s * 0.16);
    setColour(cr, kClose);
    cairo_fill(cr);
}

void noteMark(cairo_t* cr, double cx, double cy, double s) {
    // Both note heads and the beamed stems are gathered into one path, so that they get a single
    // outline round the joined shape. Filling them one by one would draw lines where the stems
    // enter the heads.
    cairo_new_path(cr);
    ellipsePath(cr, cx - s * 0.38, cy + s * 0.42, s * 0.22, s * 0.17);
    ellipsePath(cr, cx + s * 0.36, cy + s * 0.3, s * 0.22, s * 0.17);
    // Each stem ends at the height of its own head's centre, 0.42 s on the left and 0.3 s on the
    // right, so its foot is hidden in the head.
    roundedPolygon(cr,
                   {{cx - s * 0.22, cy + s * 0.42},
                    {cx - s * 0.22, cy - s * 0.42},
                    {cx + s * 0.52, cy - s * 0.6},
                    {cx + s * 0.52, cy + s * 0.3},
                    {cx + s * 0.4, cy + s * 0.3},
                    {cx + s * 0.4, cy - s * 0.3},
                    {cx - s * 0.1, cy - s * 0.18},
                    {cx - s * 0.1, cy + s * 0.42}},
                   s * 0.04);
    outlineUnder(cr, 2.2);
    fillV(cr, kWhite, hex(0xEAF6FF));
}

void speakerMark(cairo_t* cr, double cx, double cy, double s) {
    roundedPolygon(cr,
                   {{cx - s * 0.6, cy - s * 0.2},
                    {cx - s * 0.32, cy - s * 0.2},
                    {cx + s * 0.05, cy - s * 0.55},
                    {cx + s * 0.05, cy + s * 0.55},
                    {cx - s * 0.32, cy + s * 0.2},
                    {cx - s * 0.6, cy + s * 0.2}},
                   s * 0.06);
    fillV(cr, kWhite, hex(0xEAF6FF), 2.2);
    for (int i = 0; i < 2; ++i) {
        double r = s * (0.32 + 0.24 * i);
        // cairo_arc draws a line from the current point to the start of the arc if there is one,
        // so each wave begins with an empty path.
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 0.05, cy, r, -0.8, 0.8);
        // The dark stroke keeps the path so the white one can follow the same arc. It is 4.4
        // wider, which leaves 2.2 showing on either side, the same as the speaker's outline.
        stroke(cr, kOutline, s * 0.1 + 4.4, true);
        stroke(cr, kWhite, s * 0.1);
    }
}

// --- panels ---------------------------------------------------------------------------

// A dialog panel: a rounded wooden frame round a cream board, and a ribbon
// across the top edge for the title (a Text widget of the layout, centred
// kRibbonRise / 2 + 22 below the frame's top).
void panel(const Canvas& c, Rgba ribbon, double ribbonW) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), top = kRibbonRise;
    // The shadow has the frame's size but lies 6 lower: the frame ends at h - 8 and the shadow at
    // h - 2, still inside the picture.
    roundedRect(cr, 3, top + 6, w - 6, h - top - 8, 42);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    roundedRect(cr, 3, top, w - 6, h - top - 8, 42);
    fillV(cr, kWoodLight, kWoodDark, 2.5);
    // Grain in the wood, under the board.
    cairo_save(cr);
    // The clip follows the frame's outline, because the grain lines run the full width from 0 to w
    // and would otherwise stick out past the sides and round corners.
    roundedRect(cr, 3, top, w - 6, h - top - 8, 42);
    cairo_clip(cr);
    Rng rng(static_cast<std::uint32_t>(w * 31 + h));
    // The generator is seeded from the panel's size, 380 * 31 + 450 = 12230 for the pause panel,
    // so the grain does not depend on the clock or on panels drawn earlier. Changing a panel's
    // size also changes its grain.
    for (int i = 0; i < 14; ++i) {
        // Lines start between top + 4 and h - 12, which keeps them 4 inside the frame at both top
        // and bottom.
        double y = top + 4 + rng.range(0, h - top - 16);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + rng.range(-5, 5), w * 0.7, y + rng.range(-5, 5), w, y);
        stroke(cr, kWoodDark.darker(0.2).withAlpha(0.22), 1.5);
    }
    // Lifts the clip again. The ribbon rises above the wood and would be cut off at the frame's
    // edge without this.
    cairo_restore(cr);
    roundedRect(cr, 5.5, top + 2.5, w - 11, h - top - 13, 40);
    stroke(cr, {1, 1, 1, 0.28}, 2);
    // The board, sunk a little into the frame.
    roundedRect(cr, 17, top + 15, w - 34, h - top - 38, 30);
    fillV(cr, hex(0xFFFBEE), kCream, 2);
    // A faint dark strip just under the board's top edge makes the board look sunk.
    roundedRect(cr, 19, top + 17, w - 38, 10, 5);
    setColour(cr, kOutline.withAlpha(0.08));
    cairo_fill(cr);
    // A soft light near the foot of the board: it starts fully clear, so its upper edge does not
    // show, and ends 7 above the board's lower edge.
    roundedRect(cr, 26, h - 60, w - 52, 30, 15);
    fillV(cr, {1, 1, 1, 0}, {1, 1, 1, 0.35});

    // The ribbon: tails folded behind, then an arched band.
    double x0 = (w - ribbonW) / 2, x1 = x0 + ribbonW, rh = 48, y0 = 6;
    // side is -1 for the left tail and 1 for the right. Each tail starts 16 inside the band, which
    // is painted later and hides the join, and reaches 30 beyond it. The ribbon must therefore be
    // at least 60 narrower than the panel: at 310 on the 420 wide win panel the tails run from 25
    // to 395.
    for (int side = -1; side <= 1; side += 2) {
        double inner = side < 0 ? x0 + 16 : x1 - 16, outer = side < 0 ? x0 - 30 : x1 + 30;
        cairo_move_to(cr, inner, y0 + 16);
        cairo_line_to(cr, outer, y0 + 16);
        // The middle point is pulled 12 back towards the band on either side, which cuts the
        // swallowtail notch.
        cairo_line_to(cr, outer - side * 12, y0 + 16 + rh / 2);
        cairo_line_to(cr, outer, y0 + 16 + rh);
        cairo_line_to(cr, inner, y0 + 16 + rh);
        cairo_close_path(cr);
        fillV(cr, ribbon.darker(0.2), ribbon.darker(0.4), 2);
    }
    cairo_move_to(cr, x0, y0 + 8);
    // The ends sit at y = 14 and the control points at 6, so the curve tops out at 14 / 4 + 6 * 3
    // / 4 = 8. The lower edge bends the same way from 62 to 56, which keeps the band 48 high all
    // along.
    cairo_curve_to(cr, x0 + ribbonW * 0.3, y0, x1 - ribbonW * 0.3, y0, x1, y0 + 8);
    cairo_line_to(cr, x1, y0 + 8 + rh);
    cairo_curve_to(cr, x1 - ribbonW * 0.3, y0 + rh, x0 + ribbonW * 0.3, y0 + rh, x0, y0 + 8 + rh);
    cairo_close_path(cr);
    fillV(cr, ribbon.lighter(0.3), ribbon.darker(0.1), 2.5);
    cairo_move_to(cr, x0 + 10, y0 + 12);
    cairo_curve_to(cr, x0 + ribbonW * 0.3, y0 + 5, x1 - ribbonW * 0.3, y0 + 5, x1 - 10, y0 + 12);
    stroke(cr, {1, 1, 1, 0.45}, 3);
    // A small stud near each end, at y = 38, halfway down the band's end edge from 14 to 62.
    for (double x : {x0 + 9.0, x1 - 9.0}) {
        circlePath(cr, x, y0 + 8 + rh / 2, 3);
        setColour(cr, ribbon.darker(0.35));
        cairo_fill(cr);
    }
}

// The "Level" plaque of the win dialog; the level number (a digit label)
// sits in its right half, from x = 104.
void levelPlaque(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 4, w - 4, h - 5, (h - 5) / 2);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    // A radius of half the height makes the ends full half circles; the shadow does the same with
    // its own height.
    roundedRect(cr, 2, 2, w - 4, h - 6, (h - 6) / 2);
    fillV(cr, kWoodDark.lighter(0.05), kWoodDark.darker(0.3), 2.2);
    roundedRect(cr, 10, 5, w - 20, (h - 6) * 0.35, (h - 6) * 0.17);
    setColour(cr, {1, 1, 1, 0.18});
    cairo_fill(cr);
    // The word has a fixed place, so it does not follow the plaque's width. It has to stay left of
    // the number.
    label(cr, "Level", titleFontFile(), 20, 58, h / 2 - 1, hex(0xFFF4D6), hex(0xFFE2A8), 2);
}

// The sunk board the score and the coins are written on.
void scoreBoard(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 22);
    fillV(cr, hex(0xF2DDB2), hex(0xFBEBCB), 1.5, kPanelEdge.darker(0.2));
    roundedRect(cr, 4, 3.5, w - 8, 8, 4);
    setColour(cr, kOutline.withAlpha(0.1));
    cairo_fill(cr);
    // The rule splits the board into two equal rows, 56 high each in the 112 high picture.
    cairo_move_to(cr, 24, h / 2);
    cairo_line_to(cr, w - 24, h / 2);
    stroke(cr, kPanelEdge.withAlpha(0.6), 1.5);
}

// The gold coin icon of rewards and prices.
void coinIcon(const Canvas& c) {
    // At 40 x 40 the radius is 17.5 and the centre lies at y = 19. The coin's lower disc then ends
    // at about 38.6, so the lift of 1 helps to keep it inside.
    coin(c.cr(), c.width() / 2.0, c.height() / 2.0 - 1, c.width() / 2.0 - 2.5);
}

// The countdown's face: a white dial in an orange ring, a number inside.
void countdownDial(const Canvas& c) {
    cairo_t* cr = c.cr();
    // At 130 x 130 the radius is 62, and the shadow, 3 lower, ends exactly at the bottom edge. A
    // larger radius would cut it off.
    double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0 - 3;
    circlePath(cr, cx, cy + 3, r);
    setColour(cr, kOutline.withAlpha(0.3));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    fillLitBase(cr, kSecondary, 2.5);
    circlePath(cr, cx, cy, r * 0.8);
    fillV(cr, kWhite, hex(0xEEF2F8), 2);
    // Twelve ticks, 30 degrees apart, between 0.7 r and 0.76 r. They stay inside the white face,
    // which ends at 0.8 r, and leave the middle free for the number.
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.76, cy + std::sin(a) * r * 0.76);
        stroke(cr, kOutline.withAlpha(0.5), 2);
    }
    glossEllipse(cr, cx - r * 0.3, cy - r * 0.5, r * 0.4, r * 0.18, 0.7);
}

// The caption of a continue offer: why, small, and what it gives, big.
void continueCaption(const Canvas& c, const std::string& why, const std::string& gift) {
    cairo_t* cr = c.cr();
    double w = c.width();
    // Both lines have fixed heights, made for the 80 high picture. The small one uses one colour
    // twice and no outline, so it looks flat beside the big one.
    label(cr, why, bodyFontFile(), 21, w / 2, 16, kPanelText, kPanelText, 0);
    label(cr, gift, titleFontFile(), 36, w / 2, 56, kGo.lighter(0.35), kGo.darker(0.1), 2.6);
}

// The first-win bird: the round friendly bird, big, waving, looking left at
// the dialog it slides in beside; its speech bubble is a separate frame.
void firstWinBird(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    ellipsePath(cr, w * 0.55, h - 14, 58, 10);
    setColour(cr, kOutline.withAlpha(0.2));
    cairo_fill(cr);
    cairo_save(cr);
    // Mirrors the drawing: x becomes w - x, so the bird placed at 0.45 w lands at 0.55 w, over its
    // shadow. The sparkles come after the restore and use plain coordinates.
    cairo_translate(cr, w, 0);
    cairo_scale(cr, -1, 1);
    littleBird(cr, w * 0.45, h - 84, 64, true);
    cairo_restore(cr);
    for (auto [x, y, r] :
         {std::tuple{30.0, 70.0, 9.0}, std::tuple{176.0, 40.0, 7.0}, std::tuple{60.0, 30.0, 5.0}})
        twinkle(cr, x, y, r, hex(0xFFE27A));
}

// The bubble the bird speaks in; its tail points down to the bird.
void speechBubble(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), body = c.height() - 16;
    cairo_new_path(cr);
    roundedRect(cr, 2, 2, w - 4, body - 2, 26);
    // The tail belongs to the same path as the body and starts 4 inside it. The outline goes down
    // first and the fill covers its inner half, so no line is left between bubble and tail.
    cairo_move_to(cr, w * 0.62, body - 4);
    cairo_line_to(cr, w * 0.8, c.height() - 2);
    cairo_line_to(cr, w * 0.74, body - 4);
    cairo_close_path(cr);
    outlineUnder(cr, 2.2);
    fillV(cr, kWhite, kCream);
    roundedRect(cr, 12, 6, w - 24, 14, 7);
    setColour(cr, {1, 1, 1, 0.7});
    cairo_fill(cr);
}

void firstWinWords(const Canvas& c) {
    label(c.cr(), "First win today!", titleFontFile(), 19, c.width() / 2.0, c.height() / 2.0, kPanelText,
          kPanelText.darker(0.1), 0);
}

void rewardCoins(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    coin(cr, w * 0.33, h * 0.62, 24);
    coin(cr, w * 0.67, h * 0.6, 24);
    // The bigger middle coin comes last so that it lies in front of the other two.
    coin(cr, w * 0.5, h * 0.42, 28);
    twinkle(cr, w * 0.85, h * 0.2, 8);
}

void rewardLife(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    heart(cr, w / 2, h / 2 + 2, w * 0.4);
    twinkle(cr, w * 0.84, h * 0.18, 8);
}

void rewardGlow(const Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // The glow goes under the rays and reaches 0.7 of the half width, so the rays stand out beyond
    // it: 77 against 108 in the 220 wide picture.
    glow(c.cr(), cx, cy, cx * 0.7, hex(0xFFF2A8), 0.9);
    rays(c.cr(), cx, cy, cx - 2, hex(0xFFE27A, 0.75), 14);
}

// No video right now: a screen with a cloud and a sleepy "z".
void noVideo(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 4, 6, w - 8, h - 20, 18);
    fillV(cr, hex(0x5B6B80), hex(0x3A4656), 2.5);
    roundedRect(cr, 14, 15, w - 28, h - 38, 11);
    fillV(cr, kSkyTop, kSkyLow, 1.5);
    // Three circles and the flat base below join in one path and so share one outline. The radii
    // scale with the width only, which keeps them round on a picture that is not square.
    for (auto [x, y, r] :
         {std::tuple{0.42, 0.5, 0.15}, std::tuple{0.56, 0.42, 0.17}, std::tuple{0.68, 0.54, 0.12}})
        circlePath(cr, w * x, h * y, w * r);
    roundedRect(cr, w * 0.3, h * 0.5, w * 0.45, h * 0.16, h * 0.08);
    outlineUnder(cr, 1.6);
    fillV(cr, kWhite, hex(0xE4EEF8));
    label(cr, "z", titleFontFile(), 16, w * 0.78, h * 0.3, kWhite, kWhite, 1.6);
    // The foot starts at h - 16, 2 above the screen's lower edge at h - 14, so the two touch
    // without a gap.
    roundedRect(cr, w / 2 - 16, h - 16, 32, 10, 4);
    fillV(cr, hex(0x5B6B80), hex(0x3A4656), 2);
}

// A shop row: the pack's hearts at the left and its lives written beside
// them; the buy button sits on the row's right part, from x = 212.
void shopRow(const Canvas& c, int hearts, const std::string& words) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 2, 4, w - 4, h - 6, 20);
    setColour(cr, kOutline.withAlpha(0.2));
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 4, h - 6, 20);
    fillV(cr, kWhite, hex(0xFDEFD2), 1.8, kPanelEdge.darker(0.25));
    // Drawn from the last heart to the first, so the leftmost and largest is in front. Four hearts
    // sit at x = 36, 45, 54 and 63 with sizes 17 down to 14, every second one raised by 4. The
    // size falls by 1 per heart, so this suits only small counts. hearts is the number of
    // pictures, not of lives.
    for (int i = hearts - 1; i >= 0; --i) heart(cr, 36 + i * 9, h / 2 - 1 - (i % 2) * 4, 17 - i);
    // The words move right by 7 for each extra heart, from 84 with one heart to 105 with four, and
    // must end before the buy button.
    label(cr, words, titleFontFile(), 22, 84 + (hearts - 1) * 7, h / 2 - 1, kPanelText,
          kPanelText.darker(0.1), 0, Align::Left);
}

// --- buttons --------------------------------------------------------------------------

using Mark = void (*)(cairo_t*, double, double, double);

// A pill button with a picture before its word.
void markedPill(const Canvas& c, Rgba base, Mark mark, double markSize, const std::string& word,
                double size) {
    pillBody(c, base);
    // This comes to h / 2 - 1.5, slightly above the canvas middle: 32.5 on a 68 high button.
    double cy = (c.height() - 6) / 2.0 + 1.5, gap = 10;
    // Picture, gap and word are centred as one block. Nothing shrinks or wraps a long word, so it
    // needs a wider button.
    double tw = textWidth(word, size), total = markSize + gap + tw;
    double x = (c.width() - total) / 2;
    // The picture is given markSize of room, though some pictures are wider. The camera at 36
    // reaches about 23.8 right of its centre instead of 18, which takes nearly 6 of the gap of 10.
    mark(c.cr(), x + markSize / 2, cy, markSize);
    whiteWords(c.cr(), word, size, x + markSize + gap, cy, Align::Left);
}

// A pill with a word and then a price: a coin or a heart with its amount.
void pricedPill(const Canvas& c, Rgba base, const std::string& word, const std::string& amount,
                bool inHearts) {
    pillBody(c, base);
    cairo_t* cr = c.cr();
    double cy = (c.height() - 6) / 2.0 + 1.5, size = 24;
    // The sizes measured here, 24 for the word and 22 for the amount, must stay the same as those
    // drawn below.
    double tw = word.empty() ? 0 : textWidth(word, size), aw = textWidth(amount, 22);
    // Without a word its gap goes too, so icon and price alone are centred. With an amount 36 wide
    // on a 118 wide button the block is 30 + 4 + 36 = 70, starts at 24, has its icon centred at 39
    // and its amount at 58.
    double icon = 30, gap = word.empty() ? 0 : 14;
    double total = tw + gap + icon + 4 + aw;
    double x = (c.width() - total) / 2;
    if (!word.empty()) whiteWords(cr, word, size, x, cy, Align::Left);
    double ix = x + tw + gap + icon / 2;
    if (inHearts)
        heart(cr, ix, cy + 1, 15);
    else
        coin(cr, ix, cy, 14);
    label(cr, amount, titleFontFile(), 22, ix + icon / 2 + 4, cy, hex(0xFFF6B0), kGold, 2.2, Align::Left);
}

// A round switch button with its picture.
void roundSwitch(const Canvas& c, Mark mark) {
    // On the 84 wide picture this gives a radius of 39 about (42, 41). switchOff uses the same
    // centre, so the bar fits when laid over the button.
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 3;
    roundButton(c.cr(), cx, cy, r, kBlue);
    mark(c.cr(), cx, cy, r * 0.95);
}

// The red bar laid across a switch while it is off.
void switchOff(const Canvas& c) {
    cairo_t* cr = c.cr();
    double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 6;
    cairo_save(cr);
    // The bar is built flat about the origin and turned by 45 degrees, so it runs from top left to
    // bottom right. Its half length of r, 36 at this size, stays inside the button's 39.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -r, -5.5, 2 * r, 11, 5.5);
    // Cairo keeps path points already transformed, so the bar stays turned after the restore,
    // while the fill works in upright coordinates and shades it from top to bottom.
    cairo_restore(cr);
    fillV(cr, kClose.lighter(0.3), kClose.darker(0.1), 2.2);
}

}  // namespace

// Fills n wedges about the centre in one go, fading from colour to clear at radius r, so the rays
// have no hard ends. With n = 0 no wedge is added. A path left on the context would be filled
// along with them.
void rays(cairo_t* cr, double cx, double cy, double r, Rgba colour, int n) {
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * kPi / n;
        cairo_move_to(cr, cx, cy);
        // Each ray takes 45 percent of its step: with 14 rays the step is about 25.7 degrees and
        // the ray about 11.6. The arc is joined to the centre by the line Cairo adds from the
        // current point.
        cairo_arc(cr, cx, cy, r, a - kPi / n * 0.45, a + kPi / n * 0.45);
        cairo_close_path(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(g, 0, colour);
    addStop(g, 1, colour.withAlpha(0));
    fillWith(cr, g);
}

// This and the next two functions open the private panel, heart and priced pill to other code, so
// dialogs drawn elsewhere get the same look. The ribbon's width limit holds for those callers as
// well.
void dialogPanel(const Canvas& c, Rgba ribbon, double ribbonWidth) {
    panel(c, ribbon, ribbonWidth);
}

void heartIcon(cairo_t* cr, double cx, double cy, double size) {
    heart(cr, cx, cy, size);
}

// The amount is text and is painted just as given, with no formatting or check.
void heartPricedButton(const Canvas& c, Rgba base, const std::string& word, const std::string& hearts) {
    pricedPill(c, base, word, hearts, true);
}

// The sizes belong to the drawings: several functions use fixed positions, so a new size here can
// mean moving things there. The ribbon width is chosen per panel to suit its title, which is not
// painted in.
void addEndDialogPanels(AtlasWriter& a) {
    a.draw("img/ui/pausePanel.png", 380, 450, [](const Canvas& c) { panel(c, kBlue, 220); });
    a.draw("img/ui/winPanel.png", 420, 600, [](const Canvas& c) { panel(c, kGo, 310); });
    a.draw("img/ui/losePanel.png", 400, 470, [](const Canvas& c) { panel(c, kClose, 260); });
    a.draw("img/ui/continuePanel.png", 400, 500, [](const Canvas& c) { panel(c, kSecondary, 230); });
    a.draw("img/ui/lifeShopPanel.png", 420, 580, [](const Canvas& c) { panel(c, kHeart, 200); });
    a.draw("img/ui/adPanel.png", 380, 360, [](const Canvas& c) { panel(c, kGo, 230); });
    a.draw("img/ui/levelPlaque.png", 170, 46, levelPlaque);
    a.draw("img/ui/scoreBoard.png", 320, 112, scoreBoard);
    a.draw("img/ui/icon1.png", 40, 40, coinIcon);
    a.draw("img/ui/countdownDial.png", 130, 130, countdownDial);
    a.draw("img/ui/UIContinueTxt01.png", 300, 80,
           [](const Canvas& c) { continueCaption(c, "Out of Moves!", "+5 Balls"); });
    a.draw("img/ui/UIContinueTxt02.png", 300, 80,
           [](const Canvas& c) { continueCaption(c, "Out of Time!", "+10 Seconds"); });
    a.draw("img/ui/FirstWinBird.png", 200, 220, firstWinBird);
    a.draw("img/ui/chongwushuoming.png", 210, 112, speechBubble);
    a.draw("img/ui/FirstWinLabel.png", 190, 28, firstWinWords);
    a.draw("img/ui/rewardCoins.png", 110, 100, rewardCoins);
    a.draw("img/ui/rewardLife.png", 100, 100, rewardLife);
    a.draw("img/ui/rewardGlow.png", 220, 220, rewardGlow);
    a.draw("img/ui/noVideo.png", 150, 120, noVideo);
    // The first number counts the hearts shown, while the lives are just words. The two are not
    // tied together, and a changed pack needs new text here.
    a.draw("img/ui/lifePack1.png", 340, 74, [](const Canvas& c) { shopRow(c, 1, "5 Lives"); });
    a.draw("img/ui/lifePack2.png", 340, 74, [](const Canvas& c) { shopRow(c, 2, "11 Lives"); });
    a.draw("img/ui/lifePack3.png", 340, 74, [](const Canvas& c) { shopRow(c, 3, "23 Lives"); });
    a.draw("img/ui/lifePack4.png", 340, 74, [](const Canvas& c) { shopRow(c, 4, "50 Lives"); });
}

// Words and prices are painted into these pictures, so a changed price shows only once its text is
// changed here.
void addEndDialogButtons(AtlasWriter& a) {
    a.draw("img/ui/resumeButton.png", 230, 68,
           [](const Canvas& c) { markedPill(c, kGo, playMark, 26, "Resume", 26); });
    a.draw("img/ui/mapButton.png", 150, 60,
           [](const Canvas& c) { markedPill(c, kSecondary, houseMark, 28, "Map", 23); });
    // Placed by hand instead of measured: the camera ends near x = 62, the amount starts at 66 and
    // the coin spans 114 to 138 of the 150. A longer amount would run into the coin.
    a.draw("img/ui/videoCoinsButton.png", 150, 60, [](const Canvas& c) {
        pillBody(c, kBlue);
        double cy = (c.height() - 6) / 2.0 + 1.5;
        videoMark(c.cr(), 40, cy, 34);
        label(c.cr(), "+20", titleFontFile(), 22, 66, cy, hex(0xFFF6B0), kGold, 2.2, Align::Left);
        coin(c.cr(), 126, cy, 12);
    });
    a.draw("img/ui/musicButton.png", 84, 84, [](const Canvas& c) { roundSwitch(c, noteMark); });
    a.draw("img/ui/soundButton.png", 84, 84, [](const Canvas& c) { roundSwitch(c, speakerMark); });
    a.draw("img/ui/switchOff.png", 84, 84, switchOff);
    // The word is centred at 92, left of the middle at 105, to make room for the arrow from 140 to
    // 172.
    a.draw("img/ui/nextButton.png", 210, 68, [](const Canvas& c) {
        pillBody(c, kGo);
        double cy = (c.height() - 6) / 2.0 + 1.5;
        whiteWords(c.cr(), "Next", 27, 92, cy);
        fatArrow(c.cr(), 140, cy, 172, cy, 11, kWhite, hex(0xEAF6FF), 2.2);
    });
    a.draw("img/ui/menu11.png", 210, 68, [](const Canvas& c) {
        pillBody(c, kGo);
        double cy = (c.height() - 6) / 2.0 + 1.5;
        coin(c.cr(), 44, cy, 15);
        whiteWords(c.cr(), "Collect", 26, 118, cy);
    });
    a.draw("img/ui/againButton.png", 250, 68,
           [](const Canvas& c) { pricedPill(c, kGo, "Play Again", "5", true); });
    a.draw("img/ui/continueButton.png", 260, 68,
           [](const Canvas& c) { pricedPill(c, kGo, "Continue", "200", false); });
    a.draw("img/ui/freeLifeButton.png", 240, 64,
           [](const Canvas& c) { markedPill(c, kBlue, videoMark, 36, "Free Life", 24); });
    // Each price serves as both the end of the file name and the text on the button, so
    // buyLives100.png shows 100. The lambda copies only the pointer, which stays valid because
    // string literals live as long as the program.
    for (const char* price : {"100", "200", "400", "800"})
        a.draw(std::string("img/ui/buyLives") + price + ".png", 118, 56,
               [price](const Canvas& c) { pricedPill(c, kSecondary, "", price, false); });
}

}  // namespace ui
