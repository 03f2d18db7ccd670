#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"

namespace quill {

class ActionManager;
class Node;

// Something that changes a node over time. The action manager calls step()
// once per frame with the frame's dt; an action reports in isDone() that it has
// finished and has already left its exact final value on the node.
class Action : public RefCounted {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its node and resets its progress.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; detaches it from the node
    // and may leave the node tidy (a blink shows it again). Not called when
    // the node is destroyed: its actions then only lose their target.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds. Returns the part of dt the action did not need
    // because it finished within it (0 while it is still running), so actions
    // chained after it start exactly where it ended.
    virtual double step(double dt) = 0;
    // A fresh, unstarted copy (without the tag): lets one description run on
    // several nodes.
    virtual Ref<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    // True from the moment the action manager runs it until it ends or is stopped.
    bool isScheduled() const { return scheduled_; }

protected:
    // Composites call into parts whose call-backs may stop this action, or stop
    // and start it again; either way the composite must not touch its own
    // state afterwards. Take a run() before the call and check stillRunning(run) after.
    std::uint32_t run() const { return runs_; }
    bool stillRunning(std::uint32_t run) const { return target_ && runs_ == run; }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    friend class ActionManager;
    std::uint32_t runs_ = 0;
    bool scheduled_ = false;
};

}  // namespace quill
