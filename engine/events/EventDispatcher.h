#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace quill {

class Node;

// Delivers touches and keys. Listeners bound to a node are asked in draw
// order, topmost first, and only while their node is running and not paused;
// they are dropped when their node is destroyed. Fixed-priority listeners come
// before the scene graph when negative and after it when positive.
//
// Listeners added or removed while an event is being delivered take effect for
// the next event, so handlers may open and close dialogs freely.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // Single-finger input in design points.
    void touchBegan(Vec2 p);
    void touchMoved(Vec2 p);
    void touchEnded(Vec2 p);
    void touchCancelled();
    bool isTouchActive() const { return touchActive_; }

    void keyPressed(KeyCode k);
    void keyReleased(KeyCode k);

    // While disabled (a scene transition runs), input is dropped; a touch in
    // progress is cancelled.
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }

    std::size_t listenerCount() const { return listeners_.size(); }
    // Whether a live one-by-one touch listener is bound to node (and, when
    // swallowing is asked, one that keeps what it claims from the listeners
    // beneath): what decides if a tap can reach past the node.
    bool hasLiveTouchListener(const Node* node, bool swallowing) const;

private:
    struct Record {
        Ref<EventListener> listener;
        bool paused = false;
    };
    // Listeners of a kind, in delivery order, as a snapshot.
    std::vector<Ref<EventListener>> ordered(EventListener::Kind kind);
    bool isLive(const EventListener* l) const;
    void dispatchTouchPhase(int phase, Vec2 p);

    std::vector<Record> listeners_;
    Ref<Touch> touch_ = makeRef<Touch>();
    std::vector<Ref<EventListenerTouchOneByOne>> claimed_;
    bool touchActive_ = false;
    bool enabled_ = true;
    int nextTouchId_ = 0;
};

}  // namespace quill
