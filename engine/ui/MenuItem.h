#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace quill {

// One touchable entry of a Menu. The menu selects it while a finger is down
// on it and activates it when the finger lifts on it; activate() calls the
// callback with the item as sender, unless the item is disabled. The hit
// area is the content box in world space. The anchor starts at the centre.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    [[nodiscard]] static Ref<MenuItem> create(Callback callback = nullptr);
    explicit MenuItem(Callback callback = nullptr);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    bool hitTest(Vec2 worldPoint) const;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace quill
