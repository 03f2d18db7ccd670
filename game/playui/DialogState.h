#pragma once

#include <nlohmann/json_fwd.hpp>

// A dialog, popup or toast that a scripted run can see: the state dump lists
// every open one under "dialogs", bottom to top, each with what it shows.
//
// A dialog class inherits this next to its layer and writes its own members:
//
//     out["class"] = "UIGameDialogLayer";
//     out["showType"] = showType;   // where it has one
//     ...                           // what the player sees: score, countdown, text
//
// The collector walks the running scene in draw order and asks every node
// that is one of these; a dialog being removed is no longer in the tree.
class DialogState {
public:
    virtual ~DialogState() = default;
    virtual void writeDialogState(nlohmann::json& out) const = 0;
};
