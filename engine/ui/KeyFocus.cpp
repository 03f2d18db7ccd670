/*
 * Turns arrow and press keys into a focus ring and simulated taps. A key press looks up the
 * controls reachable at that moment, then either moves the focus through focus() or sends a touch
 * to the dispatcher, which the release of the same key ends. A callback run by the scheduler
 * repeats the lookup, so the ring follows its control or is dropped. focused_, ring_ and ringBox_
 * change together in focus(), drop() and drawRing(), while pressing_ and pressedAt_ belong to the
 * tap and outlive a dropped focus.
 */
#include "engine/ui/KeyFocus.h"

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/draw/DrawNode.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace quill::ui {

namespace {

// After every listener in the scene (and before none of the scene's), so
// the keys reach the focus only when the screen itself did not want them.
constexpr int kKeysAfterScene = 1000;
// Before the scene: a real touch is noticed, never taken.
constexpr int kTouchesBeforeScene = -1000;
// Above anything a scene adds.
constexpr int kRingZ = 1 << 30;
constexpr const char* kRefreshKey = "quill.KeyFocus.refresh";

constexpr Color4B kRingOutside{20, 16, 40, 200};
constexpr Color4B kRingInside{255, 214, 64, 255};
// Stroke radii around a line kRingGap outside the box: the dark stroke ends 6 - 4.5 = 1.5 points
// from the box, and 4.5 - 2.5 = 2 points of it show on each side of the bright one.
constexpr float kOutsideRadius = 4.5f;
constexpr float kInsideRadius = 2.5f;

bool isArrow(KeyCode key) {
    return key == KeyCode::Left || key == KeyCode::Right || key == KeyCode::Up || key == KeyCode::Down;
}

bool isPressKey(KeyCode key) {
    return key == KeyCode::Enter || key == KeyCode::Space;
}

int indexOf(const std::vector<FocusTarget>& targets, const Node* node) {
    for (int i = 0; i < static_cast<int>(targets.size()); ++i)
        if (targets[i].node == node) return i;
    return -1;
}

std::vector<FocusTarget> targetsOnScreen() {
    return findFocusTargets(Director::getInstance()->getRunningScene());
}

}  // namespace

// The callbacks capture this, so each registration made here has its counterpart in the
// destructor.
KeyFocus::KeyFocus() {
    Director* director = Director::getInstance();
    keys_ = EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](KeyCode key, Event* event) {
        if (onKeyPressed(key) && event) event->stopPropagation();
    };
    keys_->onKeyReleased = [this](KeyCode key, Event* event) {
        if (onKeyReleased(key) && event) event->stopPropagation();
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys_, kKeysAfterScene);

    touches_ = EventListenerTouchOneByOne::create();
    touches_->onTouchBegan = [this](Touch*, Event*) {
        // touchBegan in onKeyPressed reaches this listener too; without the tapping_ test a key's
        // own tap would drop the focus it is pressing.
        if (!tapping_) drop();
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches_, kTouchesBeforeScene);

    director->getScheduler()->schedule([this](float) { refresh(); }, this, 0.f, REPEAT_FOREVER, 0.f, false,
                                       kRefreshKey);
}

KeyFocus::~KeyFocus() {
    Director* director = Director::getInstance();
    director->getEventDispatcher()->removeEventListener(keys_);
    director->getEventDispatcher()->removeEventListener(touches_);
    director->getScheduler()->unschedule(kRefreshKey, this);
    // The ring hangs in the scene, which may live on after this object.
    if (ring_) ring_->removeFromParent();
}

DrawNode* KeyFocus::getRing() const {
    // drop() keeps the node for reuse, so having a parent, not merely existing, tells whether it
    // shows.
    return ring_ && ring_->getParent() ? ring_.get() : nullptr;
}

void KeyFocus::writeState(nlohmann::json& out) const {
    if (!focused_) return;
    out["keyFocus"] = {{"name", focused_->getName()}, {"centre", {ringBox_.getMidX(), ringBox_.getMidY()}}};
}

bool KeyFocus::onKeyPressed(KeyCode key) {
    if (!isArrow(key) && !isPressKey(key)) return false;
    // Keys are swallowed until the first one is released, so a held Enter that repeats starts no
    // second touch and an arrow cannot move the focus in the middle of a tap.
    if (pressing_ != KeyCode::None) return true;  // one tap at a time
    std::vector<FocusTarget> targets = targetsOnScreen();
    if (targets.empty()) {
        drop();
        return false;
    }
    const int at = indexOf(targets, focused_.get());
    if (isArrow(key) || at < 0) {
        // A focus that was not showing only appears: no press, no move yet.
        Size screen = Director::getInstance()->getVisibleSize();
        // Both calls give a valid index here: the list is not empty, and neighbourTowards returns
        // at itself when nothing lies that way. An 800 by 600 screen starts from (400, 300).
        int to = at < 0 ? nearestTo(targets, {screen.width / 2, screen.height / 2})
                        : neighbourTowards(targets, at, key);
        focus(targets[static_cast<std::size_t>(to)].node);
        return true;
    }
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    if (events->isTouchActive()) return true;  // a finger is down: it decides
    pressing_ = key;
    // Kept for the release, so the touch ends where it began even if the control has moved or gone
    // by then.
    pressedAt_ = targets[static_cast<std::size_t>(at)].centre();
    tapping_ = true;
    events->touchBegan(pressedAt_);
    tapping_ = false;
    return true;
}

bool KeyFocus::onKeyReleased(KeyCode key) {
    // Only the key that began the tap can end it; the focus is not consulted, since it may have
    // been dropped meanwhile.
    if (key != pressing_ || pressing_ == KeyCode::None) return false;
    pressing_ = KeyCode::None;
    tapping_ = true;
    Director::getInstance()->getEventDispatcher()->touchEnded(pressedAt_);
    tapping_ = false;
    return true;
}

void KeyFocus::refresh() {
    if (!focused_) return;
    std::vector<FocusTarget> targets = targetsOnScreen();
    const int at = indexOf(targets, focused_.get());
    if (at < 0) {
        drop();
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    // ring_ exists whenever focused_ is set, because focus() creates it first, and a target found
    // above means there is a running scene. After a change of scene the ring moves over to the new
    // one.
    if (ring_->getParent() != scene) {
        ring_->removeFromParent();
        scene->addChild(ring_, kRingZ);
    }
    const Rect box = targets[static_cast<std::size_t>(at)].box;
    // Redraws only when the box has changed, so a control at rest costs no new geometry.
    if (!(box == ringBox_)) drawRing(box);
}

void KeyFocus::focus(Node* node) {
    focused_ = node;
    if (!ring_) ring_ = DrawNode::create();
    refresh();
}

void KeyFocus::drop() {
    focused_ = nullptr;
    // Forgetting the box makes the next focus draw again, even on the same control; the drawing
    // itself is cleared below.
    ringBox_ = Rect{};
    if (ring_) {
        ring_->removeFromParent();
        ring_->clear();
    }
}

void KeyFocus::drawRing(Rect box) {
    ringBox_ = box;
    ring_->clear();
    const float g = kRingGap;
    // A box from (100, 50) to (200, 90) gives corners from (94, 44) to (206, 96).
    const Vec2 corners[4] = {{box.getMinX() - g, box.getMinY() - g},
                             {box.getMaxX() + g, box.getMinY() - g},
                             {box.getMaxX() + g, box.getMaxY() + g},
                             {box.getMinX() - g, box.getMaxY() + g}};
    // Round-ended sides meet in round corners.
    for (int i = 0; i < 4; ++i)
        ring_->drawSegment(corners[i], corners[(i + 1) % 4], kOutsideRadius, kRingOutside);
    // Drawn second so that it lies on top of the wider dark stroke.
    for (int i = 0; i < 4; ++i)
        ring_->drawSegment(corners[i], corners[(i + 1) % 4], kInsideRadius, kRingInside);
}

}  // namespace quill::ui
