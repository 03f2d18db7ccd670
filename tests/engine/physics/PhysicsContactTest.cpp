/*
 * Fires one fast circle at a fixed line or a pair of static circles and checks what the world
 * tells its contact handlers. The tests build their bodies through the fixture, install handlers
 * on the world, advance it in fixed steps and then read counters and the shot. The begin handler's
 * return value decides whether the pair collides, while contact test values and masks decide
 * whether it is called. Bodies take part through nodes in the running scene. Later tests change or
 * remove bodies from inside a handler, during the step that reported them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// At 1300 points per second the shot moves about 7.2 points per step, so the step of a hit can be
// worked out by hand.
constexpr float kStep = 1.f / 180.f;
constexpr std::int32_t kShot = -86, kBoard = -80, kCeiling = -84;
// Density 1 and restitution 1. The restitutions of a pair multiply, so two such shapes part at
// full speed.
constexpr PhysicsMaterial kBouncy{1.f, 1.f, 0.f};

// A shot flying straight up at 1300 points per second from (240, 300)
// towards whatever the test puts above it.
class PhysicsContactTest : public ::testing::Test {
protected:
    void SetUp() override { harness_.runScene(scene_); }

    // The parent's reference keeps the node alive once the local one goes, so the returned pointer
    // is good only while something still holds the node.
    Node* attach(Node* parent, Vec2 position, Ref<PhysicsBody> body, const char* name) {
        Ref<Node> n = Node::create();
        n->setName(name);
        n->setPosition(position);
        n->setPhysicsBody(body);
        parent->addChild(n);
        return n.get();
    }

    // Without a value the shot still collides but is not reported. Gravity is off, so until a hit
    // its height is simply 300 plus 7.2 per step.
    Node* addShot(std::optional<std::int32_t> value = kShot) {
        Ref<PhysicsBody> b = PhysicsBody::createCircle(world_, 10.f, kBouncy);
        b->setGravityEnabled(false);
        b->setVelocity({0.f, 1300.f});
        if (value) b->setContactTestValue(*value);
        return attach(scene_, {240.f, 300.f}, b, "shot");
    }

    Node* addBoardBall(Vec2 position, const char* name = "board") {
        Ref<PhysicsBody> b = PhysicsBody::createCircle(world_, 18.f, {1.f, 0.3f, 0.f});
        b->setDynamic(false);
        b->setContactTestValue(kBoard);
        return attach(scene_, position, b, name);
    }

    // The line runs from (0, 500) to (480, 500). With a thickness of 1 its underside is at 499.5,
    // which a shot of radius 10 reaches with its centre at 489.5: 189.5 / 7.22 = 26.2, so in the
    // 27th step.
    Node* addCeiling(std::optional<std::int32_t> value = kCeiling) {
        Ref<PhysicsBody> b = PhysicsBody::createEdgeSegment(world_, {0.f, 0.f}, {480.f, 0.f}, kBouncy, 1.f);
        if (value) b->setContactTestValue(*value);
        return attach(scene_, {0.f, 500.f}, b, "ceiling");
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world_->step(kStep);
    }

    HeadlessHarness harness_;
    Ref<Scene> scene_ = Scene::create();
    // Declared last and so destroyed first, while the bodies still hang in the scene.
    Ref<PhysicsWorld> world_ = PhysicsWorld::create({0.f, -2000.f});
};

TEST_F(PhysicsContactTest, handlerIsToldBothShapesBodiesNodesAndValues) {
    Node* ceiling = addCeiling();
    Node* shot = addShot();
    int begins = 0, ends = 0;
    world_->setContactBeginHandler([&](PhysicsContact& c) {
        ++begins;
        EXPECT_TRUE(c.isBetween(kCeiling, kShot));
        // Either shape may arrive as A. putFirst makes the shot A, and the getters below depend on
        // that having happened.
        EXPECT_TRUE(c.putFirst(kShot));
        EXPECT_EQ(c.getNodeA(), shot);
        EXPECT_EQ(c.getNodeB(), ceiling);
        EXPECT_EQ(c.getBodyA(), shot->getPhysicsBody());
        EXPECT_EQ(c.getShapeB(), ceiling->getPhysicsBody()->getFirstShape());
        EXPECT_EQ(c.getContactTestValueB(), kCeiling);
        // Where and which way: the shot's top against the line, pointing up to it.
        EXPECT_NEAR(c.getPoint().y, 500.f, 8.f);
        EXPECT_GT(c.getNormal().y, 0.99f);
        // Neither shape carries -1, so there is nothing to put first.
        EXPECT_FALSE(c.putFirst(-1));
        return true;
    });
    world_->setContactEndHandler([&](PhysicsContact& c) {
        ++ends;
        EXPECT_TRUE(c.isBetween(kShot, kCeiling));
        EXPECT_TRUE(c.involves(kShot));
    });
    // The hit comes at about the 27th step; the rest give the shot time to bounce away, without
    // which no end would be reported.
    steps(60);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(shot->getPhysicsBody()->getVelocity().y, 0.f);
}

TEST_F(PhysicsContactTest, handlerReturningFalseLetsTheShotPassWithItsSpeed) {
    addCeiling();
    Node* shot = addShot();
    int begins = 0, ends = 0;
    // The comma expression counts the call and then returns false, which refuses the collision for
    // as long as this overlap lasts.
    world_->setContactBeginHandler([&](PhysicsContact&) { return ++begins, false; });
    world_->setContactEndHandler([&](PhysicsContact&) { ++ends; });
    steps(40);
    // Forty steps bring the shot to about 589. Above 530 it is well clear of the line, so the end
    // must have been reported too.
    EXPECT_GT(shot->getPositionY(), 530.f);
    EXPECT_EQ(shot->getPhysicsBody()->getVelocity(), (Vec2{0.f, 1300.f}));
    EXPECT_EQ(begins, 1);  // once, not every step of the overlap
    EXPECT_EQ(ends, 1);
}

// One setup and its outcome. Two shapes meet only if each one's category is in the other's
// collision mask: with shot category 1 and a ceiling mask of ~1, 1 & ~1 = 0, so the shot flies
// through although its own mask accepts the ceiling. A begin call also needs a contact test value
// on both shapes.
struct Filtering {
    const char* name;
    bool shotReports;
    std::uint32_t shotCategory, shotCollision;
    std::uint32_t ceilingCategory, ceilingCollision;
    int expectedBegins;
    bool expectBounce;
};

class PhysicsContactFilter : public PhysicsContactTest, public ::testing::WithParamInterface<Filtering> {};

TEST_P(PhysicsContactFilter, valuesAndMasksDecideWhoIsToldAndWhoCollides) {
    const Filtering c = GetParam();
    PhysicsBody* ceiling = addCeiling()->getPhysicsBody();
    ceiling->setCategoryMask(c.ceilingCategory);
    ceiling->setCollisionMask(c.ceilingCollision);
    Node* shot = addShot(c.shotReports ? std::optional<std::int32_t>(kShot) : std::nullopt);
    shot->getPhysicsBody()->setCategoryMask(c.shotCategory);
    shot->getPhysicsBody()->setCollisionMask(c.shotCollision);
    int begins = 0;
    world_->setContactBeginHandler([&](PhysicsContact&) { return ++begins, true; });
    steps(40);
    EXPECT_EQ(begins, c.expectedBegins);
    // A bounce turns the velocity downwards and a pass leaves it upwards; the speed is 1300 either
    // way.
    EXPECT_EQ(shot->getPhysicsBody()->getVelocity().y < 0.f, c.expectBounce);
    EXPECT_NEAR(shot->getPhysicsBody()->getVelocity().length(), 1300.f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsContactFilter,
                         ::testing::Values(Filtering{"bothReport", true, 1, ~0u, 2, ~0u, 1, true},
                                           // Like the side walls: a shape without a value just collides.
                                           Filtering{"silentShape", false, 1, ~0u, 2, ~0u, 0, true},
                                           Filtering{"masksExclude", true, 1, ~2u, 2, ~0u, 0, false},
                                           Filtering{"acceptedOneWayOnly", true, 1, ~0u, 2, ~1u, 0, false}),
                         [](const ::testing::TestParamInfo<Filtering>& info) {
                             // This becomes part of the test's name, so it must be unique and hold
                             // only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// --- changes made inside the handler ------------------------------------------------------

enum class Reaction { RemoveShot, RemoveBoardBall, RemoveBoth, DisableShot, MakeShotStatic };

// expectedSimulated counts static bodies as well. Three bodies start out, so disabling the shot
// leaves 2, while making it static leaves 3.
struct Removal {
    const char* name;
    Reaction reaction;
    int expectedBegins;
    std::size_t expectedSimulated;
};

class PhysicsContactRemoval : public PhysicsContactTest, public ::testing::WithParamInterface<Removal> {};

// The shot meets two board balls in the same step, so the second contact
// arrives after the handler has already changed things for the first.
TEST_P(PhysicsContactRemoval, handlerMayRemoveOrChangeWhatItTouched) {
    const Removal c = GetParam();
    addBoardBall({220.f, 500.f}, "left");
    addBoardBall({260.f, 500.f}, "right");
    // Taken after the board balls but before the shot, so returning to this count means that
    // everything made for the shot is gone.
    const std::int64_t live = RefCounted::liveObjects();
    Node* shot = addShot();
    int begins = 0;
    world_->setContactBeginHandler([&](PhysicsContact& contact) {
        ++begins;
        EXPECT_TRUE(contact.putFirst(kShot));
        if (!contact.getNodeA() || !contact.getNodeB()) {
            ADD_FAILURE() << "contact without nodes";
            return true;
        }
        switch (c.reaction) {
            case Reaction::RemoveShot:
                contact.getNodeA()->removeFromParent();  // destroys it here, inside the step
                break;
            case Reaction::RemoveBoardBall:
                contact.getNodeB()->removeFromParent();
                break;
            case Reaction::RemoveBoth:
                contact.getNodeB()->removeFromParent();
                contact.getNodeA()->removeFromParent();
                break;
            case Reaction::DisableShot:
                contact.getBodyA()->setEnabled(false);
                break;
            case Reaction::MakeShotStatic:
                contact.getBodyA()->setDynamic(false);
                break;
        }
        // Every reaction asks for the collision, so a shot that stops rather than bounces does so
        // because of the reaction.
        return true;
    });
    // Touching distance is 10 + 18 = 28. At 20 sideways that leaves sqrt(784 - 400) = 19.6
    // vertically, so the hit comes near y = 480.4, after about 25 steps.
    steps(30);
    EXPECT_EQ(begins, c.expectedBegins);
    EXPECT_EQ(world_->getSimulatedBodyCount(), c.expectedSimulated);
    if (c.reaction == Reaction::RemoveShot) {
        EXPECT_EQ(scene_->getChildByName("shot"), nullptr);
        EXPECT_EQ(RefCounted::liveObjects(), live);
    }
    // Only these two reactions leave the shot in the scene, so only here may the raw pointer be
    // used again.
    if (c.reaction == Reaction::DisableShot || c.reaction == Reaction::MakeShotStatic) {
        // It stopped where it touched (centres 28 apart, 20 sideways).
        EXPECT_NEAR(shot->getPositionY(), 500.f - 19.6f, 1300.f * kStep);
        // Disabling keeps the stored velocity, whereas turning static clears it.
        EXPECT_EQ(shot->getPhysicsBody()->getVelocity().y,
                  c.reaction == Reaction::DisableShot ? 1300.f : 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsContactRemoval,
    ::testing::Values(Removal{"removeShot", Reaction::RemoveShot, 1, 2},
                      Removal{"removeBoardBall", Reaction::RemoveBoardBall, 2, 1},
                      Removal{"removeBoth", Reaction::RemoveBoth, 1, 1},
                      Removal{"disableShot", Reaction::DisableShot, 1, 2},
                      // The change waits for the step, so the second contact still sees a dynamic shot.
                      Removal{"makeShotStatic", Reaction::MakeShotStatic, 2, 3}),
    [](const ::testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

// Removal outside a step must report the end during removeFromParent itself, and later steps must
// not repeat it. In that call both nodes can still be reached, though the shot is no longer
// running.
TEST_F(PhysicsContactTest, removingATouchingNodeEndsItsContactOnce) {
    Node* ceiling = addCeiling();
    Node* shot = addShot();
    // The shot stops in the line and stays there, overlapping it.
    world_->setContactBeginHandler([&](PhysicsContact& c) {
        c.putFirst(kShot);
        c.getBodyA()->setVelocity({});
        return false;
    });
    steps(40);
    // A shot still in flight would leave the line by itself and end the contact early, so the rest
    // makes sense only once it has stopped.
    ASSERT_EQ(shot->getPhysicsBody()->getVelocity(), (Vec2{}));
    int ends = 0;
    world_->setContactEndHandler([&](PhysicsContact& c) {
        ++ends;
        c.putFirst(kShot);
        EXPECT_EQ(c.getNodeA(), shot);
        EXPECT_FALSE(shot->isRunning());
        EXPECT_EQ(c.getNodeB(), ceiling);
    });
    shot->removeFromParent();  // outside any step
    EXPECT_EQ(ends, 1);
    steps(5);
    EXPECT_EQ(ends, 1);
}

// The nested step must do nothing but log: no second move and no further begin call.
TEST_F(PhysicsContactTest, stepCalledFromAHandlerIsRefusedWithALogLine) {
    quill::test::ExpectLog expect("step called from inside a step");
    addCeiling();
    Node* shot = addShot();
    int lines = 0;
    setLogSink([&](const std::string&) { ++lines; });
    world_->setContactBeginHandler([&](PhysicsContact&) {
        EXPECT_TRUE(world_->isStepping());
        world_->step(kStep);
        return false;
    });
    steps(30);
    // The sink holds a reference to the local counter, so it is cleared before the test returns.
    setLogSink(nullptr);
    EXPECT_EQ(lines, 1);
    // Thirty steps of 7.22 end at 516.7. Had the nested call run, the shot would be another 7.2
    // points on, far outside the tolerance.
    EXPECT_NEAR(shot->getPositionY(), 300.f + 30.f * 1300.f * kStep, 0.1f);
}

}  // namespace
