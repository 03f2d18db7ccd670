/*
 * Runs particle systems on a live scene at 60 frames a second and checks them from outside:
 * through their particle count, the quads the recording renderer kept from the last frame, pixels
 * read back, or log lines. Systems are built either from a ParticleConfig in code or from a plist
 * written into the fixture's asset directory. A particle is born on one frame and starts to age
 * and move on the next, and many of the expected frame numbers rest on that. Tests that loop over
 * cases remove their system at the end of a pass, so the next pass sees its own quads alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/particles/DrawTestSupport.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using draw_test::quadCentre;

namespace {

// Wraps keys and values into a complete property list. Fixtures that need a damaged or different
// outer structure pass their own text or cut this one short.
std::string plist(const std::string& dictBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + dictBody +
           "</dict></plist>\n";
}

// Particles that sit still where they are born, one per emitted count.
ParticleConfig stillParticles() {
    // Speed 0 keeps a particle at its birthplace, and a life of 10 s outlasts the runs of the
    // tests that leave it alone, so the particle count equals the number emitted. At 60 per second
    // one particle is born per frame, which lets tests read frames as particles.
    ParticleConfig c;
    c.emissionRate = 60.f;
    c.maxParticles = 100;
    c.life = 10.f;
    c.speed = 0.f;
    c.startSize = 4.f;
    return c;
}

class ParticleSystemTest : public draw_test::SceneFixture {
protected:
    // The system goes under parent, or straight under the scene when parent is null. The parent
    // holds it as well, so a caller may drop the returned handle and the system lives on.
    Ref<ParticleSystem> addSystem(const ParticleConfig& c, Node* parent = nullptr) {
        Ref<ParticleSystem> s = ParticleSystem::create(c);
        (parent ? parent : scene.get())->addChild(s);
        return s;
    }
};

}  // namespace

// --- emission -------------------------------------------------------------------------

TEST_F(ParticleSystemTest, emitsRateTimesElapsedTimeUpToTheMaximumAndDrawsOneQuadEach) {
    // expected is rate times frames / 60, rounded down and capped at maxParticles. At 50 per
    // second, 59 frames give 49.17 and so 49, while 60 frames give 50; at 100 per second the cap
    // of 20 wins over 100.
    struct Case {
        float rate;
        int maxParticles;
        int frames;
        int expected;
    };
    // 50/s does not divide the 60 Hz frame: the fraction must carry over.
    const Case cases[] = {{30.f, 100, 10, 5},  {60.f, 100, 60, 60}, {50.f, 100, 60, 50},
                          {50.f, 100, 59, 49}, {7.f, 100, 120, 14}, {100.f, 20, 60, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rate " << c.rate << " max " << c.maxParticles << " frames " << c.frames);
        ParticleConfig config = stillParticles();
        config.emissionRate = c.rate;
        config.maxParticles = c.maxParticles;
        Ref<ParticleSystem> s = addSystem(config);
        harness->runFrames(c.frames);
        EXPECT_EQ(s->getParticleCount(), c.expected);
        // One draw call holds the whole system, with 4 vertices and 6 indices per particle: 5
        // particles make 20 vertices and 30 indices.
        ASSERT_EQ(renderer->calls.size(), 1u);
        EXPECT_EQ(renderer->calls[0].vertices.size(), 4u * c.expected);
        EXPECT_EQ(renderer->calls[0].indices.size(), 6u * c.expected);
        // Without this the system of this case would still draw in the next one, and the check for
        // a single draw call would fail.
        s->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, aFiniteDurationEmitsRateTimesDurationThenStopsByItself) {
    ParticleConfig c = stillParticles();
    c.emissionRate = 10.f;
    c.duration = 1.f;
    Ref<ParticleSystem> s = addSystem(c);
    // The duration of 1 s is 60 frames, so the system is still active after 59 and ends on the
    // 60th with 10 x 1 = 10 particles. They live 10 s, so the count after one more second shows
    // that nothing new was emitted.
    harness->runFrames(59);
    EXPECT_TRUE(s->isActive());
    harness->runFrames(1);
    EXPECT_FALSE(s->isActive());
    EXPECT_EQ(s->getParticleCount(), 10);
    harness->runFrames(60);
    EXPECT_EQ(s->getParticleCount(), 10);
}

// --- motion -------------------------------------------------------------------------

TEST_F(ParticleSystemTest, angleIsDegreesCounterClockwiseFromPlusXAndGravityPulls) {
    struct Case {
        float angle;
        Vec2 gravity;
        Vec2 expectedAfterOneSecond;
        float tolerance;
    };
    // At speed 100 a particle covers 100 points in 60 frames. With gravity the exact fall is 50,
    // but summed frame by frame it comes to about 49.2 or 50.8, depending on whether position or
    // velocity is stepped first, so that case has the wide tolerance.
    const Case cases[] = {
        {0.f, {}, {100.f, 0.f}, 0.01f},
        {90.f, {}, {0.f, 100.f}, 0.01f},
        {180.f, {}, {-100.f, 0.f}, 0.01f},
        {-90.f, {}, {0.f, -100.f}, 0.01f},
        // Starting still, gravity covers about g/2 in the first second.
        {0.f, {0.f, -100.f}, {100.f, -50.f}, 1.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << k.angle << " gravity y " << k.gravity.y);
        ParticleConfig c = stillParticles();
        // A single particle makes quad 0 the one to follow. It outlives the 61 frames run here, so
        // no later birth can take its place.
        c.maxParticles = 1;
        c.speed = 100.f;
        c.angle = k.angle;
        c.gravity = k.gravity;
        Ref<ParticleSystem> s = addSystem(c);
        s->setPosition(200.f, 300.f);
        harness->runFrames(1);  // born, drawn where it was born
        Vec2 born = quadCentre(renderer->quadVertices(), 0);
        EXPECT_NEAR(born.x, 200.f, 1e-3f);
        EXPECT_NEAR(born.y, 300.f, 1e-3f);
        // The frame before this one only gave birth to the particle, so these 60 frames are
        // exactly one second of movement.
        harness->runFrames(60);
        Vec2 p = quadCentre(renderer->quadVertices(), 0) - Vec2{200.f, 300.f};
        EXPECT_NEAR(p.x, k.expectedAfterOneSecond.x, k.tolerance);
        EXPECT_NEAR(p.y, k.expectedAfterOneSecond.y, k.tolerance);
        s->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, freeParticlesStayInTheWorldWhileRelativeOnesFollowTheEmitter) {
    for (auto type : {ParticleConfig::PositionType::Free, ParticleConfig::PositionType::Relative}) {
        bool free = type == ParticleConfig::PositionType::Free;
        SCOPED_TRACE(free ? "free" : "relative");
        // The emitter moves through its parent, so a system that only looks at
        // its own position would get this wrong.
        Ref<Node> carrier = Node::create();
        carrier->setPosition(100.f, 100.f);
        scene->addChild(carrier);
        // The particle is born at 100 + 10 = 110 across and 100 up. When the carrier moves to
        // (300, 150), a free particle stays at (110, 100) and a relative one is carried to (310,
        // 150).
        ParticleConfig c = stillParticles();
        c.maxParticles = 1;
        c.positionType = type;
        Ref<ParticleSystem> s = addSystem(c, carrier);
        s->setPosition(10.f, 0.f);
        harness->runFrames(1);
        ASSERT_EQ(s->getParticleCount(), 1);

        carrier->setPosition(300.f, 150.f);
        harness->runFrames(1);
        Vec2 p = quadCentre(renderer->quadVertices(), 0);
        Vec2 expected = free ? Vec2{110.f, 100.f} : Vec2{310.f, 150.f};
        EXPECT_NEAR(p.x, expected.x, 1e-3f);
        EXPECT_NEAR(p.y, expected.y, 1e-3f);
        carrier->removeFromParent();
    }
}

// --- life, stop, reset, auto-remove ---------------------------------------------------

TEST_F(ParticleSystemTest, eachParticleDiesWhenItsLifeIsUsedUp) {
    // One particle a frame for six frames, each living 30 frames.
    ParticleConfig c = stillParticles();
    // At 60 frames a second 0.5 s is 30 frames, and the duration of 0.1 s gives 6 frames of
    // emission. The particle born on frame n therefore dies on frame n + 30, the first on frame 31
    // and the last on frame 36.
    c.life = 0.5f;
    c.duration = 0.1f;
    Ref<ParticleSystem> s = addSystem(c);
    harness->runFrames(6);
    EXPECT_EQ(s->getParticleCount(), 6);
    harness->runFrames(24);  // frame 30: the first is 29 frames old
    EXPECT_EQ(s->getParticleCount(), 6);
    harness->runFrames(1);  // frame 31: the first dies
    EXPECT_EQ(s->getParticleCount(), 5);
    // Frames 32 to 35 take one particle each, 5 - 4 = 1, and frame 36 takes the last.
    harness->runFrames(4);
    EXPECT_EQ(s->getParticleCount(), 1);
    harness->runFrames(1);
    EXPECT_EQ(s->getParticleCount(), 0);
    // A system with no live particles makes no draw call at all, not even an empty one.
    EXPECT_TRUE(renderer->calls.empty());
    EXPECT_EQ(s->getParent(), scene.get());  // no auto-remove unless asked
}

TEST_F(ParticleSystemTest, autoRemoveTakesTheSystemOutOnceEmissionEndedAndTheLastParticleDied) {
    ParticleConfig c = stillParticles();
    c.life = 0.5f;
    c.duration = 0.1f;
    Ref<ParticleSystem> finite = addSystem(c);
    finite->setAutoRemoveOnFinish(true);
    // A duration of -1 means emission without end, so this system can finish only after
    // stopSystem.
    c.duration = -1.f;
    Ref<ParticleSystem> forever = addSystem(c);
    forever->setAutoRemoveOnFinish(true);

    // The last particle is born on frame 6 and dies on frame 36. The system must still be there
    // after 35 frames and leave on the very frame its last particle dies.
    harness->runFrames(35);
    EXPECT_EQ(finite->getParent(), scene.get());
    harness->runFrames(1);
    EXPECT_EQ(finite->getParent(), nullptr);
    EXPECT_EQ(finite->getReferenceCount(), 1);  // only the test holds it now

    // Emitting for ever never finishes on its own; stopping it does.
    harness->runFrames(120);
    EXPECT_EQ(forever->getParent(), scene.get());
    forever->stopSystem();
    // The newest particle was born on the last frame before the stop and lives 30 frames more, so
    // the system stays through 29 and leaves on the 30th.
    harness->runFrames(29);
    EXPECT_EQ(forever->getParent(), scene.get());
    harness->runFrames(1);
    EXPECT_EQ(forever->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, autoRemoveDropsASystemNothingElseHolds) {
    // Counting live objects shows whether the system was really destroyed; with no handle left in
    // the test, there is nothing else to ask.
    std::int64_t before = RefCounted::liveObjects();
    {
        ParticleConfig c = stillParticles();
        c.life = 0.1f;
        c.duration = 0.05f;
        Ref<ParticleSystem> s = addSystem(c);
        s->setAutoRemoveOnFinish(true);
    }
    // The test's handle ended with the block, so the one extra object is the system, held by the
    // scene alone.
    EXPECT_EQ(RefCounted::liveObjects(), before + 1);
    // Emission lasts 3 frames and a life 6, so the last particle is gone by frame 9 and 20 frames
    // leave room to spare.
    harness->runFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(RefCounted::liveObjects(), before);
}

TEST_F(ParticleSystemTest, stopKeepsLiveParticlesAndResetStartsAfresh) {
    ParticleConfig c = stillParticles();
    c.life = 0.5f;
    Ref<ParticleSystem> s = addSystem(c);
    harness->runFrames(10);
    ASSERT_EQ(s->getParticleCount(), 10);

    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    // The oldest particle, born on frame 1, is 19 frames old on frame 20 and so short of its 30.
    harness->runFrames(10);
    EXPECT_EQ(s->getParticleCount(), 10);  // no new ones, none old enough to die
    // This reaches frame 50. The newest particle, born on frame 10, died on frame 40, so none is
    // left.
    harness->runFrames(30);
    EXPECT_EQ(s->getParticleCount(), 0);

    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    harness->runFrames(5);
    EXPECT_EQ(s->getParticleCount(), 5);
    s->resetSystem();  // also clears what is alive
    // Checked without running a frame: the reset itself must empty the system.
    EXPECT_EQ(s->getParticleCount(), 0);
}

// --- looks ----------------------------------------------------------------------------

TEST_F(ParticleSystemTest, colourAndSizeTravelFromStartToEndAndNodeOpacityScalesAlpha) {
    ParticleConfig c = stillParticles();
    c.maxParticles = 1;
    c.life = 1.f;
    // Each channel has a different path, so a mix-up shows: red falls, blue rises, green stays 0
    // and alpha fades out while the size grows from 10 to 30.
    c.startColor = {1.f, 0.f, 0.f, 1.f};
    c.endColor = {0.f, 0.f, 1.f, 0.f};
    c.startSize = 10.f;
    c.endSize = 30.f;
    Ref<ParticleSystem> s = addSystem(c);
    harness->runFrames(1);
    std::vector<Vertex> v = renderer->quadVertices();
    EXPECT_EQ(v[0].color, (Color4B{255, 0, 0, 255}));
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 10.f, 1e-3f);

    harness->runFrames(30);  // half its life
    s->setOpacity(128);
    // Redraws so that the new opacity shows, without ageing the particle. One more frame of age
    // would widen the quad by 20 / 60 = 0.33, well past the tolerance of 0.05 below.
    Director::getInstance()->drawScene();
    v = renderer->quadVertices();
    EXPECT_NEAR(v[0].color.r, 128, 1);
    EXPECT_EQ(v[0].color.g, 0);
    EXPECT_NEAR(v[0].color.b, 128, 1);
    // Half its life leaves an alpha of 0.5, and the node's opacity of 128 / 255 halves it again:
    // 255 x 0.5 x 0.502 is about 64. Red and blue stay near 128, since opacity must not darken
    // them.
    EXPECT_NEAR(v[0].color.a, 64, 1);
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 20.f, 0.05f);
    // Full image on every quad, v down from the top.
    EXPECT_EQ(v[0].uv, (Vec2{0.f, 0.f}));
    // The corners run from top left to top right, bottom right and bottom left, so v[0] and v[2]
    // lie on a diagonal and are enough to pin down the whole quad.
    EXPECT_EQ(v[2].uv, (Vec2{1.f, 1.f}));
    EXPECT_GT(v[0].position.y, v[3].position.y);
}

// A texture of 2 x 2 cells: a particle shows them in reading order, a
// quarter of its life each, and sits on whole points with a whole edge
// wherever it was born, so each frame is copied pixel for pixel.
TEST_F(ParticleSystemTest, aParticlePlaysTheCellsOfItsTextureOnceOverItsLifeOnWholePoints) {
    writeAsset("cells.plist", plist(R"(
        <key>maxParticles</key><integer>1</integer>
        <key>emissionRate</key><real>60</real>
        <key>life</key><real>1</real>
        <key>startSize</key><real>20.4</real>
        <key>frames</key><array><integer>2</integer><integer>2</integer></array>)"));
    Ref<ParticleSystem> s = ParticleSystem::create("cells.plist");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getConfig().frameColumns, 2);
    EXPECT_EQ(s->getConfig().frameRows, 2);
    s->setPosition(100.3f, 200.6f);
    scene->addChild(s);
    struct Moment {
        int frames;  // run before looking
        Vec2 uvTopLeft;
    };
    // The looks fall on frames 1, 21, 36 and 51, when the particle is 0, 20, 35 and 50 frames old.
    // Over a life of 60 frames with 4 cells that is 0, 1.33, 2.33 and 3.33, so cells 0 to 3, each
    // half the texture wide and high.
    const Moment moments[] = {{1, {0.f, 0.f}}, {20, {0.5f, 0.f}}, {15, {0.f, 0.5f}}, {15, {0.5f, 0.5f}}};
    for (const Moment& m : moments) {
        harness->runFrames(m.frames);
        std::vector<Vertex> v = renderer->quadVertices();
        ASSERT_EQ(v.size(), 4u);
        SCOPED_TRACE(testing::Message() << "cell at " << m.uvTopLeft.x << ", " << m.uvTopLeft.y);
        EXPECT_EQ(v[0].uv, m.uvTopLeft);
        EXPECT_EQ(v[2].uv, (m.uvTopLeft + Vec2{0.5f, 0.5f}));
        // The edge of 20.4 comes to 20 and the birthplace (100.3, 200.6) to (100, 201), which puts
        // the corners at 90 and 110 across and at 211 and 191 up. They must be exactly equal at
        // all four moments, so the quad may not shift as the cells change.
        EXPECT_EQ(v[0].position, (Vec2{90.f, 211.f}));
        EXPECT_EQ(v[2].position, (Vec2{110.f, 191.f}));
    }
}

// Warmed up, an endless effect is already at its steady count on its first
// frame; without, it starts empty and fills at its rate.
TEST_F(ParticleSystemTest, warmupStartsTheEffectAsIfItHadRunThatLong) {
    for (float warmup : {0.f, 2.f}) {
        SCOPED_TRACE(testing::Message() << "warmup " << warmup);
        ParticleConfig c = stillParticles();
        // At 5 per second and a life of 1 s, births and deaths balance at 5 particles. A warm-up
        // of 2 s is longer than one life, so that balance is reached. Without it one frame emits 5
        // / 60 of a particle, which counts as 0.
        c.emissionRate = 5.f;
        c.life = 1.f;
        c.warmup = warmup;
        Ref<ParticleSystem> s = addSystem(c);
        harness->runFrames(1);
        EXPECT_EQ(s->getParticleCount(), warmup > 0.f ? 5 : 0);
        s->resetSystem();
        // Holds with warm-up too: the reset only clears, and the warm-up runs with the next frame.
        EXPECT_EQ(s->getParticleCount(), 0);
        harness->runFrames(1);
        EXPECT_EQ(s->getParticleCount(), warmup > 0.f ? 5 : 0) << "a reset warms up again";
        s->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, theSameSeedReplaysTheSameEffect) {
    ParticleConfig c = stillParticles();
    c.speed = 80.f;
    c.speedVariance = 40.f;
    c.angleVariance = 180.f;
    c.lifeVariance = 0.5f;
    c.life = 1.f;
    c.positionVariance = {20.f, 5.f};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0.f};
    // Seeds the shared random sequence before the system is made, so both runs draw the same
    // numbers from the start. The vertices are copied out before the system is removed, and the
    // second run then draws its own quads alone.
    auto run = [&] {
        srand48(99);
        Ref<ParticleSystem> s = addSystem(c);
        harness->runFrames(30);
        std::vector<Vertex> v = renderer->quadVertices();
        s->removeFromParent();
        return v;
    };
    std::vector<Vertex> first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    bool spread = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position) << i;
        EXPECT_EQ(first[i].color, second[i].color) << i;
        // Guards against an empty success: with no variance at work both runs would also match, so
        // at least one particle must lie more than 10 points from the first.
        spread = spread || first[i].position.distance(first[0].position) > 10.f;
    }
    EXPECT_TRUE(spread);  // the variances did something
}

TEST_F(ParticleSystemTest, batchNodeHoldsSystemsLikeAPlainNode) {
    Ref<ParticleBatchNode> batch = ParticleBatchNode::create();
    scene->addChild(batch);
    batch->setPosition(50.f, 0.f);
    ParticleConfig c = stillParticles();
    c.maxParticles = 1;
    c.positionType = ParticleConfig::PositionType::Relative;
    // The returned handles are dropped at once; the batch node keeps both systems alive as its
    // children.
    addSystem(c, batch);
    addSystem(c, batch);
    harness->runFrames(1);
    // Each system still makes its own draw call. The batch node only passes on its position, here
    // 50 across, and its visibility.
    ASSERT_EQ(renderer->calls.size(), 2u);
    EXPECT_NEAR(quadCentre(renderer->calls[0].vertices, 0).x, 50.f, 1e-3f);
    batch->setVisible(false);
    harness->runFrames(1);
    EXPECT_TRUE(renderer->calls.empty());
}

// --- files ---------------------------------------------------------------------------------

TEST_F(ParticleSystemTest, readsEveryParameterFromThePlist) {
    // The values differ from one another where keys could be confused. speedVariance is written as
    // a string on purpose: text that holds a number is accepted, unlike the word "fast" in the
    // test of broken files.
    writeAsset("burst.plist", plist(R"(
        <key>maxParticles</key><integer>40</integer>
        <key>duration</key><real>0.5</real>
        <key>life</key><real>0.8</real><key>lifeVariance</key><real>0.1</real>
        <key>speed</key><real>120</real><key>speedVariance</key><string>30</string>
        <key>angle</key><real>45</real><key>angleVariance</key><real>10</real>
        <key>gravity</key><array><real>0</real><real>-50</real></array>
        <key>radialAccel</key><real>5</real><key>radialAccelVariance</key><real>1</real>
        <key>tangentialAccel</key><real>-7</real><key>tangentialAccelVariance</key><real>2</real>
        <key>startSize</key><real>12</real><key>startSizeVariance</key><real>3</real>
        <key>endSize</key><real>2</real><key>endSizeVariance</key><real>1</real>
        <key>startColor</key><array><real>1</real><real>0.5</real><real>0.25</real><real>1</real></array>
        <key>startColorVariance</key><array><real>0</real><real>0.1</real><real>0</real><real>0</real></array>
        <key>startSpin</key><real>30</real><key>startSpinVariance</key><real>5</real>
        <key>endSpin</key><real>90</real><key>endSpinVariance</key><real>6</real>
        <key>positionVariance</key><array><integer>8</integer><integer>2</integer></array>
        <key>additive</key><true/>
        <key>positionType</key><string>relative</string>)"));
    Ref<ParticleSystem> s = ParticleSystem::create("burst.plist");
    ASSERT_TRUE(s);
    // An empty log also shows that none of these keys was taken for an unknown one.
    EXPECT_TRUE(logLines.empty()) << logText();
    const ParticleConfig& c = s->getConfig();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.life, 0.8f);
    EXPECT_FLOAT_EQ(c.lifeVariance, 0.1f);
    EXPECT_FLOAT_EQ(c.speed, 120.f);
    EXPECT_FLOAT_EQ(c.speedVariance, 30.f);
    EXPECT_FLOAT_EQ(c.angle, 45.f);
    EXPECT_FLOAT_EQ(c.angleVariance, 10.f);
    EXPECT_EQ(c.gravity, (Vec2{0.f, -50.f}));
    EXPECT_FLOAT_EQ(c.radialAccel, 5.f);
    EXPECT_FLOAT_EQ(c.radialAccelVariance, 1.f);
    EXPECT_FLOAT_EQ(c.tangentialAccel, -7.f);
    EXPECT_FLOAT_EQ(c.tangentialAccelVariance, 2.f);
    EXPECT_FLOAT_EQ(c.startSize, 12.f);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 3.f);
    EXPECT_FLOAT_EQ(c.endSize, 2.f);
    EXPECT_FLOAT_EQ(c.endSizeVariance, 1.f);
    EXPECT_EQ(c.startColor, (ParticleConfig::Color{1.f, 0.5f, 0.25f, 1.f}));
    EXPECT_EQ(c.startColorVariance, (ParticleConfig::Color{0.f, 0.1f, 0.f, 0.f}));
    EXPECT_FLOAT_EQ(c.startSpin, 30.f);
    EXPECT_FLOAT_EQ(c.startSpinVariance, 5.f);
    EXPECT_FLOAT_EQ(c.endSpin, 90.f);
    EXPECT_FLOAT_EQ(c.endSpinVariance, 6.f);
    EXPECT_EQ(c.positionVariance, (Vec2{8.f, 2.f}));
    EXPECT_TRUE(c.additive);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Relative);
    // Left out: the end colour keeps the start colour, and the rate keeps
    // the emitter full (max / life).
    EXPECT_EQ(c.endColor, c.startColor);
    // The file gives no rate, so it is derived from the maximum and the life: 40 / 0.8 = 50 per
    // second.
    EXPECT_FLOAT_EQ(c.emissionRate, 50.f);
}

TEST_F(ParticleSystemTest, unknownKeysAreReportedOnOneLineAndIgnored) {
    quill::test::ExpectLog expect("ignoring unknown keys");
    // Two misspelt keys in one file show that they are gathered into a single line rather than
    // logged one by one, and that the effect still loads.
    writeAsset("typo.plist", plist("<key>emisionRate</key><real>5</real><key>lief</key><real>2</real>"));
    Ref<ParticleSystem> s = ParticleSystem::create("typo.plist");
    ASSERT_TRUE(s);
    ASSERT_EQ(logLines.size(), 1u) << logText();
    EXPECT_NE(logLines[0].find("emisionRate, lief"), std::string::npos) << logLines[0];
}

TEST_F(ParticleSystemTest, brokenPlistGivesNullAndOneLogLineNamingTheFile) {
    auto expect = quill::test::ExpectLog::regex("^(plist|particles): broken[0-9]+\\.plist");
    // present tells a file that does not exist from one that exists but is empty; both must fail
    // in the same way.
    struct Case {
        const char* what;
        bool present;
        std::string text;
    };
    // The cases cover text that does not parse, values of the wrong type and numbers out of range.
    // The truncated one keeps 60 characters, 39 for the first line and 21 for the opening plist
    // tag, so it ends before the dict. The value 1e300 fits a double but neither a float nor an
    // int, so the range has to be checked before the value is narrowed.
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"not xml", true, "this is not a property list"},
        {"truncated", true, plist("<key>life</key><real>1</real>").substr(0, 60)},
        {"top level array", true, "<plist><array><real>1</real></array></plist>"},
        {"word for a number", true, plist("<key>speed</key><string>fast</string>")},
        {"dict for a number", true, plist("<key>life</key><dict/>")},
        {"short colour", true, plist("<key>startColor</key><array><real>1</real><real>1</real></array>")},
        {"gravity of words", true,
         plist("<key>gravity</key><array><string>a</string><string>b</string></array>")},
        {"no particles", true, plist("<key>maxParticles</key><integer>0</integer>")},
        {"fractional maximum", true, plist("<key>maxParticles</key><real>2.5</real>")},
        {"negative life", true, plist("<key>life</key><real>-1</real>")},
        {"life past a float", true, plist("<key>life</key><real>1e300</real>")},
        {"maximum past any integer", true, plist("<key>maxParticles</key><real>1e300</real>")},
        {"unknown position type", true, plist("<key>positionType</key><string>sticky</string>")},
        {"additive as a word", true, plist("<key>additive</key><string>sure</string>")},
        {"texture as a number", true, plist("<key>texture</key><integer>3</integer>")},
        {"no cells", true, plist("<key>frames</key><array><integer>0</integer><integer>2</integer></array>")},
        {"half a cell", true, plist("<key>frames</key><array><real>2.5</real><integer>2</integer></array>")},
        {"one number of cells", true, plist("<key>frames</key><array><integer>4</integer></array>")},
        {"negative warmup", true, plist("<key>warmup</key><real>-1</real>")},
        {"warmup of an hour", true, plist("<key>warmup</key><real>3600</real>")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh name per case ties the log line to the file just loaded.
        std::string name = "broken" + std::to_string(n++) + ".plist";
        if (c.present) writeAsset(name, c.text);
        // Drops the line of the case before, so the count of exactly one belongs to this file.
        logLines.clear();
        EXPECT_FALSE(ParticleSystem::create(name));
        ASSERT_EQ(logLines.size(), 1u) << logText();
        EXPECT_NE(logLines[0].find(name), std::string::npos) << logLines[0];
    }
}

TEST_F(ParticleSystemTest, textureIsFoundBesideThePlistFirstThenInTheSearchPaths) {
    quill::test::ExpectLog expect("texture nowhere.png not found");
    // writeAsset does not create folders, so fx has to exist before anything is written into it.
    FileUtils::getInstance()->createDirectory(assetDir + "fx");
    // Same name in two places: the one beside the plist wins.
    draw_test::writePng(assetDir + "fx/spark.png", 8, 8, {255, 255, 255, 255});
    // The images differ in width so that the size of the loaded texture tells which file was
    // found: 8 beside the plist, 4 or 6 in the search path.
    draw_test::writePng(assetDir + "spark.png", 4, 4, {255, 255, 255, 255});
    draw_test::writePng(assetDir + "puff.png", 6, 6, {255, 255, 255, 255});
    writeAsset("fx/beside.plist", plist("<key>texture</key><string>spark.png</string>"));
    writeAsset("fx/shared.plist", plist("<key>texture</key><string>puff.png</string>"));
    writeAsset("fx/lost.plist", plist("<key>texture</key><string>nowhere.png</string>"));

    Ref<ParticleSystem> beside = ParticleSystem::create("fx/beside.plist");
    ASSERT_TRUE(beside && beside->getTexture());
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 8);

    Ref<ParticleSystem> shared = ParticleSystem::create("fx/shared.plist");
    ASSERT_TRUE(shared && shared->getTexture());
    EXPECT_EQ(shared->getTexture()->getPixelsWide(), 6);
    // Checked before the lost texture is tried: falling back to the search path is normal and logs
    // nothing, so the single line further down can come only from nowhere.png.
    EXPECT_TRUE(logLines.empty()) << logText();

    // A lost image is worth a line, not the effect.
    Ref<ParticleSystem> lost = ParticleSystem::create("fx/lost.plist");
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->getTexture(), nullptr);
    ASSERT_EQ(logLines.size(), 1u) << logText();
    EXPECT_NE(logLines[0].find("nowhere.png"), std::string::npos);

    scene->addChild(beside);
    harness->runFrames(1);
    ASSERT_FALSE(renderer->calls.empty());
    // The texture that was loaded must also be the one handed to the renderer.
    EXPECT_EQ(renderer->calls[0].texture, beside->getTexture());
}

TEST_F(ParticleSystemTest, theDocumentedExampleLoads) {
    std::string example = draw_test::docExample("particles.md", "xml");
    // docExample gives an empty string when the document or its xml block is not found, so stop
    // here with a clear failure.
    ASSERT_FALSE(example.empty());
    writeAsset("example.plist", example);
    // The example is expected to load with a texture and a quiet log, so its image has to be in
    // place before create runs.
    draw_test::writePng(assetDir + "spark.png", 8, 8, {255, 255, 255, 255});
    Ref<ParticleSystem> s = ParticleSystem::create("example.plist");
    ASSERT_TRUE(s);
    EXPECT_TRUE(logLines.empty()) << logText();
    EXPECT_TRUE(s->getTexture());
    EXPECT_TRUE(s->isAdditive());
}

// Needs real pixels, so it brings the off-screen renderer.
TEST_F(ParticleSystemTest, additiveParticlesBrightenAMidGreyBackgroundWhereNormalOnesDarken) {
    auto offscreen = std::make_unique<OffscreenRenderer>(Size{480.f, 800.f});
    // Kept as a raw pointer because ownership moves into the harness on the next line. It stays
    // valid until the harness is torn down, and the fixture's own renderer pointer is null from
    // then on.
    OffscreenRenderer* pixels = offscreen.get();
    restart(std::move(offscreen));
    Director::getInstance()->setClearColor({128, 128, 128, 255});
    draw_test::writePng(assetDir + "dot.png", 8, 8, {255, 255, 255, 255});

    for (bool additive : {true, false}) {
        SCOPED_TRACE(additive ? "additive" : "normal");
        // Both passes write over the same file, so create has to read it again to see the changed
        // additive value.
        writeAsset("glow.plist", plist(std::string(R"(
            <key>maxParticles</key><integer>1</integer>
            <key>emissionRate</key><real>60</real>
            <key>life</key><real>5</real>
            <key>startSize</key><real>40</real>
            <key>startColor</key><array><real>0.25</real><real>0.25</real><real>0.25</real><real>1</real></array>
            <key>texture</key><string>dot.png</string>
            <key>additive</key>)") + (additive ? "<true/>" : "<false/>")));
        Ref<ParticleSystem> s = ParticleSystem::create("glow.plist");
        ASSERT_TRUE(s);
        s->setPosition(240.f, 400.f);
        scene->addChild(s);
        harness->runFrames(1);
        // The quad is 40 wide around (240, 400), so this pixel is at its centre, while the one at
        // 300 lies 100 away and shows the plain background.
        Color4B centre = pixels->readPixel(240, 400);
        Color4B outside = pixels->readPixel(240, 300);
        EXPECT_NEAR(outside.r, 128, 1);
        if (additive) {
            EXPECT_NEAR(centre.r, 192, 3);  // 128 + 64
            EXPECT_NEAR(centre.g, 192, 3);
        } else {
            // The start colour of 0.25 is 64 of 255. With alpha 1 normal blending replaces the
            // grey of 128 by it, where additive blending adds the two.
            EXPECT_NEAR(centre.r, 64, 3);  // the opaque dark grey covers
        }
        s->removeFromParent();
    }
    EXPECT_TRUE(logLines.empty()) << logText();
}
