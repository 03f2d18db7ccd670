/*
 * Pairs a surface in memory with a software renderer that draws into it, and reads the pixels back
 * as a PNG or one at a time. Both readers first run pending drawing, since SDL may still hold
 * queued commands.
 */
#include "engine/render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Log.h"

namespace quill {

namespace {
SDL_Surface* makeSurface(Size pixels) {
    // Fractions are cut before the check: a width of 0.5 becomes 0 and is refused, 480.9 becomes
    // 480.
    int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    if (w <= 0 || h <= 0) {
        log("offscreen renderer: bad size %gx%g", static_cast<double>(pixels.width),
            static_cast<double>(pixels.height));
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) log("offscreen renderer: cannot make a %dx%d surface: %s", w, h, SDL_GetError());
    return s;
}

SDL_Renderer* makeSoftwareRenderer(SDL_Surface* s) {
    // A failed surface leaves the renderer null too; saves then return false and reads give
    // transparent black.
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) log("offscreen renderer: cannot make a software renderer: %s", SDL_GetError());
    return r;
}
}  // namespace

// The base starts without a renderer: the surface the renderer draws into is
// our member, so it only exists once the base is built.
OffscreenRenderer::OffscreenRenderer(Size pixels) : SdlRenderTarget(nullptr), surface_(makeSurface(pixels)) {
    renderer_ = makeSoftwareRenderer(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
    // Must come before the surface is freed, as the renderer draws into it.
    destroyRenderer();
    if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::saveScreenshot(const std::string& pngPath) {
    if (!surface_) return false;
    flush();
    if (renderer_) SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, pngPath.c_str()) != 0) {
        log("offscreen renderer: cannot save %s: %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

Color4B OffscreenRenderer::readPixel(int x, int y) {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    flush();
    if (renderer_) SDL_RenderFlush(renderer_);
    // Rows lie pitch bytes apart, not always 4 * w: with pitch 1920, pixel (3, 2) starts at byte
    // 3852.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 p;
    SDL_memcpy(&p, row + x * 4, 4);
    Color4B c;
    SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace quill
