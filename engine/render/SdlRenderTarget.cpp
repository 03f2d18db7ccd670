#include "engine/render/SdlRenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/RectangleBlit.h"
#include "engine/render/SoftwareBlitPlan.h"
#include "engine/render/Texture.h"
#include "engine/render/TriangleRaster.h"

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

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

std::uint64_t bitsOf(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return (std::uint64_t{x} << 32) | y;
}

// Whether SDL's software renderer may draw some of these triangles as a
// scaled or mirrored blit of a rectangle. It clips such a blit by rounding a
// clipped source rectangle, which can move the picture by a pixel against
// drawing it whole; a redraw clipped to a damaged rectangle must draw it
// whole. xy and uv are the frame's, idx indexes them.
bool mayBlitScaled(const float* xy, const float* uv, const int* idx, int indexCount, int texW, int texH) {
    for (int t = 0; t + 6 <= indexCount; t += 3) {
        int corners[4], n = 0;
        bool four = true;
        for (int k = 0; k < 6 && four; ++k) {
            int v = idx[t + k];
            bool seen = false;
            for (int c = 0; c < n; ++c) seen = seen || corners[c] == v;
            if (seen) continue;
            if (n == 4)
                four = false;
            else
                corners[n++] = v;
        }
        if (!four || n != 4) continue;
        // The corners with the least and the most x and y: where the blit's
        // rectangles come from.
        int tl = corners[0], br = corners[0];
        for (int c = 1; c < 4; ++c) {
            const float* p = xy + 2 * corners[c];
            if (p[0] <= xy[2 * tl] && p[1] <= xy[2 * tl + 1]) tl = corners[c];
            if (p[0] >= xy[2 * br] && p[1] >= xy[2 * br + 1]) br = corners[c];
        }
        bool rectangle = tl != br;
        for (int c = 0; c < 4 && rectangle; ++c) {
            const float* p = xy + 2 * corners[c];
            rectangle = (p[0] == xy[2 * tl] || p[0] == xy[2 * br]) &&
                        (p[1] == xy[2 * tl + 1] || p[1] == xy[2 * br + 1]);
        }
        if (!rectangle) continue;
        // SDL's own sums: a picture drawn 1:1 at a fractional place can
        // come out a pixel narrower, and so scaled.
        const SoftwareBlitSizes sizes = softwareBlitSizes(xy, uv, tl, br, texW, texH);
        if (sizes.sw != sizes.dw || sizes.sh != sizes.dh) return true;
    }
    return false;
}

// SDL's software renderer draws two triangles in a row as one blit when they
// share two corners and make an axis-aligned rectangle of one colour; its own
// test, step for step, so that we know which triangles it would rasterise.
// Gives the corners it takes the blit's rectangles from (top left, bottom right).
bool sdlBlitsAsRectangle(const float* xy, const Color4B* colours, const int* prev, const int* cur,
                         int* topLeft = nullptr, int* bottomRight = nullptr) {
    int shared = 0;
    for (int j = 0; j < 3; ++j)
        if (prev[j] == cur[0] || prev[j] == cur[1] || prev[j] == cur[2]) ++shared;
    if (shared != 2) return false;
    auto x = [&](int k) { return xy[2 * k]; };
    auto y = [&](int k) { return xy[2 * k + 1]; };
    const int k0 = cur[0], k1 = cur[1], k2 = cur[2];
    int a, b;  // top left, bottom right
    if (x(k0) <= x(k1) && y(k0) <= y(k1))
        a = (x(k0) <= x(k2) && y(k0) <= y(k2)) ? k0 : k2;
    else
        a = (x(k1) <= x(k2) && y(k1) <= y(k2)) ? k1 : k2;
    if (x(k0) >= x(k1) && y(k0) >= y(k1))
        b = (x(k0) >= x(k2) && y(k0) >= y(k2)) ? k0 : k2;
    else
        b = (x(k1) >= x(k2) && y(k1) >= y(k2)) ? k1 : k2;
    const int c = (k0 != a && k0 != b) ? k0 : (k1 != a && k1 != b) ? k1 : k2;
    const int c2 = (prev[0] != a && prev[0] != b)   ? prev[0]
                   : (prev[1] != a && prev[1] != b) ? prev[1]
                                                    : prev[2];
    auto rightAngle = [&](int k) { return (x(a) == x(k) && y(b) == y(k)) || (y(a) == y(k) && x(b) == x(k)); };
    if (!rightAngle(c) || !rightAngle(c2)) return false;
    if (topLeft) *topLeft = a;
    if (bottomRight) *bottomRight = b;
    return colours[a] == colours[b] && colours[a] == colours[c] && colours[a] == colours[c2];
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
    SDL_FreeSurface(stretched_);
    stretched_ = nullptr;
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
    pixelsWide_ = static_cast<int>(px.width);
    pixelsHigh_ = static_cast<int>(px.height);
    clearFrame();
    scaledCopies_.trim();
    drawCalls_ = 0;
    inFrame_ = true;
    cleared_ = false;
    clear_ = clear;
    fullFrame_ = !tracking_ || !keepsPicture() || !pictureKnown_ || pixelsWide_ != lastPixelsWide_ ||
                 pixelsHigh_ != lastPixelsHigh_ || designWidth_ != lastDesignWidth_ ||
                 designHeight_ != lastDesignHeight_ || !(clear == lastClear_);
}

void SdlRenderTarget::clearFrame() {
    items_.clear();
    drawn_.clear();
    runs_.clear();
    scaledBlits_.clear();
    xy_.clear();
    colours_.clear();
    uv_.clear();
    indices_.clear();
    drawnUpTo_ = 0;
}

void SdlRenderTarget::clearTarget() {
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    cleared_ = true;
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
        Size px = getPixelSize();
        designHeight_ = px.height;
        pixelsWide_ = static_cast<int>(px.width);
        pixelsHigh_ = static_cast<int>(px.height);
        haveDesign_ = true;
    }
    SDL_BlendMode mode = toSdl(blend);
    if (sdlTex && blend == BlendMode::Normal && texture->isOpaque() &&
        everyCornerOpaque(vertices, vertexCount))
        mode = SDL_BLENDMODE_NONE;

    if (useScaledCopies_ && sdlTex && isSoftware() && texture->isSmooth() && vertexCount == 4 &&
        indexCount == 6 && drawScaledCopy(*texture, vertices, blend))
        return;

    Item item;
    item.texture = sdlTex;
    item.picture = texture;
    item.blend = mode;
    item.firstVertex = static_cast<int>(xy_.size() / 2);
    item.firstIndex = static_cast<int>(indices_.size());
    const int base = item.firstVertex;
    for (int i = 0; i < vertexCount; ++i) pushVertex(vertices[i]);
    int usable = indexCount - indexCount % 3;
    if (!isSoftware()) {
        for (int i = 0; i < usable; ++i) indices_.push_back(base + indices[i]);
        closeItem(item, texture, blend);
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
    closeItem(item, texture, blend);
}

PixelBox SdlRenderTarget::touchedPixels(float minX, float minY, float maxX, float maxY) const {
    // A pixel wider on each side for SDL's rounding of blit rectangles.
    return PixelBox{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                    static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1}
        .clippedTo(pixelsWide_, pixelsHigh_);
}

void SdlRenderTarget::hashRuns(const int* idx, int indexCount, int firstVertex, std::uint64_t head,
                               const Texture* texture) {
    const bool blitsScaled = texture && isSoftware();
    auto sharesCorner = [&](int a, int b) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (idx[a + i] == idx[b + j]) return true;
        return false;
    };
    for (int start = 0; start < indexCount;) {
        int end = start + 3;
        while (end + 3 <= indexCount && sharesCorner(end - 3, end)) end += 3;
        // Everything that decides the run's pixels; textures by serial, since
        // a new picture may get a freed one's address.
        std::uint64_t h = head;
        float minX = xy_[2 * idx[start]], maxX = minX, minY = xy_[2 * idx[start] + 1], maxY = minY;
        for (int i = start; i < end; ++i) {
            const int k = idx[i];
            const float x = xy_[2 * k], y = xy_[2 * k + 1];
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            std::uint32_t c;
            std::memcpy(&c, &colours_[k], 4);
            h = mix(mix(mix(mix(h, bitsOf(x, y)), bitsOf(uv_[2 * k], uv_[2 * k + 1])), c),
                    static_cast<std::uint64_t>(k - firstVertex));
        }
        DrawnItem run{h, touchedPixels(minX, minY, maxX, maxY)};
        if (!run.box.isEmpty()) {
            runs_.push_back(run);
            if (blitsScaled && mayBlitScaled(xy_.data(), uv_.data(), idx + start, end - start,
                                             texture->getPixelsWide(), texture->getPixelsHigh()))
                scaledBlits_.push_back(run.box);
        }
        start = end;
    }
}

void SdlRenderTarget::closeItem(Item item, const Texture* texture, BlendMode blend) {
    item.vertexCount = static_cast<int>(xy_.size() / 2) - item.firstVertex;
    item.indexCount = static_cast<int>(indices_.size()) - item.firstIndex;
    const float* xy = xy_.data() + 2 * item.firstVertex;
    float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int i = 1; i < item.vertexCount; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    const PixelBox box = touchedPixels(minX, minY, maxX, maxY);
    if (box.isEmpty() || item.indexCount == 0) {
        xy_.resize(2 * static_cast<std::size_t>(item.firstVertex));
        colours_.resize(static_cast<std::size_t>(item.firstVertex));
        uv_.resize(2 * static_cast<std::size_t>(item.firstVertex));
        indices_.resize(static_cast<std::size_t>(item.firstIndex));
        return;
    }
    // What the next frame compares against: each run of triangles that share
    // corners on its own (a skeleton's parts, a particle system's sparks), so
    // that one swaying leaf does not redraw the whole tree. SDL only ever
    // joins two triangles in a row that share corners, so a run's pixels
    // depend on nothing outside it.
    const std::uint64_t head =
        mix(mix(0, texture ? texture->getSerial() : 0), (static_cast<std::uint64_t>(blend) << 8) |
                                                            static_cast<std::uint64_t>(item.blend) << 1 |
                                                            (texture && texture->isSmooth() ? 1 : 0));
    const int* idx = indices_.data() + item.firstIndex;
    hashRuns(idx, item.indexCount, item.firstVertex, head, texture);
    if (item.blend == SDL_BLENDMODE_NONE && texture && isSoftware() && item.vertexCount == 4 &&
        item.indexCount == 6 && sdlBlitsAsRectangle(xy_.data(), colours_.data(), idx, idx + 3)) {
        // An opaque picture SDL blits as a rectangle writes every pixel of
        // the rectangle it works out from the corners (it truncates): what
        // is under it there need not be cleared first.
        const int left = static_cast<int>(minX), top = static_cast<int>(minY);
        item.covers =
            PixelBox{left, top, left + static_cast<int>(maxX - minX), top + static_cast<int>(maxY - minY)}
                .clippedTo(pixelsWide_, pixelsHigh_);
    }
    items_.push_back(item);
    drawn_.push_back(box);
    if (!inFrame_) {
        // Drawn outside a frame: straight away, and the next frame cannot
        // know what is on the target.
        drawItems(items_.size() - 1, items_.size(), nullptr);
        clearFrame();
        pictureKnown_ = false;
    }
}

bool SdlRenderTarget::drawScaledCopy(Texture& texture, const Vertex* v, BlendMode blend) {
    // SDL blits a rectangle only when its corners share one colour.
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    // The corners in target pixels and their texture coordinates, laid out
    // as the frame's are.
    float xy[8], uv[8];
    int tl = 0, br = 0;
    auto x = [&](int i) { return xy[2 * i]; };
    auto y = [&](int i) { return xy[2 * i + 1]; };
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = v[i].position.x * scaleX_;
        xy[2 * i + 1] = (designHeight_ - v[i].position.y) * scaleY_;
        uv[2 * i] = v[i].uv.x;
        uv[2 * i + 1] = v[i].uv.y;
        if (x(i) <= x(tl) && y(i) <= y(tl)) tl = i;
        if (x(i) >= x(br) && y(i) >= y(br)) br = i;
    }
    if (tl == br || x(tl) == x(br) || y(tl) == y(br)) return false;
    // Upright and not mirrored: every corner on the rectangle's edges, with
    // the texture coordinates of the edge it is on.
    const Vec2 uvTl = v[tl].uv, uvBr = v[br].uv;
    if (!(uvBr.x > uvTl.x && uvBr.y > uvTl.y)) return false;
    for (int i = 0; i < 4; ++i) {
        bool left = x(i) == x(tl), top = y(i) == y(tl);
        if (!left && x(i) != x(br)) return false;
        if (!top && y(i) != y(br)) return false;
        if (v[i].uv.x != (left ? uvTl.x : uvBr.x) || v[i].uv.y != (top ? uvTl.y : uvBr.y)) return false;
    }
    // The rectangles as SDL works them out for its blit.
    const SoftwareBlitSizes sizes =
        softwareBlitSizes(xy, uv, tl, br, texture.getPixelsWide(), texture.getPixelsHigh());
    const int sx = sizes.sx, sy = sizes.sy, sw = sizes.sw, sh = sizes.sh, dw = sizes.dw, dh = sizes.dh;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || (sw == dw && sh == dh)) return false;
    Texture* copy = scaledCopies_.get(renderer_, texture, sx, sy, sw, sh, dw, dh);
    SDL_Texture* sdlCopy = copy ? copy->getSdlTexture(renderer_) : nullptr;
    if (!sdlCopy) return false;

    Item item;
    item.texture = sdlCopy;
    item.picture = copy;
    item.blend = blend == BlendMode::Normal && copy->isOpaque() && v[0].color.a == 255 ? SDL_BLENDMODE_NONE
                                                                                       : toSdl(blend);
    item.firstVertex = static_cast<int>(xy_.size() / 2);
    item.firstIndex = static_cast<int>(indices_.size());
    // Where SDL would put it (it truncates), whole pixels wide so that it
    // sees a copy of the same size.
    const float x0 = std::trunc(x(tl)), y0 = std::trunc(y(tl));
    const float x1 = x0 + static_cast<float>(dw), y1 = y0 + static_cast<float>(dh);
    const float corners[4][4] = {
        {x0, y0, 0.f, 0.f}, {x1, y0, 1.f, 0.f}, {x1, y1, 1.f, 1.f}, {x0, y1, 0.f, 1.f}};
    for (const auto& c : corners) {
        xy_.push_back(c[0]);
        xy_.push_back(c[1]);
        colours_.push_back(v[0].color);
        uv_.push_back(c[2]);
        uv_.push_back(c[3]);
    }
    // Split along the top-left to bottom-right diagonal, which SDL takes for a blit.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(item.firstVertex + k);
    closeItem(item, copy, blend);
    return true;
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

bool SdlRenderTarget::firstDrawCovers(const PixelBox& r) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (drawn_[i].intersects(r))
            return items_[i].covers.x0 <= r.x0 && items_[i].covers.y0 <= r.y0 &&
                   items_[i].covers.x1 >= r.x1 && items_[i].covers.y1 >= r.y1;
    return false;
}

void SdlRenderTarget::growOverScaledBlits(std::vector<PixelBox>& damage) const {
    if (damage.empty() || scaledBlits_.empty()) return;
    for (bool grown = true; grown;) {
        grown = false;
        for (PixelBox& r : damage)
            for (const PixelBox& box : scaledBlits_) {
                if (r.intersects(box) && !(r.unitedWith(box) == r)) {
                    r = r.unitedWith(box);
                    grown = true;
                }
            }
        if (grown) damage = mergedDamage(damage, pixelsWide_, pixelsHigh_);
    }
}

void SdlRenderTarget::drawItems(std::size_t from, std::size_t to, const PixelBox* within) {
    std::size_t i = from;
    while (i < to) {
        if (within && !drawn_[i].intersects(*within)) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t vertices = static_cast<std::size_t>(items_[i].vertexCount);
        while (j < to && items_[j].texture == items_[i].texture && items_[j].blend == items_[i].blend &&
               (!within || drawn_[j].intersects(*within)) &&
               vertices + static_cast<std::size_t>(items_[j].vertexCount) <= kMaxBatchVertices) {
            vertices += static_cast<std::size_t>(items_[j].vertexCount);
            ++j;
        }
        submit(i, j, within);
        i = j;
    }
}

void SdlRenderTarget::submit(std::size_t from, std::size_t to, const PixelBox* within) {
    // Items next to each other in the frame have their vertices next to each
    // other too: one SDL call takes them all, indices counted from the first.
    const Item& first = items_[from];
    const Item& last = items_[to - 1];
    const int base = first.firstVertex;
    const int n = last.firstVertex + last.vertexCount - base;
    const int indexCount = last.firstIndex + last.indexCount - first.firstIndex;
    const int* indices = indices_.data() + first.firstIndex;
    if (base != 0) {
        batchIndices_.resize(static_cast<std::size_t>(indexCount));
        for (int k = 0; k < indexCount; ++k) batchIndices_[static_cast<std::size_t>(k)] = indices[k] - base;
        indices = batchIndices_.data();
    }
    auto mode = static_cast<SDL_BlendMode>(first.blend);
    if (first.texture)
        SDL_SetTextureBlendMode(first.texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    ++drawCalls_;
    if (first.texture && ownDrawing_ && isSoftware() &&
        submitWithOwnDrawing(from, to, indices, indexCount, within))
        return;
    geometryToSdl(first.texture, base, n, indices, indexCount);
}

void SdlRenderTarget::geometryToSdl(SDL_Texture* texture, int base, int vertexCount, const int* indices,
                                    int indexCount) {
    if (SDL_RenderGeometryRaw(renderer_, texture, xy_.data() + 2 * base, 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colours_.data() + base), sizeof(SDL_Color),
                              texture ? uv_.data() + 2 * base : nullptr, 2 * sizeof(float), vertexCount,
                              indices, indexCount, sizeof(int)) != 0) {
        if (!loggedGeometryError_) log("renderer: geometry rejected: %s", SDL_GetError());
        loggedGeometryError_ = true;
    }
}

bool SdlRenderTarget::submitWithOwnDrawing(std::size_t from, std::size_t to, const int* indices,
                                           int indexCount, const PixelBox* within) {
    const Item& first = items_[from];
    const Item& last = items_[to - 1];
    const int base = first.firstVertex;
    const int n = last.firstVertex + last.vertexCount - base;
    const float* xy = xy_.data() + 2 * base;
    const float* uv = uv_.data() + 2 * base;
    const Color4B* colours = colours_.data() + base;
    // SDL refuses a whole call with a coordinate outside the texture; so do we.
    for (int i = 0; i < 2 * n; ++i)
        if (!(uv[i] >= 0.f && uv[i] <= 1.f)) return false;
    RasterBlend blend;
    switch (first.blend) {
        case SDL_BLENDMODE_NONE:
            blend = RasterBlend::Copy;
            break;
        case SDL_BLENDMODE_BLEND:
            blend = RasterBlend::Blend;
            break;
        case SDL_BLENDMODE_ADD:
            blend = RasterBlend::Add;
            break;
        default:
            return false;
    }
    SDL_Surface* target = softwareSurface();
    PixelPlane dst, tex;
    Uint32 held = 0;
    int access = 0, texW = 0, texH = 0;
    if (!target || SDL_MUSTLOCK(target) ||
        !dst.describe(target->format->format, target->pixels, target->pitch, target->w, target->h) ||
        SDL_QueryTexture(first.texture, &held, &access, &texW, &texH) != 0)
        return false;
    // Blits are ours only where we know SDL's blitter: blends into a
    // window's XRGB, copies of a picture held in the target's own format
    // (streamed, so never run-length encoded), and an unmoved, unscaled view.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(held);
    bool ownBlits = blend == RasterBlend::Copy ? held == dst.format && access == SDL_TEXTUREACCESS_STREAMING
                                               : alpha && dst.format == SDL_PIXELFORMAT_RGB888;
    if (!alpha && !ownBlits) return false;
    if (ownBlits) {
        SDL_Rect view;
        float scaleX = 0.f, scaleY = 0.f;
        SDL_RenderGetViewport(renderer_, &view);
        SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
        ownBlits = view.x == 0 && view.y == 0 && view.w == dst.width && view.h == dst.height &&
                   scaleX == 1.f && scaleY == 1.f;
    }

    // What SDL would do with each triangle: it walks them in order and blits
    // each one that makes a rectangle with the one before it, rasterising
    // the rest.
    std::vector<BatchStep>& steps = batchSteps_;
    steps.clear();
    bool anySingle = false;
    int prev = -1;
    for (int t = 0; t + 3 <= indexCount; t += 3) {
        int a = -1, b = -1;
        if (prev < 0) {
            prev = t;
        } else if (sdlBlitsAsRectangle(xy, colours, indices + prev, indices + t, &a, &b)) {
            steps.push_back({prev, a, b});
            prev = -1;
        } else {
            steps.push_back({prev, -1, -1});
            anySingle = true;
            prev = t;
        }
    }
    if (prev >= 0) {
        steps.push_back({prev, -1, -1});
        anySingle = true;
    }
    if (!anySingle && !ownBlits) return false;  // all SDL's blits: nothing to gain

    bool locked = false;
    if (access == SDL_TEXTUREACCESS_STREAMING) {
        void* pixels = nullptr;
        int pitch = 0;
        locked = SDL_LockTexture(first.texture, nullptr, &pixels, &pitch) == 0;
        if (!locked || !tex.describe(held, pixels, pitch, texW, texH)) {
            if (locked) SDL_UnlockTexture(first.texture);
            return false;
        }
    } else {
        SDL_Surface* own = first.picture ? first.picture->peekSurface() : nullptr;
        if (!own || SDL_MUSTLOCK(own) || own->w != texW || own->h != texH ||
            !tex.describe(own->format->format, own->pixels, own->pitch, own->w, own->h) || !tex.hasAlpha)
            return false;
    }
    // A blit's pixels come from what SDL holds, so only a held copy will do.
    ownBlits = ownBlits && tex.format == held;
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    const bool filtered =
        SDL_GetTextureScaleMode(first.texture, &scaleMode) == 0 && scaleMode != SDL_ScaleModeNearest;

    const PixelBox clip = within ? *within : PixelBox{0, 0, dst.width, dst.height};
    std::vector<int>& queued = rectangleIndices_;
    queued.clear();
    // What SDL has queued (this batch's and whatever came before) goes
    // first, so the order stays.
    auto flushQueued = [&] {
        if (!queued.empty())
            geometryToSdl(first.texture, base, n, queued.data(), static_cast<int>(queued.size()));
        queued.clear();
        SDL_RenderFlush(renderer_);
    };
    auto corner = [&](int k) {
        return RasterCorner{xy[2 * k], xy[2 * k + 1], uv[2 * k], uv[2 * k + 1], colours[k]};
    };
    for (const BatchStep& step : steps) {
        const int* tri = indices + step.triangle;
        if (step.topLeft < 0) {
            if (!alpha) {  // our rasteriser draws pictures with alpha only
                queued.insert(queued.end(), tri, tri + 3);
                continue;
            }
            flushQueued();
            if (!drawTexturedTriangle(tex, held, dst, clip, corner(tri[0]), corner(tri[1]), corner(tri[2]),
                                      blend))
                queued.insert(queued.end(), tri, tri + 3);
            continue;
        }
        const SoftwareBlitPlan plan = ownBlits ? planSoftwareBlit(xy, uv, step.topLeft, step.bottomRight,
                                                                  texW, texH, dst.width, dst.height, clip)
                                               : SoftwareBlitPlan{};
        if (plan.kind == SoftwareBlitPlan::Kind::Nothing) continue;
        const bool scaledBlend =
            plan.kind == SoftwareBlitPlan::Kind::Scaled && filtered && blend != RasterBlend::Copy;
        if (plan.kind == SoftwareBlitPlan::Kind::Plain || scaledBlend) {
            flushQueued();
            if (drawBlit(plan, first.picture, tex, dst, colours[step.topLeft], blend)) continue;
        }
        queued.insert(queued.end(), tri, tri + 6);
    }
    if (!queued.empty())
        geometryToSdl(first.texture, base, n, queued.data(), static_cast<int>(queued.size()));
    if (locked) SDL_UnlockTexture(first.texture);
    return true;
}

bool SdlRenderTarget::drawBlit(const SoftwareBlitPlan& plan, Texture* owner, const PixelPlane& picture,
                               const PixelPlane& target, Color4B tint, RasterBlend blend) {
    if (plan.kind == SoftwareBlitPlan::Kind::Plain)
        return blitRectangle(picture, target, plan.sx, plan.sy, plan.dx, plan.dy, plan.dw, plan.dh, tint,
                             blend);
    // As SDL scales a blended picture: filtered by its own scaler into a
    // picture of the clipped size, then blended 1:1 from there.
    if (plan.kind != SoftwareBlitPlan::Kind::Scaled || picture.format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    // A size asked for again (sparks shrinking through the same few sizes)
    // is blended from the scaled copy made once. Copies shrunk by more than
    // half are filtered otherwise than SDL would, so those are not taken.
    if (owner && plan.whole && useScaledCopies_ && plan.sw <= 2 * plan.dw && plan.sh <= 2 * plan.dh)
        if (Texture* copy =
                scaledCopies_.get(renderer_, *owner, plan.sx, plan.sy, plan.sw, plan.sh, plan.dw, plan.dh))
            if (blitFromCopy(*copy, target, plan.dx, plan.dy, tint, blend)) return true;
    if (!stretched_ || stretched_->w < plan.dw || stretched_->h < plan.dh) {
        const int w = std::max(plan.dw, stretched_ ? stretched_->w : 0),
                  h = std::max(plan.dh, stretched_ ? stretched_->h : 0);
        SDL_FreeSurface(stretched_);
        stretched_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!stretched_) return false;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height,
                                                             32, picture.pitch, picture.format);
    if (!source) return false;
    SDL_Rect from{plan.sx, plan.sy, plan.sw, plan.sh}, to{0, 0, plan.dw, plan.dh};
    const bool stretched = SDL_SoftStretchLinear(source, &from, stretched_, &to) == 0;
    SDL_FreeSurface(source);
    PixelPlane filteredPicture;
    return stretched &&
           filteredPicture.describe(stretched_->format->format, stretched_->pixels, stretched_->pitch,
                                    stretched_->w, stretched_->h) &&
           blitRectangle(filteredPicture, target, 0, 0, plan.dx, plan.dy, plan.dw, plan.dh, tint, blend);
}

bool SdlRenderTarget::blitFromCopy(Texture& copy, const PixelPlane& target, int x, int y, Color4B tint,
                                   RasterBlend blend) {
    SDL_Texture* upload = copy.getSdlTexture(renderer_);
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0, access = 0;
    Uint32 format = 0;
    if (!upload || SDL_QueryTexture(upload, &format, &access, &w, &h) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_LockTexture(upload, nullptr, &pixels, &pitch) != 0)
        return false;
    PixelPlane plane;
    const bool drawn = plane.describe(format, pixels, pitch, w, h) &&
                       blitRectangle(plane, target, 0, 0, x, y, w, h, tint, blend);
    SDL_UnlockTexture(upload);
    return drawn;
}

void SdlRenderTarget::flush() {
    if (!renderer_ || !inFrame_) return;
    // Someone wants the pixels before the frame is over: it can no longer
    // wait to be compared, so it is drawn whole.
    fullFrame_ = true;
    if (!cleared_) clearTarget();
    drawItems(drawnUpTo_, items_.size(), nullptr);
    drawnUpTo_ = items_.size();
}

void SdlRenderTarget::endFrame() {
    if (!renderer_ || !inFrame_) return;
    bool changed = true;
    if (fullFrame_) {
        flush();
        lastDamage_.assign(1, PixelBox{0, 0, pixelsWide_, pixelsHigh_});
    } else {
        lastDamage_ = damageBetween(lastRuns_, runs_, pixelsWide_, pixelsHigh_);
        growOverScaledBlits(lastDamage_);
        changed = !lastDamage_.empty();
        if (lastDamage_.size() == 1 && lastDamage_[0] == PixelBox{0, 0, pixelsWide_, pixelsHigh_}) {
            flush();
        } else {
            for (const PixelBox& r : lastDamage_) {
                SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
                SDL_RenderSetClipRect(renderer_, &clip);
                if (!firstDrawCovers(r)) {
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
                    SDL_RenderFillRect(renderer_, &clip);
                }
                drawItems(0, items_.size(), &r);
            }
            if (changed) SDL_RenderSetClipRect(renderer_, nullptr);
        }
    }
    inFrame_ = false;
    lastRuns_.swap(runs_);
    lastClear_ = clear_;
    lastDesignWidth_ = designWidth_;
    lastDesignHeight_ = designHeight_;
    lastPixelsWide_ = pixelsWide_;
    lastPixelsHigh_ = pixelsHigh_;
    pictureKnown_ = true;
    lastDrawCalls_ = drawCalls_;
    clearFrame();
    if (changed) onEndFrame();
}

}  // namespace quill
