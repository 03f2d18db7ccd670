// What each stage kind's rules answer, so the play layer never tests a kind.
#include <gtest/gtest.h>

#include "game/play/StageRules.h"
#include "game/playui/GuideType.h"

TEST(StageRulesTest, eachKindAnswersForItsOwnRules) {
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
        ASSERT_NE(r, nullptr) << c.kind;
        EXPECT_EQ(r->kind(), c.kind);
        EXPECT_EQ(r->countsBalls(), c.countsBalls) << c.kind;
        EXPECT_EQ(r->hasTimeLimit(), c.hasTimeLimit) << c.kind;
        EXPECT_EQ(r->sinks(), c.sinks) << c.kind;
        EXPECT_EQ(r->holdsSprites(), c.holdsSprites) << c.kind;
        EXPECT_EQ(r->rescuesBirds(), c.rescuesBirds) << c.kind;
        EXPECT_EQ(r->lineMoveRule(), c.lineMove) << c.kind;
        EXPECT_EQ(r->guideCard(), c.guideCard) << c.kind;
        // Until the end of play is built, every kind lets play go on.
        StageFacts emptyBoard;
        EXPECT_EQ(r->checkEndOfTurn(emptyBoard), STAGE_GO_ON) << c.kind;
    }
}
