// The board's scroll as numbers: when a move may start, how far each frame
// goes, and how long the speed stage waits before it sinks a row.
#include <gtest/gtest.h>

#include "game/play/BoardMovement.h"

namespace {

// Steps the layer as play does, one frame at a time, at most `frames` times.
int stepFrames(const BoardMovement& m, float& y, int frames) {
    int n = 0;
    for (; n < frames && !m.hasArrived(y); ++n) y = m.stepFrom(y);
    return n;
}

}  // namespace

TEST(BoardMovementTest, aMoveStartsOnlyFromRestAndWithNoShotInFlight) {
    BoardMovement m;
    EXPECT_FALSE(m.mayStartMove(false)) << "the entry scroll is still running";
    m.startPlay();
    EXPECT_TRUE(m.hasStarted());
    EXPECT_TRUE(m.mayStartMove(false));
    EXPECT_FALSE(m.mayStartMove(true));

    // Already at that lineMove: nothing starts.
    EXPECT_FALSE(m.startMove(0, 0.f, false));
    EXPECT_EQ(m.getState(), BOARD_STATE_IDLE);

    ASSERT_TRUE(m.startMove(2, 0.f, false));
    EXPECT_TRUE(m.isMoving());
    EXPECT_FALSE(m.mayStartMove(false)) << "a second move waits for the first";
    EXPECT_EQ(m.getLineMove(), 0) << "lineMove changes only on arrival";
}

TEST(BoardMovementTest, movesTakeThirtyFramesAndASunkRowTen) {
    struct Case {
        const char* name;
        int from, to;
        bool sinking;
        int frames;
    } cases[] = {
        {"four cleared rows scroll down", 4, 0, false, 30},
        {"one new row scrolls up", 0, 1, false, 30},
        {"the speed stage sinks a row", 0, -1, true, 10},
        {"a sunk board scrolls down for cleared rows", -1, -3, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardMovement m;
        m.setLineMove(c.from);
        m.startPlay();
        float y = m.getLayerOffset();
        ASSERT_TRUE(m.startMove(c.to, y, c.sinking));
        EXPECT_FLOAT_EQ(m.getTargetY(), BoardMovement::kRowHeight * static_cast<float>(c.to));
        EXPECT_EQ(stepFrames(m, y, c.frames), c.frames);
        // The float steps may leave a crumb of the way for one more frame,
        // which lands exactly on the target.
        EXPECT_NEAR(y, m.getTargetY(), 1e-3f);
        EXPECT_LE(stepFrames(m, y, 1000), 1);
        EXPECT_TRUE(m.hasArrived(y));

        m.arrive(500);
        EXPECT_EQ(m.getState(), BOARD_STATE_IDLE);
        EXPECT_EQ(m.getLineMove(), c.to);
        EXPECT_FLOAT_EQ(m.getLayerOffset(), y);
        EXPECT_EQ(m.getLastMoveTime(), 500);
    }
}

TEST(BoardMovementTest, theSpeedStageSinksAfterMoreThanThreeSecondsAndAPauseDoesNotCount) {
    BoardMovement m;
    m.setLastMoveTime(100);
    EXPECT_FALSE(m.isIdleTooLong(103));
    EXPECT_TRUE(m.isIdleTooLong(104));
    m.delayLastMove(10);  // a 10 s pause
    EXPECT_FALSE(m.isIdleTooLong(113));
    EXPECT_TRUE(m.isIdleTooLong(114));
}
