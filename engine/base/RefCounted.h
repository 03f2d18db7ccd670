#pragma once

#include <cassert>
#include <cstdint>

namespace quill {

// Base of every object the engine shares: an intrusive reference count.
// Objects start with a count of zero; the first Ref that takes them owns them.
// Game code never calls retain/release by hand: it holds Ref<T> handles.
class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain() { ++refs_; }
    void release() {
        assert(refs_ > 0);
        if (--refs_ == 0) delete this;
    }
    int getReferenceCount() const { return refs_; }

    // Number of RefCounted objects alive in the process; tests use it to prove
    // a scene was torn down completely.
    static std::int64_t liveObjects();

protected:
    // Objects count themselves so leak checks need no allocator hooks.
    struct Counter {
        Counter();
        ~Counter();
    };

private:
    int refs_ = 0;
    Counter counter_;
};

}  // namespace quill
