#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/sprites/Animation.h"

namespace quill {

// Process-wide animations by name, so a scene can set up "burst" once and
// every bubble can play it.
class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Replaces any animation of that name; null is ignored.
    void addAnimation(Ref<Animation> animation, const std::string& name);
    // Null when absent (no log: callers probe).
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { animations_.clear(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, Ref<Animation>> animations_;
};

}  // namespace quill
