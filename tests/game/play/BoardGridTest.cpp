// The honeycomb: where cells are, which cells exist, who neighbours whom, and
// where a ball that reaches the top line is put.
#include <gtest/gtest.h>

#include "engine/sprites/SpriteFrameCache.h"
#include "game/play/BallLayer.h"
#include "tests/game/play/PlayFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

struct BoardGridTest : PlayFixture {};

std::vector<std::pair<int, int>> cellsOf(const std::vector<Ball*>& balls) {
    std::vector<std::pair<int, int>> out;
    for (Ball* b : balls) out.emplace_back(b->line, b->list);
    return out;
}

}  // namespace

TEST_F(BoardGridTest, cellCentresFollowTheHoneycombAndTheBoardTop) {
    PhysicsScene* p = play(levelJson(1, {}));
    ASSERT_NE(p, nullptr);
    const float top = p->getBoardTop();
    EXPECT_FLOAT_EQ(top, 800.f - 70.f);
    struct Case {
        int line, list;
        float x, dy;  // y = top - dy
    } cases[] = {
        {0, 0, 20.f, 20.f},   {1, 0, 40.f, 54.f},
        {1, 10, 440.f, 54.f}, {0, 11, 460.f, 20.f},  // the 12 cells of an even line fill the 480-point width
        {2, 5, 220.f, 88.f},  {99, 0, 40.f, 20.f + 34.f * 99},
    };
    for (const Case& c : cases) {
        Vec2 v = p->getLineListPosition(c.line, c.list);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.line << "," << c.list;
        EXPECT_FLOAT_EQ(v.y, top - c.dy) << c.line << "," << c.list;
    }
}

TEST_F(BoardGridTest, mapTypeReadsMinusOneOffTheBoardAndTheTypeOrZeroOnIt) {
    PhysicsScene* p = play(levelJson(1, {{3, 0, 0, 0}, {8, 1, 1, 4}}));
    struct Case {
        int line, list, type;
    } cases[] = {
        {1, 11, -1},  {0, 11, 0},  {-1, 0, -1}, {100, 0, -1}, {0, 12, -1}, {0, -1, -1},
        {99, 11, -1}, {98, 11, 0}, {0, 0, 3},   {1, 4, 8},    {5, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(p->getMapType(c.line, c.list), c.type) << c.line << "," << c.list;

    // Level types: the eight ball kinds stay, anything else is an empty-looking ball.
    int in[] = {-1, 0, 1, 6, 7, 8, 9, 10, 14, 1000};
    BALL_TYPE out[] = {BALL_NONE, BALL_NONE, BALL_COLOR_1, BALL_COLOR_6, BALL_BIRD,
                       BALL_COIN, BALL_NONE, BALL_NONE,    BALL_NONE,    BALL_NONE};
    for (std::size_t i = 0; i < std::size(in); ++i)
        EXPECT_EQ(PhysicsScene::getBallType(in[i]), out[i]) << in[i];
}

TEST_F(BoardGridTest, neighboursComeInSearchOrderAndNeverLeaveTheBoard) {
    // Line 0 has no line above, list 0 no list to its left; the last cell of an
    // odd line reaches list 11 of the even lines around it.
    PhysicsScene* p = play(levelJson(1, {
                                            {1, 0, 0, 0},
                                            {2, 0, 0, 1},
                                            {3, 0, 1, 0},  // around (0, 0)
                                            {1, 0, 0, 10},
                                            {1, 0, 0, 11},
                                            {2, 0, 1, 9},
                                            {3, 0, 1, 10},
                                            {4, 0, 2, 10},
                                            {5, 0, 2, 11},  // around (1, 10)
                                            {1, 0, 4, 0},
                                            {2, 0, 3, 0},
                                            {3, 0, 4, 1},
                                            {4, 0, 5, 0},  // around (4, 0)
                                        }));
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(cellsOf(p->getBallAround(p->getMapBall(0, 0))), (Cells{{1, 0}, {0, 1}}));
    EXPECT_EQ(cellsOf(p->getBallAround(p->getMapBall(1, 10))),
              (Cells{{2, 10}, {2, 11}, {1, 9}, {0, 10}, {0, 11}}));
    EXPECT_EQ(cellsOf(p->getBallAround(p->getMapBall(4, 0))), (Cells{{5, 0}, {4, 1}, {3, 0}}));

    // Visited balls drop out of the plain search only.
    p->getMapBall(2, 11)->visited = true;
    EXPECT_EQ(cellsOf(p->getBallAround(p->getMapBall(1, 10))), (Cells{{2, 10}, {1, 9}, {0, 10}, {0, 11}}));
    EXPECT_EQ(cellsOf(p->getBallAroundColorSame(1, 10, BALL_COLOR_1, 0)), (Cells{{0, 10}, {0, 11}}));
    EXPECT_EQ(cellsOf(p->getBallAroundColorSame(1, 10, BALL_COLOR_5, 0)), (Cells{{2, 11}}));
    // minAdd filters covers: only plain ones here, so nothing has add type 1 or more.
    EXPECT_TRUE(p->getBallAroundColorSame(1, 10, BALL_COLOR_1, 1).empty());
}

TEST_F(BoardGridTest, topLinePlacementUsesOnlyTheTopVisibleLineAndKeepsTheLowerListOnATie) {
    // Lowest ball on line 11: twelve rows, scrolled up by three.
    PhysicsScene* p = play(levelJson(1, {{1, 0, 0, 0}, {2, 0, 3, 5}, {1, 0, 11, 0}}));
    start(p);
    ASSERT_EQ(p->getLineMove(), 3);

    quill::Ref<Ball> probe =
        Ball::create(nullptr, BALL_COLOR_1, 0, p->getLineListPosition(0, 0), -1, -1, true, false);
    MapAtt near = p->getTopBallPosition(probe);
    EXPECT_EQ(near.line, 3);
    EXPECT_EQ(near.list, 0);
    EXPECT_EQ(near.position, p->getLineListPosition(3, 0));

    // Over the taken cell (3, 5): its two free neighbours are equally near; the lower list wins.
    Vec2 taken = p->getLineListPosition(3, 5);
    probe->setPosition(taken.x, taken.y + 5.f);
    near = p->getTopBallPosition(probe);
    EXPECT_EQ(near.line, 3);
    EXPECT_EQ(near.list, 4);

    // A ball more than 1000 points away finds no cell: the default address.
    probe->setPosition(5000.f, 5000.f);
    near = p->getTopBallPosition(probe);
    EXPECT_EQ(near.line, 0);
    EXPECT_EQ(near.list, 0);
    EXPECT_EQ(near.position, Vec2{});
}

TEST_F(BoardGridTest, topAndBottomQueriesSkipRemovingBallsAndHaveEmptyBoardDefaults) {
    PhysicsScene* empty = play(levelJson(1, {}));
    EXPECT_FLOAT_EQ(empty->getBallMapTopPosY(), 0.f);
    EXPECT_FLOAT_EQ(empty->getBallMapBottomPosY(), empty->getBoardTop());

    PhysicsScene* p = play(levelJson(1, {{1, 0, 2, 3}, {1, 0, 5, 3}, {1, 0, 7, 0}}));
    EXPECT_FLOAT_EQ(p->getBallMapTopPosY(), p->getLineListPosition(2, 3).y);
    EXPECT_FLOAT_EQ(p->getBallMapBottomPosY(), p->getLineListPosition(7, 0).y);
    p->markRemoving(p->getMapBall(7, 0));
    p->markRemoving(p->getMapBall(2, 3));
    EXPECT_FLOAT_EQ(p->getBallMapTopPosY(), p->getLineListPosition(5, 3).y);
    EXPECT_FLOAT_EQ(p->getBallMapBottomPosY(), p->getLineListPosition(5, 3).y);
}

TEST_F(BoardGridTest, ballsLookLikeTheirKindAndCarryTheirChildren) {
    PhysicsScene* p =
        play(levelJson(1, {{2, 0, 0, 0}, {3, 1, 0, 1}, {4, 2, 0, 2}, {8, 0, 0, 3}, {7, 0, 0, 4}}));
    auto* frames = quill::SpriteFrameCache::getInstance();
    BallLayer* layer = p->getBallLayer();

    Ball* plain = p->getMapBall(0, 0);
    EXPECT_TRUE(plain->getSpriteFrame() == frames->getSpriteFrameByName("img/game/qiu002.png"));
    EXPECT_EQ(plain->getParent(), layer->getBallBachNodeByBallType(BALL_COLOR_2));
    EXPECT_FLOAT_EQ(plain->getScale(), 0.94f);
    EXPECT_EQ(plain->getTag(), PhysicsScene::kTagBoard);
    EXPECT_FALSE(plain->getIceSprite()->isVisible());

    // Covered balls are drawn by the layer itself, with their cover showing.
    Ball* ice = p->getMapBall(0, 1);
    EXPECT_EQ(ice->getParent(), layer);
    EXPECT_TRUE(ice->getIceSprite()->isVisible());
    EXPECT_FALSE(ice->getFogSprite()->isVisible());
    EXPECT_EQ(ice->getIceSprite()->getPosition(), (Vec2{22.f, 22.f}));
    Ball* fog = p->getMapBall(0, 2);
    EXPECT_EQ(fog->getParent(), layer);
    EXPECT_TRUE(fog->getFogSprite()->isVisible());
    ASSERT_NE(fog->getFogParticles(), nullptr);
    EXPECT_EQ(fog->getFogParticles()->getParent(), layer->getFogParticleBatch());

    Ball* coin = p->getMapBall(0, 3);
    EXPECT_TRUE(coin->getSpriteFrame() == frames->getSpriteFrameByName("img/game/bubble.png"));
    ASSERT_NE(coin->getCoinSprite(), nullptr);
    EXPECT_EQ(coin->getCoinSprite()->getNumberOfRunningActions(), 1u);  // spinning for ever
    EXPECT_EQ(coin->getParent(), layer);
    EXPECT_TRUE(p->getMapBall(0, 4)->getSpriteFrame() == frames->getSpriteFrameByName("img/game/bubble.png"));

    // The rainbow's colours: 1..6 keep theirs, the rest get the pearl.
    EXPECT_EQ(Ball::getBallImg(BALL_COLOR_4), "img/game/qiu004.png");
    EXPECT_EQ(Ball::getBallImg(BALL_RAINBOW), "img/game/qiu000.png");
    EXPECT_EQ(Ball::getBallImg(BALL_NONE), "img/game/qiu000.png");

    // Serials identify balls; no two share one.
    EXPECT_NE(plain->serial, ice->serial);
    EXPECT_LT(plain->serial, ice->serial);
}
