#pragma once

// The clock of the timed stages, in whole seconds of the game's clock: it
// starts at the first shot, a pause does not count against it, and the time
// prop and the continue offer add seconds to it. The play layer reads "now"
// and shows what is left; the clock only does the sums.
class PlayClock {
public:
    // Seconds left of a limit: what a pause took and the extra seconds are
    // given back, and the count stops at 0.
    static int remaining(int limit, int extraSeconds, int firstShotTime, int pausedTotal, int now);

    bool isPaused() const { return paused_; }
    void pause(int now);
    // Ends a pause and returns how long it lasted (0 for a second resume or
    // a clock set back), which the sinking board's wait also gives back. The
    // time limit counts it only after the first shot: before, the clock has
    // not started.
    int resume(int now);
    int getPausedTotal() const { return pausedTotal_; }

    // A shot is fired; the first one starts the clock.
    void shotFired(int now);
    bool isFirstShotMade() const { return firstShotMade_; }
    int getFirstShotTime() const { return firstShotTime_; }
    int getLastShotTime() const { return lastShotTime_; }

    int getExtraSeconds() const { return extraSeconds_; }
    void addExtraSeconds(int seconds) { extraSeconds_ += seconds; }

    int getRemainingTime() const { return remainingTime_; }
    // Before the first shot the whole limit shows.
    void showFullTime(int limit) { remainingTime_ = limit; }
    // The time left now, kept for the end-of-turn check.
    int countDown(int limit, int now);

private:
    bool paused_ = false;
    int pauseTime_ = 0;
    int pausedTotal_ = 0;
    int extraSeconds_ = 0;
    int remainingTime_ = 0;
    int firstShotTime_ = 0;
    int lastShotTime_ = 0;
    bool firstShotMade_ = false;
};
