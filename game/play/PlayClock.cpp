#include "game/play/PlayClock.h"

#include <algorithm>

int PlayClock::remaining(int limit, int extraSeconds, int firstShotTime, int pausedTotal, int now) {
    return std::max(0, limit + extraSeconds + firstShotTime + pausedTotal - now);
}

void PlayClock::pause(int now) {
    paused_ = true;
    pauseTime_ = now;
}

int PlayClock::resume(int now) {
    if (!paused_) return 0;  // a second resume must not count the pause twice
    paused_ = false;
    // A clock set back must not hand out time.
    const int length = std::max(0, now - pauseTime_);
    if (!firstShotMade_) return length;
    pausedTotal_ += length;
    lastShotTime_ += length;
    return length;
}

void PlayClock::shotFired(int now) {
    if (!firstShotMade_) {
        firstShotMade_ = true;
        firstShotTime_ = now;
    }
    lastShotTime_ = now;
}

int PlayClock::countDown(int limit, int now) {
    remainingTime_ = remaining(limit, extraSeconds_, firstShotTime_, pausedTotal_, now);
    return remainingTime_;
}
