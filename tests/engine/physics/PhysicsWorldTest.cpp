/*
 * Checks how a physics world moves bodies and keeps them in line with their nodes, through
 * bounces, enabling, layer scrolls, teardown, bad input and debug drawing. Tests typically attach
 * a body to a node, put the node under the running scene and step the world by a fixed time. A
 * step moves the body and writes the result to its node. Body positions are in world space and
 * node positions are relative to the parent, which matters once a layer is offset. Expected values
 * come from plain mechanics, such as speed times steps / 180.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// 18 steps make a tenth of a second, which is why many tests use that number: a speed of 300 then
// covers 30 points.
constexpr float kStep = 1.f / 180.f;
constexpr std::int32_t kBall = -86;
// Density, then restitution, both 1. A pair's restitutions multiply, so two of these lose no speed
// when they meet.
constexpr PhysicsMaterial kBouncy{1.f, 1.f, 0.f};

// Angles run counterclockwise from the positive x axis, so 90 is straight up and 135 is up and to
// the left.
Vec2 polar(float speed, float degrees) {
    float r = degreesToRadians(degrees);
    return {speed * std::cos(r), speed * std::sin(r)};
}

// A running scene and a world with play's gravity. The world is declared
// last so it goes first, while bodies still sit in the running scene: every
// test also checks that a world may die before its bodies.
class PhysicsWorldTest : public ::testing::Test {
protected:
    void SetUp() override { harness_.runScene(scene_); }

    // The local reference ends here and the parent's takes over, so the returned pointer must not
    // be used after the node is removed, unless the test holds its own reference.
    Node* attach(Node* parent, Vec2 position, Ref<PhysicsBody> body) {
        Ref<Node> n = Node::create();
        n->setPosition(position);
        n->setPhysicsBody(body);
        parent->addChild(n);
        return n.get();
    }

    // The body belongs to no node yet and so is not simulated until its node is attached under the
    // running scene.
    Ref<PhysicsBody> ball(float radius, PhysicsMaterial material, Vec2 velocity, bool gravity) {
        Ref<PhysicsBody> b = PhysicsBody::createCircle(world_, radius, material);
        b->setVelocity(velocity);
        b->setGravityEnabled(gravity);
        return b;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world_->step(kStep);
    }

    HeadlessHarness harness_;
    Ref<Scene> scene_ = Scene::create();
    Ref<PhysicsWorld> world_ = PhysicsWorld::create({0.f, -2000.f});
};

// --- motion -----------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, ballBouncingInsideEdgeBoxKeepsItsSpeedOverTwentyBounces) {
    // Play's side walls: an edge box of thickness 0 filling the screen.
    attach(scene_, {240.f, 400.f}, PhysicsBody::createEdgeBox(world_, {480.f, 798.f}, kBouncy, 0.f));
    // World gravity is on; the ball must ignore it.
    Node* node = attach(scene_, {240.f, 300.f}, ball(10.f, kBouncy, polar(1300.f, 35.f), false));
    PhysicsBody* body = node->getPhysicsBody();

    // A bounce shows as a change of sign in one velocity component. A corner hit within one step
    // flips both and counts twice, so the total may end at 21. The 20000 steps are just a cap
    // should the ball stop bouncing.
    int bounces = 0;
    Vec2 before = body->getVelocity();
    for (int i = 0; i < 20000 && bounces < 20; ++i) {
        world_->step(kStep);
        Vec2 v = body->getVelocity();
        if ((v.x > 0.f) != (before.x > 0.f)) ++bounces;
        if ((v.y > 0.f) != (before.y > 0.f)) ++bounces;
        before = v;
        Vec2 p = node->getPosition();
        // The box is centred on (240, 400) and 798 high, so its walls are at y = 1 and y = 799 and
        // at x = 0 and x = 480.
        ASSERT_TRUE(p.x > 0.f && p.x < 480.f && p.y > 1.f && p.y < 799.f) << "escaped at step " << i;
    }
    EXPECT_GE(bounces, 20);
    EXPECT_NEAR(body->getVelocity().length(), 1300.f, 1.3f);
    // The node's parent is the scene itself, so here local and world positions agree.
    EXPECT_EQ(node->getPosition(), body->getPosition());
}

struct SegmentHit {
    float speed;
    float degrees;  // direction of flight against the segment
    float thickness;
    float phase;  // where within one step the ball reaches the segment
};

class PhysicsSegmentHit : public PhysicsWorldTest, public ::testing::WithParamInterface<SegmentHit> {};

// The ball is started at different fractions of a step from the line, because how deep it has sunk
// in when the overlap is first seen depends on that fraction. The segment is 10000 long so that a
// shallow flight cannot miss it: at 10 degrees, rising 40 points takes about 227 sideways.
TEST_P(PhysicsSegmentHit, ballNeverPassesThroughAThinSegment) {
    const SegmentHit c = GetParam();
    constexpr float lineY = 500.f, radius = 10.f;
    attach(scene_, {0.f, lineY},
           PhysicsBody::createEdgeSegment(world_, {-5000.f, 0.f}, {5000.f, 0.f}, kBouncy, c.thickness));
    Vec2 v = polar(c.speed, c.degrees);
    // Phase 0 starts the ball's top 40 below the line. At 1300 and 60 degrees it climbs 6.25 per
    // step, so a phase of 0.37 starts it 2.3 lower, at about 447.7.
    float startY = lineY - radius - 40.f - c.phase * v.y * kStep;
    Node* node = attach(scene_, {240.f, startY}, ball(radius, kBouncy, v, false));

    float highest = startY;
    // Ends once the ball is 100 below its start, clearly on its way back. The slowest climb, 1.25
    // per step at 10 degrees, needs about 145 steps, so 400 is ample.
    for (int i = 0; i < 400 && node->getPositionY() > startY - 100.f; ++i) {
        world_->step(kStep);
        highest = std::max(highest, node->getPositionY());
    }
    // This follows the centre, so the ball may sink in by less than its radius but must not get
    // its middle across.
    EXPECT_LT(highest, lineY);
    Vec2 after = node->getPhysicsBody()->getVelocity();
    EXPECT_LT(after.y, 0.f) << "never turned back";
    EXPECT_NEAR(after.length(), c.speed, c.speed * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsSegmentHit,
    ::testing::Values(SegmentHit{1300.f, 90.f, 1.f, 0.f}, SegmentHit{1300.f, 60.f, 1.f, 0.37f},
                      SegmentHit{1300.f, 30.f, 1.f, 0.81f}, SegmentHit{1300.f, 10.f, 1.f, 0.5f},
                      SegmentHit{1800.f, 80.f, 1.f, 0.95f}, SegmentHit{650.f, 135.f, 1.f, 0.2f},
                      SegmentHit{1300.f, 45.f, 0.f, 0.6f}));

struct Bounce {
    float ballRestitution;
    float floorRestitution;
};

class PhysicsRestitution : public PhysicsWorldTest, public ::testing::WithParamInterface<Bounce> {};

// Speed after the bounce is e times the speed before, and height goes with the square of speed.
// For restitutions 1 and 0.5, e is 0.5 and the ball climbs back to 0.25 of the drop, 75 of 300
// points.
TEST_P(PhysicsRestitution, bounceHeightFollowsTheProductOfBothRestitutions) {
    const Bounce c = GetParam();
    constexpr float floorY = 80.f, radius = 18.f, drop = 300.f;
    attach(scene_, {0.f, floorY},
           PhysicsBody::createEdgeSegment(world_, {0.f, 0.f}, {480.f, 0.f}, {0.f, c.floorRestitution, 0.f},
                                          1.f));
    // Height of the ball's centre when it lies on the floor: 80 plus half the thickness plus the
    // radius, 98.5. Drop and apex are both measured from here.
    const float rest = floorY + 0.5f + radius;
    Node* node = attach(scene_, {240.f, rest + drop}, ball(radius, {1.f, c.ballRestitution, 0.f}, {}, true));
    PhysicsBody* body = node->getPhysicsBody();

    bool bounced = false;
    float apex = 0.f;
    for (int i = 0; i < 1000; ++i) {
        world_->step(kStep);
        float vy = body->getVelocity().y;
        if (!bounced && vy > 0.f) bounced = true;
        // The apex is tracked only after the bounce, as otherwise the starting height would win.
        // The first falling step after that means the top has passed.
        if (bounced) {
            apex = std::max(apex, node->getPositionY());
            if (vy < 0.f) break;
        }
    }
    ASSERT_TRUE(bounced);
    float e = c.ballRestitution * c.floorRestitution;
    EXPECT_NEAR((apex - rest) / drop, e * e, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRestitution,
                         ::testing::Values(Bounce{1.f, 1.f}, Bounce{1.f, 0.5f}, Bounce{0.5f, 0.5f}));

struct HeadOn {
    float radiusA, densityA, radiusB, densityB;
};

class PhysicsMass : public PhysicsWorldTest, public ::testing::WithParamInterface<HeadOn> {};

// Checks the formulas for a head-on elastic hit on a ball at rest. With radii 20 and 10 at equal
// density the masses are as 400 to 100, so the first ball keeps 600 * 300 / 500 = 360 and the
// second leaves with 600 * 800 / 500 = 960.
TEST_P(PhysicsMass, headOnElasticHitSharesSpeedByMassFromDensityAndArea) {
    const HeadOn c = GetParam();
    // Both balls are created with gravity on, so the world's own must be zero for them to stay on
    // one line and meet head on.
    world_->setGravity({});
    Node* a = attach(scene_, {100.f, 400.f}, ball(c.radiusA, {c.densityA, 1.f, 0.f}, {600.f, 0.f}, true));
    Node* b = attach(scene_, {300.f, 400.f}, ball(c.radiusB, {c.densityB, 1.f, 0.f}, {}, true));
    steps(180);
    // Pi is left out because it cancels in the speed ratios; the mass check puts it back.
    float ma = c.densityA * c.radiusA * c.radiusA, mb = c.densityB * c.radiusB * c.radiusB;
    EXPECT_NEAR(a->getPhysicsBody()->getMass(), ma * std::numbers::pi_v<float>, 0.5f);
    EXPECT_NEAR(a->getPhysicsBody()->getVelocity().x, 600.f * (ma - mb) / (ma + mb), 6.f);
    EXPECT_NEAR(b->getPhysicsBody()->getVelocity().x, 600.f * 2.f * ma / (ma + mb), 6.f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsMass,
                         ::testing::Values(HeadOn{18.f, 1.f, 18.f, 1.f}, HeadOn{20.f, 1.f, 10.f, 1.f},
                                           HeadOn{10.f, 3.f, 10.f, 1.f}));

// --- enabling ---------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, disabledBodyStaysPutAndResumesWithItsStoredVelocityFromWhereItsNodeIs) {
    Node* node = attach(scene_, {100.f, 400.f}, ball(10.f, kBouncy, {300.f, 0.f}, false));
    PhysicsBody* body = node->getPhysicsBody();
    steps(18);
    // 18 steps at 300 per second: 100 + 30.
    EXPECT_NEAR(node->getPositionX(), 130.f, 0.01f);

    body->setEnabled(false);
    EXPECT_FALSE(body->isSimulated());
    EXPECT_EQ(world_->getSimulatedBodyCount(), 0u);
    steps(18);
    EXPECT_NEAR(node->getPositionX(), 130.f, 0.01f);
    // Disabling must not clear the velocity, since the body goes on with it later.
    EXPECT_EQ(body->getVelocity(), (Vec2{300.f, 0.f}));

    // While off, something else moves the node (a ball sliding back to its cell).
    node->setPosition(50.f, 200.f);
    // Enabling reads the node's position at once, before any step. Otherwise the ball would jump
    // back to 130, where it was switched off.
    body->setEnabled(true);
    EXPECT_TRUE(body->isSimulated());
    EXPECT_EQ(body->getPosition(), (Vec2{50.f, 200.f}));
    steps(18);
    EXPECT_NEAR(node->getPositionX(), 80.f, 0.01f);
    EXPECT_NEAR(node->getPositionY(), 200.f, 0.01f);
}

// Being simulated follows the node: setting a body on a loose node is not enough, adding the node
// starts it and removing the node stops it.
TEST_F(PhysicsWorldTest, bodyIsSimulatedOnlyWhileItsNodeIsInTheRunningScene) {
    Ref<Node> node = Node::create();
    node->setPosition(100.f, 100.f);
    Ref<PhysicsBody> body = ball(10.f, kBouncy, {0.f, 360.f}, false);
    node->setPhysicsBody(body);
    EXPECT_FALSE(body->isSimulated());
    scene_->addChild(node);
    EXPECT_TRUE(body->isSimulated());
    steps(18);
    // The test's own reference keeps the node alive, so it can be read and added again. Its height
    // stays at 136, that is 100 + 360 * 0.1, through the steps that follow.
    node->removeFromParent();
    EXPECT_FALSE(body->isSimulated());
    steps(18);
    EXPECT_NEAR(node->getPositionY(), 136.f, 0.01f);
    // A body swapped onto a running node joins at once; the old one leaves.
    scene_->addChild(node);
    Ref<PhysicsBody> replacement = ball(10.f, kBouncy, {}, false);
    node->setPhysicsBody(replacement);
    EXPECT_FALSE(body->isSimulated());
    EXPECT_EQ(body->getNode(), nullptr);
    EXPECT_TRUE(replacement->isSimulated());
    EXPECT_EQ(world_->getSimulatedBodyCount(), 1u);
}

// --- node sync --------------------------------------------------------------------------

// One board ball, or a row of them: a scroll of many static bodies takes a
// different path through the reindexing.
class PhysicsLayerSync : public PhysicsWorldTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsLayerSync, bodiesOfAMovedLayerFollowItInWorldSpace) {
    const int boardBalls = GetParam();
    Ref<Layer> board = Layer::create();
    board->setPositionY(34.f);
    scene_->addChild(board);
    PhysicsBody* fixedBody = nullptr;  // the one at x = 240
    for (int i = 0; i < boardBalls; ++i) {
        Ref<PhysicsBody> b = PhysicsBody::createCircle(world_, 18.f, {1.f, 0.3f, 0.f});
        b->setDynamic(false);
        b->setContactTestValue(kBall);
        // Integer division puts the ball with i = boardBalls / 2 at exactly 240: a single ball
        // sits there, and of 20 it is the one with i = 10, in a row from 0 to 456. The exact
        // comparison below relies on these being small whole numbers.
        float x = 240.f + 24.f * static_cast<float>(i - boardBalls / 2);
        attach(board, {x, 500.f}, b);
        if (x == 240.f) fixedBody = b.get();
    }
    ASSERT_NE(fixedBody, nullptr);
    // The body reports world space: 500 inside the board plus the board's offset of 34.
    EXPECT_EQ(fixedBody->getPosition(), (Vec2{240.f, 534.f}));

    Node* mover = attach(board, {100.f, 200.f}, ball(10.f, kBouncy, {0.f, 180.f}, false));
    EXPECT_EQ(mover->getPhysicsBody()->getPosition(), (Vec2{100.f, 234.f}));
    steps(18);
    // The mover climbs 1 point per step, so its node goes from 200 to 218 inside the board while
    // its body goes from 234 to 252 in the world.
    EXPECT_NEAR(mover->getPositionY(), 218.f, 0.01f);
    EXPECT_NEAR(mover->getPhysicsBody()->getPosition().y, 252.f, 0.01f);

    // The board scrolls down by 34: static and dynamic bodies come along.
    board->setPositionY(0.f);
    world_->step(kStep);
    EXPECT_EQ(fixedBody->getPosition(), (Vec2{240.f, 500.f}));
    // The scroll takes 34 off the world height and the step adds 1: 252 - 34 + 1 = 219. With the
    // board at 0, the node's local height is now the same.
    EXPECT_NEAR(mover->getPhysicsBody()->getPosition().y, 219.f, 0.01f);
    EXPECT_NEAR(mover->getPositionY(), 219.f, 0.01f);

    // The moved board ball is hit where it now is, not where it was indexed.
    float hitY = 0.f;
    // Only the first hit is kept, because the ball bounces on afterwards and in the row may touch
    // neighbours as well.
    world_->setContactBeginHandler([&](PhysicsContact& c) {
        c.putFirst(-1);
        if (hitY == 0.f) hitY = c.getBodyA()->getPosition().y;
        return true;
    });
    Ref<PhysicsBody> shot = ball(10.f, kBouncy, {0.f, 1300.f}, false);
    shot->setContactTestValue(-1);
    attach(scene_, {240.f, 300.f}, shot);
    steps(60);
    // First overlap: the centres are closer than 28 by less than one step.
    EXPECT_GE(hitY, 500.f - 28.f);
    // The hit must fall between 472 and about 479.2. Against the old height of 534 it could not
    // come before 506.
    EXPECT_LT(hitY, 500.f - 28.f + 1300.f * kStep);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsLayerSync, ::testing::Values(1, 20));

TEST_F(PhysicsWorldTest, nodeMovedByAHandlerDuringTheStepKeepsItsNewPosition) {
    attach(scene_, {0.f, 500.f},
           PhysicsBody::createEdgeSegment(world_, {0.f, 0.f}, {480.f, 0.f}, kBouncy, 1.f))
        ->getPhysicsBody()
        ->setContactTestValue(-2);
    Ref<PhysicsBody> shot = ball(10.f, kBouncy, {0.f, 1300.f}, false);
    shot->setContactTestValue(kBall);
    Node* node = attach(scene_, {240.f, 400.f}, shot);
    world_->setContactBeginHandler([&](PhysicsContact& c) {
        c.putFirst(kBall);
        // Moving the node must override the position the step has already given the body, or the
        // end of the step would write the old place back.
        c.getNodeA()->setPosition(60.f, 100.f);  // snap it elsewhere
        return false;
    });
    steps(20);  // the hit comes at the 13th
    EXPECT_NEAR(node->getPositionX(), 60.f, 0.01f);
    // It carries on from the new place, not from where the step had it.
    EXPECT_GT(node->getPositionY(), 100.f);
    // The hit at the 13th step leaves 7 steps of 7.2 points, so about 150.6; the limit allows for
    // one more.
    EXPECT_LT(node->getPositionY(), 100.f + 8.f * 1300.f * kStep);
}

// --- lifetime ---------------------------------------------------------------------------

TEST_F(PhysicsWorldTest, destroyedNodeTakesItsBodyOutOfTheWorld) {
    const std::int64_t live = RefCounted::liveObjects();
    Ref<PhysicsBody> obstacle = PhysicsBody::createCircle(world_, 18.f, kBouncy);
    obstacle->setDynamic(false);
    obstacle->setContactTestValue(kBall);
    attach(scene_, {240.f, 500.f}, obstacle);
    // Drops the test's own reference so that the scene alone keeps the body alive; the live count
    // below could not return to its start otherwise.
    obstacle = nullptr;
    EXPECT_EQ(world_->getBodyCount(), 1u);
    scene_->removeAllChildren();
    EXPECT_EQ(world_->getBodyCount(), 0u);
    EXPECT_EQ(world_->getSimulatedBodyCount(), 0u);
    EXPECT_EQ(RefCounted::liveObjects(), live);

    // Sends a reporting shot through the spot where the obstacle was. Any trace left in the
    // world's lookup would give a contact or turn the shot back before it reaches 520.
    int contacts = 0;
    world_->setContactBeginHandler([&](PhysicsContact&) { return ++contacts, true; });
    Ref<PhysicsBody> shot = ball(10.f, kBouncy, {0.f, 1300.f}, false);
    shot->setContactTestValue(kBall);
    Node* node = attach(scene_, {240.f, 400.f}, shot);
    steps(30);
    EXPECT_EQ(contacts, 0);
    EXPECT_GT(node->getPositionY(), 520.f);
}

// After the world is gone its bodies stay valid objects without a world. Setters, added shapes and
// a move to another running node must all cope with that, and none may make the body simulated
// again.
TEST_F(PhysicsWorldTest, bodiesOutliveTheirWorldQuietly) {
    Node* node = attach(scene_, {100.f, 100.f}, ball(10.f, kBouncy, {100.f, 0.f}, false));
    // Held here because removing the node below gives up the node's own reference to the body.
    Ref<PhysicsBody> body = node->getPhysicsBody();
    world_ = nullptr;
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_FALSE(body->isSimulated());
    body->setEnabled(false);
    body->setEnabled(true);
    body->setVelocity({5.f, 5.f});
    body->addShape(PhysicsShape::createCircle(4.f));
    node->removeFromParent();
    Ref<Node> fresh = Node::create();
    fresh->setPhysicsBody(body);
    scene_->addChild(fresh);
    EXPECT_FALSE(body->isSimulated());
}

// --- bad input and drawing --------------------------------------------------------------

TEST_F(PhysicsWorldTest, badInputLogsOneLineAndFallsBackToSafeValues) {
    // Each case makes one bad call and expects exactly one log line, with the old state or a
    // fallback value kept. The cases share body and spare and run in order: spare has no shape
    // until the massless case, and goes onto a node only in the last one.
    quill::test::ExpectLog expect("physics: ");
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    Node* node = attach(scene_, {100.f, 100.f}, ball(10.f, kBouncy, {100.f, 0.f}, false));
    PhysicsBody* body = node->getPhysicsBody();
    Ref<PhysicsBody> spare = PhysicsBody::create(world_);

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"zero step", [&] { world_->step(0.f); }},
        {"negative step", [&] { world_->step(-kStep); }},
        {"NaN step", [&] { world_->step(std::nanf("")); }},
        {"NaN gravity",
         [&] {
             world_->setGravity({std::nanf(""), 0.f});
         }},
        {"NaN velocity",
         [&] {
             body->setVelocity({std::nanf(""), 0.f});
         }},
        {"velocity on static body",
         [&] {
             // An edge box is static, so it takes no velocity.
             PhysicsBody::createEdgeBox(world_, {10.f, 10.f})->setVelocity({1.f, 1.f});
         }},
        {"negative radius", [&] { EXPECT_EQ(PhysicsShape::createCircle(-5.f)->getRadius(), 1.f); }},
        {"negative density",
         [&] {
             EXPECT_EQ(PhysicsShape::createCircle(5.f, {-1.f, 0.f, 0.f})->getMass(), 0.f);
         }},
        {"shape of another body", [&] { EXPECT_EQ(spare->addShape(body->getShapes()[0]), nullptr); }},
        {"massless dynamic body",
         [&] {
             // A segment with no thickness gives the body no mass. A dynamic body cannot work with
             // that, so it falls back to 1, which is checked at the end.
             spare->addShape(PhysicsShape::createSegment({0.f, 0.f}, {1.f, 0.f}, {}, 0.f));
         }},
        {"body on a second node",
         [&] {
             Ref<Node> first = Node::create(), second = Node::create();
             first->setPhysicsBody(spare);
             // The first node takes the body without complaint; the single line comes from this
             // second attempt.
             second->setPhysicsBody(spare);
         }},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.act();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(lines[0].rfind("physics: ", 0), 0u) << lines[0];
    }
    // The rejected NaN values must have left gravity and velocity as they were.
    EXPECT_EQ(world_->getGravity(), (Vec2{0.f, -2000.f}));
    EXPECT_EQ(body->getVelocity(), (Vec2{100.f, 0.f}));
    EXPECT_EQ(node->getPosition(), (Vec2{100.f, 100.f}));  // no step ran
    EXPECT_EQ(spare->getMass(), 1.f);
    // The sink writes into the local vector, so it is cleared before the test returns.
    setLogSink(nullptr);
}

TEST_F(PhysicsWorldTest, debugDrawShowsSimulatedShapesOnlyWhenSwitchedOn) {
    attach(scene_, {240.f, 400.f}, PhysicsBody::createEdgeBox(world_, {480.f, 798.f}, kBouncy, 0.f));
    Node* node = attach(scene_, {100.f, 100.f}, ball(10.f, kBouncy, {}, false));
    NullRenderer renderer;
    world_->debugDraw(renderer);
    // Drawing is off by default, so this call must add nothing.
    EXPECT_EQ(renderer.triangles(), 0u);
    world_->setDebugDrawEnabled(true);
    world_->debugDraw(renderer);
    EXPECT_EQ(renderer.triangles(), 20u + 4u * 2u);  // a fan of 20, four quads
    node->getPhysicsBody()->setEnabled(false);
    world_->debugDraw(renderer);
    // The renderer's count adds up over calls: 28 from before plus 8 for the box alone, as the
    // disabled ball is no longer drawn.
    EXPECT_EQ(renderer.triangles(), 28u + 8u);
}

}  // namespace
