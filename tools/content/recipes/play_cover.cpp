// The cover: the meadow scene with birds flying among bubbles and balls, the
// title and the start button.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Balls.h"
#include "Canvas.h"
#include "Recipe.h"
#include "play_Ball.h"
#include "play_Scenery.h"

namespace {

using namespace content;
using namespace play;

// A round little bird for the cover. dir = 1 looks right, -1 left; flap 0..1
// lifts the wing.
void drawBird(cairo_t* cr, double x, double y, double s, Rgba body, Rgba belly, int dir, double flap) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // From here on, one unit is the body's radius, y points down and the bird faces right. A
    // negative x scale mirrors it for dir = -1. Line widths scale too, so the body's 0.07 outline
    // is 2.1 pixels at s = 30 and about 1.3 at s = 19.
    cairo_scale(cr, dir * s, s);
    const Rgba wing = body.darker(0.18);
    // Tail feathers.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.75, 0.05);
    cairo_curve_to(cr, -1.2, -0.2, -1.45, -0.05, -1.5, 0.12);
    cairo_curve_to(cr, -1.35, 0.18, -1.3, 0.3, -1.42, 0.42);
    cairo_curve_to(cr, -1.15, 0.5, -0.95, 0.4, -0.7, 0.3);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 0.06);
    setColour(cr, kOutline);
    // The outline is stroked first and the fill then covers its inner half, so 0.03 of the 0.06
    // width stays visible outside the shape. The tuft, wing and beak are built the same way.
    cairo_stroke_preserve(cr);
    setColour(cr, wing);
    cairo_fill(cr);
    // Body.
    circlePath(cr, 0, 0, 1);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.07);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(-0.35, -0.45, 0, 0, 0, 1.05);
    addStop(g, 0, body.lighter(0.45));
    addStop(g, 0.6, body);
    addStop(g, 1, body.darker(0.2));
    fillWith(cr, g);
    cairo_save(cr);
    // The belly ellipse reaches down to 0.5 + 0.55 = 1.05, past the body, so it has to be clipped.
    // The clip radius is 1 less half the outline width, which keeps the belly colour off the dark
    // rim.
    circlePath(cr, 0, 0, 0.965);
    cairo_clip(cr);
    ellipsePath(cr, 0.25, 0.5, 0.72, 0.55);
    setColour(cr, belly);
    cairo_fill(cr);
    cairo_restore(cr);
    // Head tuft.
    cairo_new_path(cr);
    cairo_move_to(cr, 0.05, -0.95);
    cairo_curve_to(cr, -0.05, -1.35, 0.25, -1.45, 0.35, -1.3);
    cairo_curve_to(cr, 0.25, -1.2, 0.25, -1.05, 0.3, -0.93);
    cairo_close_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke_preserve(cr);
    setColour(cr, body);
    cairo_fill(cr);
    // Wing, lifted by flap.
    cairo_save(cr);
    cairo_translate(cr, -0.15, 0.05);
    cairo_rotate(cr, -flap * 1.1);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.2, 0);
    cairo_curve_to(cr, 0.1, -0.35, -0.6, -0.4, -0.85, -0.1);
    cairo_curve_to(cr, -0.7, 0.05, -0.72, 0.12, -0.62, 0.2);
    cairo_curve_to(cr, -0.4, 0.35, 0.05, 0.35, 0.2, 0);
    cairo_close_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke_preserve(cr);
    setColour(cr, wing);
    cairo_fill(cr);
    cairo_restore(cr);
    // Eye, cheek, beak.
    circlePath(cr, 0.42, -0.28, 0.2);
    setColour(cr, kWhite);
    cairo_fill_preserve(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
    circlePath(cr, 0.47, -0.26, 0.11);
    setColour(cr, kOutline);
    cairo_fill(cr);
    circlePath(cr, 0.5, -0.3, 0.04);
    setColour(cr, kWhite);
    cairo_fill(cr);
    ellipsePath(cr, 0.5, 0.05, 0.15, 0.09);
    setColour(cr, hex(0xFF7F9E).withAlpha(0.6));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.85, -0.22);
    cairo_curve_to(cr, 1.1, -0.18, 1.3, -0.08, 1.32, -0.04);
    cairo_curve_to(cr, 1.15, 0.04, 1.0, 0.06, 0.86, 0.04);
    cairo_close_path(cr);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0xFF9A3C));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The cover: a sunny meadow with a rainbow, birds flying among bubbles and
// balls, and a clear sky at the top for the title.
void drawCoverBackground(cairo_t* cr, double w, double h) {
    const double horizon = h - 300;
    // The sky runs 40 past the horizon so that the edge of the far hill, drawn around horizon + 5,
    // has sky behind it.
    skyGradient(cr, w, 0, horizon + 40, hex(0x5DB8F5), hex(0xD8F1FF));
    // Sun at the top left with soft rays.
    const double sx = 66, sy = 215;  // low enough to show on a 480 x 800 screen
    cairo_save(cr);
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * kPi / 14 + 0.1;
        cairo_move_to(cr, sx, sy);
        // The rays start about 0.45 radians apart and are 0.18 wide, so clear sky shows between
        // them. The arc radius of 620 lies beyond the 600 where the gradient reaches zero alpha,
        // so the wedges have no visible outer edge.
        cairo_arc(cr, sx, sy, 620, a - 0.09, a + 0.09);
        cairo_close_path(cr);
    }
    cairo_pattern_t* rays = cairo_pattern_create_radial(sx, sy, 40, sx, sy, 600);
    cairo_pattern_add_color_stop_rgba(rays, 0, 1, 1, 0.85, 0.28);
    cairo_pattern_add_color_stop_rgba(rays, 1, 1, 1, 0.85, 0);
    fillWith(cr, rays);
    cairo_restore(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(sx, sy, 30, sx, sy, 160);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.98, 0.8, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.98, 0.8, 0);
    circlePath(cr, sx, sy, 160);
    fillWith(cr, glow);
    circlePath(cr, sx, sy, 44);
    outlineUnder(cr, 1.0, kOutline.withAlpha(0.6));
    cairo_pattern_t* disc = cairo_pattern_create_radial(sx - 14, sy - 16, 0, sx, sy, 46);
    addStop(disc, 0, hex(0xFFFBE0));
    addStop(disc, 0.6, hex(0xFFE46B));
    addStop(disc, 1, hex(0xFFC53A));
    fillWith(cr, disc);
    // A rainbow over the meadow.
    const auto& bands = content::kRainbow;
    // With y down, the arc from pi to 2 pi is the upper half of the circle. The centre lies 120
    // below the horizon so that the hills drawn later hide the cut ends. For h = 960 the centre is
    // at y = 780 and the outermost band peaks at 450.
    const double rcx = w * 0.62, rcy = horizon + 120, r0 = 330;
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, rcx, rcy, r0 - i * 11, kPi, 2 * kPi);
        setColour(cr, hex(bands[i], 0.42));
        // Bands are 11 apart but 11.5 wide; the half pixel of overlap keeps sky from showing
        // through between neighbours.
        cairo_set_line_width(cr, 11.5);
        cairo_stroke(cr);
    }
    // Clouds, outlined like the rest of the cover art.
    drawCloud(cr, 380, 200, 30, 1.0, 1.0);
    drawCloud(cr, 90, 470, 24, 1.0, 1.0);
    drawCloud(cr, 410, 560, 20, 1.0, 1.0);
    drawCloud(cr, 240, 320, 17, 1.0, 1.0);
    // Meadow: three hills, the nearest with flowers.
    drawHill(cr, w, horizon + 5, 26, 0.011, 1.0, h, hex(0xB7E59A), hex(0x9AD67A), 1.0);
    // A round tree on the far hill.
    auto tree = [&](double x, double y, double s) {
        // The trunk runs from 0.2 s above y to 0.55 s below it. At s = 62 that puts its foot about
        // 34 under y, on the slope and not on the ridge line itself.
        cairo_rectangle(cr, x - 0.12 * s, y - 0.2 * s, 0.24 * s, 0.75 * s);
        outlineUnder(cr, 1.0);
        setColour(cr, hex(0x9A6234));
        cairo_fill(cr);
        cairo_new_path(cr);
        // The three circles go into one path, so the fill hides the outlines where they overlap
        // and the crown reads as a single shape. It is painted after the trunk and covers the
        // trunk's top.
        circlePath(cr, x, y - 0.55 * s, 0.5 * s);
        circlePath(cr, x - 0.38 * s, y - 0.25 * s, 0.36 * s);
        circlePath(cr, x + 0.4 * s, y - 0.28 * s, 0.38 * s);
        outlineUnder(cr, 1.0);
        fillWith(cr, vertical(y - 1.05 * s, y + 0.1 * s, {{0, hex(0x8ED65A)}, {1, hex(0x3F9230)}}));
    };
    // The numbers passed to hillTop repeat those of the drawHill call for the far hill. Change
    // both together, or the trees will float above the ridge or sink into it. They must also be
    // drawn before the next hill, which lies in front of them.
    tree(420, hillTop(420, horizon + 5, 26, 0.011, 1.0) + 6, 62);
    tree(60, hillTop(60, horizon + 5, 26, 0.011, 1.0) + 8, 44);
    drawHill(cr, w, horizon + 80, 24, 0.008, 3.0, h, hex(0x9ADE68), hex(0x6FC24C), 1.0);
    drawHill(cr, w, horizon + 170, 18, 0.013, 5.2, h, hex(0x8ED65A), hex(0x4EA83A), 1.0);
    speckle(cr, 0, horizon + 185, w, h - horizon - 185, 700, hex(0x3F9230, 0.4), 31);
    // The fixed seed keeps the meadow the same from run to run. Tufts and flowers draw from this
    // one sequence, so changing the number of tufts, or how many values each takes, moves the
    // flowers as well.
    Rng rng(9);
    for (int i = 0; i < 30; ++i) {
        double x = rng.range(0, w), y = rng.range(horizon + 190, h - 4);
        drawGrassTuft(cr, x, y, rng.range(10, 16), hex(0x3F9230, 0.7));
    }
    const unsigned petals[] = {0xFFFFFF, 0xF27BB5, 0xFFE27A, 0xE8453C, 0xC7A6F0};
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(8, w - 8), y = rng.range(horizon + 100, h - 8);
        // A flower that would land above the middle hill's edge, or within 10 below it, is dropped
        // and not placed again, so 40 is an upper limit. A dropped one still uses up its random
        // numbers and its turn in the petal colours.
        if (y < hillTop(x, horizon + 80, 24, 0.008, 3.0) + 10) continue;
        // Flowers grow towards the viewer: for h = 960 the radius is about 4.7 at y = 760 and
        // about 7.9 at y = 952.
        double r = 3 + (y - horizon) / 300 * 5;
        drawFlower(cr, x, y, r, hex(petals[i % 5]), true);
    }
    // Bubbles and balls floating up over the meadow.
    struct Float {
        // These are fixed canvas positions laid out for 480 x 960. Like the sun, clouds and birds,
        // they do not follow w and h as the hills do.
        double x, y, r;
        int ball;  // 0 = soap bubble, 1..6 = ball colour, 7 = pearl
    };
    const Float floats[] = {{48, 580, 22, 1},  {430, 640, 19, 4}, {310, 660, 14, 0}, {100, 690, 16, 0},
                            {205, 430, 12, 0}, {455, 420, 14, 0}, {370, 700, 18, 2}, {160, 720, 20, 6},
                            {28, 420, 12, 0},  {250, 610, 17, 3}, {450, 740, 13, 0}, {330, 560, 11, 5},
                            {130, 610, 10, 0}, {270, 720, 10, 0}, {420, 80, 12, 0},  {60, 60, 9, 0}};
    for (auto& f : floats) {
        if (f.ball == 0)
            drawBubble(cr, f.x, f.y, f.r);
        else
            drawBall(cr, f.x, f.y, f.r, f.ball);
    }
    // Birds at play.
    drawBird(cr, 140, 500, 30, hex(0xE8453C), hex(0xFFE0C8), 1, 0.9);
    drawBird(cr, 370, 460, 24, hex(0x3D8FE0), hex(0xDDF2FF), -1, 0.2);
    drawBird(cr, 290, 560, 19, hex(0xF7C325), hex(0xFFF6D8), 1, 0.6);
    // The last two birds are down on the meadow, so their wings stay at rest with flap at 0.
    drawBird(cr, 80, 800, 26, hex(0x9B59D0), hex(0xF1E4FF), 1, 0.0);
    drawBird(cr, 420, 820, 24, hex(0xFF9A3C), hex(0xFFF0DC), -1, 0.0);
}

// ---------------------------------------------------------------------------
// Title and start button

struct Glyph {
    std::string text;
    // x is the middle of the letter's advance, y its baseline, and rot is in radians.
    double x, y, rot;
    Rgba colour;
};

// Appends one letter to the current path without clearing it, so callers start a new path
// themselves and must already have set the font face. The restore undoes the size and transform
// but not the path, because cairo keeps the path outside the saved state, with its points already
// transformed.
void glyphPath(cairo_t* cr, const Glyph& g, double size) {
    cairo_save(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, g.text.c_str(), &ext);
    cairo_translate(cr, g.x, g.y);
    cairo_rotate(cr, g.rot);
    // Starting half an advance to the left makes the letter turn about the middle of its baseline.
    cairo_move_to(cr, -ext.x_advance / 2, 0);
    cairo_text_path(cr, g.text.c_str());
    cairo_restore(cr);
}

// A feather: a curved quill with a soft vane notched twice.
void drawFeather(cairo_t* cr, double x, double y, double len, double rot, Rgba c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The feather is built pointing straight up from its base at the origin, so rot swings it
    // about the base. With y down a negative angle leans it left, as drawTitle's -26 degrees does.
    cairo_rotate(cr, rot);
    const double L = len, W = len * 0.27;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, W * 1.2, -L * 0.2, W * 1.1, -L * 0.7, W * 0.1, -L);
    cairo_line_to(cr, W * 0.35, -L * 0.72);
    cairo_line_to(cr, W * 0.75, -L * 0.66);
    cairo_curve_to(cr, W * 0.7, -L * 0.5, W * 0.6, -L * 0.35, W * 0.25, -L * 0.2);
    cairo_curve_to(cr, W * 0.35, -L * 0.12, W * 0.2, -L * 0.06, 0, 0);
    // The second half of the vane starts again at the base and meets the first at the tip, (0.1 W,
    // -L). Both halves stay in one path so they share the outline and the gradient.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -W * 0.3, -L * 0.06, -W * 0.4, -L * 0.12, -W * 0.3, -L * 0.22);
    cairo_curve_to(cr, -W * 1.1, -L * 0.35, -W * 1.2, -L * 0.6, -W * 0.85, -L * 0.6);
    cairo_line_to(cr, -W * 0.5, -L * 0.56);
    cairo_curve_to(cr, -W * 1.0, -L * 0.75, -W * 0.6, -L * 0.95, W * 0.1, -L);
    cairo_curve_to(cr, -W * 0.1, -L * 0.6, -W * 0.1, -L * 0.3, 0, 0);
    cairo_close_path(cr);
    outlineUnder(cr, 1.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(-W, -L, W, 0);
    addStop(g, 0, c.lighter(0.55));
    addStop(g, 0.5, c);
    addStop(g, 1, c.darker(0.2));
    fillWith(cr, g);
    // The quill.
    cairo_move_to(cr, 0, L * 0.12);
    cairo_curve_to(cr, 0, -L * 0.3, W * 0.1, -L * 0.6, W * 0.1, -L * 0.97);
    setColour(cr, kWhite.withAlpha(0.85));
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The logo: "Featherpop" in bubbly letters, each in one of our ball colours,
// bobbing like balls on the board, with a feather tucked behind the F and a
// little bird perched on the last letter.
void drawTitle(cairo_t* cr, double w, double h) {
    cairo_font_face_t* face = content::fontFace(content::titleFontFile());
    // Without the font nothing is drawn here, not even the feather, bird and bubbles, since the
    // layout depends on measured letters.
    if (!face) return;
    cairo_set_font_face(cr, face);
    const std::string word = "Featherpop";
    // One colour for each of the ten letters, indexed by position. A longer word needs more
    // entries, or the loop below would read past the end.
    const Rgba colours[] = {hex(0xE8453C), hex(0xFF9A3C), hex(0xF7C325), hex(0x4CBB47), hex(0x3D8FE0),
                            hex(0x9B59D0), hex(0xF27BB5), hex(0xE8453C), hex(0xFF9A3C), hex(0x3D8FE0)};
    // The face is thin for a logo; every letter is fattened by stroking it
    // in its own colour, and spaced a little tighter so the letters touch
    // like balls on the board.
    const double fatten = 6.0, tighten = 0.9;
    // The word is measured at a trial size of 100 and then scaled to fit, since advances grow in
    // proportion to the font size. If the tightened total came to 500 for a target of 400, the
    // size would become 80 and the advances would shrink by the same 0.8.
    double size = 100;
    cairo_set_font_size(cr, size);
    double total = 0;
    std::vector<double> adv;
    for (char ch : word) {
        cairo_text_extents_t e;
        std::string s(1, ch);
        cairo_text_extents(cr, s.c_str(), &e);
        adv.push_back(e.x_advance * tighten);
        total += adv.back();
    }
    const double target = w - 60;
    size *= target / total;
    for (auto& a : adv) a *= target / total;
    std::vector<Glyph> glyphs;
    // For w = 460 the letters' advances run from x = 36 to 436; the extra 6 sets the word slightly
    // right of centre.
    double x = (w - target) / 2 + 6;
    const double baseline = h * 0.76;
    for (std::size_t i = 0; i < word.size(); ++i) {
        double cx = x + adv[i] / 2;
        double arch = -14 * std::sin(kPi * (cx / w));  // the word arches up in the middle
        // Bob and tilt are plain sines of the letter's index, so the result is repeatable. Their
        // different steps, 1.9 and 1.3, keep the two from moving together.
        double bob = 4.0 * std::sin(i * 1.9 + 0.4);
        double rot = deg(5) * std::sin(i * 1.3 + 1.1);
        glyphs.push_back({std::string(1, word[i]), cx, baseline + arch + bob, rot, colours[i]});
        x += adv[i];
    }
    // The feather rises from behind the F and leans out to the upper left.
    drawFeather(cr, glyphs[0].x - size * 0.08, glyphs[0].y - size * 0.5, size * 1.15, deg(-26),
                hex(0x3D8FE0));
    // Puts the whole word into one path, shifted down by dy. A single stroke then covers
    // overlapping letters once; stroking them one by one would darken the translucent shadow
    // wherever they touch.
    auto allGlyphs = [&](double dy) {
        cairo_new_path(cr);
        for (auto& g : glyphs) {
            Glyph s = g;
            s.y += dy;
            glyphPath(cr, s, size);
        }
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Drop shadow, dark outline, white sticker border, then the letters.
    allGlyphs(5);
    setColour(cr, kOutline.withAlpha(0.45));
    cairo_set_line_width(cr, fatten + 16);
    cairo_stroke(cr);
    allGlyphs(0);
    setColour(cr, kOutline);
    // Strokes are centred on the letter's edge, so half of each width shows outside. With fatten =
    // 6 the colour reaches out 3, the white border 7 and the dark outline 10.5, which leaves rings
    // of 4 and 3.5. They must be painted widest first.
    cairo_set_line_width(cr, fatten + 15);
    cairo_stroke_preserve(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, fatten + 8);
    cairo_stroke(cr);
    for (auto& g : glyphs) {
        double top = g.y - size * 0.78, bot = g.y + size * 0.1;
        cairo_new_path(cr);
        glyphPath(cr, g, size);
        cairo_pattern_t* p =
            vertical(top, bot, {{0, g.colour.lighter(0.4)}, {0.55, g.colour}, {1, g.colour.darker(0.22)}});
        // The pattern is set by hand because both the fill and the stroke need it; the stroke adds
        // the fattening in the same gradient. It is measured from this letter's own baseline, so
        // the shading follows the bob.
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, fatten);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
    // Gloss on the upper part of the letters: the fattened letters, clipped
    // to an oval band, washed with white.
    for (auto& g : glyphs) {
        // The gloss is built in a separate group so that the erasing step below cuts into this
        // white copy and not into the finished letters.
        cairo_push_group(cr);
        cairo_new_path(cr);
        glyphPath(cr, g, size);
        setColour(cr, kWhite);
        cairo_set_line_width(cr, fatten - 2);
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
        ellipsePath(cr, g.x + size * 0.05, g.y + size * 0.05, size * 0.75, size * 0.5);
        // DEST_OUT removes the white wherever the ellipse covers it; the ellipse's alpha matters,
        // not its colour. Its top lies 0.45 of the font size above the baseline at its centre, so
        // the gloss is left on the part of the letter above that curve.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
        setColour(cr, kWhite);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.4);
    }
    // A bird perched on the final p, and bubbles rising off the word.
    const Glyph& last = glyphs.back();
    // The offset of 24 is the bird's radius of 19 plus 5, so its body ends 5 above the point half
    // a font size over the baseline.
    drawBird(cr, last.x + 2, last.y - size * 0.5 - 24, 19, hex(0xF7C325), hex(0xFFF6D8), -1, 0.0);
    drawBubble(cr, w - 16, h * 0.34, 10);
    drawBubble(cr, w - 40, h * 0.12, 7);
    drawBubble(cr, w * 0.5, h * 0.14, 6);
    drawBubble(cr, 26, h * 0.9, 7);
}

// The start button: a big green pill with a lip beneath, a gloss band and a
// play mark beside the word.
void drawPlayButton(cairo_t* cr, double w, double h) {
    // The height leaves room for the layers beneath the face. For 240 x 104 the face is 228 x 86
    // and ends at y = 91, the lip at 99 and the shadow at 102.
    const double x = 6, y = 5, bw = w - 12, bh = h - 18, lip = 8;
    const Rgba green = hex(0x5CCF4A);
    auto pill = [&](double px, double py, double pw, double ph) {
        double r = ph / 2;
        // Starting a new sub-path stops cairo from joining the first arc to an earlier point.
        // Cairo adds the straight sides itself, linking one arc to the next and closing the shape.
        cairo_new_sub_path(cr);
        cairo_arc(cr, px + pw - r, py + r, r, -kPi / 2, kPi / 2);
        cairo_arc(cr, px + r, py + r, r, kPi / 2, 3 * kPi / 2);
        cairo_close_path(cr);
    };
    // Lip (the button's thickness) and its soft shadow.
    pill(x, y + lip + 3, bw, bh);
    setColour(cr, kOutline.withAlpha(0.25));
    cairo_fill(cr);
    pill(x, y + lip, bw, bh);
    outlineUnder(cr, 1.25);
    setColour(cr, green.darker(0.35));
    cairo_fill(cr);
    // Face.
    pill(x, y, bw, bh);
    outlineUnder(cr, 1.25);
    fillWith(cr, vertical(y, y + bh, {{0, green.lighter(0.35)}, {0.55, green}, {1, green.darker(0.12)}}),
             true);
    cairo_save(cr);
    // The face's path was kept by the fill above and is used up here as the clip, which confines
    // the gloss and the rim light to the face.
    cairo_clip(cr);
    pill(x + 14, y + 5, bw - 28, bh * 0.42);
    fillWith(cr,
             vertical(y + 5, y + 5 + bh * 0.42, {{0, kWhite.withAlpha(0.7)}, {1, kWhite.withAlpha(0.12)}}));
    // The arc shares its centre with the pill's right end and runs 5 inside the edge. With y down,
    // 10 to 70 degrees is the lower right.
    strokeArc(cr, x + bw - bh / 2, y + bh / 2, bh / 2 - 5, deg(10), deg(70), 3, kWhite.withAlpha(0.45));
    cairo_restore(cr);
    // Play mark and word.
    cairo_font_face_t* face = content::fontFace(content::titleFontFile());
    // The pill is complete by now; without the font it is left with neither word nor play mark, as
    // the mark's position depends on the word's width.
    if (!face) return;
    cairo_set_font_face(cr, face);
    const double size = bh * 0.62;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Play", &ext);
    const double mark = bh * 0.42, gap = 12;
    const double total = mark + gap + ext.width;
    const double left = x + (bw - total) / 2, mid = y + bh / 2;
    cairo_new_path(cr);
    std::vector<std::pair<double, double>> tri = {
        {left, mid - mark * 0.55}, {left + mark, mid}, {left, mid + mark * 0.55}};
    roundedPolygon(cr, tri, 5);
    // Subtracting the bearings centres the visible ink, not the font's advance box. With a height
    // of 50 and a y bearing of -40, the baseline falls 15 below mid and the ink spans mid - 25 to
    // mid + 25.
    double tx = left + mark + gap - ext.x_bearing, ty = mid - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, "Play");
    // Shadow, outline, white fill.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 3);
    cairo_append_path(cr, path);
    cairo_restore(cr);
    setColour(cr, green.darker(0.5).withAlpha(0.6));
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColour(cr, kOutline);
    cairo_set_line_width(cr, 5);
    // The fill that follows hides the inner half of this stroke, leaving 2.5 pixels of outline
    // around the mark and the word.
    cairo_stroke_preserve(cr);
    fillWith(cr, vertical(mid - size * 0.4, mid + size * 0.4, {{0, kWhite}, {1, hex(0xFFF4D6)}}));
    cairo_path_destroy(path);
}

}  // namespace

// The outputs declared here are the same three paths saved at the end; keep the two in step.
CONTENT_RECIPE("play-cover", ({}), ({"img/map/cove_1.jpg", "img/map/cove_2.png", "img/map/cove_3.png"}),
               [](const content::Context& c) {
                   Canvas bg(480, 960);
                   drawCoverBackground(bg.cr(), 480, 960);
                   Canvas title(460, 210);
                   drawTitle(title.cr(), 460, 210);
                   Canvas button(240, 104);
                   drawPlayButton(button.cr(), 240, 104);
                   // The background covers its whole canvas and can be a JPEG, which has no
                   // transparency; the title and button need PNG for their clear surroundings. A
                   // failed save makes the recipe return false and skips the saves after it.
                   return bg.saveJpg(c.out("img/map/cove_1.jpg"), 92) &&
                          title.savePng(c.out("img/map/cove_2.png")) &&
                          button.savePng(c.out("img/map/cove_3.png"));
               });
