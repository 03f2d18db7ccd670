#pragma once

#include <string>

#include "engine/render/SdlRenderTarget.h"

struct SDL_Surface;

namespace quill {

// Draws into an RGBA surface in memory with SDL's software renderer: the
// renderer of pixel tests, screenshots of scripted runs and benchmarks. Needs
// no window and no video subsystem.
class OffscreenRenderer : public SdlRenderTarget {
public:
    explicit OffscreenRenderer(Size pixels);
    OffscreenRenderer(int width, int height) : OffscreenRenderer(Size{float(width), float(height)}) {}
    ~OffscreenRenderer() override;

    // Writes the surface as it is now (the last frame once endFrame ran).
    bool saveScreenshot(const std::string& pngPath) override;
    // One pixel, origin at the top left with y down as in the saved image.
    // Transparent black outside the surface.
    [[nodiscard]] Color4B readPixel(int x, int y);
    // The pixels, current as of the last flush (endFrame flushes).
    SDL_Surface* getSurface() const { return surface_; }

protected:
    bool keepsPicture() const override { return true; }
    SDL_Surface* softwareSurface() override { return surface_; }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace quill
