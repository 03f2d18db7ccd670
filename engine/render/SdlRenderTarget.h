#pragma once

#include <string>
#include <vector>

#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledPictureCache.h"
#include "engine/render/SoftwareBlitPlan.h"
#include "engine/render/TriangleRaster.h"

struct SDL_Renderer;
struct SDL_Surface;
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
//
// A target whose picture persists between frames (SDL's software renderer
// drawing into a window's surface or into memory) redraws only what changed:
// a frame's calls are kept as items (texture, blend, vertices in pixels, the
// pixels they may touch, a hash of all that decides their pixels) and drawn
// at endFrame, compared with the last frame's items (see damageBetween). Each
// damaged rectangle is cleared to the clear colour and every item touching
// it drawn again, in order, clipped to it. A frame with nothing damaged
// draws nothing and is not presented. The first frame, a new size, clear
// colour or design rectangle (a letterbox), a lost picture (forgetPicture)
// and targets that do not keep their picture draw everything.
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
    void forgetPicture() override { pictureKnown_ = false; }

    // False when SDL could not make a renderer; every call is then a no-op.
    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    // SDL geometry calls in the last finished frame (after merging).
    int getDrawCallsLastFrame() const { return lastDrawCalls_; }
    // The rectangles the last finished frame drew, in pixels (y down): the
    // whole target when it drew everything, none when nothing changed.
    const std::vector<PixelBox>& getDamageLastFrame() const { return lastDamage_; }
    // Whether the software renderer draws upright scaled pictures from scaled
    // copies (on by default); the copies made so far.
    void setScaledCopies(bool on) { useScaledCopies_ = on; }
    const ScaledPictureCache& getScaledCopies() const { return scaledCopies_; }
    // Whether the software renderer's turned pictures, and the blits it makes
    // into a window (blends 1:1 and scaled, copies), are drawn by our own
    // rasteriser and blitter (on by default; the same pixels, cheaper).
    void setOwnDrawing(bool on) { ownDrawing_ = on; }
    // Whether frames are compared so that only what changed is drawn.
    void setDamageTracking(bool on) {
        tracking_ = on;
        pictureKnown_ = false;
    }

protected:
    // Takes ownership of renderer (may be null: an invalid target).
    explicit SdlRenderTarget(SDL_Renderer* renderer);
    // Draws what is queued. Call before reading pixels back; in the middle of
    // a frame it makes that frame draw everything.
    void flush();
    // Releases the SDL textures made for the renderer, then the renderer.
    // Subclasses whose own resources the renderer draws into call it first in
    // their destructor.
    void destroyRenderer();
    // Hooks around a frame: bind a render target, present it. onEndFrame is
    // left out when the frame changed nothing.
    virtual void onBeginFrame() {}
    virtual void onEndFrame() {}
    // True when what was drawn stays on the target until drawn over, so a
    // frame need only draw what changed.
    virtual bool keepsPicture() const { return false; }
    // The surface a software renderer draws into, for drawing into it
    // directly between its own calls; null when there is none.
    virtual SDL_Surface* softwareSurface() { return nullptr; }

    SDL_Renderer* renderer_ = nullptr;

private:
    // One drawTriangles call as kept for the frame: its vertices in pixels
    // and its indices (into the frame's whole vertex list) are in the arrays
    // below.
    struct Item {
        SDL_Texture* texture = nullptr;
        Texture* picture = nullptr;  // whose upload texture is; alive through the frame
        int blend = 0;               // an SDL_BlendMode
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
        PixelBox covers;  // pixels an opaque copy surely writes (none for most)
    };

    void pushVertex(const Vertex& v);
    bool isSoftware();
    // A picture drawn upright at another size, as a 1:1 copy of a scaled
    // copy made once. False when it is not such a picture (or no copy fits).
    bool drawScaledCopy(Texture& texture, const Vertex* v, BlendMode blend);
    // Closes the item just pushed: its box and hash, or drops it when it
    // touches no pixel of the target.
    void closeItem(Item item, const Texture* texture, BlendMode blend);
    // Adds the runs of triangles sharing corners among an item's indices to
    // the frame's runs, each with its box and a hash of all that decides its
    // pixels (head: the texture and blend).
    // A run SDL may blit scaled is also noted in scaledBlits_.
    void hashRuns(const int* idx, int indexCount, int firstVertex, std::uint64_t head,
                  const Texture* texture);
    // Draws the items in [from, to) that touch within (all when null),
    // merging runs of one texture and blend into one SDL call each.
    void drawItems(std::size_t from, std::size_t to, const PixelBox* within);
    void submit(std::size_t from, std::size_t to, const PixelBox* within);
    // One SDL geometry call over the frame's vertices from base (a rejected
    // call is logged once).
    void geometryToSdl(SDL_Texture* texture, int base, int vertexCount, const int* indices, int indexCount);
    // The pixels a shape with these bounds (target pixels) may touch.
    PixelBox touchedPixels(float minX, float minY, float maxX, float maxY) const;
    // Draws a batch as SDL would, with the triangles SDL rasterises drawn by
    // our own rasteriser and the rectangles it blits into a window by our
    // own blitter instead; false when it left the whole batch to SDL.
    bool submitWithOwnDrawing(std::size_t from, std::size_t to, const int* indices, int indexCount,
                              const PixelBox* within);
    // Draws a blit SDL would make of owner's pixels, with its pixels; false
    // when it cannot.
    bool drawBlit(const SoftwareBlitPlan& plan, Texture* owner, const PixelPlane& picture,
                  const PixelPlane& target, Color4B tint, RasterBlend blend);
    // Blends a scaled copy 1:1 at x, y; false when its pixels are out of reach.
    bool blitFromCopy(Texture& copy, const PixelPlane& target, int x, int y, Color4B tint, RasterBlend blend);
    // Whether the first item drawn in r writes every pixel of it, so that r
    // need not be cleared first (a backdrop).
    bool firstDrawCovers(const PixelBox& r) const;
    // Grows the damage until no scaled blit straddles its edge.
    void growOverScaledBlits(std::vector<PixelBox>& damage) const;
    void clearTarget();
    void clearFrame();
    // True when the texture's u axis follows screen y: a picture turned a
    // quarter, which SDL's software blit shortcut would draw wrongly.
    static bool uvRunsAcrossScreenAxes(const Vertex* v, const int* tri);
    // Two triangles making an axis-aligned rectangle split along the diagonal
    // SDL's software renderer does not recognise, re-split along the other.
    static bool resplitRectangle(const Vertex* v, const int* twoTriangles, int out[6]);

    float scaleX_ = 1.f, scaleY_ = 1.f, designWidth_ = 0.f, designHeight_ = 0.f;
    bool haveDesign_ = false;
    int pixelsWide_ = 0, pixelsHigh_ = 0;

    // This frame: items, the vertices of all of them in pixels, their indices.
    std::vector<Item> items_;
    std::vector<PixelBox> drawn_;        // beside items_: the pixels each may touch
    std::vector<DrawnItem> runs_;        // the frame's runs of triangles, as compared
    std::vector<PixelBox> scaledBlits_;  // runs SDL blits scaled: drawn whole or not at all
    std::vector<float> xy_;
    std::vector<Color4B> colours_;  // laid out as SDL_Color
    std::vector<float> uv_;
    std::vector<int> indices_;
    std::vector<int> batchIndices_;
    std::vector<int> rectangleIndices_;  // what of a batch is left to SDL, queued in order
    // A batch's triangles as SDL draws them: one rasterised alone (corners
    // < 0) or a pair starting there blitted as a rectangle with these corners.
    struct BatchStep {
        int triangle, topLeft, bottomRight;
    };
    std::vector<BatchStep> batchSteps_;
    SDL_Surface* stretched_ = nullptr;  // a scaled blit's filtered picture, kept for the next
    std::size_t drawnUpTo_ = 0;         // items already drawn this frame (a full one)
    bool inFrame_ = false;
    bool fullFrame_ = true;
    bool cleared_ = false;
    Color4B clear_{};

    ScaledPictureCache scaledCopies_;
    bool useScaledCopies_ = true;
    bool ownDrawing_ = true;

    // The last finished frame, as the next one compares against it.
    std::vector<DrawnItem> lastRuns_;
    std::vector<PixelBox> lastDamage_;
    bool pictureKnown_ = false;
    bool tracking_ = true;
    Color4B lastClear_{};
    float lastDesignWidth_ = 0.f, lastDesignHeight_ = 0.f;
    int lastPixelsWide_ = 0, lastPixelsHigh_ = 0;

    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    bool loggedBadIndex_ = false;
    bool loggedGeometryError_ = false;
    bool software_ = false;
    bool softwareKnown_ = false;
};

}  // namespace quill
