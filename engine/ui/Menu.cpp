/*
 * Turns one touch into at most one item activation. The began handler claims a touch that lands on
 * a usable item and sets tracking_; moves then re-pick the item under the finger through select(),
 * which pairs each selected() with an unselected(). The end handler clears that state before it
 * calls activate(), so the item's callback runs on a menu that is no longer tracking.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace quill {

Ref<Menu> Menu::create() {
    return makeRef<Menu>();
}

Ref<Menu> Menu::create(const std::vector<MenuItem*>& items) {
    Ref<Menu> m = makeRef<Menu>();
    for (MenuItem* item : items)
        if (item) m->addChild(item);
    return m;
}

Menu::Menu() {
    setPosition(0.f, 0.f);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!enabled_ || !isShownOnScreen()) return false;
        MenuItem* item = itemAt(t->getLocation());
        if (!item) return false;
        tracking_ = true;
        select(item);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (!tracking_) return;
        select(enabled_ ? itemAt(t->getLocation()) : nullptr);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        if (!tracking_) return;
        tracking_ = false;
        // The item's callback may drop the last outside reference to this menu, which must outlive
        // the handler.
        Ref<Menu> keep(this);
        // Taken before select(nullptr) empties selected_, which would leave nothing to activate.
        Ref<MenuItem> item = selected_;
        select(nullptr);
        // Only a lift on the item that is still under the finger counts.
        if (item && enabled_ && item->getParent() == this && item->hitTest(t->getLocation()))
            item->activate();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        tracking_ = false;
        select(nullptr);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // tracking_ stays set, so a touch already claimed can select again on a later move if the menu
    // is enabled meanwhile.
    if (!enabled) select(nullptr);
}

bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) {
    // The backward walk finds the topmost item only if the children are already in draw order.
    sortAllChildren();
    const auto& kids = getChildren();
    // Topmost first: the last drawn item wins where items overlap.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(worldPoint)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

}  // namespace quill
