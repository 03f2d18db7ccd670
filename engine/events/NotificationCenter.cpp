#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace quill {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* instance = new NotificationCenter();  // nodes reach it from destructors
    return instance;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    if (!owner || name.empty() || !handler) return;
    for (Observer& o : observers_)
        if (o.owner == owner && o.name == name) {
            o.handler = std::move(handler);
            return;
        }
    observers_.push_back(Observer{owner, name, std::move(handler), nextId_++});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.owner == owner && o.name == name; }),
                     observers_.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const Observer& o) { return o.owner == owner; }),
                     observers_.end());
}

void NotificationCenter::postNotification(const std::string& name, RefCounted* object) {
    // Snapshot the ids: a handler may add or remove observers (or destroy its
    // own owner); only observers still registered when their turn comes run.
    std::vector<std::uint64_t> due;
    for (const Observer& o : observers_)
        if (o.name == name) due.push_back(o.id);
    for (std::uint64_t id : due) {
        auto it =
            std::find_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.id == id; });
        if (it == observers_.end()) continue;
        Handler handler = it->handler;  // copy: the observer may be removed while it runs
        handler(object);
    }
}

std::size_t NotificationCenter::observerCount() const {
    return observers_.size();
}

}  // namespace quill
