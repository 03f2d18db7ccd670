/*
 * Supplies the surface used when there is no window to draw on: its renderer draws into memory at
 * the requested pixel size, and is null if it could not be set up.
 */
#include "engine/render/OffscreenRenderer.h"
#include "host/android/HostSurface.h"

namespace featherpop::jni {

namespace {

class OffscreenSurface : public HostSurface {
public:
    std::unique_ptr<quill::Renderer> makeRenderer(quill::Size pixels) override {
        auto renderer = std::make_unique<quill::OffscreenRenderer>(pixels);
        if (!renderer->isValid()) return nullptr;  // the renderer logged why
        return renderer;
    }
};

}  // namespace

std::unique_ptr<HostSurface> makeOffscreenSurface() {
    return std::make_unique<OffscreenSurface>();
}

}  // namespace featherpop::jni
