#pragma once

#include <nlohmann/json_fwd.hpp>

namespace quill {
class Node;
}

// The open dialogs, popups and toasts of a screen, as a scripted run's state
// dump lists them: every shown node that describes itself as a DialogState,
// in draw order, so the last one is the dialog on top.
class DialogList {
public:
    // A JSON array with one object per dialog under root, bottom to top;
    // empty without a root.
    static nlohmann::json collect(quill::Node* root);
    // Sets out["dialogs"] to the dialogs of the running scene.
    static void writeState(nlohmann::json& out);
};
