#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace quill {

// A full-screen holder of menu items with one swallowing one-by-one touch
// listener. A touch that begins on an enabled, visible item is claimed and
// selects it (the pressed look); moving off it restores it and moving onto
// another item selects that one; lifting on the selected item activates it.
// Lifting elsewhere does nothing. Touches that begin on no item pass on to
// what lies beneath. A disabled or hidden menu (or one under a hidden
// ancestor) takes no touches.
//
// Unlike a plain layer, a menu starts at (0, 0), its items placed in screen
// points. It cascades opacity and colour to its items.
class Menu : public Layer {
public:
    [[nodiscard]] static Ref<Menu> create();
    [[nodiscard]] static Ref<Menu> create(const std::vector<MenuItem*>& items);
    Menu();

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item under the finger now, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

private:
    MenuItem* itemAt(Vec2 worldPoint);
    bool isShownOnScreen() const;
    void select(MenuItem* item);

    Ref<EventListenerTouchOneByOne> listener_;
    Ref<MenuItem> selected_;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace quill
