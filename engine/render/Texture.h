#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Types.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace quill {

// An image the renderers can draw from. One texture pixel is one design point.
//
// The pixels live in an SDL surface (RGBA, straight alpha) that the texture
// keeps for as long as it lives; each SDL renderer that draws it gets its own
// SDL texture, made on first use. A texture made from a file knows its size
// from the file header alone and decodes the pixels the first time something
// asks for them, so logic tests on the null renderer never decode an image.
// Once such a texture is uploaded to a software window, whose upload holds
// the same pixels, the decoded copy is freed; it is decoded again only if
// something asks for the pixels themselves.
class Texture : public RefCounted {
public:
    // An image file by full path; only the header is read now. Null (and one
    // log line) when the file is missing or is not a PNG or JPEG we can size.
    [[nodiscard]] static Ref<Texture> createWithFile(const std::string& fullPath);
    // Takes ownership of the surface (any format; converted to RGBA now).
    // Null for a null surface.
    [[nodiscard]] static Ref<Texture> createWithSurface(SDL_Surface* surface, const std::string& name = "");
    // Decodes an encoded image held in memory (PNG, JPEG...). Null with one
    // log line when it cannot be decoded.
    [[nodiscard]] static Ref<Texture> createWithImageData(const std::uint8_t* data, std::size_t size,
                                                          const std::string& name);
    // Uniform pixels; handy for particles, placeholders and tests.
    [[nodiscard]] static Ref<Texture> createSolid(int width, int height, Color4B colour,
                                                  const std::string& name = "");

    Texture(const std::string& path, int width, int height);
    explicit Texture(SDL_Surface* rgbaSurface, const std::string& name);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The full path of the file, or the name given to an in-memory texture.
    const std::string& getPath() const { return path_; }

    // True once the pixels are in memory.
    bool hasPixels() const { return surface_ != nullptr || freedAfterUpload_; }
    // The pixels in memory as they are: null before decoding, when broken,
    // and when freed after an upload. Never decodes.
    SDL_Surface* peekSurface() const { return surface_; }
    // True once decoding failed; the texture then draws nothing.
    bool isBroken() const { return broken_; }
    // Decodes now if not done yet. False when the file turned out broken
    // (logged once; the texture then draws nothing).
    [[nodiscard]] bool loadPixels();
    // The RGBA pixels, decoding them first if needed; null when broken.
    SDL_Surface* getSurface();

    // Smooth (linear) sampling is the default; pixel art and digit strips may
    // want nearest. Renderers without filtering ignore it.
    void setSmooth(bool smooth);
    bool isSmooth() const { return smooth_; }

    // --- for render targets ---------------------------------------------------------
    // The SDL texture for this renderer, made (and the pixels decoded) on first
    // use. Null when the pixels are broken or the upload failed (logged once).
    SDL_Texture* getSdlTexture(SDL_Renderer* renderer);
    // Destroys every SDL texture made for this renderer; a render target calls
    // it before it destroys its SDL renderer.
    static void forgetRenderer(SDL_Renderer* renderer);
    // True when every pixel is fully opaque (a JPEG, a backdrop): drawn at full
    // opacity it may replace what is under it instead of blending. Known once
    // the pixels are decoded; false before.
    bool isOpaque() const { return opaque_; }
    // For a texture only one renderer draws: frees the pixels in memory once
    // uploaded there (the upload keeps drawing). It can be uploaded nowhere else.
    void releasePixels();
    // Renderers currently holding an SDL texture of this one.
    std::size_t getUploadCount() const { return uploads_.size(); }
    // Unique for the process's life, unlike an address a later texture may
    // reuse: a renderer comparing frames tells pictures apart by it.
    std::uint64_t getSerial() const { return serial_; }

private:
    void releaseSdlTextures();

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    SDL_Surface* surface_ = nullptr;
    bool broken_ = false;
    bool smooth_ = true;
    bool opaque_ = false;
    bool released_ = false;
    bool fromFile_ = false;
    bool freedAfterUpload_ = false;
    std::uint64_t serial_ = 0;
    // Usually one entry; a null texture marks an upload that failed.
    std::vector<std::pair<SDL_Renderer*, SDL_Texture*>> uploads_;
};

}  // namespace quill
