// What each stage kind's rules answer, so the play layer never tests a kind.
#include <gtest/gtest.h>

#include "game/play/StageRules.h"
#include "game/playui/GuideType.h"

// Checks the rules object that forKind returns for a stage kind, without a scene, a board or
// frames. The first test reads the fixed answers that tell the play layer which limits, goals,
// scrolling and guide card apply. The second passes hand-made StageFacts to checkEndOfTurn and
// compares the verdict, then checks which dialog follows a loss. Kinds that no rule knows are
// covered in both tests, since they must still give a usable object.
TEST(StageRulesTest, eachKindAnswersForItsOwnRules) {
    // In each row at most one of countsBalls, hasTimeLimit and sinks is true. The two timed kinds
    // differ here just in the guide card, where -1 means none; their verdicts differ in the next
    // test.
    struct Case {
        int kind;
        bool countsBalls, hasTimeLimit, sinks, holdsSprites, rescuesBirds;
        LINE_MOVE_RULE lineMove;
        int guideCard;
    } cases[] = {
        {STAGE_TYPE_SPRITE, true, false, false, true, false, LINE_MOVE_SHOW_LOWEST, GUIDE_TYPE_BALL_COUNT},
        {STAGE_TYPE_TIME, false, true, false, false, false, LINE_MOVE_SHOW_LOWEST, GUIDE_TYPE_TIME_LIMIT},
        {STAGE_TYPE_SPEED, false, false, true, false, false, LINE_MOVE_SINKING, GUIDE_TYPE_SINKING},
        {STAGE_TYPE_ZHENGJIU_CHONGWU, true, false, false, false, true, LINE_MOVE_SHOW_LOWEST,
         GUIDE_TYPE_RESCUE},
        {STAGE_TYPE_TIME_FREE, false, true, false, false, false, LINE_MOVE_SHOW_LOWEST, -1},
        // Level files are content: a kind no rule knows plays with no limit and no scroll.
        {7, false, false, false, false, false, LINE_MOVE_NONE, -1},
        {-1, false, false, false, false, false, LINE_MOVE_NONE, -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<StageRules> r = StageRules::forKind(c.kind);
        // Stops the test on null, because the lines below dereference the result. This matters
        // most for kinds 7 and -1.
        ASSERT_NE(r, nullptr) << c.kind;
        // An unknown kind keeps its own number instead of being turned into a known one.
        EXPECT_EQ(r->kind(), c.kind);
        EXPECT_EQ(r->countsBalls(), c.countsBalls) << c.kind;
        EXPECT_EQ(r->hasTimeLimit(), c.hasTimeLimit) << c.kind;
        EXPECT_EQ(r->sinks(), c.sinks) << c.kind;
        EXPECT_EQ(r->holdsSprites(), c.holdsSprites) << c.kind;
        EXPECT_EQ(r->rescuesBirds(), c.rescuesBirds) << c.kind;
        EXPECT_EQ(r->lineMoveRule(), c.lineMove) << c.kind;
        EXPECT_EQ(r->guideCard(), c.guideCard) << c.kind;
    }
}

// Each row changes as little as possible from a game in progress, so its verdict can be traced to
// that change. Pairs of rows mark the limits: 5 and 6 sprites freed, 2 and 3 birds rescued, lowest
// ball at 280 and 279.
TEST(StageRulesTest, theEndOfTurnVerdictOfEachKind) {
    // A board in play: balls on it, balls and seconds left, nothing freed.
    StageFacts going;
    going.liveBalls = 20;
    going.remainingBalls = 5;
    going.remainingTime = 30;
    // Sets the rescue goal: with 3 birds at the start, petsRescued = 2 goes on and 3 meets the
    // goal.
    going.birdBallsAtStart = 3;
    // Well above the sinking limit of 280, so a speed stage would go on with these facts.
    going.lowestBallY = 400.f;
    // Changes a copy, so going stays the same for the rows that follow.
    auto with = [&](auto change) {
        StageFacts f = going;
        change(f);
        return f;
    };
    // Both fields are needed for a loss. With remainingBalls at 0 but the launcher not empty, the
    // ready ball can still be shot and the verdict is STAGE_GO_ON.
    const StageFacts outOfBalls = with([](StageFacts& f) {
        f.remainingBalls = 0;
        f.launcherEmpty = true;
    });
    struct Case {
        const char* name;
        int kind;
        StageFacts facts;
        STAGE_VERDICT verdict;
    } cases[] = {
        {"sprites: going on", STAGE_TYPE_SPRITE, going, STAGE_GO_ON},
        {"sprites: five freed is not enough", STAGE_TYPE_SPRITE,
         with([](StageFacts& f) { f.spritesFreed = 5; }), STAGE_GO_ON},
        {"sprites: six freed with balls left", STAGE_TYPE_SPRITE,
         with([](StageFacts& f) { f.spritesFreed = 6; }), STAGE_GOAL_MET},
        {"sprites: out of balls", STAGE_TYPE_SPRITE, outOfBalls, STAGE_LOST},
        {"sprites: the ready ball still waits", STAGE_TYPE_SPRITE,
         with([](StageFacts& f) { f.remainingBalls = 0; }), STAGE_GO_ON},
        {"sprites: a rage ball is on its way", STAGE_TYPE_SPRITE, with([&](StageFacts& f) {
             // Starts from the losing facts instead of going, so the pending rage ball is the one
             // thing that turns the loss into STAGE_GO_ON.
             f = outOfBalls;
             f.ragePending = true;
         }),
         STAGE_GO_ON},
        {"time: cleared", STAGE_TYPE_TIME, with([](StageFacts& f) { f.liveBalls = 0; }), STAGE_GOAL_MET},
        {"time: out of time", STAGE_TYPE_TIME, with([](StageFacts& f) { f.remainingTime = 0; }), STAGE_LOST},
        {"time: balls do not count", STAGE_TYPE_TIME, outOfBalls, STAGE_GO_ON},
        {"speed: cleared", STAGE_TYPE_SPEED, with([](StageFacts& f) { f.liveBalls = 0; }), STAGE_GOAL_MET},
        {"speed: on the line", STAGE_TYPE_SPEED, with([](StageFacts& f) { f.lowestBallY = 280.f; }),
         STAGE_GO_ON},
        {"speed: below the line", STAGE_TYPE_SPEED, with([](StageFacts& f) { f.lowestBallY = 279.f; }),
         STAGE_LOST},
        {"rescue: two of three", STAGE_TYPE_ZHENGJIU_CHONGWU, with([](StageFacts& f) { f.petsRescued = 2; }),
         STAGE_GO_ON},
        {"rescue: all three", STAGE_TYPE_ZHENGJIU_CHONGWU, with([](StageFacts& f) { f.petsRescued = 3; }),
         STAGE_GOAL_MET},
        {"rescue: out of balls", STAGE_TYPE_ZHENGJIU_CHONGWU, outOfBalls, STAGE_LOST},
        {"free run: going on", STAGE_TYPE_TIME_FREE, going, STAGE_GO_ON},
        {"free run: cleared", STAGE_TYPE_TIME_FREE, with([](StageFacts& f) { f.liveBalls = 0; }), STAGE_WIN},
        {"free run: time up", STAGE_TYPE_TIME_FREE, with([](StageFacts& f) { f.remainingTime = 0; }),
         STAGE_WIN},
        {"unknown kind never ends", 7, outOfBalls, STAGE_GO_ON},
    };
    // Every row gets a new rules object, so no verdict can depend on an earlier row. The free run
    // gives STAGE_WIN both when cleared and when time is up, while a time stage gives
    // STAGE_GOAL_MET and STAGE_LOST.
    for (const Case& c : cases)
        EXPECT_EQ(StageRules::forKind(c.kind)->checkEndOfTurn(c.facts), c.verdict) << c.name;

    // Where a loss leads: the continue offers for balls and time, else the lose dialog.
    EXPECT_EQ(StageRules::forKind(STAGE_TYPE_SPRITE)->lossDialog(), StageRules::kMoreBallsDialog);
    // Both kinds that count balls offer more balls.
    EXPECT_EQ(StageRules::forKind(STAGE_TYPE_ZHENGJIU_CHONGWU)->lossDialog(), StageRules::kMoreBallsDialog);
    EXPECT_EQ(StageRules::forKind(STAGE_TYPE_TIME)->lossDialog(), StageRules::kMoreTimeDialog);
    EXPECT_TRUE(StageRules::forKind(STAGE_TYPE_TIME)->pausesOnLoss());
    // A speed stage has neither a ball count nor a time limit to extend, so its loss goes straight
    // to the lose dialog.
    EXPECT_EQ(StageRules::forKind(STAGE_TYPE_SPEED)->lossDialog(), StageRules::kLoseDialog);
}
