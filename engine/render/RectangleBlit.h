#pragma once

#include "engine/base/Types.h"
#include "engine/render/TriangleRaster.h"

namespace quill {

// Blends a rectangle of an ARGB picture 1:1 into an XRGB target (a window's
// surface) with exactly the pixels SDL's software blitter gives the same
// blit: its SIMD blend for a plain picture, its generic arithmetic for a
// tinted or faded one or for additive blending. Several pixels at a time
// and without a branch per pixel, which is most of what SDL's spends. A
// picture in the target's own format is copied (Copy) as SDL copies it.
//
// The rectangle (w x h at sx, sy in the picture, dx, dy in the target) must
// already be clipped to both. Returns false, having drawn nothing, for what
// SDL would do some other way (other formats, a tinted copy, a plain blend
// where SDL's SIMD blend is not the one it uses); the caller then leaves the
// blit to SDL.
bool blitRectangle(const PixelPlane& picture, const PixelPlane& target, int sx, int sy, int dx, int dy, int w,
                   int h, Color4B modulate, RasterBlend blend);

}  // namespace quill
