/*
 * Scales a panel in with a short chain of actions; a panel that is to swell about its middle goes
 * through anchorAtCentre first, then run.
 */
#include "game/shops/PopIn.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"

using namespace quill;

namespace {
// So a second showing replaces the first pop and leaves other actions alone.
constexpr int kPopActionTag = -21860;
}  // namespace

void PopIn::anchorAtCentre(Node* panel) {
    Vec2 a = panel->getAnchorPoint();
    Size s = panel->getContentSize();
    Vec2 p = panel->getPosition();
    panel->setAnchorPoint(Vec2{0.5f, 0.5f});
    // A 200 by 100 panel at (10, 20) with anchor (0, 0) moves to (110, 70). The size is unscaled,
    // so this belongs before run shrinks the panel.
    panel->setPosition(p.x + (0.5f - a.x) * s.width, p.y + (0.5f - a.y) * s.height);
}

void PopIn::run(Node* panel) {
    if (!panel) return;
    panel->stopActionByTag(kPopActionTag);
    panel->setScale(kStartScale);
    Ref<Sequence> pop =
        Sequence::create(DelayTime::create(kDelay), ScaleTo::create(kStepSeconds, 1.2f),
                         ScaleTo::create(kStepSeconds, 0.9f), ScaleTo::create(kStepSeconds, 1.f));
    pop->setTag(kPopActionTag);
    panel->runAction(pop);
}
