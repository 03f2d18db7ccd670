// How a level ends in the real play layer: the win sequence and what it pays,
// a goal met without a star, the clock and the sinking board that lose, the
// continue that goes on, and the pause that holds everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "tests/game/playui/GameDialogFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

// Six balls of colour 1 on line 0, so six sprites wait behind them: a
// seventh below bursts them all and frees every sprite.
std::vector<Cell> spriteRow() {
    std::vector<Cell> cells;
    for (int c = 0; c < 6; ++c) cells.push_back({1, 0, 0, c});
    return cells;
}

// A column at list 0 down to `lowest`, in colour 1.
std::vector<Cell> column(int lowest, int colour = 1) {
    std::vector<Cell> cells;
    for (int l = 0; l <= lowest; ++l) cells.push_back({colour, 0, l, 0});
    return cells;
}

struct EndOfPlayTest : dialogtest::GameDialogFixture {
    int effectsPlayed(const std::string& path) const {
        int n = 0;
        for (const auto& call : audio->callsNamed("playEffect"))
            if (call.path == path) ++n;
        return n;
    }
    // Frames until the condition holds, at most `seconds` of game time.
    template <class Condition>
    bool runUntil(Condition done, int seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            h->runFrames(1);
        }
        return done();
    }
    void runSeconds(float seconds) { h->runFrames(static_cast<int>(seconds * 60.f)); }
};

}  // namespace

TEST_F(EndOfPlayTest, aWinFiresOneBonusBallPerBallLeftPlusTheReadyOneAndPaysForIt) {
    GameData* g = GameData::shared();
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_SPRITE, spriteRow(), {2, 3, 2, 3}, 5));
    // Two dealt of five: three left, the HUD counting the ready ball too.
    ASSERT_EQ(g->shengYuQiuShu, 3);
    EXPECT_EQ(p->getHudBallsShown(), 4);
    p->augmentScore(p->getStarScore(3));
    ASSERT_EQ(g->winStars, 3);
    const int lives = g->pLifeNumber;

    land(p, BALL_COLOR_1, 1, 0);
    EXPECT_TRUE(p->isGameOver());
    EXPECT_FALSE(p->getUiGameLayer()->getMenu()->isEnabled());
    // The win sequence starts once the turn's bursts have scored.
    ASSERT_TRUE(runUntil([&] { return p->getNiaoSpineType() == MIAO_SPINE_WIN; }, 3));
    EXPECT_EQ(p->getTurnState(), TURN_WON);
    EXPECT_EQ(g->ballCoin, 3);
    EXPECT_EQ(p->getBonusLeft(), 4);

    // A second on, the bonus balls fly from the slingshot, 100 points each.
    runSeconds(0.95f);
    EXPECT_EQ(effectsPlayed("sound/shit.wav"), 0);
    const int beforeBonus = p->getScore();
    ASSERT_TRUE(runUntil([&] { return p->getEndDialogType() != 0; }, 10))
        << "falling " << p->getFallingBalls().size() << " bonus left " << p->getBonusLeft() << " phase "
        << p->isBonusPhase() << " left " << g->shengYuQiuShu;
    EXPECT_EQ(effectsPlayed("sound/shit.wav"), 4);
    EXPECT_EQ(p->getBonusLeft(), 0);
    EXPECT_FALSE(p->isBonusPhase());
    EXPECT_EQ(p->getEndDialogType(), PhysicsScene::kWinDialog);
    UIGameDialogLayer* win = dialogOn(p);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getShowType(), UIGameDialogLayer::kShowWin);
    EXPECT_EQ(hostCalls("onMissionEnd"), (std::vector<std::vector<std::string>>{{"1"}}));

    // The final score carries the first bird's 8 %, and it is what is saved.
    const int final = static_cast<int>(static_cast<float>(beforeBonus + 400) * 1.08f);
    EXPECT_EQ(p->getScore(), final);
    StageInfo record = g->searchStageInfoByNum(0);
    EXPECT_EQ(record.stars, 3);
    EXPECT_EQ(record.maxScore, final);
    EXPECT_EQ(g->pUnlockLevel, 1);
    EXPECT_EQ(g->pLifeNumber, lives + 5);
}

TEST_F(EndOfPlayTest, theGoalMetWithoutAStarFailsASecondAfterTheTurnHasScored) {
    GameData* g = GameData::shared();
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_SPRITE, spriteRow(), {2, 3, 2, 3}, 5));
    land(p, BALL_COLOR_1, 1, 0);
    EXPECT_TRUE(p->isGameOver());
    EXPECT_FALSE(p->getUiGameLayer()->getMenu()->isEnabled());
    // Judged once the seven balls have burst: 35 points, no star.
    ASSERT_TRUE(runUntil([&] { return p->getTurnState() == TURN_LOST; }, 3));
    EXPECT_EQ(g->winStars, 0);
    runSeconds(0.9f);
    EXPECT_EQ(p->getEndDialogType(), 0);
    runSeconds(0.2f);
    EXPECT_EQ(p->getEndDialogType(), StageRules::kLoseDialog);
    ASSERT_NE(dialogOn(p), nullptr);
    EXPECT_EQ(dialogOn(p)->getShowType(), UIGameDialogLayer::kShowLose);
    EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_DIE);
    EXPECT_EQ(g->searchStageInfoByNum(0).stars, 0);
    EXPECT_EQ(g->pUnlockLevel, 0);
}

TEST_F(EndOfPlayTest, theBallsThatFallWithTheLastSpriteEarnItsStars) {
    // Thirty-three balls hang from the sprite row only: freeing the sprites
    // drops them all, 100 points each, after the goal is already met.
    std::vector<Cell> cells = spriteRow();
    for (int l = 1; l <= 6; ++l)
        for (int c = 0; c < (l % 2 ? 5 : 6); ++c) cells.push_back({2 + (l + c) % 4, 0, l, c});
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_SPRITE, cells, {2, 3, 2, 3}, 5));
    ASSERT_LT(p->getScore(), p->getStarScore(1));
    land(p, BALL_COLOR_1, 0, 6);
    ASSERT_TRUE(runUntil([&] { return p->getEndDialogType() != 0; }, 15));
    EXPECT_EQ(p->getEndDialogType(), PhysicsScene::kWinDialog);
    EXPECT_EQ(GameData::shared()->winStars, 3);
}

TEST_F(EndOfPlayTest, theClockStartsAtTheFirstShotAPauseDoesNotCountAndTheOfferGivesTenSeconds) {
    PhysicsScene* p = startLevel(levelJson(STAGE_TYPE_TIME, column(3), 30, 5));
    runSeconds(8.f);
    EXPECT_FALSE(p->isGameOver());
    EXPECT_EQ(p->getRemainingTime(), 5);

    pointAt({420.f, 600.f});
    settle(p);
    p->gamePause();
    runSeconds(10.f);
    // A paused play takes no shot.
    pointAt({60.f, 600.f});
    EXPECT_FALSE(p->isShotInFlight());
    p->gameResume();
    EXPECT_FALSE(p->isGameOver());
    ASSERT_TRUE(runUntil([&] { return p->isGameOver(); }, 6));
    EXPECT_EQ(p->getRemainingTime(), 0);

    // Out of time: play pauses for the offer of more time.
    runSeconds(1.1f);
    EXPECT_EQ(p->getEndDialogType(), StageRules::kMoreTimeDialog);
    EXPECT_TRUE(p->isPaused());
    EXPECT_NE(p->getNiaoSpineType(), MIAO_SPINE_DIE);

    // Taken for 200 coins: ten more seconds and the next shot.
    runSeconds(0.5f);
    press(dialogOn(p), "ContinueButton");
    runSeconds(0.6f);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 0);
    EXPECT_FALSE(p->isGameOver());
    EXPECT_TRUE(p->getUiGameLayer()->getMenu()->isEnabled());
    ASSERT_TRUE(p->getLoadedBall());
    waitArrived(p);
    pointAt({420.f, 600.f});
    EXPECT_TRUE(p->isShotInFlight());
    EXPECT_GE(p->getRemainingTime(), 9);
}

TEST_F(EndOfPlayTest, theSpeedStageSinksAfterThreeIdleSecondsAndLosesBelowTheLine) {
    PhysicsScene* p = startLevel(levelJson(STAGE_TYPE_SPEED, column(9)));
    const int start = p->getLineMove();
    // Play started a second ago; whole seconds count, so the sink comes
    // after the fourth second.
    runSeconds(1.5f);
    EXPECT_EQ(p->getLineMove(), start);
    // The sinking move takes a tenth of a scroll's frames.
    ASSERT_TRUE(runUntil([&] { return p->isMoving(); }, 3));
    int frames = 0;
    for (; p->isMoving() && frames < 30; ++frames) h->runFrames(1);
    EXPECT_LE(frames, 12);
    EXPECT_EQ(p->getLineMove(), start - 1);

    // Left alone it sinks row by row until its lowest ball passes y 280.
    ASSERT_TRUE(runUntil([&] { return p->isGameOver(); }, 30));
    const float lowest = p->getBallMapBottomPosY() + p->getLayerOffset();
    EXPECT_LT(lowest, StageRules::kSinkLimitY);
    EXPECT_GE(lowest, StageRules::kSinkLimitY - PhysicsScene::kRowHeight);
    runSeconds(1.1f);
    EXPECT_EQ(p->getEndDialogType(), StageRules::kLoseDialog);
    EXPECT_EQ(p->getNiaoSpineType(), MIAO_SPINE_DIE);
}

TEST_F(EndOfPlayTest, aShotEveryTwoSecondsHoldsTheSinkingBoard) {
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_SPEED, column(9), {2, 3, 4, 5, 2, 3, 4, 5}));
    const int start = p->getLineMove();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        runSeconds(1.f);
        waitArrived(p);
        pointAt({i % 2 ? 420.f : 300.f, 700.f});
        EXPECT_TRUE(p->isShotInFlight());
        runSeconds(1.f);
    }
    EXPECT_EQ(p->getLineMove(), start);
    EXPECT_FALSE(p->isGameOver());
}

TEST_F(EndOfPlayTest, readingTheSpeedStagesCardDoesNotCountTowardsItsFirstSink) {
    tutorial = true;
    PhysicsScene* p = play(levelJson(STAGE_TYPE_SPEED, column(9)));
    start(p);
    h->runFrames(2);
    ASSERT_TRUE(p->isPaused());  // the card is up
    const int lineMove = p->getLineMove();
    runSeconds(10.f);
    h->touchDown({240.f, 400.f});
    h->runFrames(1);
    h->touchUp({240.f, 400.f});
    runSeconds(0.6f);  // play resumes once the card has left
    ASSERT_FALSE(p->isPaused());
    runSeconds(2.f);
    EXPECT_EQ(p->getLineMove(), lineMove);
    EXPECT_FALSE(p->isMoving());
}

TEST_F(EndOfPlayTest, aPauseDuringAScrollHoldsItAndTheScrollEndsAfterTheResume) {
    // Lowest ball on line 12: the board starts scrolled up by four rows.
    std::vector<Cell> cells = column(10, 2);
    cells.push_back({1, 0, 11, 0});
    cells.push_back({1, 0, 12, 0});
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_TIME, cells, {3, 4, 3, 4}));
    ASSERT_EQ(p->getLineMove(), 4);
    // Three of colour 1 burst; the board scrolls down two rows.
    land(p, BALL_COLOR_1, 12, 1);
    ASSERT_TRUE(runUntil([&] { return p->isMoving(); }, 2));
    h->runFrames(5);
    p->gamePause();
    const float held = p->getBallLayer()->getPositionY();
    runSeconds(2.f);
    EXPECT_EQ(p->getBallLayer()->getPositionY(), held);
    EXPECT_TRUE(p->isMoving());
    p->gameResume();
    ASSERT_TRUE(runUntil([&] { return !p->isMoving(); }, 2));
    EXPECT_EQ(p->getBoardState(), BOARD_STATE_IDLE);
    EXPECT_EQ(p->getLineMove(), 2);
    waitArrived(p);
    pointAt({420.f, 600.f});
    EXPECT_TRUE(p->isShotInFlight());
}

TEST_F(EndOfPlayTest, aBallAboveTheViewFallsThroughItToTheFloorLine) {
    PhysicsScene* p = startLevel(levelJson(STAGE_TYPE_TIME, column(2)));
    const float above = quill::Director::getInstance()->getVisibleSize().height + 60.f;
    quill::Ref<Ball> ball =
        Ball::create(p->getPhysicsWorld(), BALL_COLOR_2, 0, {240.f, above}, -1, -1, true, true);
    ball->getPhysicsBody()->setContactTestValue(Ball::kContactFalling);
    p->addChild(ball, 2);
    ASSERT_TRUE(runUntil([&] { return ball->getPositionY() < PhysicsScene::kFloorY + 40.f; }, 3));
}
