#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace quill::ui {

// Finding the widgets of a loaded layout. Every search is depth first, in
// child order, and starts with root itself; a null root finds nothing.
// Node::getChildByName already covers "a direct child by name".
class Helper {
public:
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
    // Any node, widget or not (holder nodes, sprites).
    static Node* seekNodeByName(Node* root, const std::string& name);

    // The first node of that name that is a T: seekByName<Button>(root, "CloseButton").
    template <class T>
    static T* seekByName(Node* root, const std::string& name) {
        return dynamic_cast<T*>(
            seekFirst(root, name, [](Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }

private:
    template <class Pred>
    static Node* seekFirst(Node* root, const std::string& name, Pred accept) {
        if (!root) return nullptr;
        if (root->getName() == name && accept(root)) return root;
        for (const auto& child : root->getChildren())
            if (Node* found = seekFirst(child.get(), name, accept)) return found;
        return nullptr;
    }
};

}  // namespace quill::ui
