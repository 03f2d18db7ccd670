#pragma once

// Pieces several interface sheets draw: balls and soap bubbles as the HUD
// and tutorials show them, buttons, badges, arrows, bolts, twinkles, the
// stopwatch, the little bird and the fairy of the tutorials, and the writer
// every sheet ends with.
//
// Frames are drawn at the size the game shows them (1 pixel per design
// point); where the game places a child at fixed coordinates inside a frame
// (the count on a badge, the digits on the time board, the filled star on
// its marker) the frame is sized so the child lands where it looks right.

#include <cairo.h>

#include <string>

#include "AtlasWriter.h"
#include "Canvas.h"
#include "Recipe.h"

namespace ui {

using content::AtlasWriter;
using content::Canvas;
using content::kOutline;
using content::kWhite;
using content::Rgba;

// The prop bubble's frame size.
inline constexpr int kBubble = 84;

// A star lit from the top left, outlined.
void softStar(cairo_t* cr, double cx, double cy, double outer, double inner, Rgba top, Rgba bottom,
              double outline);

// A glossy ball like those on the board: the body from Canvas, then its
// symbol; type 0 is the pearl special ball with its pale rainbow sheen.
void ball(const Canvas& c, double cx, double cy, double r, int type);

// A clear soap bubble: a faint blue body that is nearly clear in the middle,
// a dark rim and a curved white shine, so what sits under it shows through.
void soapBubble(cairo_t* cr, double cx, double cy, double r, double rimAlpha = 0.75);

// A glossy round button body (pause, close) in a base colour.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgba base);

// The body of a rounded button filling the canvas: a darker lip below, the
// lit face and a shine along its top half. Its face is (h - 6) high.
void pillBody(const Canvas& c, Rgba base);
// A rounded button with a lip, a shine along its top half and a word.
void pillButton(const Canvas& c, Rgba base, const std::string& word, double textSize);

// A fat arrow from (x1, y1) to (x2, y2): shaft of the given width, head
// twice as wide.
void fatArrow(cairo_t* cr, double x1, double y1, double x2, double y2, double width, Rgba top, Rgba bottom,
              double outline = 2);

// A zigzag lightning bolt between two points.
void bolt(cairo_t* cr, double x1, double y1, double x2, double y2, double width);

// Four-pointed twinkle.
void twinkle(cairo_t* cr, double cx, double cy, double r, Rgba c = kWhite);

// A stopwatch, face white, rim in the secondary orange; frac of the face is
// swept in red to show time running out.
void stopwatch(cairo_t* cr, double cx, double cy, double r, double frac);

// A small green "+N" badge: adding something.
void plusBadge(cairo_t* cr, double cx, double cy, double r, const std::string& text, double size);

// The bird that sits in a bubble on rescue stages: round, yellow, friendly.
void littleBird(cairo_t* cr, double cx, double cy, double s, bool flying = false);

// A sprite of the top row: a small glowing leaf-green fairy with wings.
void fairy(cairo_t* cr, double cx, double cy, double s);

// The burst of a popped ball: a soft splash in its colour with droplets.
void popBurst(cairo_t* cr, double cx, double cy, double r, Rgba colour);

// A row of aim dots from (x1, y1) to (x2, y2), getting bigger towards the
// end, as the aim guide draws them.
void aimDots(cairo_t* cr, double x1, double y1, double x2, double y2, int n, double r);

// The bubble a prop sits in, kBubble across; the HUD shows it as
// "img/game/paopao.png" and dialogs ask for it as "img/ui/paopao.png".
void drawPropBubble(const Canvas& c);
// The "max" mark on a full prop, 40 x 20, under both names as well.
void drawMaxMark(const Canvas& c);

// Draws a sheet with `build` and writes NAME.png and NAME.plist.
bool writeAtlas(const content::Context& c, const std::string& name, void (*build)(AtlasWriter&));

}  // namespace ui
