/*
 * Turns a clock's milliseconds into local calendar time, and moves the fixed clock forward.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>

namespace quill {

std::tm Clock::localTime() const {
    std::time_t t = static_cast<std::time_t>(nowSeconds());
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::int64_t RealClock::nowMillis() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void FixedClock::advance(double seconds) {
    // Rounding matters: truncated, sixty 1/60 s steps would total 999,999,960 ns and read 999 ms.
    // Negative or NaN steps change nothing.
    if (seconds > 0.0) nanos_ += std::llround(seconds * 1e9);
}

}  // namespace quill
