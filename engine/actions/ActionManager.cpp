#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace quill {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Running the same action object twice would step it twice per frame.
    for (const Entry& e : entries_)
        if (!e.removed && e.action.get() == action) return;
    if (paused) paused_.insert(target);
    entries_.push_back(Entry{Ref<Action>(action), target});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (Entry& e : entries_)
        if (!e.removed && e.action.get() == action) {
            e.removed = true;
            dirty_ = true;
            e.action->stop();
            break;
        }
    if (!updating_) sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            e.removed = true;
            dirty_ = true;
            e.action->stop();
            break;
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            e.removed = true;
            dirty_ = true;
            e.action->stop();
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (Entry& e : entries_)
        if (!e.removed && e.target == target) {
            e.removed = true;
            dirty_ = true;
            e.action->stop();
        }
    if (!updating_) sweep();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_)
        if (!e.removed) {
            e.removed = true;
            dirty_ = true;
            e.action->stop();
        }
    if (!updating_) sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const Entry& e : entries_)
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return !e.removed && e.target == target; });
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
}

void ActionManager::pauseTarget(Node* target) { paused_.insert(target); }
void ActionManager::resumeTarget(Node* target) { paused_.erase(target); }
bool ActionManager::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

void ActionManager::forgetTarget(Node* target) {
    removeAllActionsFromTarget(target);
    paused_.erase(target);
}

void ActionManager::update(double dt) {
    updating_ = true;
    // Actions started during this loop are appended and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || paused_.count(entries_[i].target)) continue;
        // Hold both: a call-back may remove the node and every action on it.
        Ref<Action> action = entries_[i].action;
        Ref<Node> keep(entries_[i].target);
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            dirty_ = true;
            action->stop();
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (!dirty_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
    dirty_ = false;
}

}  // namespace quill
