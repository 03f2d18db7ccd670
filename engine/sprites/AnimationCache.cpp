/*
 * Maps names to shared animations, holding a reference to each; a caller that keeps a returned
 * pointer past removal or replacement needs its own Ref.
 */
#include "engine/sprites/AnimationCache.h"

namespace quill {

AnimationCache* AnimationCache::getInstance() {
    // Built on first use and never deleted.
    static AnimationCache* instance = new AnimationCache();
    return instance;
}

void AnimationCache::addAnimation(Ref<Animation> animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it != animations_.end() ? it->second.get() : nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

}  // namespace quill
