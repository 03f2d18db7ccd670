#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Types.h"

namespace quill {

class Texture;

// One corner of a textured triangle: position in design points (y up),
// colour with alpha already multiplied by the node's displayed opacity, and
// texture coordinates in 0..1 from the image's top left (ignored without a
// texture). Colours are straight alpha, never premultiplied: the texture's
// pixels are multiplied by the colour, then blended by the resulting alpha.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 uv;
};

// Normal: dst = src*a + dst*(1-a). Additive: dst = src*a + dst, for glows
// and particles.
enum class BlendMode : std::uint8_t { Normal, Additive };

// Where the scene graph draws. The window, an off-screen surface and null
// (no pixels) all take the same triangles.
class Renderer {
public:
    virtual ~Renderer() = default;

    // designVisible is the design-space rectangle that maps onto the whole target.
    virtual void beginFrame(Color4B clear, Size designVisible) = 0;
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    // Pixel size of the target.
    virtual Size getPixelSize() const = 0;
    // Does now what the texture's first draw would (decode, upload), so that
    // draw costs no more than any other; targets without pixels do nothing.
    virtual void prepareTexture(Texture& /*texture*/) {}
    // Writes the last finished frame as a PNG; targets without pixels say no.
    virtual bool saveScreenshot(const std::string& /*pngPath*/) { return false; }
    // The picture on the target was lost or spoiled (a window exposed or
    // resized): a target that redraws only what changed draws all of the
    // next frame.
    virtual void forgetPicture() {}
};

// Draws nothing; logic tests and benchmarks of game rules use it.
class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Size pixels = {480.f, 800.f}) : pixels_(pixels) {}
    void beginFrame(Color4B, Size) override { ++frames_; }
    void drawTriangles(Texture*, const Vertex*, int, const int*, int indexCount, BlendMode) override {
        triangles_ += indexCount / 3;
    }
    void endFrame() override {}
    Size getPixelSize() const override { return pixels_; }

    std::uint64_t frames() const { return frames_; }
    std::uint64_t triangles() const { return triangles_; }

private:
    Size pixels_;
    std::uint64_t frames_ = 0;
    std::uint64_t triangles_ = 0;
};

}  // namespace quill
