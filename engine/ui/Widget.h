#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"
#include "engine/ui/WidgetTypes.h"

namespace quill {
class Touch;
}

namespace quill::ui {

// Base of every control that a layout file can hold: a node with touch
// handling, an enabled flag and a bright (normal-looking) flag.
//
// A touch-enabled widget registers its own one-by-one listener, ranked by
// where the widget is drawn, so the topmost widget under the finger hears
// first. It claims a touch that begins inside it while it is enabled, it and
// every ancestor are visible, and no clipping ancestor (a list view) cuts the
// point off; "inside" is its content box in world space (the axis-aligned
// box, as getBoundingBox gives in the parent's space). A claimed touch is
// swallowed unless setSwallowTouches(false).
//
// The callback hears BEGAN, MOVED while the finger moves, then ENDED when the
// finger lifts inside, or CANCELED when it lifts outside, when the widget was
// disabled meanwhile, or when a list view around it turned the touch into a
// scroll. While the finger is down and inside, the widget is highlighted
// (buttons show their pressed picture).
//
// Widgets pass each phase of their touch up to the widgets around them
// (interceptTouchEvent), which is how a list view scrolls when a drag starts
// on one of its rows.
//
// Widgets cascade opacity and colour to their children, so fading a panel
// fades what is on it. The anchor starts at the centre.
class Widget : public Node {
public:
    using TouchCallback = std::function<void(Node* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Node* sender)>;

    [[nodiscard]] static Ref<Widget> create();
    Widget();
    ~Widget() override;

    // --- state --------------------------------------------------------------
    // Off by default except for buttons and list views.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches; disabling also dims it (setBright).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Only the look: false shows the disabled picture where there is one.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Whether this widget tells the widgets around it about its touches.
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // --- callbacks ------------------------------------------------------------
    // One of each; setting again replaces, an empty function removes.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // Called on ENDED, after the touch callback.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    // Whether a tap on it reaches code of the game's (a touch or click callback).
    bool hasTouchCallbacks() const { return touchCallback_ || clickCallback_; }

    // --- hit testing ------------------------------------------------------------
    // True when the world point is inside the content box and inside every
    // clipping ancestor. Says nothing about visibility or the enabled flag.
    bool hitTest(Vec2 worldPoint) const;
    // This widget and all its ancestors are visible.
    bool isShownOnScreen() const;
    // True for widgets whose children outside them cannot be touched.
    virtual bool isClippingHits() const { return false; }

    Vec2 getTouchBeganPosition() const { return beganAt_; }
    Vec2 getTouchMovePosition() const { return movedAt_; }
    Vec2 getTouchEndPosition() const { return endedAt_; }
    bool isTouchInProgress() const { return inTouch_; }

    // Ends this widget's part in the touch in progress: it un-highlights and
    // hears CANCELED now, and nothing more of this touch (though it still
    // passes the rest of the touch up to the widgets around it).
    void cancelTouch();

    // Hears every phase of touches claimed by widgets inside this one.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

protected:
    // The phases as the listener delivers them; scroll views add their own
    // handling around these. handleTouchBegan returns whether it claims.
    virtual bool handleTouchBegan(Touch* touch);
    virtual void handleTouchMoved(Touch* touch);
    virtual void handleTouchEnded(Touch* touch);
    virtual void handleTouchCancelled(Touch* touch);

    // The highlighted, bright or enabled flag changed: refresh the look.
    virtual void onPressStateChanged() {}

    void setHighlighted(bool highlighted);
    void fire(TouchEventType type);
    void propagate(TouchEventType type, Touch* touch);
    // The content box in world space.
    Rect getWorldBox() const;

private:
    Ref<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool inTouch_ = false;
    bool cancelled_ = false;
    Vec2 beganAt_, movedAt_, endedAt_;
};

}  // namespace quill::ui
