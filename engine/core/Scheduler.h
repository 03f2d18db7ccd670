#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quill {

class Node;

inline constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

// Runs per-node updates and keyed timers once per frame. Targets are plain
// pointers: a node unschedules itself when it is cleaned up or destroyed.
// Work scheduled or unscheduled while the scheduler runs takes effect safely:
// new entries start next frame, removed ones never fire again.
class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls target->update(dt) every frame; lower priorities run first,
    // equal priorities in the order they were scheduled.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    // Fires callback after delay, then every interval, repeat more times
    // (REPEAT_FOREVER for no end). interval 0 fires every frame. Scheduling
    // an existing key again updates its interval and keeps its progress.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    // Drops everything known about a target that is going away, its pause too,
    // so a later object at the same address starts clean.
    void forgetTarget(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Runs fn at the start of the next update, on the main thread. The only
    // entry point that other threads may call.
    void performFunctionInMainThread(std::function<void()> fn);

    // Runs the functions queued by performFunctionInMainThread. update() does
    // this first; a paused director calls it alone so host answers still land.
    void runPendingFunctions();
    // Drops queued functions unrun (the director's reset: they belong to the
    // game that is being torn down).
    void discardPendingFunctions();
    void update(float dt);

    // Scales every dt handed out (1 is real time).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    std::size_t timerCount() const;

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        std::uint64_t order;
        bool dead = false;
    };
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        unsigned fired = 0;
        double elapsed = 0.0;
        bool started = false;  // delay passed and the first firing happened
        bool dead = false;
    };

    void sweep();
    void countIn(const void* target);
    void kill(bool& dead, const void* target);
    bool hasEntries(const void* target) const;
    Timer* findTimer(const std::string& key, const void* target);
    const Timer* findTimer(const std::string& key, const void* target) const;
    bool timerStep(Timer& t, double dt);

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<Timer> timers_;
    std::vector<Timer> pendingTimers_;
    std::unordered_set<const void*> paused_;
    std::unordered_map<const void*, int> live_;  // entries not yet dead, per target
    bool dirty_ = false;
    bool updating_ = false;
    std::uint64_t nextOrder_ = 0;
    float timeScale_ = 1.f;

    struct MainThreadQueue;
    MainThreadQueue* queue_;
};

}  // namespace quill
