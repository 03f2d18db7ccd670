#pragma once

#include "engine/render/FrameDamage.h"

namespace quill {

// What SDL's software renderer makes of two triangles it takes for a blit
// (an upright rectangle of one colour, corners a top left and b bottom right
// among xy and uv): worked out with its own sums, so that a blit of ours
// lands on exactly its pixels. The texel rectangle comes from the texture
// coordinates, the pixel rectangle is truncated from the corners; equal sizes
// make a 1:1 blit clipped as its blitter clips, others a scaled blit clipped
// and rounded as its scaler does. Scaled here means filtered bilinearly into
// a picture of the clipped size, then blitted 1:1 from there.
struct SoftwareBlitPlan {
    enum class Kind {
        Nothing,  // SDL would draw nothing
        Plain,    // 1:1: w x h from (sx, sy) to (dx, dy)
        Scaled,   // sw x sh from (sx, sy) filtered to dw x dh at (dx, dy)
        SdlOnly,  // anything else (mirrored, filled, clipped by the target's edge): SDL's to draw
    };
    Kind kind = Kind::SdlOnly;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int dx = 0, dy = 0, dw = 0, dh = 0;
    bool whole = true;  // a scaled blit the clip left as it was
};

// The texel rectangle SDL takes from the texture coordinates of corners a
// (top left) and b (bottom right) of a texW x texH texture, before clipping,
// and the pixel size it truncates from their places.
struct SoftwareBlitSizes {
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int dw = 0, dh = 0;
};
SoftwareBlitSizes softwareBlitSizes(const float* xy, const float* uv, int a, int b, int texW, int texH);

// For a texW x texH texture drawn onto a viewW x viewH target clipped to clip.
SoftwareBlitPlan planSoftwareBlit(const float* xy, const float* uv, int a, int b, int texW, int texH,
                                  int viewW, int viewH, const PixelBox& clip);

}  // namespace quill
