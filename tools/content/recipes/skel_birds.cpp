// The three launcher birds, "niao001" to "niao003": one rig, three looks.
//
// Each bird is a round ball of feathers sitting on the launcher, turned a
// little towards the slingshot (to its right). The node's origin is the
// middle of the body, so the bird sits well in dialogs too. What sets them
// apart at a glance, even at 80 px and without colour: the red-orange bomb
// bird wears a bomb cap with a lit fuse and a stubby tail; the tall blue
// bird a lightning-bolt crest and a long forked tail; the wide green bird
// three bobbing pompoms (in ball colours: it is the same-colour bird) and a
// fan of upswept tail feathers.
//
// Play chains the states by their completion (aim -> aim2, baoqi -> baoqi2,
// die -> die2, the rest -> stand), so every one-shot ends exactly in the pose
// its successor starts from, and every loop ends where it began.
#include <algorithm>
#include <cmath>

#include "Balls.h"
#include "skel_Kit.h"

namespace {

using content::hex;
using skel::Anim;
using skel::Canvas;
using skel::Rgba;

// Chooses the tail as well as the crest, and decides which extra pictures and parts a bird has. A
// new value needs handling in drawTail, drawCrest, drawExtras, rig and crestLife; the switches
// there have no default, so a forgotten one simply adds nothing.
enum class Crest { Fuse, Bolt, Pompoms };

// What differs between the birds; the rig and the states are shared. The looks below fill it by
// position, so two swapped Rgba values still compile and just recolour the bird.
struct BirdLook {
    // Becomes the skeleton's name, so it must agree with the name passed to outputsOf in the
    // recipe that uses this look.
    const char* name;
    double rx, ry;  // body radii
    Rgba body, wing, belly, tail, tailTip, beak, crest;
    Crest crestKind;
};

const BirdLook kBomb{"niao001",
                     34,
                     31,
                     hex(0xF2683A),
                     hex(0xD4452A),
                     hex(0xFFE4B8),
                     hex(0xC43E2A),
                     hex(0xE8633A),
                     hex(0xFFC83D),
                     hex(0x8B5A3C),
                     Crest::Fuse};
const BirdLook kBolt{"niao002",
                     31,
                     34,
                     hex(0x3D8FE0),
                     hex(0x2B6DC2),
                     hex(0xDDF1FF),
                     hex(0x2A5EA8),
                     hex(0xF4F8FF),
                     hex(0xFF9A3C),
                     hex(0xFFD23F),
                     Crest::Bolt};
const BirdLook kPom{"niao003",
                    36,
                    30,
                    hex(0x5FC44B),
                    hex(0x3E9C38),
                    hex(0xF7F4B8),
                    hex(0x2FA38C),
                    hex(0xB6E05A),
                    hex(0xFF8A3C),
                    hex(0x3C8A33),
                    Crest::Pompoms};

const Rgba kEyeWhite = hex(0xFFFFFF);
const Rgba kPupil = hex(0x2A1A14);

// --- pictures ---------------------------------------------------------------------------

constexpr int kEyeW = 20, kEyeH = 24;
// Half the width and height of the eyeball. In the 20 by 24 px picture that leaves 2.5 px on each
// side for the rim and the lid line.
constexpr double kEyeRx = 7.5, kEyeRy = 9.5;

// Paints just the eyeball, shading from white to a pale blue-grey at the bottom. The rim is
// separate so that liddedEye can put the pupil and lid in between.
void eyeWhite(const Canvas& c) {
    cairo_t* cr = c.cr();
    content::ellipsePath(c.cr(), 0, 0, kEyeRx, kEyeRy);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -kEyeRy, 0, kEyeRy);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.86, 0.9, 0.97, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void eyeRim(const Canvas& c) {
    content::ellipsePath(c.cr(), 0, 0, kEyeRx, kEyeRy);
    content::outline(c.cr(), 1.7);
    // outline does not clear the path, so it is dropped here; otherwise it would become part of
    // whatever the caller draws next.
    cairo_new_path(c.cr());
}

void pupilAt(const Canvas& c, double x, double y, double r) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    c.setColor(kPupil);
    cairo_fill(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.38, r * 0.36, 0, 2 * M_PI);
    c.setColor({1, 1, 1, 1});
    cairo_fill(cr);
    cairo_arc(cr, x + r * 0.38, y + r * 0.34, r * 0.17, 0, 2 * M_PI);
    cairo_fill(cr);
}

// An eye with a lid drawn over it: lidLeft/lidRight are the lid edge's height
// at the eye's left and right side (y down), the lid in the body colour.
void liddedEye(const Canvas& c, const BirdLook& L, double lidLeft, double lidRight, double pupilDx,
               double pupilDy, bool wet) {
    cairo_t* cr = c.cr();
    eyeWhite(c);
    cairo_save(cr);
    content::ellipsePath(c.cr(), 0, 0, kEyeRx, kEyeRy);
    // Everything up to the restore is cut to the eyeball, so the tear pool and the lid can be
    // drawn as rough, oversized shapes.
    cairo_clip(cr);
    if (wet) {
        // Big glistening eyes welling up: a pool of tears along the bottom.
        pupilAt(c, pupilDx, pupilDy, 5.6);
        content::ellipsePath(c.cr(), 0, kEyeRy + 1.5, kEyeRx + 2, 5.5);
        c.setColor(hex(0x9ED8FF, 0.8));
        cairo_fill(cr);
        cairo_arc(cr, pupilDx + 2.2, pupilDy + 1.6, 1.2, 0, 2 * M_PI);
        c.setColor({1, 1, 1, 0.95});
        cairo_fill(cr);
    } else {
        pupilAt(c, pupilDx, pupilDy, 4.8);
    }
    cairo_new_path(cr);
    // The lid covers all above a line from the eye's left to its right side, with 2 px to spare
    // beyond the eyeball. For lidLeft -8.5 and lidRight -1 it barely covers the left side and
    // comes down almost to the middle on the right.
    cairo_move_to(cr, -kEyeRx - 2, lidLeft);
    cairo_line_to(cr, kEyeRx + 2, lidRight);
    cairo_line_to(cr, kEyeRx + 2, -kEyeRy - 2);
    cairo_line_to(cr, -kEyeRx - 2, -kEyeRy - 2);
    cairo_close_path(cr);
    c.setColor(L.body.darker(0.08));
    cairo_fill(cr);
    cairo_restore(cr);
    // The lid's edge, as a line across the eye.
    cairo_save(cr);
    // A clip 0.8 px larger than the eyeball lets the lid line run in under the rim, which is drawn
    // last and hides its cut ends.
    content::ellipsePath(c.cr(), 0, 0, kEyeRx + 0.8, kEyeRy + 0.8);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -kEyeRx - 2, lidLeft);
    cairo_line_to(cr, kEyeRx + 2, lidRight);
    content::outline(c.cr(), 2.0);
    cairo_new_path(cr);
    cairo_restore(cr);
    eyeRim(c);
}

// All the eye pictures have the same size and the same centre, so eyes() can swap one for another
// without the eye moving. A new expression must keep kEyeW by kEyeH.
void drawEyes(skel::Skeleton& s, const BirdLook& L) {
    s.region("eye", kEyeW, kEyeH, [](Canvas& c) {
        eyeWhite(c);
        eyeRim(c);
    });
    // The open eye's pupil is a picture of its own so the states can move it. In the angry and sad
    // eyes it is painted in, and the shut and happy ones have none.
    s.region("pupil", 12, 12, [](Canvas& c) { pupilAt(c, 0, 0, 4.8); });
    // Shut for a blink: a soft smile-shaped lid line.
    s.region("eye_shut", kEyeW, kEyeH, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, -6.5, -0.5);
        cairo_curve_to(cr, -3, 3.5, 3, 3.5, 6.5, -0.5);
        content::outline(c.cr(), 2.3);
        cairo_new_path(cr);
    });
    // Happy: the upturned arcs of a beaming face.
    s.region("eye_happy", kEyeW, kEyeH, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_move_to(cr, -6.5, 3);
        cairo_curve_to(cr, -3.5, -5.5, 3.5, -5.5, 6.5, 3);
        content::outline(c.cr(), 2.6);
        cairo_new_path(cr);
    });
    // Angry: lids slanting down to the inner corners, pupils looking ahead.
    s.region("eye_angry_l", kEyeW, kEyeH, [&L](Canvas& c) { liddedEye(c, L, -8.5, -1.0, 2.0, 1.5, false); });
    // The lid heights swap sides between left and right eye, but the pupil offset does not: both
    // eyes look the same way, to the right.
    s.region("eye_angry_r", kEyeW, kEyeH, [&L](Canvas& c) { liddedEye(c, L, -1.0, -8.5, 2.0, 1.5, false); });
    // Sad: big wet eyes under lids drooping at the outer corners.
    s.region("eye_sad_l", kEyeW, kEyeH, [&L](Canvas& c) { liddedEye(c, L, -6.0, -10.5, 0.3, 1.8, true); });
    s.region("eye_sad_r", kEyeW, kEyeH, [&L](Canvas& c) { liddedEye(c, L, -10.5, -6.0, 0.3, 1.8, true); });
}

// The body's origin is its lowest point, not its middle: the ellipse is drawn from y = -2 * ry to
// 0. Scaling the part therefore squashes and stretches the bird against the ground instead of
// lifting it off.
void drawBody(skel::Skeleton& s, const BirdLook& L) {
    // Leaves 4 px all round for the outline. For radii 34 and 31 this gives 76 by 70 px with the
    // origin at (38, 66).
    int w = int(2 * L.rx + 8), h = int(2 * L.ry + 8);
    s.region("body", w, h, w / 2.0, h - 4.0, [&L](Canvas& c) {
        cairo_t* cr = c.cr();
        double rx = L.rx, ry = L.ry, cy = -ry;
        content::ellipsePath(c.cr(), 0, cy, rx, ry);
        content::litFill(c.cr(), L.body, 0, cy, std::max(rx, ry), 0, 0.42, 0.22);
        cairo_save(cr);
        content::ellipsePath(c.cr(), 0, cy, rx, ry);
        // Keeps the belly and the rim light inside the body. The belly needs it: its lower edge is
        // at 0.45 + 0.58 = 1.03 times ry below the middle, slightly past the body's own edge.
        cairo_clip(cr);
        // Belly, a little to the right where the bird faces.
        double bx = rx * 0.16, by = cy + ry * 0.45, brx = rx * 0.64, bry = ry * 0.58;
        content::ellipsePath(c.cr(), bx, by, brx, bry);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, by - bry, 0, by + bry);
        Rgba top = L.belly.lighter(0.3), bottom = L.belly.darker(0.1);
        cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Three small feather scallops on the chest.
        c.setColor(L.belly.darker(0.22).withAlpha(0.7));
        cairo_set_line_width(cr, 1.3);
        for (int i = 0; i < 3; ++i) {
            double fx = bx - 7 + i * 7, fy = by - bry * 0.1 + (i == 1 ? 4 : 0);
            cairo_new_path(cr);
            // From 153 down to 27 degrees through 90, which points down in cairo, so each scallop
            // is the lower part of a circle. The middle one hangs 4 px lower than its neighbours.
            cairo_arc_negative(cr, fx, fy - 2, 3.2, M_PI * 0.85, M_PI * 0.15);
            cairo_stroke(cr);
        }
        // A soft shade at the bottom right, and a rim of bounced light.
        cairo_new_path(cr);
        // A circle based on the larger radius, not an ellipse. For the wide bird 36 * 0.93 is
        // about 33.5 while ry is 30, so the clip cuts away its lowest stretch.
        cairo_arc(cr, 0, cy, std::max(rx, ry) * 0.93, M_PI * 0.05, M_PI * 0.5);
        c.setColor(L.body.lighter(0.55).withAlpha(0.35));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        content::highlight(c.cr(), -rx * 0.42, cy - ry * 0.55, rx * 0.34, ry * 0.2, 0.6);
        // The outline is drawn after the clip is lifted, because half of its width lies outside
        // the ellipse.
        content::ellipsePath(c.cr(), 0, cy, rx, ry);
        content::outline(c.cr(), 2.2);
        cairo_new_path(cr);
    });
}

// One shape serves both wings: side must be 1 for the right and -1 for the left, as it is used
// directly as an x scale. The picture is registered under name, which rig expects to be wingL or
// wingR.
void drawWing(skel::Skeleton& s, const BirdLook& L, const std::string& name, double side) {
    // The shoulder is the anchor; the wing hangs down and out.
    double ax = side > 0 ? 8 : 22;
    // The anchor is mirrored within the 30 px width, 8 from the left for the right wing and 30 - 8
    // = 22 for the left one, so both turn about the shoulder.
    s.region(name, 30, 34, ax, 6, [&L, side](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        cairo_new_path(cr);
        cairo_move_to(cr, -4, -2);
        cairo_curve_to(cr, 8, -6, 17, 10, 15, 24);
        // The scallops along this lower edge are the tips of the flight feathers; the lines drawn
        // below end at or near them.
        cairo_curve_to(cr, 14, 27, 11, 26, 9, 23);
        cairo_curve_to(cr, 7, 25, 4, 25, 3, 21);
        cairo_curve_to(cr, -3, 16, -7, 5, -4, -2);
        cairo_close_path(cr);
        cairo_restore(cr);
        // The mirroring has been undone by now while the path keeps its mirrored points, so the x
        // of the light centre has to be flipped by hand.
        content::litFill(c.cr(), L.wing, 4 * side, 8, 16, 2.0, 0.4, 0.2);
        // Feather lines.
        cairo_save(cr);
        cairo_scale(cr, side, 1);
        cairo_new_path(cr);
        cairo_move_to(cr, 9, 23);
        cairo_curve_to(cr, 8, 17, 6, 12, 4, 9);
        cairo_move_to(cr, 13, 14);
        cairo_curve_to(cr, 11, 11, 9, 9, 7, 7);
        cairo_restore(cr);
        c.setColor(content::kOutline.withAlpha(0.55));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
}

// Draws a leaf shape along +x from the origin, turned by angleDeg. A feather of length 24 at 198
// degrees ends at about (-23, -7), to the left and a little up. The caller's picture must have
// room for that around its anchor.
void feather(const Canvas& c, double len, double width, double angleDeg, Rgba base, Rgba tip) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rotate(cr, angleDeg * M_PI / 180.0);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -width * 0.35);
    cairo_curve_to(cr, len * 0.4, -width, len * 0.85, -width * 0.8, len, 0);
    cairo_curve_to(cr, len * 0.85, width * 0.8, len * 0.4, width, 0, width * 0.35);
    cairo_close_path(cr);
    // The path keeps its rotated points after the restore, and the gradient is laid out from the
    // root in every direction, so it fits at any angle.
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, len);
    cairo_pattern_add_color_stop_rgba(g, 0, base.r, base.g, base.b, 1);
    // The base colour stays solid for the first 60 percent of the length and only then runs into
    // the tip colour: for length 24, from 14.4 px outwards.
    cairo_pattern_add_color_stop_rgba(g, 0.6, base.r, base.g, base.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, tip.r, tip.g, tip.b, 1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    content::outline(c.cr(), 1.8);
    cairo_new_path(cr);
}

// Feathers are painted in the order of the calls, so a later one overlaps the earlier ones at the
// shared root. Each picture's anchor sits far to the right and low, since the feathers mostly
// extend to the left and up.
void drawTail(skel::Skeleton& s, const BirdLook& L) {
    // The root is the anchor, hidden behind the body's back; feathers point
    // back (left) and up. Angles are cairo's: clockwise from +x, y down.
    switch (L.crestKind) {
        case Crest::Fuse:  // three stubby feathers
            s.region("tail", 34, 34, 30, 22, [&L](Canvas& c) {
                feather(c, 24, 8, 198, L.tail, L.tailTip);
                feather(c, 26, 8.5, 218, L.tail, L.tailTip);
                feather(c, 21, 7.5, 240, L.tail, L.tailTip);
            });
            break;
        case Crest::Bolt:  // two long streamers, forked
            s.region("tail", 46, 36, 42, 20, [&L](Canvas& c) {
                feather(c, 38, 6, 172, L.tail, L.tailTip);
                feather(c, 36, 6, 200, L.tail, L.tailTip);
            });
            break;
        case Crest::Pompoms:  // a fan swept up high
            s.region("tail", 40, 46, 34, 38, [&L](Canvas& c) {
                feather(c, 28, 8, 205, L.tail, L.tailTip);
                // The middle feather takes its colours the other way round, the tip colour at the
                // root, so it stands out from its two neighbours.
                feather(c, 34, 8.5, 228, L.tailTip.darker(0.1), L.tail.lighter(0.3));
                feather(c, 29, 8, 252, L.tail, L.tailTip);
            });
            break;
    }
}

// Registers the crest under the same name for every bird, with the anchor where it meets the head,
// so the states can turn and scale "crest" without knowing its shape. Its tips must match the
// places rig gives the spark, glint and pompoms.
void drawCrest(skel::Skeleton& s, const BirdLook& L) {
    switch (L.crestKind) {
        case Crest::Fuse:
            // A bomb's fuse cap on the head, the fuse curling up and forward.
            s.region("crest", 34, 44, 14, 38, [&L](Canvas& c) {
                cairo_t* cr = c.cr();
                cairo_new_path(cr);
                cairo_move_to(cr, 0, -6);
                cairo_curve_to(cr, -2, -16, -4, -24, 3, -29);
                cairo_curve_to(cr, 8, -33, 13, -30, 14, -27);
                // Three strokes share this one path: a dark edge of 7.5, the cord of 4.2 and a
                // thin dashed line for the twist. outline and stroke_preserve keep the path alive
                // until the last.
                content::outline(c.cr(), 7.5);
                c.setColor(L.crest);
                cairo_set_line_width(cr, 4.2);
                cairo_stroke_preserve(cr);
                c.setColor(L.crest.lighter(0.45));
                cairo_set_line_width(cr, 1.3);
                double dash[] = {2.2, 2.6};
                cairo_set_dash(cr, dash, 2, 0);
                cairo_stroke(cr);
                // The dash pattern stays set on the context until changed; left on, it would also
                // break up later strokes in this picture.
                cairo_set_dash(cr, nullptr, 0, 0);
                // The cap.
                c.roundedRect(-8, -9, 16, 10, 3);
                content::litFill(c.cr(), hex(0x8E99AC), -1, -5, 9, 1.8, 0.5, 0.3);
                c.setColor({1, 1, 1, 0.6});
                cairo_rectangle(cr, -5.5, -7, 5, 1.6);
                cairo_fill(cr);
            });
            break;
        case Crest::Bolt:
            s.region("crest", 30, 46, 13, 40, [&L](Canvas& c) {
                cairo_t* cr = c.cr();
                cairo_new_path(cr);
                cairo_move_to(cr, -5, 2);
                cairo_line_to(cr, 6, 0);
                cairo_line_to(cr, 3, -12);
                cairo_line_to(cr, 11, -13);
                cairo_line_to(cr, -2, -37);
                cairo_line_to(cr, 0, -18);
                cairo_line_to(cr, -8, -17);
                cairo_close_path(cr);
                content::litFill(c.cr(), L.crest, 0, -14, 20, 2.0, 0.5, 0.15);
            });
            break;
        case Crest::Pompoms:
            s.region("crest", 40, 42, 20, 36, [&L](Canvas& c) {
                cairo_t* cr = c.cr();
                cairo_new_path(cr);
                cairo_move_to(cr, -2, 0);
                cairo_curve_to(cr, -4, -10, -8, -16, -11, -22);
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, 0, -10, 1, -20, 1, -28);
                cairo_move_to(cr, 2, 0);
                cairo_curve_to(cr, 5, -10, 9, -15, 12, -21);
                content::outline(c.cr(), 4.6);
                c.setColor(L.crest.lighter(0.2));
                cairo_set_line_width(cr, 2.0);
                cairo_stroke(cr);
            });
            // The numbers are ball colour types, the same numbering the balls use. Each drawing
            // function keeps its own copy of the colour, so nothing refers back to the loop once
            // it is over.
            for (auto [name, type] :
                 {std::pair{"pom_pink", 6}, std::pair{"pom_yellow", 2}, std::pair{"pom_blue", 4}})
                s.region(name, 14, 14, [colour = content::ballColour(type)](Canvas& c) {
                    c.glossyBall(0, 0, 6.2, colour);
                });
            break;
    }
}

// Registers the face's pictures: eyes, cheeks, beak, brow, tear and vein. The brow, tear and vein
// are given to every bird but stay hidden in the rig until a state shows them.
void drawFace(skel::Skeleton& s, const BirdLook& L) {
    drawEyes(s, L);
    s.region("cheeks", 62, 14, [](Canvas& c) {
        for (double x : {-19.0, 23.0}) {
            cairo_save(c.cr());
            cairo_translate(c.cr(), x, 0);
            // Flattens the round glow to 62 percent of its height, about 4.7 px up and down, which
            // fits the 14 px picture.
            cairo_scale(c.cr(), 1.0, 0.62);
            content::glow(c.cr(), 0, 0, 7.5, hex(0xFF6A7A), 1.0);
            cairo_restore(c.cr());
        }
    });
    // The beak points forward and a little down; the anchor is its root.
    auto upper = [](const Canvas& c, double lift) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, -6, -4 - lift);
        cairo_curve_to(cr, 0, -8 - lift, 8, -3 - lift * 0.5, 11, 0.5 - lift * 0.4);
        cairo_curve_to(cr, 6, 2 - lift * 0.3, 0, 1.5 - lift * 0.2, -6, 1.5 - lift * 0.2);
        cairo_close_path(cr);
    };
    // The lower bill works the other way round: drop moves the tip by its full amount and the back
    // corner by 0.3 of it, so for 3.5 the tip sinks 3.5 and the hinge about 1.
    auto lower = [](const Canvas& c, double drop) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, -5, 1.5 + drop * 0.3);
        cairo_curve_to(cr, 1, 1.5 + drop * 0.4, 6, 2 + drop * 0.6, 8, 2.5 + drop);
        cairo_curve_to(cr, 5, 6 + drop, 0, 7 + drop, -5, 5 + drop * 0.5);
        cairo_close_path(cr);
    };
    // The two bill helpers are captured by copy because they are locals of drawFace; the copies
    // remain valid however long the drawing function is kept. Size and anchor equal those of
    // beak_open, so swapping the two does not shift the beak.
    s.region("beak", 24, 24, 9, 12, [&L, upper, lower](Canvas& c) {
        lower(c, 0);
        content::litFill(c.cr(), L.beak.darker(0.12), 0, 3, 8, 1.8);
        upper(c, 0);
        content::litFill(c.cr(), L.beak, 0, -3, 10, 1.8);
        content::highlight(c.cr(), -1.5, -4, 3.5, 1.5, 0.7);
    });
    s.region("beak_open", 24, 24, 9, 12, [&L, upper, lower](Canvas& c) {
        cairo_t* cr = c.cr();
        // The mouth and tongue go down first; the bills painted over them hide their edges.
        content::ellipsePath(c.cr(), 1, 2.5, 6, 4.5);
        c.setColor(hex(0x8A2E2A));
        cairo_fill(cr);
        content::ellipsePath(c.cr(), 0.5, 4.5, 3.5, 2);
        c.setColor(hex(0xFF8A9A));
        cairo_fill(cr);
        lower(c, 3.5);
        content::litFill(c.cr(), L.beak.darker(0.12), 0, 5, 8, 1.8);
        upper(c, 2.5);
        content::litFill(c.cr(), L.beak, 0, -5, 10, 1.8);
        content::highlight(c.cr(), -1.5, -6.5, 3.5, 1.5, 0.7);
    });
    s.region("brow", 14, 7, [](Canvas& c) {
        c.roundedRect(-6, -2, 12, 4, 2);
        c.setColor(content::kOutline);
        cairo_fill(c.cr());
    });
    s.region("tear", 10, 14, 5, 2, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 2, 3, 4.2, 5.5, 4.2, 7.5);
        cairo_curve_to(cr, 4.2, 10, 2.2, 11.5, 0, 11.5);
        cairo_curve_to(cr, -2.2, 11.5, -4.2, 10, -4.2, 7.5);
        cairo_curve_to(cr, -4.2, 5.5, -2, 3, 0, 0);
        cairo_close_path(cr);
        content::litFill(c.cr(), hex(0x7CC8F8), -1, 6, 6, 1.3, 0.6, 0.1);
        content::highlight(c.cr(), -1.5, 7, 1.2, 2, 0.9);
    });
    // The cross-popping vein of a cartoon temper.
    s.region("vein", 18, 18, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // The same curve four times, each a quarter turn on. save and restore undo the rotation
        // but not the path, so all four are stroked together below.
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * M_PI / 2);
            cairo_move_to(cr, 2, -6.5);
            cairo_curve_to(cr, 2.5, -3, 3, -2.5, 6.5, -2);
            cairo_restore(cr);
        }
        content::outline(c.cr(), 4.2);
        c.setColor(hex(0xE8453C));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    });
}

void drawExtras(skel::Skeleton& s, const BirdLook& L) {
    s.region("foot", 18, 10, 9, 1.5, [](Canvas& c) {
        cairo_t* cr = c.cr();
        cairo_new_path(cr);
        // Angles in radians from straight down: the toes end at about (-3.1, 5.7), (0, 6.5) and
        // (3.1, 5.7). The anchor is at the top, where the leg would meet the body.
        for (double a : {-0.5, 0.0, 0.5}) {
            double tx = std::sin(a) * 6.5, ty = std::cos(a) * 6.5;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, tx, ty);
        }
        content::outline(c.cr(), 5.0);
        c.setColor(hex(0xFF9A3C));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    });
    s.region("shadow", 70, 14, [](Canvas& c) {
        cairo_save(c.cr());
        // Squeezes a round glow of radius 34 to about 6.5 px above and below the middle, inside
        // the 14 px picture.
        cairo_scale(c.cr(), 1.0, 0.19);
        content::glow(c.cr(), 0, 0, 34, hex(0x33201A), 0.45);
        cairo_restore(c.cr());
    });
    s.region("heart", 20, 18, [](Canvas& c) {
        content::heartPath(c.cr(), 0, 0.5, 7.5);
        content::litFill(c.cr(), hex(0xFF5E98), -2, -2, 8, 1.6, 0.5, 0.15);
        content::highlight(c.cr(), -3.2, -2.5, 2.2, 1.4, 0.85);
    });
    s.region("sparkle", 20, 20, [](Canvas& c) {
        content::glow(c.cr(), 0, 0, 9, hex(0xFFF2A8), 0.7);
        content::twinklePath(c.cr(), 0, 0, 8.5);
        content::litFill(c.cr(), hex(0xFFD23F), 0, 0, 6, 1.3, 0.6, 0.1);
    });
    // The spark and the glint exist just for the birds whose rig places them; this test and the
    // switches in rig and crestLife must agree on the crest kind.
    if (L.crestKind == Crest::Fuse)
        s.region("spark", 26, 26, [](Canvas& c) {
            content::glow(c.cr(), 0, 0, 12, hex(0xFFB03A), 0.9);
            c.starPath(0, 0, 8.5, 3.2, 6);
            content::litFill(c.cr(), hex(0xFFE04A), 0, 0, 6, 1.2, 0.7, 0.05);
            content::highlight(c.cr(), 0, 0, 2.5, 2.5, 1.0);
        });
    if (L.crestKind == Crest::Bolt)
        s.region("glint", 16, 16, [](Canvas& c) {
            content::glow(c.cr(), 0, 0, 7, {1, 1, 1, 1}, 0.8);
            content::twinklePath(c.cr(), 0, 0, 7, 0.15);
            c.setColor({1, 1, 1, 1});
            cairo_fill(c.cr());
        });
}

// --- rig -----------------------------------------------------------------------------

void rig(skel::Skeleton& s, const BirdLook& L) {
    const double rx = L.rx, ry = L.ry;
    s.part("root");
    // The shadow hangs from the root, not from hop, so it stays on the ground when the bird jumps;
    // the states shrink it instead.
    s.part("shadow", "root").at(0, -ry - 4).img("shadow", 0);
    s.part("hop", "root");
    s.part("footL", "hop").at(-11, -ry + 3).img("foot", 1);
    s.part("footR", "hop").at(12, -ry + 3).img("foot", 1);
    // The body's origin is its lowest point, so moving it down by ry puts its middle on the root.
    // For ry = 31 the bottom is at -31 and the top at 31.
    s.part("body", "hop").at(0, -ry).img("body", 5);
    // Body children are placed from the body's bottom (its origin).
    s.part("tail", "body").at(-rx + 6, ry * 0.72).img("tail", 2);
    // The bomb cap sits on the head; the other crests grow out from behind it.
    s.part("crest", "body").at(-2, 2 * ry - 5).img("crest", L.crestKind == Crest::Fuse ? 6 : 3);
    s.part("wingL", "body").at(-rx + 5, ry - 1).img("wingL", 7);
    s.part("wingR", "body").at(rx - 5, ry - 1).img("wingR", 7);
    // An empty part at the body's middle. Shifting it by a few pixels moves all the features at
    // once, which is how the states turn the head.
    s.part("face", "body").at(0, ry);
    s.part("cheeks", "face").at(0, -5).img("cheeks", 6);
    s.part("eyeL", "face").at(-11, 6).img("eye", 8);
    s.part("eyeR", "face").at(13, 6).img("eye", 8);
    // Pupils belong to the eyes and rest 1.5 to the right and 1 down; translate keys come on top
    // of this, so (0, 0) in a state means this resting look.
    s.part("pupilL", "eyeL").at(1.5, -1).img("pupil", 9);
    s.part("pupilR", "eyeR").at(1.5, -1).img("pupil", 9);
    s.part("browL", "face").at(-11, 18).hiddenImg("brow", 10);
    s.part("browR", "face").at(13, 18).hiddenImg("brow", 10);
    s.part("beak", "face").at(1, -5).img("beak", 11);
    s.part("tear", "face").at(-13, -3).hiddenImg("tear", 12);
    s.part("vein", "face").at(24, 23).hiddenImg("vein", 12);
    // The heart and sparkles hang from the root, so neither the hop nor the squash of the body
    // distorts their flight.
    s.part("heart", "root").at(18, ry + 14).hiddenImg("heart", 20);
    s.part("sparkle1", "root").at(-34, ry + 4).hiddenImg("sparkle", 20);
    s.part("sparkle2", "root").at(38, ry - 6).hiddenImg("sparkle", 20);
    switch (L.crestKind) {
        case Crest::Fuse:
            // The same point as the end of the fuse curve, (14, -27) in the crest's picture with y
            // turned round. The pompoms below likewise sit on the ends of their stalks.
            s.part("spark", "crest").at(14, 27).img("spark", 7);
            break;
        case Crest::Bolt:
            s.part("glint", "crest").at(-1, 22).img("glint", 4);
            break;
        case Crest::Pompoms:
            s.part("pom1", "crest").at(-11, 22).img("pom_pink", 4);
            s.part("pom2", "crest").at(1, 28).img("pom_yellow", 4);
            s.part("pom3", "crest").at(12, 21).img("pom_blue", 4);
            break;
    }
}

// --- animation helpers -----------------------------------------------------------------

enum class Eyes { Open, Shut, Happy, Angry, Sad };

// Sets the whole expression at time t by swapping pictures, always keying both eyes and both
// pupils so nothing is left over from the previous one. The loose pupils are shown for the open
// eye alone; a null name hides them, as the other pictures either include a pupil or need none.
void eyes(Anim& a, double t, Eyes e) {
    const char* l = "eye";
    const char* r = "eye";
    bool pupils = false;
    switch (e) {
        case Eyes::Open:
            pupils = true;
            break;
        case Eyes::Shut:
            l = r = "eye_shut";
            break;
        case Eyes::Happy:
            l = r = "eye_happy";
            break;
        case Eyes::Angry:
            l = "eye_angry_l", r = "eye_angry_r";
            break;
        case Eyes::Sad:
            l = "eye_sad_l", r = "eye_sad_r";
            break;
    }
    a.image("eyeL").k(t, l);
    a.image("eyeR").k(t, r);
    a.image("pupilL").k(t, pupils ? "pupil" : nullptr);
    a.image("pupilR").k(t, pupils ? "pupil" : nullptr);
}

// Shut for 0.1 s, and then always open again, so it suits only states whose eyes are open at that
// moment. t + 0.1 should fall within the state; in jump, 0.45 gives 0.55 of 0.6. The sad loop
// blinks by hand.
void blink(Anim& a, double t) {
    eyes(a, t, Eyes::Shut);
    eyes(a, t + 0.1, Eyes::Open);
}

// Both wings at once: the right one lifts counter-clockwise, the left one
// mirrors it. Each entry is (time, lift in degrees).
void wings(Anim& a, const std::vector<std::pair<double, double>>& keys, skel::Curve c = skel::kInOut) {
    for (auto [t, lift] : keys) {
        a.rotate("wingR").k(t, lift, c);
        a.rotate("wingL").k(t, -lift, c);
    }
}

// Mirrors one angle onto both brows. A positive angle turns counter-clockwise: -22 lowers the left
// brow's inner end for anger, 30 raises it for sorrow. The slant is keyed even when the brows are
// hidden.
void brows(Anim& a, double t, double slant, bool shown) {
    a.image("browL").k(t, shown ? "brow" : nullptr);
    a.image("browR").k(t, shown ? "brow" : nullptr);
    a.rotate("browL").k(t, slant);
    a.rotate("browR").k(t, -slant);
}

// What moves in every state: the lit fuse sputters, the bolt glints, the
// pompoms bob on their stalks. hot makes the fuse burn fiercer.
void crestLife(Anim& a, const BirdLook& L, bool hot = false) {
    const double d = a.duration();
    switch (L.crestKind) {
        case Crest::Fuse: {
            // hot affects the fuse alone, with larger and quicker flares; the other two crests
            // ignore it.
            double big = hot ? 1.6 : 1.3;
            skel::repeatPair(a.scale("spark"), d, hot ? 0.12 : 0.2, {{1, 1}, {big, big}, {0.85, 0.85}},
                             skel::kLinear);
            // Whole turns only, so the spark ends at the angle it began with: 1.6 s gives 2 turns.
            // A state of 0.25 s would round to 0, and the lower limit makes it 1.
            int turns = std::max(1, int(std::lround(d / 0.8)));
            a.rotate("spark").k(0, 0).k(d, -360.0 * turns);
            break;
        }
        case Crest::Bolt: {
            // Splits the state into a whole number of equal glints, about one every 1.2 s but at
            // least one. In 1.6 s there is one period, with the glint visible from 0.72 to about
            // 1.25.
            int n = std::max(1, int(std::lround(d / 1.2)));
            double p = d / n;
            auto& sc = a.scale("glint");
            auto& rot = a.rotate("glint");
            for (int i = 0; i < n; ++i) {
                double t0 = i * p;
                sc.k(t0, 0)
                    .k(t0 + p * 0.45, 0, skel::kOut)
                    .k(t0 + p * 0.6, 1.15, skel::kIn)
                    .k(t0 + p * 0.78, 0);
                // The angle returns from 90 to 0 at the next round, while the glint's scale is 0
                // and the jump cannot be seen.
                rot.k(t0 + p * 0.45, 0).k(t0 + p * 0.78, 90);
            }
            // Closes the timeline at size 0, the value it starts with, so the loop has no jump.
            sc.k(d, 0);
            break;
        }
        case Crest::Pompoms: {
            const char* poms[] = {"pom1", "pom2", "pom3"};
            std::vector<std::pair<double, double>> bob{{0, 0}, {0, 1.8}, {0, 0}, {0, -1.2}};
            for (int i = 0; i < 3; ++i) {
                // Rotates the list by i places, so each pompom starts one step further on. The
                // first begins 0, 1.8, 0, -1.2 and the second 1.8, 0, -1.2, 0, which sends the
                // bobbing along the row instead of moving all three together.
                std::vector<std::pair<double, double>> phased(bob.begin() + i, bob.end());
                phased.insert(phased.end(), bob.begin(), bob.begin() + i);
                skel::repeatPair(a.translate(poms[i]), d, 0.5, phased, skel::kInOut);
            }
            break;
        }
    }
}

// --- the thirteen states -------------------------------------------------------------------

// Poses that one state hands to the next.
struct AimPose {
    // The last keys of aim, the first and last of aim2 and the first of aim3 all read these
    // values, so an edit here keeps the three joined. Body angles are counter-clockwise, so a lean
    // of 3 tips the bird back, away from the board.
    static constexpr double faceX = 2.5, faceY = 3, pupilX = 1.5, pupilY = 2, sx = 0.97, sy = 1.04, lean = 3,
                            wing = 14, tail = 8, crest = -4;
};
struct RagePose {
    // Shared by baoqi, baoqi2 and baoqi3. Both body scales are above 1, so the bird really grows
    // here, where other states trade width for height.
    static constexpr double sx = 1.12, sy = 1.08, wing = 30, tail = 14, crest = -6, crestScale = 1.2,
                            faceX = 0.5, faceY = 1, brow = -22;
};
struct SadPose {
    // Where die ends and die2 starts and ends. The crest's scale of 0.92 is not among these: it is
    // written out in sadPose and in die, and the two must stay equal.
    static constexpr double sx = 1.07, sy = 0.9, faceX = -1, faceY = -4, crest = 18, wing = -8, tail = -18,
                            brow = 30;
};

// A tint for the cheeks picture; white is the resting value that baoqi starts from and baoqi3
// returns to.
const Rgba kCheeksFlushed{1, 0.55, 0.55, 1};

// The resting loop: two breaths of 0.8 s. Its first and last keys are the neutral pose, scale 1
// and everything else 0, which is what the states that return here have to end on.
void stand(skel::Skeleton& s, const BirdLook& L) {
    Anim& a = s.anim("stand", 1.6);
    using skel::kInOut;
    a.scale("body")
        .k(0, 1, 1, kInOut)
        .k(0.4, 1.025, 0.975, kInOut)
        .k(0.8, 1, 1, kInOut)
        .k(1.2, 1.025, 0.975, kInOut)
        .k(1.6, 1, 1);
    a.translate("face")
        .k(0, 0, 0, kInOut)
        .k(0.4, 0, -0.7, kInOut)
        .k(0.8, 0, 0, kInOut)
        .k(1.2, 0, -0.7, kInOut)
        .k(1.6, 0, 0);
    wings(a, {{0, 0}, {0.4, 5}, {0.8, 0}, {1.2, 5}, {1.6, 0}});
    a.rotate("tail").k(0, 0, kInOut).k(0.4, 6, kInOut).k(0.8, 0, kInOut).k(1.2, 6, kInOut).k(1.6, 0);
    // The crest's keys trail the body's by 0.05 s, so it seems to follow the breath; the last one
    // is back on 1.6 to close the loop.
    a.rotate("crest").k(0, 0, kInOut).k(0.45, -3, kInOut).k(0.85, 0, kInOut).k(1.25, -3, kInOut).k(1.6, 0);
    blink(a, 1.05);
    crestLife(a, L);
}

void stand2(skel::Skeleton& s, const BirdLook& L) {
    Anim& a = s.anim("stand2", 1.8);
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    // A look back over the shoulder, a flutter, a look ahead, a little hop.
    a.translate("face")
        .k(0, 0, 0, kInOut)
        .k(0.25, -3.5, 0.5)
        .k(0.6, -3.5, 0.5, kInOut)
        .k(0.85, 3, 1.5)
        .k(1.25, 3, 1.5, kInOut)
        .k(1.45, 0, 0)
        .k(1.8, 0, 0);
    a.translate("pupilL")
        .k(0, 0, 0, kInOut)
        .k(0.25, -2.5, 0)
        .k(0.6, -2.5, 0, kInOut)
        .k(0.85, 1.5, 1)
        .k(1.25, 1.5, 1, kInOut)
        .k(1.45, 0, 0);
    a.translate("pupilR")
        .k(0, 0, 0, kInOut)
        .k(0.25, -2.5, 0)
        .k(0.6, -2.5, 0, kInOut)
        .k(0.85, 1.5, 1)
        .k(1.25, 1.5, 1, kInOut)
        .k(1.45, 0, 0);
    a.rotate("body").k(0, 0, kInOut).k(0.25, 3).k(0.6, 3, kInOut).k(0.85, -3).k(1.25, -3, kInOut).k(1.45, 0);
    wings(a, {{0.6, 0}, {0.66, 30}, {0.72, 6}, {0.78, 30}, {0.86, 0}});
    // Falls on the start of the swing from back to front, so the eyes are shut while the gaze
    // crosses over.
    blink(a, 0.62);
    a.rotate("tail").k(0, 0, kInOut).k(0.3, 10, kInOut).k(0.5, -4, kInOut).k(0.7, 8, kInOut).k(0.9, 0);
    // The hop is timed with the body below: squashed at 1.48 for the take-off, stretched at the
    // top at 1.6, squashed again on landing at 1.7 and at rest at 1.8.
    a.translate("hop").k(1.48, 0, 0, kOut).k(1.6, 0, 7, kIn).k(1.7, 0, 0);
    a.scale("body")
        .k(0, 1, 1)
        .k(1.42, 1, 1, kInOut)
        .k(1.48, 1.08, 0.92, kOut)
        .k(1.6, 0.96, 1.05, kIn)
        .k(1.7, 1.07, 0.93, kOut)
        .k(1.8, 1, 1);
    a.scale("shadow").k(1.48, 1).k(1.6, 0.85).k(1.7, 1);
    crestLife(a, L);
}

void jump(skel::Skeleton& s, const BirdLook& L) {
    Anim& a = s.anim("jump", 0.6);
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    a.scale("body")
        .k(0, 1, 1, kInOut)
        .k(0.1, 1.15, 0.84, kOut)
        .k(0.18, 0.9, 1.12)
        .k(0.32, 0.97, 1.04, kIn)
        .k(0.42, 0.92, 1.1, kOut)
        .k(0.46, 1.18, 0.8, kInOut)
        .k(0.53, 0.95, 1.05, kInOut)
        .k(0.6, 1, 1);
    // Up 30 px between 0.12 and 0.28 and down by 0.44. The shadow's size and alpha use the same
    // three times, and the body's deepest squash comes just after the landing, at 0.46.
    a.translate("hop").k(0, 0, 0).k(0.12, 0, 0, kOut).k(0.28, 0, 30, kIn).k(0.44, 0, 0).k(0.6, 0, 0);
    a.scale("shadow").k(0.12, 1, kOut).k(0.28, 0.62, kIn).k(0.44, 1);
    a.color("shadow").a(0.12, 1, kOut).a(0.28, 0.55, kIn).a(0.44, 1);
    wings(a, {{0, 0}, {0.1, -10}, {0.2, 45}, {0.26, 12}, {0.32, 45}, {0.44, 0}, {0.5, -8}, {0.6, 0}});
    a.rotate("crest")
        .k(0, 0, kInOut)
        .k(0.14, 6)
        .k(0.24, -10, kInOut)
        .k(0.36, 0)
        .k(0.46, 12, kInOut)
        .k(0.54, -4, kInOut)
        .k(0.6, 0);
    a.rotate("tail").k(0, 0, kInOut).k(0.14, -8).k(0.26, 12, kInOut).k(0.4, 0).k(0.47, -10, kInOut).k(0.6, 0);
    a.translate("face")
        .k(0, 0, 0, kInOut)
        .k(0.1, 0, -2)
        .k(0.2, 0, 1.5)
        .k(0.3, 0, 0)
        .k(0.46, 0, -2.5)
        .k(0.55, 0, 0)
        .k(0.6, 0, 0);
    eyes(a, 0.18, Eyes::Happy);
    eyes(a, 0.38, Eyes::Open);
    // The blink goes with the landing. It comes after the switch back to open eyes at 0.38, and
    // its keys are later than those already written.
    blink(a, 0.45);
    crestLife(a, L);
}

void fantasy(skel::Skeleton& s, const BirdLook& L) {
    // Tapped: a delighted hop, a flurry of wings, a wiggle and a heart.
    Anim& a = s.anim("Fantasy", 0.8);
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    a.scale("body")
        .k(0, 1, 1, kInOut)
        .k(0.08, 1.12, 0.88, kOut)
        .k(0.16, 0.93, 1.09, kInOut)
        .k(0.26, 1, 1, kIn)
        .k(0.35, 1.12, 0.88, kOut)
        .k(0.44, 0.97, 1.03, kInOut)
        .k(0.52, 1, 1)
        .k(0.8, 1, 1);
    // The hop is over at 0.34, before the body's wiggle starts at 0.4, so the bird sways with its
    // feet on the ground.
    a.translate("hop").k(0, 0, 0).k(0.08, 0, 0, kOut).k(0.21, 0, 18, kIn).k(0.34, 0, 0).k(0.8, 0, 0);
    a.scale("shadow").k(0.08, 1, kOut).k(0.21, 0.75, kIn).k(0.34, 1);
    a.rotate("body")
        .k(0, 0)
        .k(0.4, 0, kInOut)
        .k(0.5, 8, kInOut)
        .k(0.6, -8, kInOut)
        .k(0.7, 5, kInOut)
        .k(0.8, 0);
    wings(a, {{0, 0}, {0.1, 50}, {0.15, 15}, {0.2, 50}, {0.25, 15}, {0.3, 50}, {0.4, 0}, {0.8, 0}});
    a.rotate("crest")
        .k(0, 0, kInOut)
        .k(0.1, 8)
        .k(0.22, -8, kInOut)
        .k(0.36, 10, kInOut)
        .k(0.5, -6, kInOut)
        .k(0.62, 6, kInOut)
        .k(0.8, 0);
    a.rotate("tail").k(0, 0, kInOut).k(0.2, 14, kInOut).k(0.4, -6, kInOut).k(0.55, 12, kInOut).k(0.8, 0);
    eyes(a, 0.06, Eyes::Happy);
    eyes(a, 0.72, Eyes::Open);
    a.image("beak").k(0.1, "beak_open").k(0.6, "beak");
    // The heart appears at 0.12 at size 0 and has faded to alpha 0 by the end, so it needs no key
    // to take the picture away.
    a.image("heart").k(0.12, "heart");
    a.scale("heart").k(0.12, 0, skel::kBackOut).k(0.3, 1.15, kInOut).k(0.42, 1);
    a.translate("heart").k(0.12, 0, 0, kOut).k(0.8, 4, 20);
    a.color("heart").a(0.12, 1).a(0.55, 1, kIn).a(0.8, 0);
    crestLife(a, L);
}

void aim(skel::Skeleton& s, const BirdLook& L) {
    // Touch down: the bird rears back and fixes its eyes on the board.
    using P = AimPose;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("aim", 0.25);
    a.translate("face").k(0, 0, 0, kOut).k(0.12, 3.2, 4).k(0.25, P::faceX, P::faceY);
    // The gaze arrives at 0.12 and, having no later key, holds there while the body is still
    // settling until 0.25.
    a.translate("pupilL").k(0, 0, 0, kOut).k(0.12, P::pupilX, P::pupilY);
    a.translate("pupilR").k(0, 0, 0, kOut).k(0.12, P::pupilX, P::pupilY);
    a.scale("body").k(0, 1, 1, kOut).k(0.12, 0.95, 1.07, kInOut).k(0.25, P::sx, P::sy);
    a.rotate("body").k(0, 0, kOut).k(0.12, 4.5, kInOut).k(0.25, P::lean);
    // Head, body, wings, tail and crest all overshoot at 0.12 and settle into AimPose at 0.25,
    // which is where aim2 picks them up.
    wings(a, {{0, 0}, {0.12, P::wing + 6}, {0.25, P::wing}}, kOut);
    a.rotate("tail").k(0, 0, kOut).k(0.12, P::tail + 4, kInOut).k(0.25, P::tail);
    a.rotate("crest").k(0, 0, kOut).k(0.12, P::crest - 3, kInOut).k(0.25, P::crest);
    crestLife(a, L);
}

void aim2(skel::Skeleton& s, const BirdLook& L) {
    // Holding the aim: keen, a little jittery with excitement.
    using P = AimPose;
    using skel::kInOut;
    Anim& a = s.anim("aim2", 1.2);
    a.translate("face")
        .k(0, P::faceX, P::faceY, kInOut)
        .k(0.3, P::faceX, P::faceY - 0.6, kInOut)
        .k(0.6, P::faceX, P::faceY, kInOut)
        .k(0.9, P::faceX, P::faceY - 0.6, kInOut)
        .k(1.2, P::faceX, P::faceY);
    for (const char* p : {"pupilL", "pupilR"})
        a.translate(p)
            .k(0, P::pupilX, P::pupilY, kInOut)
            .k(0.35, P::pupilX + 0.8, P::pupilY, kInOut)
            .k(0.7, P::pupilX, P::pupilY + 0.4, kInOut)
            .k(1.2, P::pupilX, P::pupilY);
    a.scale("body")
        .k(0, P::sx, P::sy, kInOut)
        .k(0.3, 0.99, 1.02, kInOut)
        .k(0.6, P::sx, P::sy, kInOut)
        .k(0.9, 0.99, 1.02, kInOut)
        .k(1.2, P::sx, P::sy);
    // The lean is keyed at both ends with the same value. Without it the body would stand upright
    // in this loop and jump at the change from aim.
    a.rotate("body").k(0, P::lean).k(1.2, P::lean);
    wings(a, {{0, P::wing}, {0.3, P::wing + 6}, {0.6, P::wing}, {0.9, P::wing + 6}, {1.2, P::wing}});
    skel::repeatAngle(a.rotate("tail"), 1.2, 0.3, {P::tail, P::tail + 7});
    a.rotate("crest").k(0, P::crest, kInOut).k(0.6, P::crest - 2, kInOut).k(1.2, P::crest);
    blink(a, 0.82);
    crestLife(a, L);
}

void aim3(skel::Skeleton& s, const BirdLook& L) {
    // Release: a cheer-lunge after the ball, then back to rest.
    using P = AimPose;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("aim3", 0.4);
    // From leaning back at 3 the body is thrown forward to -9 in 0.07 s, then swings out in ever
    // smaller steps, 4, -1.5 and 0, the neutral pose of stand.
    a.rotate("body")
        .k(0, P::lean, kOut)
        .k(0.07, -9, kInOut)
        .k(0.18, 4, kInOut)
        .k(0.28, -1.5, kInOut)
        .k(0.4, 0);
    a.scale("body")
        .k(0, P::sx, P::sy, kOut)
        .k(0.07, 1.1, 0.92, kInOut)
        .k(0.18, 0.96, 1.05, kInOut)
        .k(0.28, 1.02, 0.98, kInOut)
        .k(0.4, 1, 1);
    a.translate("face")
        .k(0, P::faceX, P::faceY, kOut)
        .k(0.07, 4, 1, kInOut)
        .k(0.18, 1, 0.5, kInOut)
        .k(0.4, 0, 0);
    for (const char* p : {"pupilL", "pupilR"})
        a.translate(p).k(0, P::pupilX, P::pupilY, kInOut).k(0.18, 1, 1, kInOut).k(0.4, 0, 0);
    wings(a, {{0, P::wing}, {0.07, -25}, {0.18, 10}, {0.3, -3}, {0.4, 0}}, kOut);
    a.rotate("tail").k(0, P::tail, kOut).k(0.07, -12, kInOut).k(0.18, 6, kInOut).k(0.4, 0);
    a.rotate("crest").k(0, P::crest, kOut).k(0.08, 12, kInOut).k(0.2, -5, kInOut).k(0.4, 0);
    a.image("beak").k(0.04, "beak_open").k(0.22, "beak");
    // Eyes shut at 0.05 and open at 0.13 frame the lunge at 0.07, while the beak is open from 0.04
    // to 0.22.
    eyes(a, 0.05, Eyes::Shut);
    eyes(a, 0.13, Eyes::Open);
    crestLife(a, L);
}

// Keys the complete angry pose at one moment, including expression, brows, vein and cheeks. baoqi
// calls it at its end, baoqi2 at both ends and baoqi3 at its start, so the three meet exactly. A
// part added to the rage belongs here too.
void ragePose(Anim& a, double t) {
    using R = RagePose;
    a.scale("body").k(t, R::sx, R::sy);
    a.translate("face").k(t, R::faceX, R::faceY);
    a.rotate("tail").k(t, R::tail);
    a.rotate("crest").k(t, R::crest);
    a.scale("crest").k(t, R::crestScale);
    wings(a, {{t, R::wing}});
    eyes(a, t, Eyes::Angry);
    brows(a, t, R::brow, true);
    a.image("vein").k(t, "vein");
    a.scale("vein").k(t, 1);
    a.color("cheeks").k(t, kCheeksFlushed);
}

void baoqi(skel::Skeleton& s, const BirdLook& L) {
    // The rage arrives: crouch, puff up to a fury, shake with it.
    using R = RagePose;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("baoqi", 0.7);
    a.scale("body")
        .k(0, 1, 1, kInOut)
        .k(0.1, 1.1, 0.88, skel::kBackOut)
        .k(0.22, 1.2, 1.14, kInOut)
        .k(0.45, R::sx, R::sy);
    a.translate("face")
        .k(0, 0, 0, kInOut)
        .k(0.1, 0, -2, kOut)
        .k(0.22, R::faceX, R::faceY + 1, kInOut)
        .k(0.45, R::faceX, R::faceY);
    // A sideways shake of 2.5 px that changes direction every 0.05 s and dies down by 0.6, so the
    // state ends with the bird back in the middle.
    a.translate("hop")
        .k(0.3, 0, 0)
        .k(0.35, 2.5, 0)
        .k(0.4, -2.5, 0)
        .k(0.45, 2.5, 0)
        .k(0.5, -2.5, 0)
        .k(0.55, 1.5, 0)
        .k(0.6, 0, 0);
    a.rotate("crest")
        .k(0, 0, kInOut)
        .k(0.1, 5, skel::kBackOut)
        .k(0.22, R::crest - 4, kInOut)
        .k(0.45, R::crest);
    a.scale("crest").k(0, 1, kInOut).k(0.1, 0.9, skel::kBackOut).k(0.22, 1.35, kInOut).k(0.45, R::crestScale);
    wings(a, {{0, 0}, {0.1, -8}, {0.22, 38}, {0.45, R::wing}});
    a.rotate("tail").k(0, 0, kInOut).k(0.1, -6, skel::kBackOut).k(0.22, R::tail + 6, kInOut).k(0.45, R::tail);
    eyes(a, 0.06, Eyes::Shut);
    eyes(a, 0.2, Eyes::Angry);
    // The brows are keyed directly instead of through brows(), because they appear level at 0.2
    // and then tilt to their full slant by 0.3.
    a.image("browL").k(0.2, "brow");
    a.image("browR").k(0.2, "brow");
    a.rotate("browL").k(0.2, 0, kOut).k(0.3, R::brow);
    a.rotate("browR").k(0.2, 0, kOut).k(0.3, -R::brow);
    a.image("vein").k(0.26, "vein");
    // The vein has size 0 before its picture is shown at 0.26, so it pops up from nothing.
    a.scale("vein").k(0, 0).k(0.26, 0, skel::kBackOut).k(0.38, 1.25, kInOut).k(0.48, 1);
    a.color("cheeks").k(0.1, {1, 1, 1, 1}).k(0.3, kCheeksFlushed);
    a.translate("hop").k(0.7, 0, 0);
    // Called last, so its keys follow those already on each timeline and fix the pose baoqi2
    // starts from.
    ragePose(a, 0.7);
    crestLife(a, L, true);
}

void baoqi2(skel::Skeleton& s, const BirdLook& L) {
    // Rage ball loaded: puffed, trembling, fuming.
    using R = RagePose;
    using skel::kInOut;
    Anim& a = s.anim("baoqi2", 0.6);
    ragePose(a, 0);
    // The key at 0 repeats the values ragePose has just set and adds a curve. The repeated motions
    // below likewise start from RagePose's values; keep them equal, or the loop starts with a
    // jerk.
    a.scale("body")
        .k(0, R::sx, R::sy, kInOut)
        .k(0.15, 1.15, 1.05, kInOut)
        .k(0.3, R::sx, R::sy, kInOut)
        .k(0.45, 1.15, 1.05, kInOut)
        .k(0.6, R::sx, R::sy);
    skel::repeatPair(a.translate("hop"), 0.6, 0.12, {{0, 0}, {1.3, 0.4}, {0, 0}, {-1.3, 0.4}}, skel::kLinear);
    skel::repeatPair(a.scale("vein"), 0.6, 0.3, {{1, 1}, {1.25, 1.25}});
    skel::repeatAngle(a.rotate("wingR"), 0.6, 0.15, {R::wing, R::wing + 10});
    // The left wing's angles are the right's with the sign turned, as in wings(); these two are
    // written out because that helper takes single keys.
    skel::repeatAngle(a.rotate("wingL"), 0.6, 0.15, {-R::wing, -R::wing - 10});
    skel::repeatAngle(a.rotate("crest"), 0.6, 0.2, {R::crest, R::crest + 4});
    a.rotate("tail").k(0.6, R::tail);
    ragePose(a, 0.6);
    crestLife(a, L, true);
}

void baoqi3(skel::Skeleton& s, const BirdLook& L) {
    // The rage ball hits: one great heave, then the fury drains away.
    using R = RagePose;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("baoqi3", 0.5);
    ragePose(a, 0);
    // One heave back to 6 and forward to -8, then a fading swing to 0. ragePose does not key the
    // body's angle, so it starts from 0 here.
    a.rotate("body")
        .k(0, 0, kOut)
        .k(0.07, 6, kInOut)
        .k(0.15, -8, kInOut)
        .k(0.3, 3, kInOut)
        .k(0.4, -1, kInOut)
        .k(0.5, 0);
    a.scale("body")
        .k(0, R::sx, R::sy, kOut)
        .k(0.07, 1.06, 1.16, kInOut)
        .k(0.15, 1.18, 0.9, kInOut)
        .k(0.3, 0.96, 1.05, kInOut)
        .k(0.4, 1.02, 0.98, kInOut)
        .k(0.5, 1, 1);
    a.translate("face")
        .k(0, R::faceX, R::faceY, kOut)
        .k(0.07, -1, 2, kInOut)
        .k(0.15, 4, 0, kInOut)
        .k(0.35, 0, 0);
    wings(a, {{0, R::wing}, {0.07, 10}, {0.15, 50}, {0.3, -4}, {0.5, 0}}, kOut);
    a.rotate("tail").k(0, R::tail, kOut).k(0.15, -10, kInOut).k(0.5, 0);
    a.rotate("crest")
        .k(0, R::crest, kOut)
        .k(0.07, 6, kInOut)
        .k(0.17, -14, kInOut)
        .k(0.32, 4, kInOut)
        .k(0.5, 0);
    a.scale("crest").k(0, R::crestScale, kOut).k(0.15, 1.3, kInOut).k(0.35, 1);
    a.image("beak").k(0.12, "beak_open").k(0.32, "beak");
    a.scale("vein").k(0, 1, kInOut).k(0.1, 1.2, kInOut).k(0.22, 0);
    // The picture is taken away at the moment its scale reaches 0, so nothing is seen to vanish.
    a.image("vein").k(0.22, nullptr);
    eyes(a, 0.28, Eyes::Open);
    // Eyes and brows change back together at 0.28. From here on, every part of the rage returns to
    // neutral, the last of them at 0.5, ready for stand.
    brows(a, 0.28, 0, false);
    a.color("cheeks").k(0.15, kCheeksFlushed).k(0.35, {1, 1, 1, 1});
    a.translate("hop").k(0, 0, 0).k(0.5, 0, 0);
    crestLife(a, L, true);
}

// The sad counterpart of ragePose: die ends on it, die2 begins and ends on it. It leaves the tear
// alone, which belongs to die2.
void sadPose(Anim& a, double t) {
    using S = SadPose;
    a.scale("body").k(t, S::sx, S::sy);
    a.translate("face").k(t, S::faceX, S::faceY);
    a.rotate("crest").k(t, S::crest);
    a.scale("crest").k(t, 0.92);
    a.rotate("tail").k(t, S::tail);
    wings(a, {{t, S::wing}});
    eyes(a, t, Eyes::Sad);
    brows(a, t, S::brow, true);
}

void die(skel::Skeleton& s, const BirdLook& L) {
    // Out of luck: a flinch, then everything droops.
    using S = SadPose;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("die", 0.7);
    a.scale("body")
        .k(0, 1, 1, kOut)
        .k(0.1, 0.94, 1.07, kInOut)
        .k(0.26, 1.12, 0.85, kInOut)
        .k(0.42, 1.05, 0.92, kInOut)
        .k(0.7, S::sx, S::sy);
    a.translate("face")
        .k(0, 0, 0, kOut)
        .k(0.1, 0, 1.5, kInOut)
        .k(0.3, S::faceX, S::faceY - 0.8, kInOut)
        .k(0.7, S::faceX, S::faceY);
    a.rotate("crest").k(0, 0, kOut).k(0.1, -6, kInOut).k(0.32, S::crest + 6, kInOut).k(0.7, S::crest);
    // Ends on the same 0.92 that sadPose keys at 0.7, so the crest keeps its size from 0.32 on.
    a.scale("crest").k(0, 1, kInOut).k(0.32, 0.92);
    a.rotate("tail").k(0, 0, kOut).k(0.1, 6, kInOut).k(0.34, S::tail - 4, kInOut).k(0.7, S::tail);
    wings(a, {{0, 0}, {0.1, 18}, {0.32, S::wing - 3}, {0.7, S::wing}});
    eyes(a, 0.05, Eyes::Shut);
    eyes(a, 0.22, Eyes::Sad);
    a.image("browL").k(0.22, "brow");
    a.image("browR").k(0.22, "brow");
    a.rotate("browL").k(0.22, 0, kOut).k(0.36, S::brow);
    a.rotate("browR").k(0.22, 0, kOut).k(0.36, -S::brow);
    // Repeats the final pose in full at the end, after the timelines above have reached the same
    // values on their own.
    sadPose(a, 0.7);
    crestLife(a, L);
}

void die2(skel::Skeleton& s, const BirdLook& L) {
    // Moping: slow sighs, a sway, a tear that wells up and rolls down.
    using S = SadPose;
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("die2", 1.6);
    sadPose(a, 0);
    a.scale("body")
        .k(0, S::sx, S::sy, kInOut)
        .k(0.8, S::sx + 0.025, S::sy - 0.03, kInOut)
        .k(1.6, S::sx, S::sy);
    a.rotate("body").k(0, 0, kInOut).k(0.4, 2, kInOut).k(0.8, 0, kInOut).k(1.2, -2, kInOut).k(1.6, 0);
    a.translate("face")
        .k(0, S::faceX, S::faceY, kInOut)
        .k(0.8, S::faceX, S::faceY - 0.7, kInOut)
        .k(1.6, S::faceX, S::faceY);
    a.image("tear").k(0.15, "tear").k(1.05, nullptr);
    // The tear swells in place until 0.5, sliding 2.5 px, then falls to 17 px below its start by
    // 1.0. It fades out over the last quarter second of the fall, and the picture is removed
    // afterwards, at 1.05.
    a.translate("tear").k(0.15, 0, 0, kOut).k(0.5, 0, -2.5, kIn).k(1.0, -1, -17);
    a.scale("tear").k(0.15, 0.3, kOut).k(0.5, 1).k(1.0, 0.85);
    a.color("tear").a(0.15, 1).a(0.75, 1, kIn).a(1.0, 0);
    // A blink done by hand, because blink() would end on open, dry eyes. The second call brings
    // the sad eyes back.
    eyes(a, 1.2, Eyes::Shut);
    eyes(a, 1.32, Eyes::Sad);
    sadPose(a, 1.6);
    crestLife(a, L);
}

void win(skel::Skeleton& s, const BirdLook& L) {
    // Victory: bouncing for joy, wings high, beak wide, sparkles.
    using skel::kIn;
    using skel::kInOut;
    using skel::kOut;
    Anim& a = s.anim("win", 0.7);
    // Starts and ends on the same squashed pose, 1.1 by 0.9, not on the neutral one, so each round
    // of the loop leads straight into the next leap.
    a.scale("body")
        .k(0, 1.1, 0.9, kOut)
        .k(0.1, 0.92, 1.1, kInOut)
        .k(0.26, 1, 1, kIn)
        .k(0.42, 0.95, 1.06, kOut)
        .k(0.5, 1.14, 0.86, kInOut)
        .k(0.7, 1.1, 0.9);
    a.translate("hop").k(0, 0, 0).k(0.06, 0, 0, kOut).k(0.26, 0, 26, kIn).k(0.46, 0, 0).k(0.7, 0, 0);
    a.scale("shadow").k(0.06, 1, kOut).k(0.26, 0.68, kIn).k(0.46, 1);
    wings(a, {{0, 20}, {0.1, 65}, {0.18, 25}, {0.26, 65}, {0.34, 25}, {0.42, 65}, {0.5, 20}, {0.7, 20}});
    a.rotate("crest").k(0, 0, kInOut).k(0.2, -8, kInOut).k(0.48, 10, kInOut).k(0.7, 0);
    a.rotate("tail").k(0, 0, kInOut).k(0.22, 14, kInOut).k(0.5, -8, kInOut).k(0.7, 0);
    a.rotate("body").k(0, 0, kInOut).k(0.26, -4, kInOut).k(0.46, 0).k(0.7, 0);
    eyes(a, 0, Eyes::Happy);
    a.image("beak").k(0, "beak_open");
    for (const char* sp : {"sparkle1", "sparkle2"}) a.image(sp).k(0, "sparkle");
    // Each sparkle has size 0 at both ends of the loop and turns only while it is visible. The
    // second runs 0.25 s after the first and turns the other way.
    a.scale("sparkle1").k(0, 0).k(0.1, 0, skel::kBackOut).k(0.22, 1.2, kIn).k(0.4, 0).k(0.7, 0);
    a.rotate("sparkle1").k(0.1, 0).k(0.4, 90);
    a.scale("sparkle2").k(0, 0).k(0.35, 0, skel::kBackOut).k(0.47, 1.1, kIn).k(0.65, 0).k(0.7, 0);
    a.rotate("sparkle2").k(0.35, 0).k(0.65, -90);
    crestLife(a, L);
}

// Builds a bird in three steps that refer to each other by name: pictures first, then the rig that
// uses them, then the thirteen states that move the parts. Since all birds share the names body,
// tail, crest and so on, one set of states serves all of them. The result is what write returns.
bool buildBird(const content::Context& c, const BirdLook& L) {
    skel::Skeleton s(L.name);
    drawBody(s, L);
    drawWing(s, L, "wingR", 1);
    drawWing(s, L, "wingL", -1);
    drawTail(s, L);
    drawCrest(s, L);
    drawFace(s, L);
    drawExtras(s, L);
    rig(s, L);
    fantasy(s, L);
    aim(s, L);
    aim2(s, L);
    aim3(s, L);
    baoqi(s, L);
    baoqi2(s, L);
    baoqi3(s, L);
    die(s, L);
    die2(s, L);
    jump(s, L);
    stand(s, L);
    stand2(s, L);
    win(s, L);
    return s.write(c);
}

}  // namespace

// The name in outputsOf has to be the one in the look that is passed on: kBomb carries "niao001".
// The same pairing holds for the two recipes below.
CONTENT_RECIPE("skel-niao001", ({}), (skel::outputsOf("niao001")),
               [](const content::Context& c) { return buildBird(c, kBomb); });
CONTENT_RECIPE("skel-niao002", ({}), (skel::outputsOf("niao002")),
               [](const content::Context& c) { return buildBird(c, kBolt); });
CONTENT_RECIPE("skel-niao003", ({}), (skel::outputsOf("niao003")),
               [](const content::Context& c) { return buildBird(c, kPom); });
