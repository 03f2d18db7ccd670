/*
 * Keeps one flat list of registered listeners and, when a touch begins or a key changes, builds a
 * sorted snapshot of the live ones from the running scene's draw order. A touch is ranked once, in
 * touchBegan(): listeners that claim it go into claimed_, and its moves and its end or cancel are
 * sent to that list alone. Snapshots hold references and listeners are tested again before they
 * are called, so handlers may remove listeners during delivery. Registration state lives in the
 * listener itself, which therefore has one registration at a time.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quill {

namespace {
enum Phase { Began, Moved, Ended, Cancelled };

// Draw order of every node in the scene: later means drawn on top. Hidden
// nodes are numbered too; whether a hidden control reacts is its own choice.
void numberInDrawOrder(Node* n, std::unordered_map<const Node*, int>& order, int& next) {
    // The loop below stops at the first child with a z-order of 0 or more, so the children must be
    // sorted. With children at -1 and 2, the first gets 0, the parent 1 and the second 2.
    n->sortAllChildren();
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(kids[i].get(), order, next);
    order[n] = next++;
    for (; i < kids.size(); ++i) numberInDrawOrder(kids[i].get(), order, next);
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener already registered keeps its node or priority; it must be removed before it can
    // be added differently.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    // On a node that is not yet running the record starts paused, and stays so until
    // resumeEventListenersForTarget() is called for that node.
    listeners_.push_back(Record{Ref<EventListener>(listener), !node->isRunning()});
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because the scene graph's place lies between the negative and positive
    // priorities.
    if (!listener || listener->registered_ || priority == 0) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listeners_.push_back(Record{Ref<EventListener>(listener), false});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // The lists may hold the last references, so this one keeps the object alive until both have
    // been searched.
    Ref<EventListener> keep(listener);
    // Deliveries under way still hold the listener in their snapshots; this flag is what makes
    // them skip it.
    listener->registered_ = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Record& r) { return r.listener.get() == listener; }),
                     listeners_.end());
    // A listener removed in mid-touch gets neither the end nor a cancel.
    claimed_.erase(
        std::remove_if(claimed_.begin(), claimed_.end(),
                       [&](const Ref<EventListenerTouchOneByOne>& l) { return l.get() == listener; }),
        claimed_.end());
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // Collected first because removeEventListener() erases from listeners_, which would invalidate
    // a loop over it.
    std::vector<Ref<EventListener>> gone;
    for (const Record& r : listeners_)
        if (r.listener->node_ == node) gone.push_back(r.listener);
    for (auto& l : gone) {
        removeEventListener(l.get());
        l->node_ = nullptr;  // the node is going away: drop the back link
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& r : listeners_) {
        r.listener->registered_ = false;
        r.listener->node_ = nullptr;
    }
    listeners_.clear();
    claimed_.clear();
    // A touch in progress is forgotten without calling cancel handlers.
    touchActive_ = false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (Record& r : listeners_)
        if (r.listener->node_ == node) r.paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (Record& r : listeners_)
        if (r.listener->node_ == node) r.paused = false;
}

// Being enabled, registered and not paused is enough for a fixed-priority listener; one bound to a
// node also needs that node running.
bool EventDispatcher::isLive(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    for (const Record& r : listeners_)
        if (r.listener.get() == l) {
            if (r.paused) return false;
            return !l->node_ || l->node_->isRunning();
        }
    return false;
}

bool EventDispatcher::hasLiveTouchListener(const Node* node, bool swallowing) const {
    for (const Record& r : listeners_) {
        const EventListener* l = r.listener.get();
        if (l->node_ != node || l->kind_ != EventListener::Kind::TouchOneByOne || !isLive(l)) continue;
        if (!swallowing || static_cast<const EventListenerTouchOneByOne*>(l)->swallow_) return true;
    }
    return false;
}

std::vector<Ref<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    // With no running scene the map stays empty, and listeners bound to nodes are left out.
    if (Scene* s = Director::getInstance()->getRunningScene()) numberInDrawOrder(s, order, next);

    struct Item {
        Ref<EventListener> l;
        int group;  // 0 fixed negative, 1 scene graph, 2 fixed positive
        int key;
        std::size_t added;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        EventListener* l = listeners_[i].listener.get();
        if (l->getKind() != kind || !isLive(l)) continue;
        if (l->node_) {
            auto it = order.find(l->node_);
            if (it == order.end()) continue;  // running, but not in the scene on screen
            // Negated so that ascending order puts the topmost first: draw number 7 gives -7,
            // ahead of -3.
            items.push_back({listeners_[i].listener, 1, -it->second, i});
        } else {
            items.push_back({listeners_[i].listener, l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_, i});
        }
    }
    // Topmost first; several listeners on one node: the one added last first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.key != b.key) return a.key < b.key;
        // Fixed listeners of equal priority run in the order they were added, the opposite of
        // those sharing a node.
        return a.group == 1 ? a.added > b.added : a.added < b.added;
    });
    std::vector<Ref<EventListener>> out;
    out.reserve(items.size());
    for (auto& it : items) out.push_back(it.l);
    return out;
}

void EventDispatcher::setEnabled(bool e) {
    // touchCancelled() does not look at enabled_, so a touch can be cancelled even while input is
    // off.
    if (!e && touchActive_) touchCancelled();
    enabled_ = e;
}

void EventDispatcher::touchBegan(Vec2 p) {
    if (!enabled_) return;
    if (touchActive_) touchCancelled();  // a lost "up" must not leave a touch stuck
    // A new object per touch, so one that a handler kept a reference to does not change with the
    // next touch.
    touch_ = makeRef<Touch>();
    touch_->begin(nextTouchId_++, p);
    touchActive_ = true;
    claimed_.clear();
    Event event;
    for (auto& base : ordered(EventListener::Kind::TouchOneByOne)) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!isLive(l)) continue;  // an earlier handler removed or paused it
        bool claims = l->onTouchBegan ? l->onTouchBegan(touch_.get(), &event) : false;
        if (claims) {
            claimed_.push_back(Ref<EventListenerTouchOneByOne>(l));
            // Without swallowing the walk goes on after a claim, so several listeners can follow
            // the same touch.
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchPhase(int phase, Vec2 p) {
    if (phase == Moved || phase == Ended) touch_->moveTo(p);
    auto claimed = claimed_;  // handlers may remove listeners
    // The touch is closed before its last handlers run, so a handler that disables the dispatcher
    // here does not set off a second cancel.
    if (phase == Ended || phase == Cancelled) {
        claimed_.clear();
        touchActive_ = false;
    }
    Event event;
    for (auto& l : claimed) {
        // Just removal is checked: a listener paused or disabled after claiming still hears the
        // rest of its touch.
        if (!l->registered_) continue;
        auto& fn = phase == Moved ? l->onTouchMoved : phase == Ended ? l->onTouchEnded : l->onTouchCancelled;
        if (fn) fn(touch_.get(), &event);
        // The event is new for each phase, so stopping one move does not stop the next.
        if (event.isStopped()) break;
    }
}

void EventDispatcher::touchMoved(Vec2 p) {
    if (!enabled_ || !touchActive_) return;
    dispatchTouchPhase(Moved, p);
}

void EventDispatcher::touchEnded(Vec2 p) {
    if (!enabled_ || !touchActive_) return;
    dispatchTouchPhase(Ended, p);
}

void EventDispatcher::touchCancelled() {
    if (!touchActive_) return;
    dispatchTouchPhase(Cancelled, touch_->getLocation());
}

void EventDispatcher::keyPressed(KeyCode k) {
    if (!enabled_) return;
    Event event;
    // Keys have no claiming: live listeners hear the key from the top down until one stops it. A
    // release is ranked afresh, so it may reach different listeners from its press.
    for (auto& base : ordered(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!isLive(l)) continue;
        if (l->onKeyPressed) l->onKeyPressed(k, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::keyReleased(KeyCode k) {
    if (!enabled_) return;
    Event event;
    for (auto& base : ordered(EventListener::Kind::Keyboard)) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!isLive(l)) continue;
        if (l->onKeyReleased) l->onKeyReleased(k, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace quill
