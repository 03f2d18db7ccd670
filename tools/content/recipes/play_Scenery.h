#pragma once

// The meadow under the sky that the play background and the cover share:
// sky, clouds, rolling hills, grass, flowers and the speckle that keeps big
// fills from banding.

#include <cairo.h>

#include <cstdint>

#include "Canvas.h"

namespace play {

void skyGradient(cairo_t* cr, double w, double y0, double y1, content::Rgba top, content::Rgba horizon);
// A cartoon cloud: round puffs on a flat base, white with a bluish belly.
void drawCloud(cairo_t* cr, double x, double y, double s, double alpha, double outline);
// A rolling hill: a band whose top edge is a sum of gentle waves.
void hillPath(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, double bottom);
// The height of that top edge at x.
double hillTop(double x, double baseY, double amp, double freq, double phase);
void drawHill(cairo_t* cr, double w, double baseY, double amp, double freq, double phase, double bottom,
              content::Rgba top, content::Rgba low, double outline);
void drawGrassTuft(cairo_t* cr, double x, double y, double h, content::Rgba c);
void drawFlower(cairo_t* cr, double x, double y, double r, content::Rgba petal, bool outlined);
// Soft speckle so big flat fills do not band in the JPEG.
void speckle(cairo_t* cr, double x0, double y0, double w, double h, int count, content::Rgba c,
             std::uint32_t seed);

}  // namespace play
