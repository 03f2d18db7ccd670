/*
 * Creates the SDL renderer for a window and carries each finished frame to the screen. The
 * constructor settles which of two paths is used: an accelerated renderer with render targets
 * draws between the two frame hooks into a texture, which is then copied to the window and
 * presented, while a software one draws into the window's surface and hands over just the damaged
 * rectangles. Screenshots read from that texture once it holds a finished frame, and otherwise
 * from the current render target.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Log.h"

namespace quill {

namespace {
SDL_Renderer* makeRenderer(SDL_Window* window, SdlRenderer::Kind kind, bool vsync) {
    if (!window) {
        log("renderer: no window to draw into");
        return nullptr;
    }
    if (kind == SdlRenderer::Kind::Software) {
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!r) log("renderer: cannot create a software renderer for the window: %s", SDL_GetError());
        return r;
    }
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (r) return r;
    // Copied now because the second attempt can overwrite SDL's error text, and the log line needs
    // the first reason.
    std::string why = SDL_GetError();
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (r) {
        log("renderer: no accelerated renderer (%s); drawing in software", why.c_str());
        return r;
    }
    log("renderer: cannot create a renderer for the window: %s", SDL_GetError());
    return nullptr;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, Kind kind, bool vsync)
    : SdlRenderTarget(makeRenderer(window, kind, vsync)), window_(window) {
    if (!renderer_) return;
    // Asked of the renderer actually obtained, since a request for Accelerated may have fallen
    // back to software.
    SDL_RendererInfo info;
    bool known = SDL_GetRendererInfo(renderer_, &info) == 0;
    accelerated_ = known && (info.flags & SDL_RENDERER_ACCELERATED);
    software_ = known && (info.flags & SDL_RENDERER_SOFTWARE);
    useFrameTexture_ = !software_ && SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

SdlRenderer::~SdlRenderer() {
    // For bench/window-measure.sh, which reads the rate frames reached the screen at.
    if (presented_ > 1) {
        // The clock starts after the first present, so that one is not counted: 61 presents are
        // logged as 60 frames.
        double seconds = static_cast<double>(SDL_GetTicks64() - firstPresentTicks_) / 1000.0;
        logDebug("renderer: presented %llu frames in %.3f s", static_cast<unsigned long long>(presented_ - 1),
                 seconds);
    }
    // Must go before destroyRenderer: SDL frees a renderer's textures along with it, which would
    // leave frame_ dangling.
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    destroyRenderer();
}

void SdlRenderer::onBeginFrame() {
    if (!useFrameTexture_) return;
    // With a texture bound, SDL reports that texture's size as the output size, so a window resize
    // would go unnoticed.
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!frame_ || w != frameW_ || h != frameH_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = w > 0 && h > 0
                     ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                     : nullptr;
        frameW_ = w;
        frameH_ = h;
        // A new texture's content is undefined until onEndFrame has run once.
        hasFrame_ = false;
        if (!frame_) {
            log("renderer: cannot make a %dx%d frame texture (%s); drawing to the window directly", w, h,
                SDL_GetError());
            // Nothing turns this on again, so later frames go straight to the window too.
            useFrameTexture_ = false;
            return;
        }
    }
    SDL_SetRenderTarget(renderer_, frame_);
}

void SdlRenderer::onEndFrame() {
    if (useFrameTexture_ && frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        // Copies the pixels as they are; blending would mix translucent ones with the undefined
        // back buffer.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        hasFrame_ = true;
    }
    if (software_) {
        // What SDL's present does for a software window, limited to the
        // rectangles this frame drew: the rest of the screen already shows
        // the same pixels, and handing them over again costs a copy each.
        SDL_RenderFlush(renderer_);
        const std::vector<PixelBox>& damage = getDamageLastFrame();
        rects_.clear();
        // Boxes exclude their far edge, so x0 = 10, x1 = 30 gives a width of 20.
        for (const PixelBox& r : damage) rects_.push_back(SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        // If the partial update fails, the whole window is presented instead.
        if (!rects_.empty() &&
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) != 0)
            SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    if (presented_++ == 0) firstPresentTicks_ = SDL_GetTicks64();
}

SDL_Surface* SdlRenderer::softwareSurface() {
    // The software renderer draws into the window's surface, which SDL
    // remakes after a resize; asked each time, it is the one SDL draws into.
    return software_ ? SDL_GetWindowSurface(window_) : nullptr;
}

bool SdlRenderer::saveScreenshot(const std::string& pngPath) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    if (useFrameTexture_ && frame_ && hasFrame_) {
        w = frameW_;
        h = frameH_;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        log("renderer: cannot make a %dx%d screenshot surface: %s", w, h, SDL_GetError());
        return false;
    }
    // May be called with a frame's target bound, so the binding is put back after reading.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (useFrameTexture_ && frame_ && hasFrame_) SDL_SetRenderTarget(renderer_, frame_);
    int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    SDL_SetRenderTarget(renderer_, previous);
    // A failed read skips the save, so no file is written from unread pixels.
    bool ok = read == 0 && IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok) log("renderer: cannot save screenshot %s: %s", pngPath.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace quill
