/*
 * Turns the running fraction of an interval into a sprite frame. The constructor lays out the
 * start times of one loop, startWithTarget() finds the sprite and saves the frame it shows, and
 * update() folds elapsed time into one loop and looks up the frame there. stop() may put the saved
 * frame back, so it relies on startWithTarget() having run.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/sprites/Sprite.h"

namespace quill {

namespace {
double totalDuration(const Animation* a) {
    return a ? a->getDuration() * a->getLoops() : 0.0;
}
}  // namespace

Ref<Animate> Animate::create(Ref<Animation> animation) {
    if (!animation) {
        log("animate: created with a null animation");
        return nullptr;
    }
    return makeRef<Animate>(animation);
}

Animate::Animate(Animation* animation) : ActionInterval(totalDuration(animation)), animation_(animation) {
    if (!animation_) return;
    loopDuration_ = animation_->getDuration();
    double at = 0.0;
    // Running sum of the delays: units 1, 2, 1 at 0.1 s per unit give starts 0, 0.1 and 0.3.
    for (const Animation::Frame& f : animation_->getFrames()) {
        frameStarts_.push_back(at);
        at += f.delayUnits * animation_->getDelayPerUnit();
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (target && !sprite_)
        log("animate: target %s is not a sprite; nothing will change", target->getName().c_str());
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    currentFrame_ = -1;
}

void Animate::stop() {
    if (sprite_ && animation_ && animation_->getRestoreOriginalFrame())
        sprite_->setSpriteFrame(originalFrame_.get());
    // Cleared only after the restore above needs it; a later update() then returns early.
    sprite_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(double t) {
    if (!sprite_ || !animation_ || frameStarts_.empty()) return;
    const auto& frames = animation_->getFrames();
    int index;
    if (t >= 1.0) {
        if (animation_->getRestoreOriginalFrame()) {
            sprite_->setSpriteFrame(originalFrame_.get());
            currentFrame_ = -1;
            return;
        }
        index = static_cast<int>(frames.size()) - 1;
    } else {
        double now = t * getDuration();
        double within = now;
        if (loopDuration_ > 0.0) {
            // With four 0.1 s frames and two loops, t = 0.625 gives now = 0.5, one full loop,
            // within = 0.1 and so index 1. The epsilon can leave within slightly below zero, which
            // still selects frame 0.
            double loops = std::floor((now + kTimeEpsilon) / loopDuration_);
            within = now - loops * loopDuration_;
        }
        index = 0;
        for (std::size_t i = 1; i < frameStarts_.size(); ++i)
            if (frameStarts_[i] <= within + kTimeEpsilon) index = static_cast<int>(i);
    }
    // The sprite is touched only when the index changes, not on every update.
    if (index != currentFrame_) {
        sprite_->setSpriteFrame(frames[static_cast<std::size_t>(index)].spriteFrame.get());
        currentFrame_ = index;
    }
}

Ref<Action> Animate::clone() const {
    return create(animation_.get());
}

Ref<FiniteTimeAction> Animate::reverse() const {
    Ref<Animation> back = Animation::create();
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        back->addSpriteFrame(it->spriteFrame.get(), it->delayUnits);
    back->setDelayPerUnit(animation_->getDelayPerUnit());
    back->setLoops(animation_->getLoops());
    back->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(back.get());
}

}  // namespace quill
