#pragma once

#include <string>

#include "engine/render/SdlRenderTarget.h"

struct SDL_Window;
struct SDL_Texture;

namespace quill {

// Draws into a window the desktop shell made. Uses an accelerated SDL
// renderer when the driver has one and the software one otherwise.
//
// Each frame is drawn into an off-screen texture of the window's pixel size
// and then copied to the window, so saveScreenshot always has the last
// finished frame (a window's back buffer is undefined after it is shown).
// Where render targets are not supported it draws straight to the window and
// a screenshot reads whatever the back buffer holds.
class SdlRenderer : public SdlRenderTarget {
public:
    // The window must outlive the renderer. vsync waits for the display on present.
    explicit SdlRenderer(SDL_Window* window, bool vsync = true);
    ~SdlRenderer() override;

    bool saveScreenshot(const std::string& pngPath) override;
    bool isAccelerated() const { return accelerated_; }
    SDL_Window* getWindow() const { return window_; }

protected:
    void onBeginFrame() override;
    void onEndFrame() override;

private:
    SDL_Window* window_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    bool accelerated_ = false;
    bool useFrameTexture_ = false;
    bool hasFrame_ = false;
};

}  // namespace quill
