/*
 * Collects flip-book frames given directly, by cached name or by image file, and works out how
 * long one pass lasts. Each route ends in addSpriteFrame, which drops nulls, so a stored frame is
 * never null. Delays stay in units until getDuration, so a new delay per unit rescales the whole
 * run.
 */
#include "engine/sprites/Animation.h"

#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace quill {

Ref<Animation> Animation::create() {
    return makeRef<Animation>();
}

Ref<Animation> Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit,
                                                 unsigned loops) {
    Ref<Animation> a = makeRef<Animation>();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Ref<Animation> Animation::createWithSpriteFrameNames(const std::vector<std::string>& names,
                                                     double delayPerUnit, unsigned loops) {
    Ref<Animation> a = makeRef<Animation>();
    int missing = 0;
    std::string first;
    for (const std::string& n : names) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(n);
        if (f) {
            // The post-increment is zero just for the first miss, so that name is kept: with b and
            // c missing from a, b, c, the log says 2 of 3, first b.
            a->addSpriteFrame(f);
        } else if (missing++ == 0) {
            first = n;
        }
    }
    if (missing)
        log("animation: %d of %zu frame names missing, first %s", missing, names.size(), first.c_str());
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(Ref<SpriteFrame> frame, double delayUnits) {
    if (!frame) return;
    // A delay of zero or less keeps the frame in the list but adds no time.
    frames_.push_back(Frame{frame, delayUnits > 0.0 ? delayUnits : 0.0});
}

void Animation::addSpriteFrameWithName(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        log("animation: no sprite frame named %s", frameName.c_str());
        return;
    }
    addSpriteFrame(f);
}

void Animation::addSpriteFrameWithFile(const std::string& imageFile) {
    Texture* tex = TextureCache::getInstance()->addImage(imageFile);
    if (tex) addSpriteFrame(SpriteFrame::create(tex));
}

double Animation::getTotalDelayUnits() const {
    double units = 0.0;
    for (const Frame& f : frames_) units += f.delayUnits;
    return units;
}

double Animation::getDuration() const {
    // Units of 1, 1 and 2 at 0.1 seconds give 0.4 seconds, whatever the loop count.
    return getTotalDelayUnits() * delayPerUnit_;
}

}  // namespace quill
