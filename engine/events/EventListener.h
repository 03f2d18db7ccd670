#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefCounted.h"

namespace quill {

class Node;
class Touch;

// Handed to listeners while an event travels; stopPropagation() keeps it from
// the listeners beneath.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class KeyCode {
    None,
    Back,  // Esc or Backspace on the desktop, the Back key on a phone
    Menu,
    Enter,
    Space,
    Left,
    Right,
    Up,
    Down,
    Tab,
    Pause,  // P on the desktop keyboard, Start on a gamepad
    Other,
};

class EventListener : public RefCounted {
public:
    enum class Kind { TouchOneByOne, Keyboard };

    explicit EventListener(Kind k) : kind_(k) {}
    Kind getKind() const { return kind_; }
    // The node whose draw order ranks this listener; null for fixed-priority ones.
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool registered_ = false;
};

// Single-touch listener. onTouchBegan returning true claims the touch: only
// claiming listeners hear its moves and its end. With swallow set, a claimed
// touch reaches no listener beneath this one.
class EventListenerTouchOneByOne : public EventListener {
public:
    [[nodiscard]] static Ref<EventListenerTouchOneByOne> create() {
        return makeRef<EventListenerTouchOneByOne>();
    }
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool claimed_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    [[nodiscard]] static Ref<EventListenerKeyboard> create() { return makeRef<EventListenerKeyboard>(); }
    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace quill
