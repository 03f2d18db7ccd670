#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/Layout.h"

namespace quill::ui {

// A vertical list of item widgets, first item at the top, with a margin
// between items, that scrolls when its items are taller than it. The items
// live in an inner container that moves with the scroll, so their hit areas
// move with what is drawn; touches and drawing stop at the list's edges.
//
// A drag anywhere on the list, on an item or not, scrolls it once the finger
// has moved kDragThreshold points up or down: the item under the finger then
// hears CANCELED and no tap. On release the list coasts on and slows down;
// it never moves past either end. A list whose items fit does not scroll,
// and its items behave like any widget.
//
// Touch is enabled from the start; turning it off stops scrolling too.
class ListView : public Layout {
public:
    enum class Gravity : std::uint8_t { LEFT, RIGHT, CENTER_HORIZONTAL };

    // Points the finger must move before a touch becomes a scroll.
    static constexpr float kDragThreshold = 10.f;

    [[nodiscard]] static Ref<ListView> create();
    ListView();

    // --- items ----------------------------------------------------------------
    void pushBackCustomItem(Ref<Widget> item);
    // An index past the end appends.
    void insertCustomItem(Ref<Widget> item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    // Null past the end.
    Widget* getItem(std::size_t index) const;
    std::vector<Widget*> getItems() const;
    std::size_t getItemCount() const { return items_.size(); }
    // -1 when the widget is not an item of this list.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    // Lays the items out again. Adding, removing, resizing the list or
    // changing the margin do it at once; items that change their own size
    // are caught in the next frame, or now with this call.
    void refreshView();

    Layout* getInnerContainer() const { return container_.get(); }
    Size getInnerContainerSize() const { return container_->getContentSize(); }

    // --- scrolling --------------------------------------------------------------
    // How far the content is scrolled, in points: 0 shows the first item at
    // the top, getMaxScrollOffset() the last at the bottom.
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    // Clamped to the ends; stops any coasting.
    void setScrollOffset(float offset);
    void jumpToTop() { setScrollOffset(0.f); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    // 0 is the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    float getScrolledPercentVertical() const;
    // The finger is dragging the list, or it still coasts.
    bool isScrolling() const { return dragging_ || velocity_ != 0.f; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    void setContentSize(Size size) override;
    bool isClippingHits() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    // Called by the list's last child when its children have been drawn.
    void finishDraw();

protected:
    bool handleTouchBegan(Touch* touch) override;
    void handleTouchMoved(Touch* touch) override;
    void handleTouchEnded(Touch* touch) override;
    void handleTouchCancelled(Touch* touch) override;

private:
    struct Sample {
        double time;
        float offset;
    };

    void pruneItems();
    float contentHeight() const;
    void placeContainer();
    void setOffsetClamped(float offset);
    void beginTracking(Touch* touch);
    void trackMove(Widget* sender, Touch* touch);
    void endTracking(bool coast);

    Ref<Layout> container_;
    std::vector<Ref<Widget>> items_;
    float margin_ = 0.f;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    float offset_ = 0.f;
    float laidOutHeight_ = -1.f;

    bool tracking_ = false;
    bool dragging_ = false;
    bool inertia_ = true;
    float startY_ = 0.f;
    float startOffset_ = 0.f;
    float velocity_ = 0.f;  // points per second, in offset units
    double time_ = 0.0;
    std::vector<Sample> samples_;
    bool restoreContainer_ = false;
};

}  // namespace quill::ui
