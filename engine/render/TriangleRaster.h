#pragma once

#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/FrameDamage.h"

namespace quill {

// 32-bit pixels in memory, 8 bits a channel, in any channel order.
struct PixelPlane {
    std::uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    std::uint32_t format = 0;  // an SDL pixel format
    int rShift = 0, gShift = 0, bShift = 0, aShift = 0;
    bool hasAlpha = false;

    // False (and the plane left unusable) for any format but the 32-bit ones
    // with 8-bit channels.
    bool describe(std::uint32_t sdlFormat, void* pixels, int pitch, int width, int height);
};

// One corner as the renderer hands it over: target pixels (y down),
// texture coordinates in 0..1, colour.
struct RasterCorner {
    float x = 0.f, y = 0.f, u = 0.f, v = 0.f;
    Color4B colour;
};

enum class RasterBlend : std::uint8_t { Copy, Blend, Add };

// Draws a textured triangle with exactly the pixels SDL's software renderer
// gives it (same corner rounding, fill rule, texel choice, colour and alpha
// arithmetic), only without its per-pixel divisions and without visiting the
// half of the bounding box the triangle does not cover: several times
// cheaper, which matters for turned pictures, drawn as triangles every frame.
//
// texture holds the pixels; heldFormat is the format SDL keeps the texture
// in (it copies pixels straight when that matches the target's and nothing
// modulates them). Drawing stays inside clip. Returns false, having drawn
// nothing, for input SDL would treat differently from this (a texture
// coordinate outside the texture, sums too large for SDL's own integers);
// the caller then leaves the triangle to SDL.
bool drawTexturedTriangle(const PixelPlane& texture, std::uint32_t heldFormat, const PixelPlane& target,
                          const PixelBox& clip, const RasterCorner& c0, const RasterCorner& c1,
                          const RasterCorner& c2, RasterBlend blend);

}  // namespace quill
