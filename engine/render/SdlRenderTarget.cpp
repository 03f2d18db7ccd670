#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

namespace quill {

static_assert(sizeof(Color4B) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");

namespace {
// One SDL call should not grow without bound: the software rasteriser walks
// the whole list per call and a huge list defeats cache locality.
constexpr std::size_t kMaxBatchVertices = 16384;

SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Whether every vertex lies beyond one edge of the visible design rectangle,
// so nothing of what they make can show: a board taller than the screen has
// most of its balls outside it.
bool entirelyOutside(const Vertex* v, int count, float width, float height) {
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    return maxX <= 0.f || maxY <= 0.f || minX >= width || minY >= height;
}

bool everyCornerOpaque(const Vertex* v, int count) {
    for (int i = 0; i < count; ++i)
        if (v[i].color.a != 255) return false;
    return true;
}
}  // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderTarget::~SdlRenderTarget() {
    destroyRenderer();
}

void SdlRenderTarget::destroyRenderer() {
    if (!renderer_) return;
    Texture::forgetRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

Size SdlRenderTarget::getPixelSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderTarget::prepareTexture(Texture& texture) {
    if (renderer_) texture.getSdlTexture(renderer_);
}

void SdlRenderTarget::beginFrame(Color4B clear, Size designVisible) {
    if (!renderer_) return;
    onBeginFrame();
    Size px = getPixelSize();
    if (designVisible.width > 0.f && designVisible.height > 0.f) {
        scaleX_ = px.width / designVisible.width;
        scaleY_ = px.height / designVisible.height;
        designWidth_ = designVisible.width;
        designHeight_ = designVisible.height;
    } else {
        // Nothing sensible to map: one point per pixel.
        scaleX_ = scaleY_ = 1.f;
        designWidth_ = px.width;
        designHeight_ = px.height;
    }
    haveDesign_ = true;
    drawCalls_ = 0;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderTarget::drawTriangles(Texture* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode blend) {
    if (!renderer_ || !vertices || !indices || vertexCount <= 0 || indexCount < 3) return;
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            if (!loggedBadIndex_)
                log("renderer: index %d out of range of %d vertices; call dropped", indices[i], vertexCount);
            loggedBadIndex_ = true;
            return;
        }
    }
    if (haveDesign_ && entirelyOutside(vertices, vertexCount, designWidth_, designHeight_)) return;
    SDL_Texture* sdlTex = nullptr;
    if (texture) {
        sdlTex = texture->getSdlTexture(renderer_);
        if (!sdlTex) return;  // broken pixels: drawn as nothing, logged by the texture
    }
    if (!haveDesign_) {
        designHeight_ = getPixelSize().height;
        haveDesign_ = true;
    }
    SDL_BlendMode mode = toSdl(blend);
    if (sdlTex && blend == BlendMode::Normal && texture->isOpaque() &&
        everyCornerOpaque(vertices, vertexCount))
        mode = SDL_BLENDMODE_NONE;
    if (!indices_.empty() &&
        (sdlTex != batchTexture_ || mode != batchBlend_ || xy_.size() / 2 + vertexCount > kMaxBatchVertices))
        flush();
    batchTexture_ = sdlTex;
    batchBlend_ = mode;

    int base = static_cast<int>(xy_.size() / 2);
    for (int i = 0; i < vertexCount; ++i) pushVertex(vertices[i]);
    int usable = indexCount - indexCount % 3;
    if (!isSoftware()) {
        for (int i = 0; i < usable; ++i) indices_.push_back(base + indices[i]);
        return;
    }
    // SDL's software renderer draws two triangles that share an edge and make
    // an axis-aligned rectangle as one blit, many times faster than
    // rasterising them. It only sees the rectangle when the shared edge runs
    // from the top-left to the bottom-right corner on screen, and it does not
    // check that the texture's axes run the same way as the screen's: a
    // picture turned a quarter (a rotated atlas frame, a sprite at 90
    // degrees) would come out stretched and mirrored. So rectangles split the
    // other way are re-split, and quarter-turned triangles get vertices of
    // their own so they are never paired.
    for (int i = 0; i < usable; i += 3) {
        const int* tri = indices + i;
        if (sdlTex && uvRunsAcrossScreenAxes(vertices, tri)) {
            for (int k = 0; k < 3; ++k) {
                indices_.push_back(static_cast<int>(xy_.size() / 2));
                pushVertex(vertices[tri[k]]);
            }
            continue;
        }
        int quad[6];
        if (i + 5 < usable && !(sdlTex && uvRunsAcrossScreenAxes(vertices, tri + 3)) &&
            resplitRectangle(vertices, tri, quad)) {
            for (int k : quad) indices_.push_back(base + k);
            i += 3;
            continue;
        }
        for (int k = 0; k < 3; ++k) indices_.push_back(base + tri[k]);
    }
}

void SdlRenderTarget::pushVertex(const Vertex& v) {
    xy_.push_back(v.position.x * scaleX_);
    xy_.push_back((designHeight_ - v.position.y) * scaleY_);
    colours_.push_back(v.color);
    uv_.push_back(v.uv.x);
    uv_.push_back(v.uv.y);
}

bool SdlRenderTarget::isSoftware() {
    if (!softwareKnown_ && renderer_) {
        SDL_RendererInfo info;
        software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        softwareKnown_ = true;
    }
    return software_;
}

bool SdlRenderTarget::uvRunsAcrossScreenAxes(const Vertex* v, const int* tri) {
    const Vertex &a = v[tri[0]], &b = v[tri[1]], &c = v[tri[2]];
    Vec2 e1 = b.position - a.position, e2 = c.position - a.position;
    Vec2 f1 = b.uv - a.uv, f2 = c.uv - a.uv;
    float det = e1.cross(e2);
    if (std::fabs(det) < 1e-12f) return false;
    // How u changes along design x and along design y across this triangle.
    float dudx = (f1.x * e2.y - f2.x * e1.y) / det;
    float dudy = (f2.x * e1.x - f1.x * e2.x) / det;
    return std::fabs(dudx) < 1e-7f && std::fabs(dudy) > 1e-7f;
}

bool SdlRenderTarget::resplitRectangle(const Vertex* v, const int* two, int out[6]) {
    // The two triangles must share exactly two corners: the diagonal p-q.
    int shared[2], count = 0, r = -1, s = -1;
    for (int i = 0; i < 3; ++i) {
        bool inOther = false;
        for (int j = 3; j < 6; ++j) inOther = inOther || two[i] == two[j];
        if (inOther) {
            if (count < 2) shared[count] = two[i];
            ++count;
        } else {
            r = two[i];
        }
    }
    if (count != 2 || r < 0) return false;
    for (int j = 3; j < 6; ++j)
        if (two[j] != shared[0] && two[j] != shared[1]) s = two[j];
    if (s < 0) return false;
    Vec2 p = v[shared[0]].position, q = v[shared[1]].position, a = v[r].position, b = v[s].position;
    // Design y is up, so the screen's top-left to bottom-right diagonal has
    // x and y changing in opposite directions here; that one SDL already sees.
    if ((q.x - p.x) * (q.y - p.y) <= 0.f) return false;
    bool rectangle =
        (a == Vec2{p.x, q.y} && b == Vec2{q.x, p.y}) || (a == Vec2{q.x, p.y} && b == Vec2{p.x, q.y});
    if (!rectangle) return false;
    int split[6] = {r, shared[0], s, r, s, shared[1]};
    for (int i = 0; i < 6; ++i) out[i] = split[i];
    return true;
}

void SdlRenderTarget::flush() {
    if (!renderer_ || indices_.empty()) {
        xy_.clear();
        colours_.clear();
        uv_.clear();
        indices_.clear();
        return;
    }
    auto mode = static_cast<SDL_BlendMode>(batchBlend_);
    if (batchTexture_)
        SDL_SetTextureBlendMode(batchTexture_, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    int n = static_cast<int>(xy_.size() / 2);
    if (SDL_RenderGeometryRaw(renderer_, batchTexture_, xy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colours_.data()), sizeof(SDL_Color),
                              batchTexture_ ? uv_.data() : nullptr, 2 * sizeof(float), n, indices_.data(),
                              static_cast<int>(indices_.size()), sizeof(int)) != 0) {
        if (!loggedGeometryError_) log("renderer: geometry rejected: %s", SDL_GetError());
        loggedGeometryError_ = true;
    }
    ++drawCalls_;
    xy_.clear();
    colours_.clear();
    uv_.clear();
    indices_.clear();
}

void SdlRenderTarget::endFrame() {
    if (!renderer_) return;
    flush();
    lastDrawCalls_ = drawCalls_;
    onEndFrame();
}

}  // namespace quill
