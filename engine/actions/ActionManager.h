#pragma once

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/actions/Action.h"

namespace quill {

class Node;

// Owns the running actions of every node and steps them once per frame.
// Targets are plain pointers; a node removes its actions when it is cleaned
// up or destroyed. Actions added, stopped or removed from inside an action's
// own step (a call-back that stops its node's actions) are handled safely.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on target now; it first moves on the next update.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Forgets a target that is going away, including its pause.
    void forgetTarget(Node* target);

    void update(double dt);

private:
    struct Entry {
        Ref<Action> action;
        Node* target;
        bool removed = false;
    };
    void sweep();

    std::vector<Entry> entries_;
    std::unordered_set<const Node*> paused_;
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace quill
