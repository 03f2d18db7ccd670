/*
 * Maps string keys to shared textures, so repeated requests for one image give back the same
 * object. Lookups try the key as given first, then the full path FileUtils resolves it to, which
 * is the key file images are stored under. The raw pointers handed out are borrowed: a caller that
 * keeps one past a removal must hold its own reference.
 */
#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace quill {

TextureCache* TextureCache::getInstance() {
    // Never destroyed: textures may still be released by nodes torn down at exit.
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("texture cache: empty image path");
        return nullptr;
    }
    auto hit = textures_.find(path);
    if (hit != textures_.end()) return hit->second.get();
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // Failures leave no entry, so a missing image is searched for and logged again on every call.
    if (full.empty()) {
        log("texture cache: image %s not found", path.c_str());
        return nullptr;
    }
    hit = textures_.find(full);
    if (hit != textures_.end()) return hit->second.get();
    Ref<Texture> tex = Texture::createWithFile(full);
    if (!tex) return nullptr;  // already logged
    textures_[full] = tex;
    return tex.get();
}

Texture* TextureCache::addImageData(const std::string& key, const std::vector<std::uint8_t>& bytes) {
    auto hit = textures_.find(key);
    if (hit != textures_.end()) return hit->second.get();
    Ref<Texture> tex = Texture::createWithImageData(bytes.data(), bytes.size(), key);
    if (!tex) return nullptr;
    textures_[key] = tex;
    return tex.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) return;
    textures_[key] = texture;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto hit = textures_.find(key);
    if (hit != textures_.end()) return hit->second.get();
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (full.empty()) return nullptr;
    hit = textures_.find(full);
    return hit != textures_.end() ? hit->second.get() : nullptr;
}

void TextureCache::removeTexture(Texture* texture) {
    // Scans to the end because addTexture can store one texture under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // An exact key wins: if an in-memory image is keyed "a.png", only that entry goes, and a file
    // that "a.png" resolves to stays cached.
    if (textures_.erase(key) > 0) return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (!full.empty()) textures_.erase(full);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace quill
