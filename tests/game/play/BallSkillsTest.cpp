// The skill balls on a real board: what the bomb, the same-colour ball, the
// row ball, the rainbow and the piercing ball take, and that none of them
// stays behind on the board. Each is dealt by the level's launcher list and
// fired the way the player fires it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "game/play/BallSkills.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

// A column of colour 1 down list 5 from line 0 to `lowest`: every ball hangs
// from line 0 through it, and the lowest one sits under x = 220 or 240,
// straight above the slingshot.
std::vector<Cell> spine(int lowest) {
    std::vector<Cell> cells;
    for (int l = 0; l <= lowest; ++l) cells.push_back({1, 0, l, 5});
    return cells;
}

struct BallSkillsTest : ShootFixture {
    // The skill ball, loaded first, fired straight up (or at `at`), until
    // it has landed or gone and the next ball is in the slingshot.
    PhysicsScene* fire(int kind, std::vector<Cell> cells, BALL_TYPE skill, Vec2 at = {240.f, 650.f}) {
        PhysicsScene* p = startLevel(levelWithLauncher(kind, cells, {skill, 2, 2, 2}));
        EXPECT_EQ(p->getReadBallType(), skill);
        pointAt(at);
        EXPECT_TRUE(p->isShotInFlight());
        for (int i = 0; i < 300 && (p->isShotInFlight() || p->getFlyingBall()); ++i) h->runFrames(1);
        return p;
    }
    static bool holdsSkillBall(PhysicsScene* p) {
        for (int l = 0; l < PhysicsScene::kLines; ++l)
            for (int c = 0; c < PhysicsScene::kLists; ++c)
                if (Ball* b = p->getMapBall(l, c); b && b->getType() >= BALL_PIERCE) return true;
        return false;
    }
    static bool effectShown(PhysicsScene* p, const std::string& name) {
        return p->getBallLayer()->getChildByName(name) != nullptr;
    }
};

}  // namespace

// The bomb's rings as a rule: the ring of six goes first, and each of those
// takes its other neighbours, each ball claimed once.
TEST(BallSkillsRule, aBombBesideOneBallTakesItAndThatBallsOtherNeighbours) {
    BoardModel board;
    auto put = [&board](int line, int list) {
        board.place(line, list, {true, BALL_COLOR_2, ADD_ICE, false, true});
    };
    put(1, 5);             // the bomb's only neighbour at (2, 5)
    put(0, 5), put(0, 6);  // that ball's neighbours above
    put(2, 5);             // the bomb itself
    put(5, 0);             // far away
    BallSkills::Blast blast = BallSkills::bombBlast(board, 2, 5);
    ASSERT_EQ(blast.ring, (std::vector<BoardCellIndex>{{1, 5}}));
    ASSERT_EQ(blast.outer.size(), 1u);
    EXPECT_EQ(blast.outer[0], (std::vector<BoardCellIndex>{{0, 5}, {0, 6}}));
}

TEST(BallSkillsRule, aRainbowTakesOnlyColoursOneToFive) {
    const int hitTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 14};
    const int taken[] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(BallSkills::rainbowColourOf(hitTypes[i]), taken[i]) << hitTypes[i];
    bool seen[7] = {};
    for (long draw = 0; draw < 50; ++draw) {
        BALL_TYPE c = BallSkills::drawRainbowColour(draw * 7919);
        ASSERT_GE(c, BALL_COLOR_1);
        ASSERT_LE(c, BALL_COLOR_5);
        seen[c] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4] && seen[5]);
    EXPECT_FALSE(seen[6]);
}

// The ring goes at once, the next ring a tenth of a second later, and the
// bomb itself goes too: no ball of type 11 stays on the board.
TEST_F(BallSkillsTest, aBombNextToOnlyOneBallTakesItAndItsNeighboursATenthLater) {
    // Line 1 list 5 hangs from line 0 lists 5 and 6; two far balls keep the board.
    PhysicsScene* p = fire(
        STAGE_TYPE_TIME, {{3, 0, 0, 5}, {4, 0, 0, 6}, {2, 2, 1, 5}, {5, 0, 0, 0}, {5, 0, 0, 11}}, BALL_BOMB);
    EXPECT_EQ(p->getMapBall(1, 5), nullptr) << "the one neighbour, fog and all, goes at once";
    ASSERT_NE(p->getMapBall(0, 5), nullptr);
    ASSERT_NE(p->getMapBall(0, 6), nullptr);
    EXPECT_TRUE(p->getMapBall(0, 5)->removing);
    EXPECT_TRUE(effectShown(p, "baozha"));
    EXPECT_FALSE(holdsSkillBall(p));
    h->runSeconds(0.15);
    EXPECT_EQ(p->getMapBall(0, 5), nullptr);
    EXPECT_EQ(p->getMapBall(0, 6), nullptr);
    EXPECT_NE(p->getMapBall(0, 0), nullptr);
    EXPECT_NE(p->getMapBall(0, 11), nullptr);
    // Four balls destroyed by a skill shot: the neighbour, its two, the bomb.
    EXPECT_EQ(p->getScore(), 4 * 40);
    h->runSeconds(1.0);
    EXPECT_FALSE(effectShown(p, "baozha")) << "the blast is taken away after a second";
}

// Rows scrolled above the view are spared: their balls of the colour stay.
TEST_F(BallSkillsTest, theSameColourBallStrikesEveryActiveBallOfTheColourItTouched) {
    std::vector<Cell> cells = spine(11);
    cells.push_back({3, 0, 12, 5});  // the ball it touches, lowest of all
    cells.push_back({3, 0, 2, 6});   // hidden above the view
    cells.push_back({3, 1, 8, 6});   // far away and iced
    cells.push_back({2, 0, 9, 6});   // another colour
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_TIME, cells, {BALL_SAME_COLOR, 2, 2}));
    ASSERT_EQ(p->getLineMove(), 4);
    pointAt({230.f, 650.f});
    for (int i = 0; i < 300 && (p->isShotInFlight() || p->getFlyingBall()); ++i) h->runFrames(1);
    EXPECT_EQ(p->getHitType(), 3);
    h->runSeconds(0.5);
    EXPECT_EQ(p->getMapBall(12, 5), nullptr);
    EXPECT_EQ(p->getMapBall(8, 6), nullptr);
    ASSERT_NE(p->getMapBall(2, 6), nullptr);
    EXPECT_EQ(p->getMapBall(2, 6)->getType(), BALL_COLOR_3);
    EXPECT_NE(p->getMapBall(9, 6), nullptr);
    EXPECT_FALSE(holdsSkillBall(p));
    bool lightning = false;
    for (const auto& call : audio->callsNamed("playEffect"))
        lightning = lightning || call.path == "sound/sfx_lightning.wav";
    EXPECT_TRUE(lightning);
}

TEST_F(BallSkillsTest, theRowBallClearsTheLineItTouchedWhateverItsColoursAndCovers) {
    std::vector<Cell> cells = spine(6);
    for (int c = 0; c < 11; ++c) cells.push_back({c % 6 + 1, c % 3, 7, c});  // mixed, iced, fogged
    PhysicsScene* p = fire(STAGE_TYPE_TIME, cells, BALL_ROW);
    EXPECT_EQ(p->getHitLine(), 7);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(p->getMapBall(7, c), nullptr) << c;
    for (int l = 0; l <= 6; ++l) EXPECT_NE(p->getMapBall(l, 5), nullptr) << l;
    EXPECT_TRUE(effectShown(p, "txdian"));
    EXPECT_FALSE(holdsSkillBall(p));
}

// It keeps the colour of a ball of 1 to 5 it touches and bursts with it; a
// ball of colour 6 gives it none, so it draws one of 1 to 5.
TEST_F(BallSkillsTest, aRainbowTakesTheColourItTouchesButNeverSix) {
    struct Case {
        int touched;
        bool bursts;
    };
    for (Case k : {Case{3, true}, Case{6, false}}) {
        SCOPED_TRACE(k.touched);
        std::vector<Cell> cells = spine(5);
        cells.push_back({k.touched, 0, 6, 5});
        cells.push_back({k.touched, 0, 6, 4});
        PhysicsScene* p = fire(STAGE_TYPE_TIME, cells, BALL_RAINBOW);
        EXPECT_EQ(p->getRainbowColour(), 0) << "reset once it has landed";
        EXPECT_FALSE(holdsSkillBall(p));
        h->runSeconds(0.5);
        int landed = 0;
        for (int l = 7; l <= 8; ++l)
            for (int c = 0; c < 12; ++c)
                if (Ball* b = p->getMapBall(l, c)) landed = b->getType();
        if (k.bursts) {
            EXPECT_EQ(landed, 0);
            EXPECT_EQ(p->getMapBall(6, 5), nullptr);
        } else {
            EXPECT_GE(landed, 1);
            EXPECT_LE(landed, 5);
        }
        h->runFrames(1);
        scene = nullptr;
    }
}

// It flies through balls, covered or not, and bounces off the side wall:
// up to the right wall, then back left through the corner of the board.
TEST_F(BallSkillsTest, thePiercingBallDestroysCoveredBallsAndBouncesOffTheWalls) {
    std::vector<Cell> cells;
    for (int c = 0; c < 12; ++c) cells.push_back({2, 0, 0, c});
    cells.push_back({4, 0, 1, 10});
    cells.push_back({4, ADD_FOG, 2, 11});
    cells.push_back({4, ADD_ICE, 3, 10});
    PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_TIME, cells, {BALL_PIERCE, 2, 2}));
    pointAt({400.f, 500.f});
    ASSERT_TRUE(p->getFlyingBall());
    float maxX = 0.f;
    bool turnedBack = false;
    for (int i = 0; i < 120 && p->getFlyingBall(); ++i) {
        const float x = p->getFlyingBall()->getPosition().x;
        maxX = std::max(maxX, x);
        h->runFrames(1);
        if (p->getFlyingBall() && p->getFlyingBall()->getPosition().x < x) turnedBack = true;
    }
    EXPECT_TRUE(turnedBack) << "it reached x " << maxX;
    EXPECT_GE(maxX, 470.f);
    EXPECT_EQ(p->getFlyingBall(), nullptr) << "it left the board";
    EXPECT_EQ(p->getMapBall(3, 10), nullptr) << "iced";
    EXPECT_EQ(p->getMapBall(2, 11), nullptr) << "fogged";
    EXPECT_EQ(p->getMapBall(0, 11), nullptr) << "after the bounce";
    EXPECT_NE(p->getMapBall(1, 10), nullptr) << "just out of its reach, and still hanging";
    EXPECT_EQ(p->getScore(), 3 * 40);
    settle(p);
    EXPECT_FALSE(p->isShotInFlight());
    EXPECT_TRUE(p->getLoadedBall()) << "the turn ended and the next ball came";
    EXPECT_FALSE(holdsSkillBall(p));
}
