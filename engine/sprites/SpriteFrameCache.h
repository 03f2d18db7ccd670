#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"
#include "engine/sprites/SpriteFrame.h"

namespace quill {

// Process-wide table of sprite frames by name ("img/game/qiu001.png"), filled
// from atlas descriptions (docs/atlas.md). Loading an atlas reads only the
// description and the image header; the pixels decode on first draw.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads "img/texture.plist" and the image it names. True when the atlas
    // is (already) loaded; false with one log line when the description or
    // its image is unusable. Frames that are individually bad are skipped,
    // reported together in one line, and the rest load.
    bool addSpriteFramesWithFile(const std::string& plistFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plistFile) const;
    // A frame made in code; replaces any frame of that name.
    void addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name);

    // Null when there is no such frame; this probe does not log.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // The frames that came from this atlas (unless another atlas has since
    // replaced them under the same name).
    void removeSpriteFramesFromFile(const std::string& plistFile);
    void removeSpriteFrames();
    // Drops the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    struct Entry {
        Ref<SpriteFrame> frame;
        std::string file;  // atlas it came from; empty for frames made in code
    };
    std::unordered_map<std::string, Entry> frames_;
    std::unordered_set<std::string> loadedFiles_;
};

}  // namespace quill
