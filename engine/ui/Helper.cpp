/*
 * Finds nodes of a tree by name or tag: the name searches hand seekFirst a test for the type,
 * while the tag search walks the tree itself and accepts widgets only.
 */
#include "engine/ui/Helper.h"

namespace quill::ui {

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seekByName<Widget>(root, name);
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    return seekFirst(root, name, [](Node*) { return true; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (auto* w = dynamic_cast<Widget*>(root); w && w->getTag() == tag) return w;
    for (const auto& child : root->getChildren())
        if (Widget* found = seekWidgetByTag(child.get(), tag)) return found;
    return nullptr;
}

}  // namespace quill::ui
