#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <unordered_set>

#include "engine/platform/AssetSource.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {

// Every live texture, so a render target going away can drop the SDL textures
// it owns in all of them (SDL frees them with the renderer; we must not keep
// the dangling handles, and a later renderer may reuse the address).
std::unordered_set<Texture*>& liveTextures() {
    static auto* live = new std::unordered_set<Texture*>();
    return *live;
}

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool pngSize(std::FILE* f, int& w, int& h) {
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24];
    if (std::fread(head, 1, sizeof head, f) != sizeof head) return false;
    if (!std::equal(kSig, kSig + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
        return false;
    std::uint32_t pw = be32(head + 16), ph = be32(head + 20);
    if (pw == 0 || ph == 0) return false;
    // Sizes past an int are still sizes: the pixel limit refuses them.
    w = static_cast<int>(std::min<std::uint32_t>(pw, INT32_MAX));
    h = static_cast<int>(std::min<std::uint32_t>(ph, INT32_MAX));
    return true;
}

// Walks the JPEG segments up to the first start-of-frame, which holds the size.
bool jpegSize(std::FILE* f, int& w, int& h) {
    std::rewind(f);
    if (std::fgetc(f) != 0xFF || std::fgetc(f) != 0xD8) return false;
    for (int guard = 0; guard < 4096; ++guard) {
        int c = std::fgetc(f);
        if (c == EOF) return false;
        if (c != 0xFF) continue;
        int m;
        do m = std::fgetc(f);
        while (m == 0xFF);
        if (m == EOF) return false;
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
        if (m == 0xD9 || m == 0xDA) return false;  // image data before any frame header
        unsigned char len[2];
        if (std::fread(len, 1, 2, f) != 2) return false;
        int length = (len[0] << 8) | len[1];
        if (length < 2) return false;
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            unsigned char s[5];
            if (std::fread(s, 1, 5, f) != 5) return false;
            h = (s[1] << 8) | s[2];
            w = (s[3] << 8) | s[4];
            return w > 0 && h > 0;
        }
        if (std::fseek(f, length - 2, SEEK_CUR) != 0) return false;
    }
    return false;
}

// The game's largest sheet is about a megapixel; an image declaring far more
// is damaged or hostile, and decoding it would take gigabytes.
constexpr long long kMaxPixels = 4096LL * 4096LL;

bool tooManyPixels(int w, int h, const std::string& name) {
    if (static_cast<long long>(w) * h <= kMaxPixels) return false;
    log("texture: refusing %s: %dx%d is more pixels than any image of the game", name.c_str(), w, h);
    return true;
}

// Frees a decoded surface that is too big after all (a format we cannot size
// from its header).
SDL_Surface* withinPixelLimit(SDL_Surface* s, const std::string& name) {
    if (s && tooManyPixels(s->w, s->h, name)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool imageSizeFromHeader(const std::string& path, int& w, int& h) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = pngSize(f, w, h) || jpegSize(f, w, h);
    std::fclose(f);
    return ok;
}

SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return out;
}

bool everyPixelOpaque(const SDL_Surface* s) {
    // RGBA32 is R, G, B, A in byte order whatever the machine's endianness.
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[4 * x + 3] != 255) return false;
    }
    return true;
}

// SDL's software renderer blends a picture into a surface of the same
// channel order with its fast SIMD blitter, and any other pair with a
// generic one several times slower. A window's surface is usually XRGB, so
// for a software renderer drawing into one the pixels are uploaded in ARGB
// (the same values in another byte order: nothing is lost).
// streamed tells whether the pixels went straight into a software
// renderer's texture, which then holds them in full.
SDL_Texture* uploadFor(SDL_Renderer* renderer, SDL_Surface* rgba, bool opaque, bool& streamed) {
    streamed = false;
    SDL_RendererInfo info;
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    Uint32 target = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    if (!software || (target != SDL_PIXELFORMAT_RGB888 && target != SDL_PIXELFORMAT_ARGB8888))
        return SDL_CreateTextureFromSurface(renderer, rgba);
    // Converted straight into the texture's memory: a second copy of a big
    // atlas, even for a moment, would raise the game's peak memory. An
    // opaque picture (a backdrop) takes the window's own format, which SDL
    // copies row by row instead of pixel by pixel.
    const Uint32 format = opaque && target == SDL_PIXELFORMAT_RGB888 ? Uint32{SDL_PIXELFORMAT_RGB888}
                                                                     : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, rgba->w, rgba->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return SDL_CreateTextureFromSurface(renderer, rgba);
    }
    int converted = SDL_ConvertPixels(rgba->w, rgba->h, SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch,
                                      format, pixels, pitch);
    SDL_UnlockTexture(t);
    if (converted != 0) {
        SDL_DestroyTexture(t);
        return SDL_CreateTextureFromSurface(renderer, rgba);
    }
    streamed = true;
    return t;
}

}  // namespace

Ref<Texture> Texture::createWithFile(const std::string& fullPath) {
    if (fullPath.rfind(AssetSource::kAssetPathPrefix, 0) == 0) {
        // A picture packed in the app's bundle has no file SDL_image could
        // open later, so it is read through FileUtils and decoded now.
        std::string bytes;
        if (!FileUtils::getInstance()->readFileAt(fullPath, bytes)) {
            log("texture: cannot read image %s: %s", fullPath.c_str(), FileUtils::describeReadError(errno));
            return nullptr;
        }
        return createWithImageData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                   fullPath);
    }
    if (!fullPath.empty() && !isRegularFile(fullPath) && ::access(fullPath.c_str(), F_OK) == 0) {
        // A FIFO would block the open below for ever, a device never end.
        log("texture: refusing %s: not a regular file", fullPath.c_str());
        return nullptr;
    }
    int w = 0, h = 0;
    if (imageSizeFromHeader(fullPath, w, h)) {
        if (tooManyPixels(w, h, fullPath)) return nullptr;
        return makeRef<Texture>(fullPath, w, h);
    }
    // Not a PNG or JPEG we can size from its header (or not there): decode it
    // whole, which also tells a missing or broken file apart.
    SDL_Surface* s = withinPixelLimit(toRgba(IMG_Load(fullPath.c_str())), fullPath);
    if (!s) {
        log("texture: cannot read image %s: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    return makeRef<Texture>(s, fullPath);
}

Ref<Texture> Texture::createWithSurface(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* s = toRgba(surface);
    if (!s) return nullptr;
    return makeRef<Texture>(s, name);
}

Ref<Texture> Texture::createWithImageData(const std::uint8_t* data, std::size_t size,
                                          const std::string& name) {
    SDL_Surface* s = nullptr;
    if (data && size > 0 && size <= static_cast<std::size_t>(INT32_MAX)) {
        int w = 0, h = 0;
        std::FILE* header = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        bool sized = header && (pngSize(header, w, h) || jpegSize(header, w, h));
        if (header) std::fclose(header);
        if (sized && tooManyPixels(w, h, name)) return nullptr;
        s = withinPixelLimit(toRgba(IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1)), name);
    }
    if (!s) {
        log("texture: cannot decode image data %s: %s", name.c_str(),
            data && size ? IMG_GetError() : "empty");
        return nullptr;
    }
    return makeRef<Texture>(s, name);
}

Ref<Texture> Texture::createSolid(int width, int height, Color4B colour, const std::string& name) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
    return makeRef<Texture>(s, name);
}

Texture::Texture(const std::string& path, int width, int height)
    : path_(path), width_(width), height_(height), fromFile_(true), serial_(nextSerial()) {
    liveTextures().insert(this);
}

Texture::Texture(SDL_Surface* rgbaSurface, const std::string& name)
    : path_(name),
      width_(rgbaSurface ? rgbaSurface->w : 0),
      height_(rgbaSurface ? rgbaSurface->h : 0),
      surface_(rgbaSurface),
      serial_(nextSerial()) {
    liveTextures().insert(this);
}

Texture::~Texture() {
    liveTextures().erase(this);
    releaseSdlTextures();
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::releaseSdlTextures() {
    for (auto& u : uploads_)
        if (u.second) SDL_DestroyTexture(u.second);
    uploads_.clear();
}

bool Texture::loadPixels() {
    if (surface_) return true;
    if (broken_ || released_) return false;
    SDL_Surface* s = withinPixelLimit(toRgba(IMG_Load(path_.c_str())), path_);
    if (!s) {
        broken_ = true;
        log("texture: cannot decode %s: %s", path_.c_str(), IMG_GetError());
        return false;
    }
    if (s->w != width_ || s->h != height_) {
        // Frames were laid out for the header's size; the decoded one wins.
        log("texture: %s decoded as %dx%d, header said %dx%d", path_.c_str(), s->w, s->h, width_, height_);
        width_ = s->w;
        height_ = s->h;
    }
    surface_ = s;
    return true;
}

void Texture::releasePixels() {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    released_ = true;
}

SDL_Surface* Texture::getSurface() {
    return loadPixels() ? surface_ : nullptr;
}

void Texture::setSmooth(bool smooth) {
    smooth_ = smooth;
    for (auto& u : uploads_)
        if (u.second) SDL_SetTextureScaleMode(u.second, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* Texture::getSdlTexture(SDL_Renderer* renderer) {
    for (auto& u : uploads_)
        if (u.first == renderer) return u.second;
    SDL_Texture* t = nullptr;
    if (loadPixels()) {
        // What is uploaded is what is drawn, so this is when opacity is settled.
        opaque_ = everyPixelOpaque(surface_);
        bool streamed = false;
        t = uploadFor(renderer, surface_, opaque_, streamed);
        if (t) {
            SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            if (streamed && fromFile_) {
                // A big atlas would otherwise sit in memory twice.
                SDL_FreeSurface(surface_);
                surface_ = nullptr;
                freedAfterUpload_ = true;
            }
        } else {
            log("texture: cannot upload %s (%dx%d): %s", path_.c_str(), width_, height_, SDL_GetError());
        }
    }
    uploads_.emplace_back(renderer, t);  // a failure is remembered so it is logged once
    return t;
}

void Texture::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture* tex : liveTextures()) {
        auto& ups = tex->uploads_;
        for (auto it = ups.begin(); it != ups.end();) {
            if (it->first == renderer) {
                if (it->second) SDL_DestroyTexture(it->second);
                it = ups.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace quill
