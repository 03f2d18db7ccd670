/*
 * Plays a dialog's entrance and exit as actions on separate nodes: the panel moves, the backdrop
 * fades, and the dialog runs the timer that ends in its removal. Panel and backdrop are optional,
 * but layerAppear animates only those already set. Entrance and exit share the remembered
 * positions and one action tag, so either can replace the other's move and still aim from the same
 * place.
 */
#include "game/playui/DialogAnimation.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/Log.h"

using namespace quill;

LayerColor* DialogAnimation::createGrayLayer() {
    if (gray_) return gray_.get();
    if (!dialog_) {
        log("DialogAnimation: no dialog to add the backdrop to");
        return nullptr;
    }
    Size visible = Director::getInstance()->getVisibleSize();
    gray_ = LayerColor::create(Color4B{0, 0, 0, kGrayStartOpacity}, visible.width, visible.height);
    dialog_->addChild(gray_, -1);
    return gray_.get();
}

void DialogAnimation::layerAppear(float duration) {
    closing_ = false;  // a dialog kept and shown again can close again
    if (panel_) runFallDownAction(panel_, duration, Vec2{0.f, kOffscreenY});
    // The fade starts from the current opacity, so a new backdrop lightens from 168 to 128.
    if (gray_) gray_->runAction(FadeTo::create(duration, kGrayShownOpacity));
}

void DialogAnimation::layerDisappear(float duration) {
    if (closing_) return;
    if (!dialog_) {
        log("DialogAnimation: no dialog to close");
        return;
    }
    closing_ = true;
    if (panel_) runGetUpAction(panel_, duration, Vec2{0.f, kOffscreenY});
    if (gray_) {
        gray_->stopAllActions();  // an entrance fade still running would fight the fade-out
        gray_->runAction(FadeTo::create(duration, 0));
    }
    // Timed on the dialog, so removal also works without a panel or backdrop; the equal delay lets
    // their actions play out first.
    dialog_->runAction(Sequence::create(DelayTime::create(duration),
                                        CallBack::withNode([this](Node* node) { removeCallBack(node); })));
}

void DialogAnimation::runFallDownAction(Node* node, float duration, Vec2 target) {
    if (!node) {
        log("DialogAnimation: runFallDownAction without a node");
        return;
    }
    // Must come before setPosition, because a first call records wherever the node stands.
    Vec2 laidOut = laidOutPosition(node);
    node->stopActionByTag(kMoveActionTag);
    node->setPosition(laidOut.x, target.y - laidOut.y);
    Ref<EaseBackOut> fall = EaseBackOut::create(MoveTo::create(duration, laidOut));
    fall->setTag(kMoveActionTag);
    node->runAction(fall);
}

void DialogAnimation::runGetUpAction(Node* node, float duration, Vec2 target) {
    if (!node) {
        log("DialogAnimation: runGetUpAction without a node");
        return;
    }
    Vec2 laidOut = laidOutPosition(node);
    node->stopActionByTag(kMoveActionTag);
    Ref<EaseBackIn> rise =
        EaseBackIn::create(MoveTo::create(duration, Vec2{laidOut.x, target.y - laidOut.y}));
    rise->setTag(kMoveActionTag);
    node->runAction(rise);
}

void DialogAnimation::removeCallBack(Node* node) {
    if (node) node->removeFromParent();
}

// Entries are never updated. With target.y 1000, a panel laid out at y 300 and closed while
// falling past 600 still leaves for 700; its current y would give 400.
Vec2 DialogAnimation::laidOutPosition(Node* node) {
    for (const Placed& p : placed_)
        if (p.node == node) return p.position;
    placed_.push_back(Placed{node, node == dialog_ ? nullptr : Ref<Node>(node), node->getPosition()});
    return node->getPosition();
}

void DialogAnimation::takeAllTouches(Node* dialog) {
    auto touches = EventListenerTouchOneByOne::create();
    // Claiming a touch is not enough: swallowing is what keeps it from listeners further down.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, dialog);
}
