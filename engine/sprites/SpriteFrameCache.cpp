/*
 * Loads atlas property lists into a name-to-frame map and hands the frames out by name. Each entry
 * remembers the file it came from, and a separate set records which files count as loaded. The
 * removal methods keep the two in step: once a file's frame is dropped, its loaded mark goes too,
 * so the next load reads the file again instead of returning early.
 */
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>

#include "engine/base/NumberCast.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/PropertyList.h"

namespace quill {

namespace {
// The newest atlas layout this build reads; see docs/atlas.md.
constexpr std::int64_t kAtlasFormat = 1;

std::string directoryOf(const std::string& path) {
    // Keeps the slash so an image name can be appended directly; a path without one gives an empty
    // prefix.
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "v1.2/ui" becomes "v1.2/ui.png", while
    // "a/ui.plist" becomes "a/ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

float number(const PlistValue& v, float fallback) {
    double d = v.asDouble(fallback);
    // A number that fitsFloat rejects is treated like a missing one, so the caller's fallback
    // decides whether the frame passes.
    return fitsFloat(d) ? static_cast<float>(d) : fallback;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    // A loaded file is not read again, so changes on disk are picked up only after its mark is
    // cleared.
    if (loadedFiles_.count(plistFile)) return true;
    bool ok = false;
    PlistValue root = PropertyList::load(plistFile, &ok);
    if (!ok) return false;  // PropertyList said why
    if (!root.isDict()) {
        log("atlas: %s is not a dict at the top", plistFile.c_str());
        return false;
    }
    std::int64_t format = root["format"].asInt(kAtlasFormat);
    if (format > kAtlasFormat) {
        log("atlas: %s has format %lld; this build reads up to %lld", plistFile.c_str(),
            static_cast<long long>(format), static_cast<long long>(kAtlasFormat));
        return false;
    }
    const PlistValue& frames = root["frames"];
    if (!frames.isDict() || frames.asDict().empty()) {
        log("atlas: %s has no frames", plistFile.c_str());
        return false;
    }
    const PlistValue& meta = root["metadata"];
    std::string image = meta["image"].asString();
    // Without a named image, the atlas uses its own path with a .png ending; a leading slash means
    // the path is used as it is, and other names are relative to the atlas's directory.
    std::string imagePath = image.empty()          ? withPngExtension(plistFile)
                            : image.front() == '/' ? image
                                                   : directoryOf(plistFile) + image;
    if (!FileUtils::getInstance()->isFileExist(imagePath)) {
        log("atlas: %s names image %s, which is not there", plistFile.c_str(), imagePath.c_str());
        return false;
    }
    Texture* texture = TextureCache::getInstance()->addImage(imagePath);
    if (!texture) return false;  // the texture cache said why
    float tw = static_cast<float>(texture->getPixelsWide()),
          th = static_cast<float>(texture->getPixelsHigh());
    std::int64_t mw = meta["width"].asInt(0), mh = meta["height"].asInt(0);
    std::string note;
    // A size mismatch only produces a note. Frames are still checked against the real image, and
    // the note shares the log line with skipped frames if there are some.
    if ((mw > 0 || mh > 0) && (mw != texture->getPixelsWide() || mh != texture->getPixelsHigh()))
        note = "metadata size " + std::to_string(mw) + "x" + std::to_string(mh) +
               " differs from the image's " + std::to_string(texture->getPixelsWide()) + "x" +
               std::to_string(texture->getPixelsHigh());

    int bad = 0;
    std::string firstBad;
    for (const auto& [name, f] : frames.asDict()) {
        // The fallbacks for x, y, w and h fail the check below, so a frame lacking one of them is
        // skipped. A missing source size falls back to the trimmed size, meaning untrimmed.
        float x = number(f["x"], -1.f), y = number(f["y"], -1.f);
        float w = number(f["w"], 0.f), h = number(f["h"], 0.f);
        bool rotated = f["rotated"].asBool(false);
        float sw = number(f["sourceW"], w), sh = number(f["sourceH"], h);
        Vec2 offset{number(f["offsetX"], 0.f), number(f["offsetY"], 0.f)};
        // A rotated picture covers h across and w down in the texture.
        float spanX = rotated ? h : w, spanY = rotated ? w : h;
        // At x 200 in a 256-pixel-wide texture, a rotated 100x40 picture ends at 240 and fits
        // across; upright it would end at 300 and be skipped.
        bool good = !name.empty() && f.isDict() && w > 0.f && h > 0.f && x >= 0.f && y >= 0.f &&
                    x + spanX <= tw && y + spanY <= th && sw >= w && sh >= h;
        if (!good) {
            if (bad++ == 0) firstBad = name;
            continue;
        }
        // A name already in the map is overwritten and now belongs to this file, so removing the
        // earlier file leaves it alone. Sprites holding the old frame keep it.
        frames_[name] =
            Entry{SpriteFrame::create(texture, Rect{x, y, w, h}, rotated, offset, Size{sw, sh}), plistFile};
    }
    if (bad > 0) {
        log("atlas: %s: skipped %d bad frame(s), first \"%s\"%s%s", plistFile.c_str(), bad, firstBad.c_str(),
            note.empty() ? "" : "; ", note.c_str());
    } else if (!note.empty()) {
        log("atlas: %s: %s", plistFile.c_str(), note.c_str());
    }
    // With every frame bad the file stays unmarked and a later call tries again; one good frame is
    // enough to count as loaded.
    if (bad == static_cast<int>(frames.asDict().size())) return false;
    loadedFiles_.insert(plistFile);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistFile) const {
    return loadedFiles_.count(plistFile) > 0;
}

void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // No source file is recorded, so removing this frame later clears no loaded mark.
    frames_[name] = Entry{frame, ""};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    // The pointer is borrowed from the cache; keep a Ref to use it after a removal.
    return it != frames_.end() ? it->second.frame.get() : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    if (!it->second.file.empty()) loadedFiles_.erase(it->second.file);  // a reload must bring it back
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistFile) {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // erase returns the next entry, so the iterator advances by hand only when nothing was
        // removed.
        if (it->second.file == plistFile)
            it = frames_.erase(it);
        else
            ++it;
    }
    loadedFiles_.erase(plistFile);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedFiles_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means the cache is the sole owner; raw pointers from getSpriteFrameByName
        // do not count and dangle after this.
        if (it->second.frame->getReferenceCount() == 1) {
            // Clearing the mark lets the file load again. That load also replaces its surviving
            // entries with new objects, so a sprite still showing an old frame no longer matches
            // the cached pointer.
            if (!it->second.file.empty()) loadedFiles_.erase(it->second.file);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace quill
