/*
 * Keeps a process-wide count of live RefCounted objects, raised and lowered atomically as each
 * object's Counter member is constructed and destroyed.
 */
#include "engine/base/RefCounted.h"

#include <atomic>

namespace quill {

namespace {
std::atomic<std::int64_t> gLive{0};
}

RefCounted::Counter::Counter() {
    ++gLive;
}
RefCounted::Counter::~Counter() {
    --gLive;
}

RefCounted::~RefCounted() = default;

std::int64_t RefCounted::liveObjects() {
    return gLive.load();
}

}  // namespace quill
