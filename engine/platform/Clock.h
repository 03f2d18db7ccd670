#pragma once

#include <cstdint>
#include <ctime>

namespace quill {

// Wall-clock time as the game's rules read it (life restore, daily limits,
// timed levels). The fixed clock makes every run of a test or script repeat.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMillis() const = 0;
    std::int64_t nowSeconds() const { return nowMillis() / 1000; }
    // Broken-down local time of nowSeconds().
    std::tm localTime() const;
    // Called by the director once per frame with that frame's dt.
    virtual void onFrame(double /*dt*/) {}
};

class RealClock : public Clock {
public:
    std::int64_t nowMillis() const override;
};

// Starts at a given epoch second and moves only when frames run, by exactly
// their dt. Nanosecond steps keep 60 frames of 1/60 s on one whole second.
class FixedClock : public Clock {
public:
    explicit FixedClock(std::int64_t epochSeconds) : nanos_(epochSeconds * 1'000'000'000LL) {}
    std::int64_t nowMillis() const override { return nanos_ / 1'000'000; }
    void onFrame(double dt) override { advance(dt); }
    void advance(double seconds);

private:
    std::int64_t nanos_;
};

}  // namespace quill
