#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quill {

class RefCounted;

// Named notifications between screens that do not know each other (props
// bought, a reward claimed). Observers are keyed by an owner pointer; a node
// owner's observers go when the node is destroyed. Observers added or removed
// while a notification is being posted take effect for the next post.
class NotificationCenter {
public:
    using Handler = std::function<void(RefCounted* object)>;

    static NotificationCenter* getInstance();

    // One observer per owner and name; adding again replaces the handler.
    void addObserver(const void* owner, const std::string& name, Handler handler);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Calls every observer of name, in the order they were added.
    void postNotification(const std::string& name, RefCounted* object = nullptr);
    std::size_t observerCount() const;

private:
    NotificationCenter() = default;
    struct Observer {
        const void* owner;
        std::string name;
        Handler handler;
        std::uint64_t id;
    };
    std::vector<Observer> observers_;
    std::uint64_t nextId_ = 0;
};

}  // namespace quill
