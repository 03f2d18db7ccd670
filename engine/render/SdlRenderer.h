#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SdlRenderTarget.h"

struct SDL_Window;
struct SDL_Texture;
struct SDL_Rect;

namespace quill {

// Draws into a window the desktop shell made: with an accelerated SDL
// renderer (falling back to the software one when the driver has none) or
// with SDL's software renderer outright.
//
// An accelerated frame is drawn into an off-screen texture of the window's
// pixel size and then copied to the window, so saveScreenshot always has the
// last finished frame (a window's back buffer is undefined after it is
// shown). The software renderer draws into the window's own surface, which
// keeps the last frame anyway, so it is spared that copy. Where render
// targets are not supported it draws straight to the window and a screenshot
// reads whatever the back buffer holds.
class SdlRenderer : public SdlRenderTarget {
public:
    enum class Kind { Accelerated, Software };

    // The window must outlive the renderer. An accelerated renderer wants a
    // window made for OpenGL, or SDL remakes the window (it flashes). vsync
    // waits for the display on present.
    explicit SdlRenderer(SDL_Window* window, Kind kind = Kind::Accelerated, bool vsync = true);
    ~SdlRenderer() override;

    bool saveScreenshot(const std::string& pngPath) override;
    bool isAccelerated() const { return accelerated_; }
    SDL_Window* getWindow() const { return window_; }

protected:
    void onBeginFrame() override;
    void onEndFrame() override;
    // The software renderer's window surface keeps what was drawn; an
    // OpenGL back buffer is undefined after a present.
    bool keepsPicture() const override { return software_; }
    SDL_Surface* softwareSurface() override;

private:
    SDL_Window* window_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool accelerated_ = false;
    bool software_ = false;
    bool useFrameTexture_ = false;
    bool hasFrame_ = false;
    std::vector<SDL_Rect> rects_;
    std::uint64_t presented_ = 0;
    std::uint64_t firstPresentTicks_ = 0;
};

}  // namespace quill
