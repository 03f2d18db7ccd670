// The autoplayer in the real play layer: it finds the one shot that wins a
// small board, and every shot it fires is one a finger could fire.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "game/play/AimState.h"
#include "game/play/AutoPlayer.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::Vec2;

namespace {

// A bird held up only by a red pair in a yellow top row, with a cluster of
// mixed colours hanging below it. Only a red ball beside the pair cuts the
// bird loose; the cluster falls with it for the star.
std::vector<Cell> birdUnderRedPair() {
    std::vector<Cell> cells;
    for (int c = 0; c < 12; ++c) cells.push_back({c == 5 || c == 6 ? 1 : 2, 0, 0, c});
    cells.push_back({7, 0, 1, 5});
    for (auto [type, line, list] : std::vector<std::array<int, 3>>{{3, 2, 5},
                                                                   {4, 2, 6},
                                                                   {5, 3, 5},
                                                                   {3, 3, 4},
                                                                   {4, 3, 6},
                                                                   {5, 4, 5},
                                                                   {3, 4, 6},
                                                                   {4, 4, 4},
                                                                   {5, 5, 5}})
        cells.push_back({type, 0, line, list});
    return cells;
}

struct AutoPlayerTest : ShootFixture {
    // Frames until play ends with a dialog, at most `seconds` of game time.
    int playOut(PhysicsScene* p, int seconds) {
        for (int i = 0; i < seconds * 60 && p->getEndDialogType() == 0; ++i) h->runFrames(1);
        return p->getEndDialogType();
    }
};

}  // namespace

TEST_F(AutoPlayerTest, findsTheOnlyShotThatFreesTheBirdAndWinsWithIt) {
    auto noHost = quill::test::ExpectLog::allowed("host calls: no host");
    // Red loaded, yellow ready: the yellow row only bursts in place.
    PhysicsScene* p =
        startLevel(levelWithLauncher(STAGE_TYPE_ZHENGJIU_CHONGWU, birdUnderRedPair(), {1, 2, 3, 4}, 3));
    // The goal counts only with a star already scored: the freeing shot's
    // own falls land after the verdict.
    p->augmentScore(p->getStarScore(1));

    int winning = 0;
    for (Vec2 touch : AutoPlayer::candidateTouches())
        winning += AutoPlayer::tryShot(*p, BALL_COLOR_1, touch).won ? 1 : 0;
    ASSERT_GT(winning, 0);
    EXPECT_LT(winning * 4, static_cast<int>(AutoPlayer::candidateTouches().size()))
        << "most aims must miss the pair, or the board shows nothing";
    // Trying shots leaves the play itself as it was.
    EXPECT_EQ(p->getBoardModel().liveCount(), static_cast<int>(birdUnderRedPair().size()));
    EXPECT_EQ(p->getReadBallType(), BALL_COLOR_1);
    EXPECT_FALSE(p->isShotInFlight());

    std::optional<AutoPlayer::Shot> shot = AutoPlayer::chooseShot(*p);
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shot->swap);
    EXPECT_TRUE(shot->outcome.won);

    scene->addChild(AutoPlayer::create(0));
    EXPECT_EQ(playOut(p, 30), PhysicsScene::kWinDialog);
    EXPECT_EQ(p->getZhengJiuPetNum(), 1);
    EXPECT_GE(GameData::shared()->winStars, 1);
}

TEST_F(AutoPlayerTest, firesOnlyAimsAPlayerCouldAndEveryOneIsTaken) {
    auto noHost = quill::test::ExpectLog::allowed("host calls: no host");
    PhysicsScene* p = play(levelJson(
        STAGE_TYPE_TIME,
        [] {
            std::vector<Cell> cells;
            for (int l = 0; l < 6; ++l)
                for (int c = 0; c < (l % 2 ? 11 : 12); ++c) cells.push_back({1 + (c / 2 + l) % 4, 0, l, c});
            return cells;
        }(),
        30, 90));
    scene->addChild(AutoPlayer::create(2));
    auto* player = static_cast<AutoPlayer*>(scene->getChildByName("autoPlayer"));
    start(p);

    const Vec2 sling{PhysicsScene::kSlingX, PhysicsScene::kSlingY};
    std::size_t seen = 0;
    for (int i = 0; i < 90 * 60 && p->getEndDialogType() == 0; ++i) {
        h->runFrames(1);
        if (player->getReleases().size() == seen) continue;
        seen = player->getReleases().size();
        const Vec2 l = player->getReleases().back();
        EXPECT_GT(l.y, PhysicsScene::kSlingY);
        EXPECT_GT(l.distance(sling), PhysicsScene::kMinAim);
        EXPECT_TRUE(AimState::isSteepEnough(l, sling, false));
        // The play took the touch: the ball is on its way.
        EXPECT_TRUE(p->isShotInFlight());
    }
    EXPECT_GT(seen, 5u);
}

TEST_F(AutoPlayerTest, pressesFiveMoreBallsAsTheLastIsLoadedOnlyWhenAskedToUseProps) {
    auto noHost = quill::test::ExpectLog::allowed("host calls: no host");
    // Six rows of four colours cannot be cleared in three balls.
    std::vector<Cell> cells;
    for (int l = 0; l < 6; ++l)
        for (int c = 0; c < (l % 2 ? 11 : 12); ++c) cells.push_back({1 + (c / 2 + l) % 4, 0, l, c});
    for (bool useProps : {false, true}) {
        SCOPED_TRACE(useProps ? "asked to use props" : "no props");
        GameData* g = GameData::shared();
        g->appendSkillItem(PROPS_BUSHU5, 1 - g->getSkillItemCount(PROPS_BUSHU5));
        PhysicsScene* p = startLevel(levelWithLauncher(STAGE_TYPE_SPRITE, cells, {1, 2, 3, 4}, 3));
        EXPECT_EQ(AutoPlayer::propWanted(*p), 0) << "balls still wait behind the loaded one";
        quill::Ref<AutoPlayer> player = AutoPlayer::create(0, useProps);
        scene->addChild(player);
        const int dialog = playOut(p, 60);
        EXPECT_EQ(g->getSkillItemCount(PROPS_BUSHU5), useProps ? 0 : 1);
        EXPECT_EQ(player->getShotsFired() > 3, useProps) << player->getShotsFired() << " shots";
        EXPECT_NE(dialog, 0);
        player->removeFromParent();
    }
}
