#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "game/shops/NiaoSpineNode.h"
#include "tests/game/shops/ShopFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {

class NiaoSpineNodeTest : public ShopFixture {
protected:
    Ref<NiaoSpineNode> bird;

    void SetUp() override {
        ShopFixture::SetUp();
        bird = makeBird("spine/niao002");
        ASSERT_TRUE(bird);
        scene->addChild(bird);
    }
    void TearDown() override {
        bird = nullptr;
        ShopFixture::TearDown();
    }

    // A bird from the writable directory, as the level info dialog and the
    // pet shop make them.
    Ref<NiaoSpineNode> makeBird(const std::string& name) {
        const std::string base = FileUtils::getInstance()->getWritablePath() + name;
        return NiaoSpineNode::create(scene.get(), PET_2, base + ".json", base + ".atlas", 1.f);
    }

    TrackEntry* playing() const { return bird->getSkeleton()->getCurrent(NiaoSpineNode::kTrack); }
    // Plays the current animation through to its end once.
    void playThrough() {
        ASSERT_NE(playing(), nullptr);
        h->runSeconds(playing()->getDuration() + 0.05);
    }
};

}  // namespace

// Each state plays its animation on the bird's track; when it completes the
// bird moves on as the play bird does (the rage to its held pose, dying to
// lying still, any one-off back to standing), and held poses stay.
TEST_F(NiaoSpineNodeTest, eachStatePlaysItsAnimationAndCompletesIntoTheNext) {
    struct Case {
        MIAO_SPINE_TYPE state;
        const char* animation;
        bool loops;
        MIAO_SPINE_TYPE next;
    };
    const Case cases[] = {
        {MIAO_SPINE_FANTASY, "Fantasy", false, MIAO_SPINE_STAND},
        {MIAO_SPINE_AIM, "aim", false, MIAO_SPINE_AIM2},
        {MIAO_SPINE_AIM2, "aim2", true, MIAO_SPINE_AIM2},
        {MIAO_SPINE_AIM3, "aim3", false, MIAO_SPINE_STAND},
        {MIAO_SPINE_BAOQI, "baoqi", false, MIAO_SPINE_BAOQI2},
        {MIAO_SPINE_BAOQI2, "baoqi2", true, MIAO_SPINE_BAOQI2},
        {MIAO_SPINE_BAOQI3, "baoqi3", true, MIAO_SPINE_STAND},  // loops, yet one loop ends it
        {MIAO_SPINE_DIE, "die", false, MIAO_SPINE_DIE2},
        {MIAO_SPINE_DIE2, "die2", true, MIAO_SPINE_DIE2},
        {MIAO_SPINE_JUMP, "jump", false, MIAO_SPINE_STAND},
        {MIAO_SPINE_STAND, "stand", true, MIAO_SPINE_STAND},
        {MIAO_SPINE_STAND2, "stand2", false, MIAO_SPINE_STAND2},
        {MIAO_SPINE_WIN, "win", true, MIAO_SPINE_WIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        bird->setNiaoSpineType(c.state);
        ASSERT_NE(playing(), nullptr);
        EXPECT_EQ(playing()->getAnimationName(), c.animation);
        EXPECT_EQ(playing()->getLoop(), c.loops);
        playThrough();
        EXPECT_EQ(bird->getNiaoSpineType(), c.next);
        EXPECT_EQ(playing()->getAnimationName(), NiaoSpineNode::getAnimationName(c.next));
    }
}

// A new bird arrives jumping and then stands; a value past the last state
// changes nothing; a state replaced before its end does not chain.
TEST_F(NiaoSpineNodeTest, startsJumpingIgnoresUnknownStatesAndChainsOnlyWhatPlays) {
    EXPECT_EQ(bird->getNiaoSpineType(), MIAO_SPINE_JUMP);
    EXPECT_EQ(playing()->getAnimationName(), "jump");
    playThrough();
    EXPECT_EQ(bird->getNiaoSpineType(), MIAO_SPINE_STAND);

    bird->setNiaoSpineType(static_cast<MIAO_SPINE_TYPE>(13));
    EXPECT_EQ(bird->getNiaoSpineType(), MIAO_SPINE_STAND);
    EXPECT_EQ(playing()->getAnimationName(), "stand");

    bird->setNiaoSpineType(MIAO_SPINE_AIM);
    h->runFrames(2);
    bird->setNiaoSpineType(MIAO_SPINE_WIN);
    playThrough();
    EXPECT_EQ(bird->getNiaoSpineType(), MIAO_SPINE_WIN) << "the replaced aim did not move it to aim2";
}

// Locked: the rage, dying and the win, as in play.
TEST_F(NiaoSpineNodeTest, theRageDyingAndTheWinAreLocked) {
    for (int s = MIAO_SPINE_FANTASY; s <= MIAO_SPINE_WIN; ++s) {
        SCOPED_TRACE(s);
        bird->setNiaoSpineType(static_cast<MIAO_SPINE_TYPE>(s));
        const bool locked = (s >= MIAO_SPINE_BAOQI && s <= MIAO_SPINE_DIE2) || s == MIAO_SPINE_WIN;
        EXPECT_EQ(bird->getNiaoSpineTypeIsLock(), locked);
    }
}

// The tick of the chosen pet: hidden on a new bird, beside its feet, shown
// and hidden on demand. A bird whose skeleton is missing is not made.
TEST_F(NiaoSpineNodeTest, theTickStartsHiddenAndAMissingSkeletonMakesNoBird) {
    ASSERT_NE(bird->getGou(), nullptr);
    EXPECT_FALSE(bird->isGouVisible());
    EXPECT_EQ(bird->getGou()->getPosition(), (Vec2{50.f, -5.f}));
    EXPECT_EQ(bird->getGou()->getLocalZOrder(), 1);
    bird->setGouVisible(true);
    EXPECT_TRUE(bird->isGouVisible());
    bird->setGouVisible(false);
    EXPECT_FALSE(bird->isGouVisible());
    EXPECT_EQ(bird->getPetType(), PET_2);

    quill::test::ExpectLog loader("niao009.atlas not found");
    quill::test::ExpectLog expect("NiaoSpineNode: no bird skeleton");
    EXPECT_FALSE(makeBird("spine/niao009"));
}
