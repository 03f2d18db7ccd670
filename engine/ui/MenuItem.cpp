/*
 * Holds an item's callback, its enabled and selected flags, and the hit test that the menu uses to
 * pick it. Disabling also unselects.
 */
#include "engine/ui/MenuItem.h"

namespace quill {

Ref<MenuItem> MenuItem::create(Callback callback) {
    return makeRef<MenuItem>(std::move(callback));
}

MenuItem::MenuItem(Callback callback) : callback_(std::move(callback)) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the menu and so this item.
    Ref<MenuItem> keep(this);
    // Runs a copy, so a callback that calls setCallback() does not destroy the function being
    // executed.
    Callback cb = callback_;
    cb(this);
}

void MenuItem::selected() {
    selected_ = true;
}
void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) unselected();
}

bool MenuItem::hitTest(Vec2 worldPoint) const {
    Size s = getContentSize();
    Rect box = getNodeToWorldTransform().applyRect(Rect{0.f, 0.f, s.width, s.height});
    // An item with no width or height is never hit.
    return box.size.width > 0.f && box.size.height > 0.f && box.containsPoint(worldPoint);
}

}  // namespace quill
