#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"

namespace quill {

class Node;

// Owns the running actions of every node and steps them once per frame, in
// the order they were started (so a replay of the same input moves the same
// nodes in the same order). Targets are plain pointers; a node removes its
// actions when it is cleaned up or destroyed.
//
// Handlers may add, stop or remove actions and nodes at any time, including
// from inside an action's own step, and releasing a finished action may itself
// destroy nodes that have actions (a call-back holding the last handle to
// another node). So a removal only marks its entry and hands the action over
// to be released once no loop walks the list; the marked entries are packed
// away once a frame, or sooner when they are half the list. Clearing a board
// of balls that still have actions therefore costs each ball its own actions,
// not a pass over every action in the game.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on target now; it first moves on the next update.
    // paused marks the target paused (a node not yet on a running scene).
    // A null action or target, or an action that is already running, is logged
    // and ignored: run a clone() to play one description twice.
    void addAction(Ref<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first action with that tag on target.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // The first running action with that tag on target, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const { return live_; }

    // A paused target keeps its actions where they are; pausing is remembered
    // even for a target with no actions yet.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Forgets a target that is going away (from its destructor), including
    // its pause. Its actions are dropped without stop(): the node is half
    // destroyed and must not be touched.
    void forgetTarget(Node* target);

    void update(double dt);

private:
    // Per-target bookkeeping, so a node's destructor, its pause and the count
    // of its actions cost a lookup instead of a walk over every action.
    // Elements of an unordered_map never move, so entries point at theirs.
    struct TargetInfo {
        std::size_t live = 0;     // entries not removed
        std::size_t entries = 0;  // entries still in entries_, removed or not
        std::size_t first = 0;    // no entry of this target lies before this index
        std::uint64_t packedIn = 0;
        bool paused = false;
    };
    struct Entry {
        Ref<Action> action;  // null once removed
        Node* target = nullptr;
        TargetInfo* info = nullptr;
        bool removed = false;
    };

    TargetInfo* findInfo(const Node* target) const;
    void dropInfoIfUnused(const Node* target, TargetInfo* info);
    // Marks entry i removed, stops its action (or, for a dying target, only
    // clears its target) and queues it for release. Entries are read by
    // index afterwards: stop() may call back in.
    void markRemoved(std::size_t i, bool stop);
    template <class Match>
    void removeFromTarget(Node* target, bool firstOnly, Match match);
    // Called after each loop over the list: once no loop is walking it,
    // releases the removed actions (which may destroy nodes and come back
    // here) and packs the list when it is worth it.
    void settle(bool endOfFrame);
    void pack();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, TargetInfo> targets_;
    std::vector<Ref<Action>> toRelease_;
    std::size_t live_ = 0;
    std::size_t removed_ = 0;  // marked entries not yet packed away
    std::uint64_t packs_ = 0;
    int walking_ = 0;
    bool updating_ = false;
};

}  // namespace quill
