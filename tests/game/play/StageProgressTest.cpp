// The sprite and rescue stages' counts, read against the board as it is.
#include <gtest/gtest.h>

#include "game/play/StageProgress.h"

namespace {

BoardModel::Cell ball(BALL_TYPE type) {
    BoardModel::Cell c;
    c.type = type;
    return c;
}

}  // namespace

TEST(StageProgressTest, aSpriteIsFreedWhenItsLineZeroBallIsGoneOrOnItsWayOut) {
    StageProgress progress;
    BoardModel board;
    for (int list : {0, 3, 5}) {
        board.place(0, list, ball(BALL_COLOR_1));
        EXPECT_TRUE(progress.placeSprite(list));
    }
    // A cell given twice, and columns off the board, hide no second sprite.
    EXPECT_FALSE(progress.placeSprite(3));
    EXPECT_FALSE(progress.placeSprite(-1));
    EXPECT_FALSE(progress.placeSprite(StageProgress::kLists));
    EXPECT_EQ(progress.getJingLingCount(), 3);
    EXPECT_EQ(progress.getJingLingFlag(3), 1);
    EXPECT_EQ(progress.getJingLingFlag(4), 0);
    EXPECT_EQ(progress.getJingLingFlag(99), 0);
    EXPECT_EQ(progress.spritesFreed(board), 0);

    board.setRemoving(0, 0, true);  // bursting: the sprite is already out
    board.clear(0, 3);
    board.place(1, 5, ball(BALL_COLOR_2));  // a ball below holds no sprite in
    EXPECT_EQ(progress.spritesFreed(board), 2);
    // A ball later shot into a freed column covers its sprite again.
    board.place(0, 3, ball(BALL_COLOR_2));
    EXPECT_EQ(progress.spritesFreed(board), 1);
}

TEST(StageProgressTest, birdsAreRescuedByLeavingTheBoardHoweverTheyLeave) {
    StageProgress progress;
    BoardModel board;
    board.place(2, 1, ball(BALL_BIRD));
    board.place(2, 2, ball(BALL_BIRD));
    board.place(2, 3, ball(BALL_COLOR_1));
    progress.setBirdBallsAtStart(board.liveCount(BALL_BIRD));
    EXPECT_EQ(progress.petsRescued(board), 0);

    board.setRemoving(2, 1, true);  // cut loose and falling
    board.clear(2, 3);              // other balls going changes nothing
    EXPECT_EQ(progress.petsRescued(board), 1);
    // The flights to the HUD are counted apart from what left the board.
    EXPECT_EQ(progress.getRescuedPetCount(), 0);
    progress.rescuePet();
    EXPECT_EQ(progress.getRescuedPetCount(), 1);
    EXPECT_EQ(progress.getBirdBallCount(), 2);
}
