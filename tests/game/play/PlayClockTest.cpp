// The timed stages' clock: what is left of the limit, and what a pause,
// the first shot and the extra seconds do to it.
#include <gtest/gtest.h>

#include "game/play/PlayClock.h"

TEST(PlayClockTest, remainingTimeGivesBackPausesAndExtraSecondsAndStopsAtZero) {
    struct Case {
        const char* name;
        int limit, extra, firstShot, pausedTotal, now;
        int left;
    } cases[] = {
        {"at the first shot", 60, 0, 1000, 0, 1000, 60},
        {"20 s later", 60, 0, 1000, 0, 1020, 40},
        {"a 15 s pause does not count", 60, 0, 1000, 15, 1020, 55},
        {"the time prop's 10 s", 60, 10, 1000, 0, 1020, 50},
        {"exactly at the limit", 60, 0, 1000, 0, 1060, 0},
        {"long past the limit", 60, 0, 1000, 0, 1500, 0},
        {"extra seconds bring a spent clock back", 60, 10, 1000, 0, 1065, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayClock::remaining(c.limit, c.extra, c.firstShot, c.pausedTotal, c.now), c.left)
            << c.name;
    }
}

TEST(PlayClockTest, theClockStartsAtTheFirstShotAndAPauseAfterItIsGivenBack) {
    PlayClock clock;
    // A pause before the first shot costs the clock nothing (it has not
    // started), but its length is still handed back for the sinking board.
    clock.pause(100);
    EXPECT_TRUE(clock.isPaused());
    EXPECT_EQ(clock.resume(130), 30);
    EXPECT_FALSE(clock.isPaused());
    EXPECT_EQ(clock.getPausedTotal(), 0);

    clock.shotFired(200);
    clock.shotFired(205);  // only the first shot starts the clock
    EXPECT_EQ(clock.getFirstShotTime(), 200);
    EXPECT_EQ(clock.getLastShotTime(), 205);
    EXPECT_EQ(clock.countDown(60, 210), 50);

    clock.pause(210);
    EXPECT_EQ(clock.resume(222), 12);
    // A second resume must not count the same pause again.
    EXPECT_EQ(clock.resume(240), 0);
    EXPECT_EQ(clock.getPausedTotal(), 12);
    EXPECT_EQ(clock.getLastShotTime(), 217);
    EXPECT_EQ(clock.countDown(60, 222), 50);
    EXPECT_EQ(clock.getRemainingTime(), 50);

    // A clock set back during a pause hands out no time.
    clock.pause(300);
    EXPECT_EQ(clock.resume(290), 0);
    EXPECT_EQ(clock.getPausedTotal(), 12);
}
