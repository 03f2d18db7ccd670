/*
 * Turns the raw touches of one listener into highlight changes and callbacks. handleTouchBegan()
 * decides whether to claim a touch and sets inTouch_; the later handlers return at once without
 * it. cancelled_ marks a claimed touch whose own callbacks are over while its phases still go up
 * through propagate(). The handlers update these flags before calling fire(), because a callback
 * may call back into the widget.
 */
#include "engine/ui/Widget.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace quill::ui {

Ref<Widget> Widget::create() {
    return makeRef<Widget>();
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// The node's destructor drops the listener; it holds no handle back to us.
Widget::~Widget() = default;

void Widget::setTouchEnabled(bool enabled) {
    // The early return keeps a repeated enable from registering a second listener.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!enabled) {
        if (listener_) dispatcher->removeEventListener(listener_);
        listener_.reset();
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    // Each enable makes a fresh listener, so the stored flag is copied in here;
    // setSwallowTouches() only reaches a listener that already exists.
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return handleTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { handleTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { handleTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { handleTouchCancelled(t); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
}

// Sends no CANCELED for a touch in progress: the widget loses its highlight now, and
// handleTouchEnded() reports CANCELED when the finger lifts. The refresh hook runs even if nothing
// changed, and up to three times when the highlight and bright flags flip too.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) setHighlighted(false);
    setBright(enabled);
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

Rect Widget::getWorldBox() const {
    Size s = getContentSize();
    return getNodeToWorldTransform().applyRect(Rect{0.f, 0.f, s.width, s.height});
}

bool Widget::hitTest(Vec2 worldPoint) const {
    Rect box = getWorldBox();
    // A collapsed widget (scale 0 while it pops in) has nothing to touch.
    if (!(box.size.width > 0.f && box.size.height > 0.f) || !box.containsPoint(worldPoint)) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingHits() && !w->getWorldBox().containsPoint(worldPoint)) return false;
    }
    return true;
}

bool Widget::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::fire(TouchEventType type) {
    // Handlers often close the dialog this widget is on.
    Ref<Widget> keep(this);
    if (touchCallback_) {
        // Runs a copy, since the handler may replace or remove the stored callback, which would
        // destroy the function while it runs.
        TouchCallback cb = touchCallback_;
        cb(this, type);
    }
    if (type == TouchEventType::ENDED && clickCallback_) {
        ClickCallback cb = clickCallback_;
        cb(this);
    }
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagate_) return;
    // The ancestors are collected first, nearest first, and held by reference, so an intercept
    // that changes the tree can neither break the walk nor free a widget still waiting its turn.
    std::vector<Ref<Widget>> around;
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) around.emplace_back(w);
    for (auto& w : around) w->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::cancelTouch() {
    if (!inTouch_ || cancelled_) return;
    // Set before fire(), so a CANCELED handler that calls cancelTouch() again returns at once.
    cancelled_ = true;
    setHighlighted(false);
    fire(TouchEventType::CANCELED);
}

bool Widget::handleTouchBegan(Touch* touch) {
    Vec2 p = touch->getLocation();
    if (!touchEnabled_ || !enabled_ || !isShownOnScreen() || !hitTest(p)) return false;
    Ref<Widget> keep(this);
    beganAt_ = movedAt_ = p;
    inTouch_ = true;
    cancelled_ = false;
    setHighlighted(true);
    fire(TouchEventType::BEGAN);
    propagate(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::handleTouchMoved(Touch* touch) {
    if (!inTouch_) return;
    Ref<Widget> keep(this);
    movedAt_ = touch->getLocation();
    if (!cancelled_) {
        // Sliding out removes the highlight and sliding back restores it; MOVED is fired in both
        // cases.
        setHighlighted(enabled_ && hitTest(movedAt_));
        fire(TouchEventType::MOVED);
    }
    propagate(TouchEventType::MOVED, touch);
}

void Widget::handleTouchEnded(Touch* touch) {
    if (!inTouch_) return;
    Ref<Widget> keep(this);
    endedAt_ = touch->getLocation();
    // Saved because both flags are cleared before the callbacks run.
    bool wasCancelled = cancelled_;
    inTouch_ = false;
    cancelled_ = false;
    if (!wasCancelled) {
        bool inside = enabled_ && hitTest(endedAt_);
        setHighlighted(false);
        fire(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    }
    // The ancestors hear ENDED because the finger lifted, even where this widget's own callback
    // was told CANCELED.
    propagate(TouchEventType::ENDED, touch);
}

void Widget::handleTouchCancelled(Touch* touch) {
    if (!inTouch_) return;
    Ref<Widget> keep(this);
    bool wasCancelled = cancelled_;
    inTouch_ = false;
    cancelled_ = false;
    if (!wasCancelled) {
        setHighlighted(false);
        fire(TouchEventType::CANCELED);
    }
    propagate(TouchEventType::CANCELED, touch);
}

}  // namespace quill::ui
