// Keys aim, fire and swap through the same handlers as a finger: a key shot
// lands where a touch towards the same angle lands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "game/play/KeyboardAim.h"
#include "tests/game/play/ShootFixture.h"

using namespace playtest;
using quill::KeyCode;
using quill::Vec2;

namespace {

struct KeyboardAimTest : ShootFixture {
    // A loose row at the top for the shot to stick under, and a launcher of
    // colour 1 then 3 so a landed shot and a swap both show.
    std::string level() const {
        // The balls at the top are of colour 2, so a first shot of colour 1 matches neither and
        // stays on the board.
        return levelWithLauncher(0, {{2, 0, 0, 2}, {2, 0, 0, 9}}, {1, 3, 1, 3, 1, 3});
    }
    // Looks only at the scene's direct children. The pointer belongs to that scene, so it has to
    // be fetched again for each new level.
    KeyboardAim* aimOf(PhysicsScene* p) const {
        for (const auto& child : p->getChildren())
            if (auto* aim = dynamic_cast<KeyboardAim*>(child.get())) return aim;
        return nullptr;
    }
    quill::EventDispatcher* keys() const { return quill::Director::getInstance()->getEventDispatcher(); }
    void hold(KeyCode key, int frames) {
        keys()->keyPressed(key);
        h->runFrames(frames);
        keys()->keyReleased(key);
    }
    // Takes only the board out of the written state, so differences elsewhere in play do not
    // disturb the comparison.
    nlohmann::json board(PhysicsScene* p) const {
        nlohmann::json out;
        p->writeState(out);
        return out["board"];
    }
};

}  // namespace

TEST_F(KeyboardAimTest, aKeyShotLandsInTheCellOfATouchShotAtTheSameAngle) {
    struct Case {
        KeyCode key;
        int frames;
    };
    // A short, a middle and a long hold, to both sides, give three different angles to compare.
    for (Case c : {Case{KeyCode::Right, 20}, Case{KeyCode::Left, 45}, Case{KeyCode::Right, 75}}) {
        SCOPED_TRACE(c.frames);
        PhysicsScene* p = startLevel(level());
        KeyboardAim* aim = aimOf(p);
        ASSERT_TRUE(aim);
        hold(c.key, c.frames);
        EXPECT_TRUE(p->getAimLayer()->isVisible()) << "the guide shows while keys aim";
        float angle = aim->getAngle();
        EXPECT_NE(angle, KeyboardAim::kStartAngle);
        // Press and release come with no frame between them, and the one frame after is enough for
        // the ball to be flying.
        keys()->keyPressed(KeyCode::Space);
        keys()->keyReleased(KeyCode::Space);
        h->runFrames(1);
        ASSERT_TRUE(p->getFlyingBall());
        settle(p);
        nlohmann::json byKeys = board(p);
        // Drops the first scene and runs a frame before the same level is started afresh for the
        // touch shot.
        scene = nullptr;
        h->runFrames(1);

        // A finger pointing the same way from nearer (still clear of the bird).
        p = startLevel(level());
        const float a = angle * 3.14159265f / 180.f;
        // The angle is in degrees, counted from the right, so 90 would put the finger 250 straight
        // above kC.
        pointAt(kC + Vec2{250.f * std::cos(a), 250.f * std::sin(a)});
        ASSERT_TRUE(p->getFlyingBall());
        settle(p);
        EXPECT_EQ(byKeys, board(p));
        // Two balls from the level and the shot that stuck. Without this, two boards that both
        // lost the shot would also compare equal.
        EXPECT_EQ(byKeys.size(), 3u);
        scene = nullptr;
        h->runFrames(1);
    }
}

TEST_F(KeyboardAimTest, aHeldKeyTurnsFasterTheLongerItIsHeldAndStopsAtTheFlattestAim) {
    PhysicsScene* p = startLevel(level());
    KeyboardAim* aim = aimOf(p);
    ASSERT_TRUE(aim);
    // Left turns the aim towards larger angles, which is why the differences below are positive
    // and the limit is kMaxAngle.
    keys()->keyPressed(KeyCode::Left);
    h->runFrames(10);
    float first = aim->getAngle() - KeyboardAim::kStartAngle;
    float before = aim->getAngle();
    h->runFrames(30);
    h->runFrames(10);
    float later = aim->getAngle() - before;
    EXPECT_GT(first, 0.f);
    EXPECT_GT(later, 0.f);
    EXPECT_LT(first * 5.f, later) << "ten frames at the start turn far less than ten held a while";
    h->runFrames(120);
    EXPECT_FLOAT_EQ(aim->getAngle(), KeyboardAim::kMaxAngle);
    keys()->keyReleased(KeyCode::Left);
    // The limit itself is still an aim that can be fired.
    EXPECT_TRUE(p->isAimValid());
}

TEST_F(KeyboardAimTest, downSwapsThePauseKeyPausesAndAPausedPlayTakesNoKeyShot) {
    PhysicsScene* p = startLevel(level());
    ASSERT_EQ(p->getReadBallType(), 1);
    h->pressKey(KeyCode::Down);
    // The swapped balls need time to arrive before the launcher is read.
    waitArrived(p);
    EXPECT_EQ(p->getReadBallType(), 3);
    EXPECT_EQ(p->getReadyBallType(), 1);
    h->runFrames(30);

    // The key stays down across the pause, so the aim is dropped by the pause and not by a
    // release.
    keys()->keyPressed(KeyCode::Right);
    h->runFrames(5);
    h->pressKey(KeyCode::Pause);
    EXPECT_TRUE(p->isPaused());
    h->runFrames(2);
    EXPECT_FALSE(aimOf(p)->isAiming()) << "the pause drops the aim";
    keys()->keyReleased(KeyCode::Right);
    h->pressKey(KeyCode::Space);
    h->runFrames(5);
    EXPECT_FALSE(p->getFlyingBall());
    // It is still the 3 that the swap loaded, so the key neither fired nor swapped.
    EXPECT_EQ(p->getReadBallType(), 3) << "the loaded ball is still there";
}
