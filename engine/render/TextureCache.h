#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace quill {

// Process-wide cache of textures by the full path of their image file (or by
// the key given to in-memory images), so every sprite of an image shares one
// texture. The cache holds one reference; sprites and frames hold the others.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image file, looked up through FileUtils search paths.
    // Only the header is read here; pixels decode on first draw. Null (and one
    // log line) when the file is missing or not an image.
    Texture* addImage(const std::string& path);
    // Decodes an encoded image from memory and caches it under key; an image
    // already cached under key is returned as it is.
    Texture* addImageData(const std::string& key, const std::vector<std::uint8_t>& bytes);
    // Caches a texture made elsewhere under key, replacing any other.
    void addTexture(const std::string& key, Texture* texture);

    // By the name given to addImage (or its full path) or the key; null when absent.
    Texture* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::unordered_map<std::string, Ref<Texture>> textures_;
};

}  // namespace quill
