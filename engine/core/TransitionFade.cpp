/*
 * Plays a timed hand-over between two scenes by raising and lowering the opacity of a curtain
 * layer as update() counts time. setOutgoing() has to come before onEnter() for the old scene to
 * be told of its exit; finish() retires it and passes the incoming scene to the director.
 */
#include "engine/core/TransitionFade.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace quill {

Ref<TransitionFade> TransitionFade::create(float duration, Scene* incoming, Color3B colour) {
    if (!incoming) return nullptr;
    return makeRef<TransitionFade>(duration, incoming, colour);
}

TransitionFade::TransitionFade(float duration, Scene* incoming, Color3B colour)
    : duration_(std::max(duration, 0.f)), in_(incoming) {
    curtain_ = LayerColor::create(Color4B{colour, 0});
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    // The new scene starts living now so that its first frames are ready
    // when the curtain lifts.
    in_->onEnter();
    scheduleUpdate();
}

void TransitionFade::onExit() {
    Scene::onExit();
    // Also covers a transition that is removed before finish() has turned input back on.
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    double half = duration_ / 2.0;
    double t = duration_ > 0.f ? std::min(1.0, elapsed_ / duration_) : 1.0;
    // Opacity peaks at half time: with a duration of 2 s, both 0.5 s and 1.5 s give 0.5, stored as
    // 128. A zero duration finishes on the first update.
    double alpha = half > 0.0 ? (elapsed_ < half ? elapsed_ / half : 2.0 - elapsed_ / half) : 0.0;
    curtain_->setOpacity(static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5));
    if (t >= 1.0 - 1e-9) finish();
}

void TransitionFade::finish() {
    finished_ = true;
    unscheduleUpdate();
    if (out_) {
        out_->onExit();
        out_->cleanup();
    }
    Ref<Scene> in = in_;
    Director* d = Director::getInstance();
    d->getEventDispatcher()->setEnabled(true);
    in->onEnterTransitionDidFinish();
    d->replaceScene(in.get());
}

void TransitionFade::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    double half = duration_ / 2.0;
    // The scenes swap at half time, when the curtain is densest; with no outgoing scene the
    // incoming one shows throughout.
    Scene* shown = (elapsed_ < half && out_) ? out_.get() : in_.get();
    shown->visit(renderer, nodeToWorld);
    curtain_->visit(renderer, nodeToWorld);
}

}  // namespace quill
