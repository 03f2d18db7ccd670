#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quill {

// What the window and the off-screen renderers share: drawing the scene's
// triangles through an SDL renderer with SDL_RenderGeometry.
//
// Design points map onto the whole target: x scales by pixels.width /
// designVisible.width, y by pixels.height / designVisible.height, flipped so
// that design y grows upwards. Consecutive calls with the same texture and
// blend mode are merged into one SDL call, so order is kept exactly while a
// frame of sprites from one atlas costs a handful of SDL calls. A call whose
// vertices all lie beyond one edge of the target is dropped before it costs
// SDL (or a texture upload) anything.
//
// Colours are straight (not premultiplied) alpha, as images load from PNG:
// Normal blending is dst = src*a + dst*(1-a); Additive is dst = src*a + dst.
// An opaque texture drawn with Normal blending at full opacity gives exactly
// src, so it is copied without blending: a full-screen backdrop then costs a
// copy instead of a read, a multiply and a write per pixel.
class SdlRenderTarget : public Renderer {
public:
    ~SdlRenderTarget() override;
    SdlRenderTarget(const SdlRenderTarget&) = delete;
    SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

    void beginFrame(Color4B clear, Size designVisible) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override;
    Size getPixelSize() const override;
    void prepareTexture(Texture& texture) override;

    // False when SDL could not make a renderer; every call is then a no-op.
    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // SDL geometry calls in the last finished frame (after merging).
    int getDrawCallsLastFrame() const { return lastDrawCalls_; }

protected:
    // Takes ownership of renderer (may be null: an invalid target).
    explicit SdlRenderTarget(SDL_Renderer* renderer);
    // Draws what is queued. Call before reading pixels back.
    void flush();
    // Releases the SDL textures made for the renderer, then the renderer.
    // Subclasses whose own resources the renderer draws into call it first in
    // their destructor.
    void destroyRenderer();
    // Hooks around a frame: bind a render target, present it.
    virtual void onBeginFrame() {}
    virtual void onEndFrame() {}

    SDL_Renderer* renderer_ = nullptr;

private:
    void pushVertex(const Vertex& v);
    bool isSoftware();
    // True when the texture's u axis follows screen y: a picture turned a
    // quarter, which SDL's software blit shortcut would draw wrongly.
    static bool uvRunsAcrossScreenAxes(const Vertex* v, const int* tri);
    // Two triangles making an axis-aligned rectangle split along the diagonal
    // SDL's software renderer does not recognise, re-split along the other.
    static bool resplitRectangle(const Vertex* v, const int* twoTriangles, int out[6]);

    float scaleX_ = 1.f, scaleY_ = 1.f, designWidth_ = 0.f, designHeight_ = 0.f;
    bool haveDesign_ = false;

    SDL_Texture* batchTexture_ = nullptr;
    int batchBlend_ = 0;  // an SDL_BlendMode
    std::vector<float> xy_;
    std::vector<Color4B> colours_;  // laid out as SDL_Color
    std::vector<float> uv_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    bool loggedBadIndex_ = false;
    bool loggedGeometryError_ = false;
    bool software_ = false;
    bool softwareKnown_ = false;
};

}  // namespace quill
