#include "engine/actions/ActionManager.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace quill {

ActionManager::TargetInfo* ActionManager::findInfo(const Node* target) const {
    auto it = targets_.find(target);
    // The map is bookkeeping derived from the entries; handing out a mutable
    // pointer from a const lookup keeps the const queries a single lookup.
    return it == targets_.end() ? nullptr : const_cast<TargetInfo*>(&it->second);
}

void ActionManager::dropInfoIfUnused(const Node* target, TargetInfo* info) {
    if (info && info->entries == 0 && !info->paused) targets_.erase(target);
}

void ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: an action was run with no %s; nothing runs", action ? "node" : "action");
        return;
    }
    // Running the same object twice would step it twice per frame and leave
    // one run fighting the other over the node.
    if (action->scheduled_) {
        log("ActionManager: an action that is already running was run again; run a clone() instead");
        return;
    }
    TargetInfo* info = &targets_[target];
    if (paused) info->paused = true;
    if (info->entries == 0) info->first = entries_.size();
    ++info->live;
    ++info->entries;
    ++live_;
    entries_.push_back(Entry{Ref<Action>(action), target, info});
    action->scheduled_ = true;
    action->startWithTarget(target);
}

void ActionManager::markRemoved(std::size_t i, bool stop) {
    Entry& e = entries_[i];
    e.removed = true;
    --e.info->live;
    --live_;
    ++removed_;
    Action* action = e.action.get();
    toRelease_.push_back(std::move(e.action));
    action->scheduled_ = false;
    if (stop)
        action->stop();  // still alive: toRelease_ holds it
    else
        action->target_ = nullptr;
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->scheduled_) return;
    // A scheduled action was started on the node it is filed under.
    const TargetInfo* info = findInfo(action->getOriginalTarget());
    ++walking_;
    for (std::size_t i = info ? info->first : 0; i < entries_.size(); ++i)
        if (!entries_[i].removed && entries_[i].action.get() == action) {
            markRemoved(i, true);
            break;
        }
    --walking_;
    settle(false);
}

template <class Match>
void ActionManager::removeFromTarget(Node* target, bool firstOnly, Match match) {
    TargetInfo* info = findInfo(target);
    if (!info || info->live == 0) return;
    ++walking_;
    for (std::size_t i = info->first; i < entries_.size() && info->live > 0; ++i) {
        if (entries_[i].removed || entries_[i].info != info || !match(*entries_[i].action)) continue;
        markRemoved(i, true);
        if (firstOnly) break;
    }
    --walking_;
    settle(false);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager: removeActionByTag was given the no-tag value %d; nothing is removed", tag);
        return;
    }
    removeFromTarget(target, true, [tag](const Action& a) { return a.getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager: removeAllActionsByTag was given the no-tag value %d; nothing is removed", tag);
        return;
    }
    removeFromTarget(target, false, [tag](const Action& a) { return a.getTag() == tag; });
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    removeFromTarget(target, false, [](const Action&) { return true; });
}

void ActionManager::removeAllActions() {
    ++walking_;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].removed) markRemoved(i, true);
    --walking_;
    settle(true);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) {
        log("ActionManager: getActionByTag was given the no-tag value %d; no action has it", tag);
        return nullptr;
    }
    const TargetInfo* info = findInfo(target);
    if (!info || info->live == 0) return nullptr;
    for (std::size_t i = info->first; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.removed && e.info == info && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetInfo* info = findInfo(target);
    return info ? info->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) targets_[target].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    TargetInfo* info = findInfo(target);
    if (!info) return;
    info->paused = false;
    dropInfoIfUnused(target, info);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetInfo* info = findInfo(target);
    return info && info->paused;
}

void ActionManager::forgetTarget(Node* target) {
    TargetInfo* info = findInfo(target);
    if (!info) return;
    info->paused = false;
    // Called from the node's destructor, when the parts of it that derived
    // classes added are already gone: an action's stop() (a flip-book putting
    // back the sprite's frame) must not reach them. The actions are dropped
    // without stop(), and only lose their target.
    ++walking_;
    for (std::size_t i = info->first; i < entries_.size() && info->live > 0; ++i)
        if (!entries_[i].removed && entries_[i].info == info) markRemoved(i, false);
    --walking_;
    settle(false);
    // Packing may already have dropped it; look again rather than trust info.
    dropInfoIfUnused(target, findInfo(target));
}

void ActionManager::update(double dt) {
    // A nested update (a call-back that drives a frame by hand) would step
    // actions twice; the outer walk covers them.
    if (updating_) return;
    updating_ = true;
    ++walking_;
    // Actions started during this walk are appended and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].info->paused) continue;
        // Hold both: a call-back may remove the node and every action on it.
        Ref<Action> action = entries_[i].action;
        Ref<Node> keep(entries_[i].target);
        action->step(dt);
        if (!entries_[i].removed && action->isDone()) markRemoved(i, true);
    }
    --walking_;
    updating_ = false;
    settle(true);
}

void ActionManager::settle(bool endOfFrame) {
    if (walking_ > 0) return;
    // The last handle to an action may be the last handle to a node, whose
    // destructor removes that node's actions and so comes back here; each
    // round releases what the previous one queued.
    while (!toRelease_.empty()) {
        std::vector<Ref<Action>> batch;
        batch.swap(toRelease_);
        batch.clear();
    }
    if (removed_ > 0 && (endOfFrame || removed_ * 2 > entries_.size())) pack();
}

void ActionManager::pack() {
    // Nothing here releases anything or calls out: removed entries hold no action.
    ++packs_;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed) {
            --e.info->entries;
            dropInfoIfUnused(e.target, e.info);
            continue;
        }
        if (e.info->packedIn != packs_) {
            e.info->packedIn = packs_;
            e.info->first = out;
        }
        if (out != i) entries_[out] = std::move(e);
        ++out;
    }
    entries_.resize(out);
    removed_ = 0;
}

}  // namespace quill
