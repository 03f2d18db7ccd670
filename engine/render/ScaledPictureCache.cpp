#include "engine/render/ScaledPictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace quill {

namespace {

// Halves a picture along x, y or both with a box filter. Colours are
// weighted by alpha so that clear texels (often black) do not darken edges.
SDL_Surface* halved(SDL_Surface* s, bool alongX, bool alongY) {
    const int w = alongX ? (s->w + 1) / 2 : s->w, h = alongY ? (s->h + 1) / 2 : s->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    auto texel = [s](int x, int y) {
        x = std::min(x, s->w - 1);
        y = std::min(y, s->h - 1);
        return static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + 4 * x;
    };
    const int sx = alongX ? 2 : 1, sy = alongY ? 2 : 1;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {0, 0, 0}, alpha = 0;
            for (int j = 0; j < sy; ++j)
                for (int i = 0; i < sx; ++i) {
                    const Uint8* p = texel(x * sx + i, y * sy + j);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    alpha += p[3];
                }
            Uint8* q = row + 4 * x;
            for (int c = 0; c < 3; ++c) q[c] = static_cast<Uint8>(alpha ? (sum[c] + alpha / 2) / alpha : 0);
            const unsigned n = static_cast<unsigned>(sx * sy);
            q[3] = static_cast<Uint8>((alpha + n / 2) / n);
        }
    }
    return out;
}

SDL_Surface* scaled(SDL_Surface* source, SDL_Rect from, int width, int height) {
    const Uint32 format = source->format->format;
    SDL_Surface* part = nullptr;  // owned when made here
    SDL_Surface* src = source;
    while (from.w > 2 * width || from.h > 2 * height) {
        SDL_Surface* next = nullptr;
        if (!part) {
            // Halving reads the source's rectangle; later rounds the last half.
            SDL_Surface* crop = SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, SDL_PIXELFORMAT_RGBA32);
            if (!crop) return nullptr;
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(source, &from, crop, nullptr);
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
            part = crop;
        }
        next = halved(part, from.w > 2 * width, from.h > 2 * height);
        SDL_FreeSurface(part);
        if (!next) return nullptr;
        part = next;
        src = part;
        from = {0, 0, part->w, part->h};
    }
    // Stretched in the pixels' own channel order: bilinear filtering treats
    // each channel alike, so the order changes nothing.
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, part ? Uint32{SDL_PIXELFORMAT_RGBA32} : format);
    bool ok = out && SDL_SoftStretchLinear(src, &from, out, nullptr) == 0;
    if (part) SDL_FreeSurface(part);
    if (!ok && out) SDL_FreeSurface(out);
    return ok ? out : nullptr;
}

// The same from the pixels a software renderer holds for a picture whose
// decoded copy was freed after upload.
SDL_Surface* scaledFromUpload(SDL_Texture* upload, SDL_Rect from, int width, int height) {
    Uint32 format = 0;
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    if (!upload || SDL_QueryTexture(upload, &format, nullptr, &w, &h) != 0) return nullptr;
    if (from.x < 0 || from.y < 0 || from.x + from.w > w || from.y + from.h > h) return nullptr;
    if (SDL_LockTexture(upload, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
    SDL_Surface* out = view ? scaled(view, from, width, height) : nullptr;
    if (view) SDL_FreeSurface(view);
    SDL_UnlockTexture(upload);
    return out;
}

}  // namespace

ScaledPictureCache::ScaledPictureCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

Texture* ScaledPictureCache::get(SDL_Renderer* renderer, Texture& source, int x, int y, int w, int h,
                                 int width, int height) {
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > budget_ / 4) return nullptr;
    Key key{source.getSerial(), x, y, w, h, width, height};
    auto found = copies_.find(key);
    if (found != copies_.end()) {
        found->second.lastUsed = frame_;
        return found->second.picture.get();
    }
    // A size asked for once may be a frame of a pulse or a zoom, never asked
    // again: SDL scales it this time, and a copy is made only when the same
    // size comes back the next frame.
    auto asked = asked_.find(key);
    if (asked == asked_.end() || asked->second + 1 < frame_) {
        asked_[key] = frame_;
        return nullptr;
    }
    SDL_Surface* copy = nullptr;
    if (!source.peekSurface() && renderer && source.hasPixels()) {
        copy = scaledFromUpload(source.getSdlTexture(renderer), SDL_Rect{x, y, w, h}, width, height);
    } else {
        SDL_Surface* pixels = source.getSurface();
        if (!pixels || x < 0 || y < 0 || x + w > pixels->w || y + h > pixels->h) return nullptr;
        copy = scaled(pixels, SDL_Rect{x, y, w, h}, width, height);
    }
    if (!copy) {
        log("renderer: cannot scale %s to %dx%d: %s", source.getPath().c_str(), width, height,
            SDL_GetError());
        return nullptr;
    }
    Ref<Texture> picture = Texture::createWithSurface(copy, source.getPath() + " scaled");
    if (!picture) return nullptr;
    picture->setSmooth(source.isSmooth());
    if (renderer) {
        if (!picture->getSdlTexture(renderer)) return nullptr;
        picture->releasePixels();
    }
    asked_.erase(asked);
    copies_[key] = Copy{picture, bytes, frame_};
    bytes_ += bytes;
    return picture.get();
}

std::size_t ScaledPictureCache::getCount() const {
    return copies_.size();
}

void ScaledPictureCache::trim() {
    ++frame_;
    // Only the sizes asked for once are walked each frame: a few, where the
    // copies can be hundreds.
    for (auto it = asked_.begin(); it != asked_.end();) {
        if (it->second + 1 < frame_)
            it = asked_.erase(it);
        else
            ++it;
    }
    while (bytes_ > budget_ && !copies_.empty()) {
        auto oldest = copies_.begin();
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        bytes_ -= oldest->second.bytes;
        copies_.erase(oldest);
    }
}

}  // namespace quill
