/*
 * Shows one of up to three child nodes according to the item's state. The image setters go through
 * replace(), which swaps the child in a slot, and the state overrides update the base class first;
 * both then call refresh(), which picks the visible node from the flags and the filled slots.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/platform/Log.h"

namespace quill {

Ref<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* pressed, Callback callback) {
    return create(normal, pressed, nullptr, std::move(callback));
}

Ref<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled, Callback callback) {
    if (!normal) {
        log("menu item: created without a normal image");
        return nullptr;
    }
    return makeRef<MenuItemSprite>(normal, pressed, disabled, std::move(callback));
}

MenuItemSprite::MenuItemSprite(Node* normal, Node* pressed, Node* disabled, Callback callback)
    : MenuItem(std::move(callback)) {
    setNormalImage(normal);
    setSelectedImage(pressed);
    setDisabledImage(disabled);
}

void MenuItemSprite::replace(Ref<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (slot) slot->removeFromParent();
    // The slot takes its reference before the image leaves its old parent, which may hold the only
    // other one.
    slot = image;
    if (!image) return;
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    image->setAnchorPoint({0.f, 0.f});
    addChild(image);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    // Clearing the normal image keeps the last size, and so the hit area.
    if (normal_) setContentSize(normal_->getContentSize());
    refresh();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replace(pressed_, image);
    refresh();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replace(disabled_, image);
    refresh();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    refresh();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    refresh();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Disabling has already refreshed through the virtual unselected(), but enabling reaches
    // refresh() only here.
    refresh();
}

void MenuItemSprite::refresh() {
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && pressed_)
        shown = pressed_.get();
    for (Node* n : {normal_.get(), pressed_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

}  // namespace quill
