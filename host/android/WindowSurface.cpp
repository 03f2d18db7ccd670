#ifdef __ANDROID__

#include <SDL.h>
#include <android/native_window.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "host/android/HostSurface.h"

namespace featherpop::jni {

namespace {

// The scene drawn by SDL's software renderer into memory, as off-screen, then
// copied into the window's buffer and posted at the end of each frame.
class WindowRenderer : public quill::OffscreenRenderer {
public:
    WindowRenderer(ANativeWindow* window, quill::Size pixels) : OffscreenRenderer(pixels), window_(window) {
        ANativeWindow_acquire(window_);
        // The buffer takes the surface's pixel layout (RGBA bytes in memory),
        // so a frame is a row-by-row copy.
        ANativeWindow_setBuffersGeometry(window_, static_cast<int>(pixels.width),
                                         static_cast<int>(pixels.height), WINDOW_FORMAT_RGBA_8888);
    }
    ~WindowRenderer() override { ANativeWindow_release(window_); }

protected:
    void onEndFrame() override {
        flush();
        if (renderer_) SDL_RenderFlush(renderer_);
        SDL_Surface* s = getSurface();
        if (!s) return;
        ANativeWindow_Buffer buffer;
        if (ANativeWindow_lock(window_, &buffer, nullptr) != 0) {
            if (!loggedLock_) quill::log("window surface: cannot lock the window's buffer");
            loggedLock_ = true;
            return;
        }
        const int rows = std::min(s->h, buffer.height);
        const std::size_t rowBytes = static_cast<std::size_t>(std::min(s->w, buffer.width)) * 4;
        auto* dst = static_cast<std::uint8_t*>(buffer.bits);
        const auto* src = static_cast<const std::uint8_t*>(s->pixels);
        for (int y = 0; y < rows; ++y)
            std::memcpy(dst + static_cast<std::size_t>(y) * buffer.stride * 4, src + y * s->pitch, rowBytes);
        ANativeWindow_unlockAndPost(window_);
    }

private:
    ANativeWindow* window_;
    bool loggedLock_ = false;
};

class WindowSurface : public HostSurface {
public:
    explicit WindowSurface(ANativeWindow* window) : window_(window) {}
    ~WindowSurface() override { ANativeWindow_release(window_); }

    std::unique_ptr<quill::Renderer> makeRenderer(quill::Size pixels) override {
        auto renderer = std::make_unique<WindowRenderer>(window_, pixels);
        if (!renderer->isValid()) return nullptr;
        return renderer;
    }

private:
    ANativeWindow* window_;
};

}  // namespace

std::unique_ptr<HostSurface> makeWindowSurface(ANativeWindow* window) {
    return std::make_unique<WindowSurface>(window);
}

}  // namespace featherpop::jni

#endif  // __ANDROID__
