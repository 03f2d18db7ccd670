#pragma once

// The ball as play shows it, drawn on the board's atlas and on the cover:
// glossy, lit from the top left, with its colour-blind symbol embossed.

#include <cairo.h>

#include "Balls.h"
#include "Canvas.h"

namespace play {

// A glossy ball of outer radius R (outline included): body gradient, the
// embossed symbol, a rim light at the bottom right, the highlight at the top
// left and the outline at 85 %. A pearl gets a pale rainbow sheen instead of
// a darker rim.
void drawBall(cairo_t* cr, double cx, double cy, double R, content::Rgba base, content::BallSymbol sym,
              bool pearl = false);
// Ball type 0..6 in its colour with its symbol (0 is the pearl).
void drawBall(cairo_t* cr, double cx, double cy, double R, int type);
// A clear soap bubble: nearly empty inside so what it holds shows.
void drawBubble(cairo_t* cr, double cx, double cy, double R, double alpha = 1.0);

}  // namespace play
