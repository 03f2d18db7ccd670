#pragma once

#include <memory>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

#ifdef __ANDROID__
struct ANativeWindow;
#endif

namespace featherpop::jni {

// What the activity gives the game to draw on. A phone hands over the window
// of its SurfaceView; a session in a desktop Java VM has no window and draws
// off-screen, through the same software render target the desktop's
// headless runs use.
class HostSurface {
public:
    virtual ~HostSurface() = default;
    // A renderer for the surface at its current size; null (logged) when the
    // surface cannot be drawn on at that size.
    [[nodiscard]] virtual std::unique_ptr<quill::Renderer> makeRenderer(quill::Size pixels) = 0;
};

// Draws into memory only: the JVM session and any host without a window.
[[nodiscard]] std::unique_ptr<HostSurface> makeOffscreenSurface();

#ifdef __ANDROID__
// Takes over the caller's reference to window and releases it when destroyed.
[[nodiscard]] std::unique_ptr<HostSurface> makeWindowSurface(ANativeWindow* window);
#endif

}  // namespace featherpop::jni
