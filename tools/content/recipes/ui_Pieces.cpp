/*
 * Draws the interface's small shared pictures (stars, balls, bubbles, buttons, arrows, a bird, a
 * fairy) with cairo and, at the end, runs a recipe's build function and writes its sheet. The
 * pieces take a centre or end points and a size, and scale their shapes from it, so one routine
 * serves several frame sizes. Parts are painted back to front, and later parts hide the roots of
 * earlier ones, so the order of the blocks matters. Y grows downwards, so an angle of -kPi / 2
 * points up and growing angles turn clockwise.
 */
#include "ui_Pieces.h"

#include <algorithm>
#include <cmath>

#include "Balls.h"

namespace ui {

using namespace content;

namespace {

// The white symbols of the interface's balls, simpler than the board's so
// they read at icon sizes.
void heartSymbolPath(cairo_t* cr, double cx, double cy, double s) {
    // Adds to the path and paints nothing; the caller fills it. Two mirrored curves run from the
    // bottom tip at 0.78 s up to the notch at -0.38 s and back, so a change to one side needs the
    // mirrored change on the other.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.78 * s);
    cairo_curve_to(cr, cx - 1.15 * s, cy + 0.05 * s, cx - 0.7 * s, cy - 0.95 * s, cx, cy - 0.38 * s);
    cairo_curve_to(cr, cx + 0.7 * s, cy - 0.95 * s, cx + 1.15 * s, cy + 0.05 * s, cx, cy + 0.78 * s);
    cairo_close_path(cr);
}

// Two curves between the stem end at bottom left and the tip at top right; their unequal bulges
// give the leaf its lean.
void leafPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 0.75 * s, cy + 0.7 * s);
    cairo_curve_to(cr, cx - 0.95 * s, cy - 0.3 * s, cx - 0.1 * s, cy - 0.9 * s, cx + 0.8 * s, cy - 0.8 * s);
    cairo_curve_to(cr, cx + 0.95 * s, cy + 0.1 * s, cx + 0.2 * s, cy + 0.85 * s, cx - 0.75 * s, cy + 0.7 * s);
    cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - 0.9 * s);
    cairo_curve_to(cr, cx + 0.3 * s, cy - 0.45 * s, cx + 0.62 * s, cy - 0.1 * s, cx + 0.62 * s,
                   cy + 0.28 * s);
    // Angles 0 to kPi pass through the bottom, and the arc starts exactly where the curve before
    // it ends, so no stray line joins them. The lowest point is 0.28 + 0.62 = 0.9 s, which matches
    // the tip 0.9 s above the centre.
    cairo_arc(cr, cx, cy + 0.28 * s, 0.62 * s, 0, kPi);
    cairo_curve_to(cr, cx - 0.62 * s, cy - 0.1 * s, cx - 0.3 * s, cy - 0.45 * s, cx, cy - 0.9 * s);
    cairo_close_path(cr);
}

// The white symbol each ball colour carries, at 55 % opacity, so players who
// cannot tell the hues apart still read the ball.
void ballSymbol(cairo_t* cr, int type, double cx, double cy, double r) {
    double s = r * 0.52;
    // The symbol is built opaque on a layer of its own. That lets the clear operator below cut
    // holes in the symbol without cutting into the ball, and overlapping shapes do not add up to a
    // denser white when the layer is painted at 55 %.
    cairo_push_group(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    switch (content::ballLook(type).symbol) {
        case BallSymbol::Heart:
            heartSymbolPath(cr, cx, cy + 0.05 * s, s);
            cairo_fill(cr);
            break;
        case BallSymbol::Star:
            starPath(cr, cx, cy + 0.05 * s, s * 1.0, s * 0.45);
            cairo_fill(cr);
            break;
        case BallSymbol::Leaf:
            leafPath(cr, cx, cy, s);
            cairo_fill(cr);
            break;
        case BallSymbol::Drop:
            dropPath(cr, cx, cy + 0.05 * s, s);
            cairo_fill(cr);
            break;
        case BallSymbol::Moon:
            circlePath(cr, cx, cy, s * 0.85);
            cairo_fill(cr);
            // A second circle, shifted to the upper right, bites the crescent out of the disc.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circlePath(cr, cx + s * 0.45, cy - s * 0.3, s * 0.7);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case BallSymbol::Flower:
            // The first petal points straight up and the others follow at 72 degrees. The petals
            // stop 0.12 s short of the centre and leave a ragged gap, which the clear below trims
            // to a round hole of 0.22 s.
            for (int i = 0; i < 5; ++i) {
                double a = -kPi / 2 + i * 2 * kPi / 5;
                circlePath(cr, cx + std::cos(a) * s * 0.5, cy + std::sin(a) * s * 0.5, s * 0.38);
                cairo_fill(cr);
            }
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circlePath(cr, cx, cy, s * 0.22);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case BallSymbol::None:
            break;
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.55);
}

}  // namespace

void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, Rgba top, Rgba bottom,
              double outline) {
    starPath(cr, cx, cy, outer, inner);
    fillV(cr, top, bottom, outline);
}

// Type 0 has no symbol: it gets arcs in the colours of types 1 to 5 instead. Other types get their
// white symbol over the plain ball.
void ball(const Canvas& c, double cx, double cy, double r, int type) {
    cairo_t* cr = c.cr();
    c.glossyBall(cx, cy, r, content::ballColour(type));
    if (type == 0) {
        // The clip keeps the wide arcs off the ball's rim; the restore lifts it again, or whatever
        // is drawn next would be cut to this circle.
        cairo_save(cr);
        circlePath(cr, cx, cy, r - 2);
        cairo_clip(cr);
        // Radii run from 0.48 r to 1.0 r in steps of 0.13 r, the same as the stroke width, so the
        // bands lie edge to edge. Change both together.
        for (int i = 1; i <= 5; ++i) {
            Rgba k = content::ballColour(i).withAlpha(0.22);
            cairo_arc(cr, cx + r * 0.25, cy + r * 0.3, r * (0.35 + 0.13 * i), kPi * 0.95, kPi * 1.6);
            stroke(cr, k, r * 0.13);
        }
        cairo_restore(cr);
        glossEllipse(cr, cx - r * 0.35, cy - r * 0.42, r * 0.35, r * 0.24, 0.9);
    } else {
        ballSymbol(cr, type, cx, cy, r);
    }
}

void soapBubble(cairo_t* cr, double cx, double cy, double r, double rimAlpha) {
    // The gradient starts from a small circle towards the top left and grows denser to the rim:
    // clear in the middle, 8 % at 65 % of the way, 50 % at the edge. What was drawn before, such
    // as a fairy, shows through.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.25, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.65, 0.78, 0.92, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.8, 1, 0.5);
    circlePath(cr, cx, cy, r - 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(g);
    circlePath(cr, cx, cy, r - 1);
    stroke(cr, kOutline.withAlpha(rimAlpha), 2);
    // Shine: a curved stroke along the top left and a dot below it.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.78, kPi * 1.08, kPi * 1.42);
    // The lower limit keeps the shine visible on small bubbles: at r 20 the scaled width would be
    // 1.8, so 2 is used.
    stroke(cr, {1, 1, 1, 0.9}, std::max(2.0, r * 0.09));
    circlePath(cr, cx - r * 0.72, cy - r * 0.05, std::max(1.2, r * 0.05));
    setColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    // Rim light at the bottom right.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.84, kPi * 0.1, kPi * 0.45);
    stroke(cr, {1, 1, 1, 0.45}, std::max(1.5, r * 0.05));
}

void roundButton(cairo_t* cr, double cx, double cy, double r, Rgba base) {
    // Lip: a darker ring below makes it read as pressable.
    circlePath(cr, cx, cy + 2, r);
    setColour(cr, base.darker(0.45));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    Rgba l = base.lighter(0.4), d = base.darker(0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, l.r, l.g, l.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, d.r, d.g, d.b, 1);
    cairo_set_source(cr, g);
    // Keeps the circle for the outline drawn below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, kOutline, 2);
    glossEllipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.5, r * 0.28, 0.7);
}

// The face and the lip are the same shape, the lip 3 lower, and both are 6 shorter than the
// canvas. At height 68 the face spans 1.5 to 63.5 and the lip ends at 66.5, leaving 1.5 free at
// the bottom.
void pillBody(const Canvas& c, Rgba base) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    double r = (h - 6) / 2;
    roundedRect(cr, 1.5, 4.5, w - 3, h - 6, r);
    setColour(cr, base.darker(0.45));
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 6, r);
    fillV(cr, base.lighter(0.35), base.darker(0.1), 2);
    roundedRect(cr, 8, 4.5, w - 16, (h - 6) * 0.42, (h - 6) * 0.21);
    fillV(cr, {1, 1, 1, 0.55}, {1, 1, 1, 0.08});
}

void pillButton(const Canvas& c, Rgba base, const std::string& word, double textSize) {
    pillBody(c, base);
    // Centres the word on the face, not on the canvas: at height 68 this gives 32.5, the middle of
    // 1.5 to 63.5.
    label(c.cr(), word, titleFontFile(), textSize, c.width() / 2.0, (c.height() - 6) / 2.0 + 1.5, kWhite,
          hex(0xFFF4D6), 2.2);
}

void fatArrow(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgba top, Rgba bottom,
              double outline) {
    // The two ends must differ, since the direction is divided by their distance.
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
    // The head's length and half-width and the shaft's half-width all follow from width. At width
    // 8 they are 12, 8.8 and 4; an arrow from x 14 to x -14 then has its head's base at x -2. An
    // arrow shorter than its head would put that base behind the tail.
    double head = width * 1.5, hw = width * 1.1, sw = width / 2;
    double bx = x2 - ux * head, by = y2 - uy * head;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x1 + nx * sw, y1 + ny * sw);
    cairo_line_to(cr, bx + nx * sw, by + ny * sw);
    cairo_line_to(cr, bx + nx * hw, by + ny * hw);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, bx - nx * hw, by - ny * hw);
    cairo_line_to(cr, bx - nx * sw, by - ny * sw);
    cairo_line_to(cr, x1 - nx * sw, y1 - ny * sw);
    // Round the tail: from the -n side back round behind the start to +n.
    cairo_arc_negative(cr, x1, y1, sw, std::atan2(-ny, -nx), std::atan2(-ny, -nx) - kPi);
    cairo_close_path(cr);
    fillV(cr, top, bottom, outline);
}

void bolt(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
    // As with the arrow, the ends must not coincide.
    double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    double nx = -dy / len, ny = dx / len;
    // Corners as a share of the way along and a sideways offset in units of amp. Both ends have
    // offset 0, so the bolt meets its two points exactly. Over a length of 100, amp is 9 and the
    // second corner lies 30 along and 9 to the side.
    const double t[] = {0, 0.3, 0.45, 0.72, 0.84, 1};
    const double off[] = {0, 1, -0.6, 0.9, -0.4, 0};
    double amp = len * 0.09;
    cairo_new_path(cr);
    for (int i = 0; i < 6; ++i) {
        double px = x1 + dx * t[i] + nx * off[i] * amp, py = y1 + dy * t[i] + ny * off[i] * amp;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // One path is stroked three times, from wide to narrow: dark edge, yellow, white core. The
    // true argument keeps the path for the next stroke, and the extra 3 leaves 1.5 of edge on
    // either side.
    stroke(cr, kOutline, width + 3, true);
    stroke(cr, hex(0xFFE44D), width, true);
    stroke(cr, {1, 1, 1, 0.9}, width * 0.35);
}

void twinkle(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    starPath(cr, cx, cy, r, r * 0.28, 4);
    setColour(cr, c);
    cairo_fill(cr);
}

// frac is the share of a full turn, 0 to 1, shown by both the red wedge and the hand. The crown
// rises to 1.32 r above the centre, so the frame needs more room above than below.
void stopwatch(cairo_t* cr, double cx, double cy, double r, double frac) {
    // Crown and side button.
    roundedRect(cr, cx - r * 0.22, cy - r * 1.32, r * 0.44, r * 0.3, r * 0.1);
    fillLitBase(cr, kSecondary, 1.5);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The side button is described as if it stood on top; the turn of 45 degrees carries it to the
    // upper right.
    cairo_rotate(cr, kPi / 4);
    roundedRect(cr, -r * 0.13, -r * 1.22, r * 0.26, r * 0.26, r * 0.08);
    fillLitBase(cr, kSecondary, 1.5);
    cairo_restore(cr);
    roundedRect(cr, cx - r * 0.1, cy - r * 1.08, r * 0.2, r * 0.14, 1);
    fillLitBase(cr, kSecondary, 1.2);
    circlePath(cr, cx, cy, r);
    fillLitBase(cr, kSecondary, 2);
    circlePath(cr, cx, cy, r * 0.76);
    fillV(cr, kWhite, hex(0xE9EEF5), 1.5);
    if (frac > 0) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // Starts at twelve o'clock and runs clockwise: frac 0.25 ends at angle 0, three o'clock.
        // With frac 0 the wedge is skipped and the hand points straight up.
        cairo_arc(cr, cx, cy, r * 0.66, -kPi / 2, -kPi / 2 + frac * 2 * kPi);
        cairo_close_path(cr);
        setColour(cr, kClose.withAlpha(0.75));
        cairo_fill(cr);
    }
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        // The quarter marks, i 0, 3, 6 and 9, start further in and so come out longer.
        double r1 = r * (i % 3 == 0 ? 0.52 : 0.6), r2 = r * 0.68;
        cairo_move_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        cairo_line_to(cr, cx + std::cos(a) * r2, cy + std::sin(a) * r2);
        stroke(cr, kOutline.withAlpha(0.8), std::max(1.0, r * 0.06));
    }
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(-kPi / 2 + frac * 2 * kPi) * r * 0.55,
                  cy + std::sin(-kPi / 2 + frac * 2 * kPi) * r * 0.55);
    stroke(cr, kOutline, std::max(1.5, r * 0.1));
    circlePath(cr, cx, cy, std::max(1.5, r * 0.1));
    setColour(cr, kOutline);
    cairo_fill(cr);
    glossEllipse(cr, cx - r * 0.35, cy - r * 0.45, r * 0.35, r * 0.2, 0.8);
}

void plusBadge(cairo_t* cr, double cx, double cy, double r, const std::string& text, double size) {
    circlePath(cr, cx, cy, r);
    fillLitBase(cr, kGo, 1.8);
    glossEllipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.5, r * 0.25, 0.6);
    label(cr, text, titleFontFile(), size, cx, cy + 0.5, kWhite, hex(0xF0FFE8), 1.6);
}

// The bird faces right and s is its body's radius. Tail and beak reach from 1.25 s left to 1.22 s
// right of the centre, so at s 24 it is about 59 wide.
void littleBird(cairo_t* cr, double cx, double cy, double s, bool flying) {
    // Tail.
    cairo_move_to(cr, cx - s * 0.85, cy + s * 0.05);
    cairo_line_to(cr, cx - s * 1.25, cy - s * 0.25);
    cairo_line_to(cr, cx - s * 1.2, cy + s * 0.3);
    cairo_close_path(cr);
    fillLitBase(cr, hex(0xF2A93B), 1.5);
    circlePath(cr, cx, cy, s);
    fillLitBase(cr, hex(0xFFD84A), 1.8);
    // Belly.
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.15, cy + s * 0.4);
    // A unit circle under a scale gives the ellipse. Restoring afterwards leaves the finished path
    // as it is.
    cairo_scale(cr, s * 0.6, s * 0.45);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColour(cr, hex(0xFFF4D6));
    cairo_fill(cr);
    // Wing: up when flying.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.2, cy + (flying ? -s * 0.35 : s * 0.1));
    cairo_rotate(cr, flying ? -0.9 : -0.2);
    cairo_scale(cr, s * 0.55, s * 0.32);
    circlePath(cr, 0, 0, 1);
    // Restored before painting, or the outline would be squashed along with the wing and vary in
    // thickness.
    cairo_restore(cr);
    fillLitBase(cr, hex(0xF2B23B), 1.5);
    // Eye and beak.
    circlePath(cr, cx + s * 0.38, cy - s * 0.25, s * 0.16);
    setColour(cr, kOutline);
    cairo_fill(cr);
    circlePath(cr, cx + s * 0.42, cy - s * 0.3, s * 0.06);
    setColour(cr, kWhite);
    cairo_fill(cr);
    cairo_move_to(cr, cx + s * 0.8, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 1.22, cy + s * 0.02);
    cairo_line_to(cr, cx + s * 0.8, cy + s * 0.2);
    cairo_close_path(cr);
    fillLitBase(cr, hex(0xFF8A2A), 1.3);
    // Cheek.
    circlePath(cr, cx + s * 0.2, cy + s * 0.05, s * 0.13);
    setColour(cr, hex(0xF27BB5).withAlpha(0.6));
    cairo_fill(cr);
    glossEllipse(cr, cx - s * 0.35, cy - s * 0.5, s * 0.35, s * 0.2, 0.7);
}

void fairy(cairo_t* cr, double cx, double cy, double s) {
    // The glow fades to nothing at 1.7 s, so its circle shows no edge.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 1.7);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.98, 0.7, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.98, 0.7, 0);
    circlePath(cr, cx, cy, s * 1.7);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The step of 2 visits -1 and 1 only; the sign mirrors the position and the tilt of the wings.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.55, cy - s * 0.15);
        cairo_rotate(cr, side * -0.5);
        cairo_scale(cr, s * 0.5, s * 0.8);
        circlePath(cr, 0, 0, 1);
        cairo_restore(cr);
        setColour(cr, {0.85, 0.97, 1, 0.85});
        cairo_fill_preserve(cr);
        stroke(cr, kOutline.withAlpha(0.8), 1.2);
    }
    // Body: a drop, head on top.
    dropPath(cr, cx, cy + s * 0.35, s * 0.65);
    fillLitBase(cr, hex(0x6FD05A), 1.4);
    circlePath(cr, cx, cy - s * 0.35, s * 0.42);
    fillLitBase(cr, hex(0xFFE2C4), 1.4);
    circlePath(cr, cx - s * 0.14, cy - s * 0.35, s * 0.07);
    circlePath(cr, cx + s * 0.14, cy - s * 0.35, s * 0.07);
    setColour(cr, kOutline);
    cairo_fill(cr);
    // The feeler starts at the top of the head, 0.35 + 0.42 = 0.77 s above the centre.
    cairo_move_to(cr, cx, cy - s * 0.77);
    cairo_curve_to(cr, cx + s * 0.1, cy - s * 1.0, cx + s * 0.3, cy - s * 1.05, cx + s * 0.35, cy - s * 0.95);
    stroke(cr, kOutline, 1.2);
    circlePath(cr, cx + s * 0.37, cy - s * 0.95, s * 0.1);
    setColour(cr, kGold);
    cairo_fill(cr);
}

void popBurst(cairo_t* cr, double cx, double cy, double r, Rgba colour) {
    starPath(cr, cx, cy, r, r * 0.55, 8, 0.2);
    fillV(cr, colour.lighter(0.45), colour, 1.5);
    circlePath(cr, cx, cy, r * 0.35);
    setColour(cr, {1, 1, 1, 0.85});
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // Steps of 1.25 are close to a fifth of a turn (1.257), so the five drops are almost
        // evenly spread. They reach 1.3 r + 0.12 r = 1.42 r, well beyond the star, and the frame
        // must leave room for that.
        double a = 0.5 + i * 1.25;
        circlePath(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3, r * 0.12);
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        stroke(cr, kOutline, 1);
    }
}

void aimDots(cairo_t* cr, double x1, double y1, double x2, double y2, int n, double r) {
    for (int i = 0; i < n; ++i) {
        // Half a step is left free at both ends: four dots sit at 0.125, 0.375, 0.625 and 0.875 of
        // the way, growing from 0.65 r to 0.95 r. With n 0 nothing is drawn.
        double t = (i + 0.5) / n;
        circlePath(cr, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, r * (0.6 + 0.4 * t));
        setColour(cr, kWhite);
        cairo_fill_preserve(cr);
        stroke(cr, kOutline.withAlpha(0.7), 1);
    }
}

void drawPropBubble(const Canvas& c) {
    // The radius comes from the width alone, so the frame should be square.
    soapBubble(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 1);
}

void drawMaxMark(const Canvas& c) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    fillLitBase(cr, kGo, 1.6);
    roundedRect(cr, 5, 2.5, w - 10, h * 0.3, h * 0.15);
    setColour(cr, {1, 1, 1, 0.45});
    cairo_fill(cr);
    // The text size is fixed while the pill follows the canvas, so a change of frame size needs a
    // new size here.
    label(cr, "MAX", titleFontFile(), 11.5, w / 2, h / 2 + 0.5, kWhite, hex(0xF0FFE8), 1.4);
}

// The name carries no extension: "img/plistMapBar" yields the .png and .plist that its recipe
// lists as outputs, and the two must agree. build is a plain function pointer, so a lambda with
// captures cannot be passed. The result is that of the write.
bool writeAtlas(const content::Context& c, const std::string& name, void (*build)(AtlasWriter&)) {
    AtlasWriter a;
    build(a);
    return a.write(c.out(name + ".png"), c.out(name + ".plist"));
}

}  // namespace ui
