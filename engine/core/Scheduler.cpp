/*
 * Keeps two lists, node updates sorted by priority and timers found by key and target, and walks
 * both once per update(). Removal only marks an entry dead, and entries added during the walk go
 * to pending lists, so indices stay valid while callbacks run. sweep() then erases the dead,
 * merges the pending and sorts the updates again. Both lists share a count of live entries per
 * target and a set of paused targets. Only the queue of functions from other threads is guarded by
 * a mutex.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <mutex>

#include "engine/scene/Node.h"

namespace quill {

namespace {
// A timer is due when its elapsed time reaches the interval; the tolerance
// absorbs the rounding of summed 1/60 s steps so "every 0.5 s" fires on frame 30.
constexpr double kTimeEpsilon = 1e-6;
// A frame with a huge dt (a debugger pause) must not fire a short timer
// thousands of times.
constexpr int kMaxFiringsPerFrame = 1000;
}  // namespace

struct Scheduler::MainThreadQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> functions;
};

Scheduler::Scheduler() : queue_(new MainThreadQueue) {}

// Every entry is counted per target, so the common case of a node going away
// with nothing scheduled costs one lookup instead of a scan of every timer.
void Scheduler::countIn(const void* target) {
    ++live_[target];
}

// The early return lets an entry be killed twice but subtracted from live_ once. A count that
// reaches zero leaves the map, which is why hasEntries() need only test for presence. Freeing the
// entry is left to sweep().
void Scheduler::kill(bool& dead, const void* target) {
    if (dead) return;
    dead = true;
    dirty_ = true;
    auto it = live_.find(target);
    if (it != live_.end() && --it->second <= 0) live_.erase(it);
}

bool Scheduler::hasEntries(const void* target) const {
    return live_.count(target) != 0;
}
Scheduler::~Scheduler() {
    delete queue_;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    auto live = [&](const UpdateEntry& e) { return e.target == target && !e.dead; };
    // A target has at most one live update across both lists. The same priority leaves that entry
    // in place and ignores the paused argument. A new priority gets a fresh entry with a later
    // order, so it runs behind its new equals.
    for (auto* list : {&updates_, &pendingUpdates_}) {
        auto it = std::find_if(list->begin(), list->end(), live);
        if (it != list->end()) {
            if (it->priority == priority) return;
            kill(it->dead, target);  // re-added below with the new priority
        }
    }
    if (paused) paused_.insert(target);
    countIn(target);
    UpdateEntry e{target, priority, nextOrder_++};
    if (updating_) {
        pendingUpdates_.push_back(e);
    } else {
        updates_.push_back(e);
        std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!hasEntries(target)) return;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e.target == target) kill(e.dead, target);
    // Erasing during the walk would shift entries under update()'s index, so the sweep waits until
    // the walk is over.
    if (!updating_) sweep();
}

// The result points into a vector, so it is good only until that list grows or is swept.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (!t.dead && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    // A known key takes just the new interval and callback; elapsed time, firings so far, repeat,
    // delay and pause state stay. A timer without delay that is 0.3 s into a 1 s interval fires
    // 0.2 s later if the interval becomes 0.5 s.
    if (Timer* t = findTimer(key, target)) {
        t->interval = interval;
        t->callback = std::move(callback);
        return;
    }
    // Pausing belongs to the target, not the timer, so its other timers and its update stop too.
    if (paused) paused_.insert(target);
    countIn(target);
    Timer t{target, key, std::move(callback), interval, delay, repeat};
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = findTimer(key, target)) kill(t->dead, target);
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (!hasEntries(target)) return;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list)
            if (t.target == target) kill(t.dead, target);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e.target == target) kill(e.dead, target);
    if (!updating_) sweep();
}

void Scheduler::forgetTarget(void* target) {
    unscheduleAllForTarget(target);
    paused_.erase(target);
}

// Pause marks survive this; they are lifted by resumeTarget() or forgetTarget().
void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list) kill(t.dead, t.target);
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list) kill(e.dead, e.target);
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(void* target) {
    paused_.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    paused_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) != 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->functions.push_back(std::move(fn));
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& t : *list) n += t.dead ? 0 : 1;
    return n;
}

// Advances one timer; returns false once it has fired for the last time.
bool Scheduler::timerStep(Timer& t, double dt) {
    t.elapsed += dt;
    for (int firings = 0; firings < kMaxFiringsPerFrame && !t.dead; ++firings) {
        // A delay stands in for the interval before the first firing only. With no delay the first
        // firing waits one full interval.
        double due = (!t.started && t.delay > 0.0) ? t.delay : t.interval;
        bool everyFrame = due <= 0.0;
        if (!everyFrame && t.elapsed + kTimeEpsilon < due) return true;
        // The remainder carries over, so the rate holds on uneven frames: an interval of 0.1 s and
        // a dt of 0.25 s fire twice and leave 0.05 s. max() removes the tiny negative that the
        // tolerance can leave.
        t.elapsed = everyFrame ? 0.0 : std::max(0.0, t.elapsed - due);
        t.started = true;
        // Copy: the callback may unschedule or reschedule its own timer.
        Callback cb = t.callback;
        // A timed firing reports the span it waited for, not the frame's dt.
        cb(static_cast<float>(everyFrame ? dt : due));
        if (t.repeat != REPEAT_FOREVER) {
            // fired is compared before it is raised, so repeat counts the firings after the first:
            // 2 fires three times, 0 fires once.
            if (t.fired >= t.repeat) return false;
            ++t.fired;
        }
        // Without this return, a zero-interval timer whose delay has just ended would fire on up
        // to the cap within one frame.
        if (everyFrame || t.interval <= 0.0) return true;
    }
    // Reached at the cap or when the callback killed the timer; any backlog is dropped instead of
    // being carried into the next frame.
    t.elapsed = 0.0;
    return true;
}

void Scheduler::runPendingFunctions() {
    std::vector<std::function<void()>> fns;
    {
        // Swapping under the lock and calling outside it lets a function queue another one without
        // deadlock; that one waits for the next call.
        std::lock_guard<std::mutex> lock(queue_->mutex);
        fns.swap(queue_->functions);
    }
    for (auto& fn : fns) fn();
}

void Scheduler::discardPendingFunctions() {
    std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->functions.clear();
}

void Scheduler::update(float rawDt) {
    // updating_ is still false here, so what these functions schedule goes straight into the main
    // lists and can run in this same update.
    runPendingFunctions();

    double dt = static_cast<double>(rawDt) * timeScale_;
    updating_ = true;
    // Index loops: callbacks may append to the pending lists, never to these.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry e = updates_[i];
        if (e.dead || paused_.count(e.target)) continue;
        Ref<Node> keep(e.target);  // an update may remove its own node
        e.target->update(static_cast<float>(dt));
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // A paused target's timers gain no elapsed time, so they later go on from where they
        // stopped.
        if (timers_[i].dead || paused_.count(timers_[i].target)) continue;
        // Keep the index, not a reference: the callback may schedule new timers.
        Timer& t = timers_[i];
        bool alive = timerStep(t, dt);
        if (!alive) kill(timers_[i].dead, timers_[i].target);
    }
    updating_ = false;
    sweep();
}

// Must not run during the walk in update(). Pending entries that were killed before their first
// run are dropped here.
void Scheduler::sweep() {
    if (!dirty_ && pendingUpdates_.empty() && pendingTimers_.empty()) return;
    dirty_ = false;
    auto deadUpdate = [](const UpdateEntry& e) { return e.dead; };
    auto deadTimer = [](const Timer& t) { return t.dead; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), deadUpdate), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), deadTimer), timers_.end());
    if (!pendingUpdates_.empty()) {
        for (auto& e : pendingUpdates_)
            if (!e.dead) updates_.push_back(e);
        pendingUpdates_.clear();
        // order grows with each new entry, so equal priorities keep the order in which they were
        // scheduled even after a merge. Timers need no sort, as they are simply appended.
        std::stable_sort(updates_.begin(), updates_.end(), [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    }
    for (auto& t : pendingTimers_)
        if (!t.dead) timers_.push_back(std::move(t));
    pendingTimers_.clear();
}

}  // namespace quill
