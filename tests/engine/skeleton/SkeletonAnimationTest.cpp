/*
 * Steps animated skeletons through a headless scene and checks their events, poses, drawn quads
 * and file loading. The fixture writes a small page, atlas and skeleton as assets, addBird loads
 * them into the scene, and run advances one frame at a time while counting, so recorded events
 * carry a frame number. Poses are read from the node, and drawing from the renderer's vertices,
 * four to a quad in the order shadow, beak, body. Expected numbers follow from 60 frames a second
 * and the lengths in the skeleton text. Failed loads are judged by a null result and the captured
 * log lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Director.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/engine/particles/DrawTestSupport.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using draw_test::quadCentre;

namespace {

// One 64x32 page: a 16x16, b 16x8, c 32x32.
const char* kAtlas = R"(# bird test page
page: bird.png
region a 0 0 16 16
region b 16 0 16 8
region c 32 0 32 32
)";

// body sits 10 right of the root, the beak 20 right of the body; the shadow
// is last in the file but draws first.
const char* kSkeleton = R"({
  "format": 1,
  "parts": [
    {"name": "root"},
    {"name": "beak", "parent": "body", "x": 20, "image": {"region": "b"}},
    {"name": "body", "parent": "root", "x": 10, "image": {"region": "a"}},
    {"name": "shadow", "parent": "root", "image": {"region": "c", "order": -1}}
  ],
  "animations": {
    "fly":  {"duration": 2, "parts": {"body": {"translate": [{"time": 0, "x": 0}, {"time": 2, "x": 100}]}}},
    "hop":  {"parts": {"body": {"translate": [{"time": 0, "y": 0}, {"time": 1, "y": 40}]}}},
    "turn": {"parts": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "grow": {"parts": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 2}]}}},
    "swap": {"parts": {"beak": {
      "image": [{"time": 0.5, "region": "a"}, {"time": 1, "region": null}],
      "color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 0, 1, 0]}]}}},
    "linear":    {"parts": {"body": {"translate": [{"time": 0, "x": 0, "curve": "linear"}, {"time": 1, "x": 100}]}}},
    "easeIn":    {"parts": {"body": {"translate": [{"time": 0, "x": 0, "curve": "easeIn"}, {"time": 1, "x": 100}]}}},
    "easeOut":   {"parts": {"body": {"translate": [{"time": 0, "x": 0, "curve": "easeOut"}, {"time": 1, "x": 100}]}}},
    "easeInOut": {"parts": {"body": {"translate": [{"time": 0, "x": 0, "curve": "easeInOut"}, {"time": 1, "x": 100}]}}},
    "stepped":   {"parts": {"body": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 100}]}}},
    "bezier":    {"parts": {"body": {"translate": [{"time": 0, "x": 0, "curve": [0.25, 0.1, 0.25, 1]}, {"time": 1, "x": 100}]}}}
  }
})";

// With the node here and no animation, the body is at (210, 300) and the beak at (230, 300).
const Vec2 kBirdAt{200.f, 300.f};

class SkeletonTest : public draw_test::SceneFixture {
protected:
    std::vector<std::string> events;
    // Shared by run, which advances it, and the listeners, which stamp events with it. An event
    // fired by a call made between steps carries the number of the last frame run, or 0 before the
    // first.
    int frame = 0;

    void SetUp() override {
        SceneFixture::SetUp();
        // The page has to be 64 by 32 to hold region c, which ends at x 32 + 32 and y 32. The
        // atlas loader refuses a region that leaves its page.
        draw_test::writePng(assetDir + "bird.png", 64, 32, {255, 255, 255, 255});
        writeAsset("bird.atlas", kAtlas);
        writeAsset("bird.json", kSkeleton);
    }

    Ref<SkeletonAnimation> addBird(float scale = 1.f) {
        Ref<SkeletonAnimation> s = SkeletonAnimation::createWithFiles("bird.json", "bird.atlas", scale);
        // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
        // Ref. The failure is recorded here and null goes back to the caller.
        EXPECT_TRUE(s) << logText();
        if (!s) return s;
        s->setPosition(kBirdAt);
        scene->addChild(s);
        return s;
    }

    // Records "start fly 0 @120": event, animation, track, frame.
    void listen(SkeletonAnimation* s) {
        // Builds one listener per event name. what is kept as a bare pointer, which holds because
        // string literals last as long as the program.
        auto record = [this](const char* what) {
            return [this, what](int track, TrackEntry* e) {
                events.push_back(std::string(what) + " " + e->getAnimationName() + " " +
                                 std::to_string(track) + " @" + std::to_string(frame));
            };
        };
        s->setStartListener(record("start"));
        s->setEndListener(record("end"));
        s->setCompleteListener(record("complete"));
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Advanced before the step, so a listener called during it sees the number of the
            // frame in progress.
            ++frame;
            harness->runFrames(1);
        }
    }

    // Part positions are in the node's own space; the conversion adds the node's position,
    // rotation and scale.
    static Vec2 world(SkeletonAnimation* s, const std::string& part) {
        return s->convertToWorldSpace(s->getPartPosition(part));
    }
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

using Events = std::vector<std::string>;

}  // namespace

// --- tracks and listeners ---------------------------------------------------------------

TEST_F(SkeletonTest, aLoopingTwoSecondAnimationCompletesAtTwoAndFourSeconds) {
    Ref<SkeletonAnimation> bird = addBird();
    // Listeners go on before setAnimation because start fires inside that call, hence the "@0".
    listen(bird);
    bird->setAnimation(0, "fly", true);
    // 250 lies between the second loop's end at 240 and the third's at 360, so exactly two
    // completions are due.
    run(250);
    // 60 frames a second: the ends of the first two loops are frames 120 and 240.
    EXPECT_EQ(events, (Events{"start fly 0 @0", "complete fly 0 @120", "complete fly 0 @240"}));
}

TEST_F(SkeletonTest, posedEveryOtherFrameItHoldsBetweenAndLosesNoTime) {
    Ref<SkeletonAnimation> a = addBird(), b = addBird();
    a->setAnimation(0, "fly", true);
    b->setAnimation(0, "fly", true);
    // A held frame leaves the track time untouched, and the loop below tells held frames from
    // moved ones by that.
    a->setPoseEvery(2);
    b->setPoseEvery(2);
    run(1);
    // Both hold or both move on any frame, so a frame where only they would
    // move changes nothing.
    int held = 0, moved = 0;
    for (int f = 0; f < 20; ++f) {
        // Comparing doubles exactly is right here: a track that holds keeps the very same value.
        double beforeA = a->getCurrent(0)->getTrackTime(), beforeB = b->getCurrent(0)->getTrackTime();
        run(1);
        bool aMoved = a->getCurrent(0)->getTrackTime() != beforeA;
        EXPECT_EQ(aMoved, b->getCurrent(0)->getTrackTime() != beforeB);
        (aMoved ? moved : held) += 1;
    }
    // One frame in two moves, so 20 frames split evenly whichever of them comes first.
    EXPECT_EQ(held, 10);
    EXPECT_EQ(moved, 10);
    // Back to every frame, the held time is played too: nothing is lost.
    a->setPoseEvery(1);
    run(2);
    // 1 + 20 + 2 frames have gone by, and the track time covers them all although some were held.
    EXPECT_NEAR(a->getCurrent(0)->getTrackTime(), 23.0 / 60.0, 1e-5);
}

TEST_F(SkeletonTest, anAddedAnimationStartsWhenTheCurrentOneEnds) {
    Ref<SkeletonAnimation> bird = addBird();
    listen(bird);
    // hop gives no duration, so it lasts until its latest key at 1 s, which is frame 60.
    bird->setAnimation(0, "hop", false);
    Ref<TrackEntry> fly = bird->addAnimation(0, "fly", true);
    // On an empty track the delay counts from now.
    bird->addAnimation(1, "turn", false, 0.5f);
    run(59);
    EXPECT_EQ(bird->getCurrent(0)->getAnimationName(), "hop");
    // This reaches frame 95. turn waited 30 frames and ran 60, so it finished on 90; fly took over
    // on 60 and is 35 frames in.
    run(36);
    // When one entry follows another the order within the frame is complete, end, start. turn has
    // no successor, yet it ends on the frame it completes.
    EXPECT_EQ(events, (Events{"start hop 0 @0", "start turn 1 @30", "complete hop 0 @60", "end hop 0 @60",
                              "start fly 0 @60", "complete turn 1 @90", "end turn 1 @90"}));
    EXPECT_EQ(bird->getCurrent(0), fly.get());
    // The frame's time past the end of hop went to fly, not lost.
    EXPECT_NEAR(fly->getTrackTime(), 35.0 / 60.0, 1e-5);
    // A finished one-shot holds its last frame until something replaces it.
    EXPECT_EQ(bird->getCurrent(1)->getAnimationName(), "turn");
    EXPECT_TRUE(bird->getCurrent(1)->isEnded());
}

TEST_F(SkeletonTest, aQueuedEntryWaitsForTheLoopInProgressOrForItsDelay) {
    Ref<SkeletonAnimation> bird = addBird();
    bird->setAnimation(0, "hop", true);  // 1 s loops
    // hop is now halfway through its second loop. Listeners are added after this, so its start and
    // its first completion on frame 60 stay out of the list.
    run(90);
    listen(bird);
    bird->addAnimation(0, "fly", false);         // end of the loop in progress: 2 s
    bird->addAnimation(0, "turn", false, 0.5f);  // half a second into fly
    // Up to frame 160. fly starts on 120 and its successor's delay of 0.5 s is 30 frames, so it is
    // cut off on 150, well short of its 2 s. That is why it has an end but no complete.
    run(70);
    EXPECT_EQ(events, (Events{"complete hop 0 @120", "end hop 0 @120", "start fly 0 @120", "end fly 0 @150",
                              "start turn 0 @150"}));
}

TEST_F(SkeletonTest, timeScalesOfTheSkeletonAndTheEntryMultiply) {
    struct Case {
        float skeleton, entry;
        int firstCompleteFrame;
    };
    // 2 s of animation at 1.5x takes 4/3 s: 80 frames.
    const Case cases[] = {{1.5f, 1.f, 80}, {1.f, 1.5f, 80}, {2.f, 1.5f, 40}, {0.5f, 1.f, 240}};
    // In the other rows 2 * 1.5 = 3 times the speed takes 2/3 s, or 40 frames, and half speed
    // takes 4 s, or 240.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skeleton " << c.skeleton << " entry " << c.entry);
        Ref<SkeletonAnimation> bird = addBird();
        bird->setTimeScale(c.skeleton);
        // setAnimation hands back the track entry, so this second factor belongs to this one
        // playing of fly, while the line above sets the whole skeleton's.
        bird->setAnimation(0, "fly", true)->setTimeScale(c.entry);
        int completedAt = -1, frames = 0;
        bird->setCompleteListener([&](int, TrackEntry*) {
            // fly loops and may complete again, so the first hit is the one kept.
            if (completedAt < 0) completedAt = frames;
        });
        // The limit of 300 lets the test fail instead of hanging when no completion comes; the
        // slowest row needs 240.
        while (completedAt < 0 && frames < 300) {
            ++frames;
            harness->runFrames(1);
        }
        EXPECT_EQ(completedAt, c.firstCompleteFrame);
        // The scene holds its own reference, so without this the bird would live into the next row
        // and call a listener whose captured locals are gone.
        bird->removeFromParent();
    }
}

TEST_F(SkeletonTest, listenersMayChainAnimationsAndTheFrameShowsTheNewOne) {
    Ref<SkeletonAnimation> bird = addBird();
    listen(bird);
    // Needed separately because the complete listener set below replaces the one from listen, and
    // its events still have to be recorded.
    auto record = [this](int track, TrackEntry* e) {
        events.push_back("complete " + e->getAnimationName() + " " + std::to_string(track) + " @" +
                         std::to_string(frame));
    };
    // The game chains bird states like this: when one finishes, pick the next.
    bird->setCompleteListener([&, record](int track, TrackEntry* e) {
        // Recorded before the replacement, because setAnimation fires "end hop" and "start fly"
        // from within itself. The other way round, the completion would be listed last.
        record(track, e);
        if (e->getAnimationName() == "hop") bird->setAnimation(0, "fly", true);
    });
    bird->setAnimation(0, "hop", false);
    // One frame short of the end: hop has risen 40 * 59/60 = 39.33.
    run(59);
    expectNear(world(bird, "body"), kBirdAt + Vec2{10.f, 39.33f}, 0.01f);
    run(1);
    EXPECT_EQ(events, (Events{"start hop 0 @0", "complete hop 0 @60", "end hop 0 @60", "start fly 0 @60"}));
    // Drawn on frame 60: fly at its start, not hop's last pose.
    ASSERT_EQ(renderer->quadCount(), 3u);
    // Quad 2 is the body. fly keys x alone, so its height must be back at the setup 0 and not at
    // hop's 40.
    expectNear(quadCentre(renderer->quadVertices(), 2), kBirdAt + Vec2{10.f, 0.f});
    // One second into fly is half of its 100, and with the body's own 10 that gives 60.
    run(60);
    expectNear(world(bird, "body"), kBirdAt + Vec2{60.f, 0.f}, 0.01f);
}

TEST_F(SkeletonTest, aListenerMayRemoveTheNodeOrRestartFromAStart) {
    // Taken before the bird is loaded, so anything that outlives the removal shows up in the final
    // count.
    std::int64_t before = RefCounted::liveObjects();
    {
        // This reference ends with the block, which leaves the scene as owner. Removing the node
        // from its own complete event then drops the last outside reference while the skeleton is
        // still being advanced.
        Ref<SkeletonAnimation> bird = addBird();
        // Captured as a bare pointer: a Ref held by the bird's own listener would form a cycle,
        // and the bird would never be freed.
        bird->setCompleteListener([b = bird.get()](int, TrackEntry*) { b->removeFromParent(); });
        int starts = 0;
        // Restarting from inside a start handler must not recurse for ever.
        bird->setStartListener([b = bird.get(), &starts](int, TrackEntry* e) {
            // The condition makes the restart happen once: the first start calls setAnimation,
            // that causes the second, and the second does nothing more.
            if (++starts == 1) b->setAnimation(0, e->getAnimationName(), false);
        });
        bird->setAnimation(0, "hop", false);
        EXPECT_EQ(starts, 2);
    }
    // hop finishes on frame 60, so after 59 the node must still be in the scene.
    run(59);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    run(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    run(2);
    // Node, data, atlas and entries are gone; the page stays in the texture cache.
    EXPECT_EQ(RefCounted::liveObjects(), before + 1);
    EXPECT_TRUE(logLines.empty()) << logText();
}

TEST_F(SkeletonTest, unknownNamesAndTracksLogOnceAndChangeNothing) {
    quill::test::ExpectLog expect("skeleton: ");
    Ref<SkeletonAnimation> bird = addBird();
    // The entry is kept so that the test can check later that this very one still plays, not a
    // fresh entry with the same name.
    Ref<TrackEntry> fly = bird->setAnimation(0, "fly", true);
    run(30);
    listen(bird);
    struct Case {
        const char* what;
        std::function<Ref<TrackEntry>()> call;
    };
    // The calls are stored and not made here, so that they run after the log is cleared and inside
    // their own trace. The two track rows lie just outside the range: -1 and kMaxTracks itself.
    const Case cases[] = {
        {"set unknown", [&] { return bird->setAnimation(0, "dive", true); }},
        {"add unknown", [&] { return bird->addAnimation(0, "dive", true, 0.f); }},
        {"negative track", [&] { return bird->setAnimation(-1, "hop", true); }},
        {"track too high",
         [&] { return bird->addAnimation(SkeletonAnimation::kMaxTracks, "hop", true, 0.f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        EXPECT_FALSE(c.call());
        EXPECT_EQ(logLines.size(), 1u) << logText();
    }
    EXPECT_EQ(bird->getCurrent(0), fly.get());
    EXPECT_TRUE(events.empty());
    // 30 + 90 frames make 120, the end of fly's first loop, so the rejected calls have not
    // disturbed its time either.
    run(90);  // nothing was queued: fly just keeps looping
    EXPECT_EQ(events, (Events{"complete fly 0 @120"}));
    EXPECT_EQ(bird->findAnimation("dive"), nullptr);
    ASSERT_NE(bird->findAnimation("fly"), nullptr);
    EXPECT_FLOAT_EQ(bird->findAnimation("fly")->duration, 2.f);
}

TEST_F(SkeletonTest, clearTracksEndsWhatPlaysAndReturnsToTheSetupPose) {
    Ref<SkeletonAnimation> bird = addBird();
    bird->setAnimation(0, "fly", true);
    bird->setAnimation(1, "hop", true);
    bird->addAnimation(2, "turn", false, 5.f);  // still waiting: it never started, so it does not end
    run(30);
    // Added late so that the starts on tracks 0 and 1 are left out and the list holds what
    // clearTracks itself fires.
    listen(bird);
    bird->clearTracks();
    EXPECT_EQ(events, (Events{"end fly 0 @30", "end hop 1 @30"}));
    EXPECT_EQ(bird->getCurrent(0), nullptr);
    // No frame is run in between: the setup pose is back as soon as clearTracks returns.
    expectNear(world(bird, "body"), kBirdAt + Vec2{10.f, 0.f});
}

// --- pose -----------------------------------------------------------------------------------

TEST_F(SkeletonTest, keyedValuesInterpolateAndChildrenFollowTheirParents) {
    Ref<SkeletonAnimation> bird = addBird();
    bird->setAnimation(0, "fly", false);
    run(60);  // halfway through 0 -> 100 over 2 s
    expectNear(world(bird, "body"), kBirdAt + Vec2{60.f, 0.f}, 0.01f);
    expectNear(world(bird, "beak"), kBirdAt + Vec2{80.f, 0.f}, 0.01f);

    // Rotation turns the beak around the body, counter-clockwise.
    bird->setAnimation(0, "turn", false);
    // Half a second of 90 degrees a second is 45 degrees, which puts the beak 20 * sqrt(0.5) =
    // 14.14 to the right of the body and as much above it. turn does not key the position, so the
    // body is back at its setup 10 and not where fly left it.
    run(30);
    float r = 20.f * std::sqrt(0.5f);
    expectNear(world(bird, "beak"), kBirdAt + Vec2{10.f + r, r}, 0.02f);
    // What is drawn sits where the pose says.
    expectNear(quadCentre(renderer->quadVertices(), 1), world(bird, "beak"), 0.02f);

    // Scale multiplies the setup scale and stretches the children's offsets.
    bird->setAnimation(0, "grow", false);
    // At full growth the beak's offset of 20 is tripled, so it sits at 10 + 60 = 70.
    run(60);
    expectNear(world(bird, "beak"), kBirdAt + Vec2{70.f, 0.f}, 0.01f);
    // A quad's corners run top left, top right, bottom right, bottom left. The body is quad 2, so
    // it has vertices 8 to 11; with y pointing up, its height is 8 minus 11.
    std::vector<Vertex> v = renderer->quadVertices();
    EXPECT_NEAR(v[9].position.x - v[8].position.x, 48.f, 0.01f);   // body: 16 wide, 3x
    EXPECT_NEAR(v[8].position.y - v[11].position.y, 32.f, 0.01f);  // 16 high, 2x

    // Parents under a rotated, scaled node carry that transform too.
    bird->setAnimation(0, "fly", false);
    bird->setRotation(90.f);  // clockwise, as nodes turn
    bird->setScale(2.f);
    // One frame is 1/120 of fly's 2 s, so the body is 10 + 100/120 = 10.83 along. Doubled by the
    // scale and turned clockwise, that points 21.67 straight down.
    run(1);
    expectNear(world(bird, "body"), kBirdAt + Vec2{0.f, -2.f * (10.f + 100.f / 120.f)}, 0.01f);
}

// A part a hair off upright is drawn upright, so software blits it instead
// of rasterising two triangles; one turned further keeps its turn. "turn"
// goes 0 to 90 degrees in a second: 1.5 degrees after a frame moves the
// body's 16-point corners by about 0.2 points, 9 degrees after six frames by
// more than one.
TEST_F(SkeletonTest, aPictureWithinAQuarterPointOfUprightIsDrawnUpright) {
    Ref<SkeletonAnimation> bird = addBird();
    bird->setAnimation(0, "turn", false);
    struct Moment {
        int frames;
        bool upright;
    };
    // The counts add up: 1 frame, then 5 more, so the second look is at frame 6.
    for (const Moment& m : {Moment{1, true}, Moment{5, false}}) {
        SCOPED_TRACE(testing::Message() << "after " << m.frames << " more frames");
        run(m.frames);
        std::vector<Vertex> v = renderer->quadVertices();
        ASSERT_EQ(v.size(), 12u);
        for (int quad : {1, 2}) {  // the beak and the body turn; the shadow does not
            const Vertex* q = &v[static_cast<std::size_t>(quad) * 4];
            // Compared exactly, not within a tolerance: a picture drawn upright has corners that
            // share their coordinates, while a slight turn gives nearly equal ones.
            bool upright = q[0].position.y == q[1].position.y && q[0].position.x == q[3].position.x &&
                           q[2].position.y == q[3].position.y && q[1].position.x == q[2].position.x;
            EXPECT_EQ(upright, m.upright) << "quad " << quad;
        }
        // Straightening must not shift the picture, so its centre has to match the pose in both
        // cases.
        expectNear(quadCentre(v, 1), world(bird, "beak"), 0.02f);
    }
}

TEST_F(SkeletonTest, curvesShapeTheWayBetweenKeys) {
    struct Case {
        const char* animation;
        int frame;
        float x;  // of 0..100
    };
    // Keys run from 0 to 100 over 60 frames, so frame 15 is t = 0.25. easeIn squares it, giving
    // 6.25; easeOut is 1 - 0.75 * 0.75, giving 43.75; easeInOut doubles the square up to halfway,
    // giving 12.5, and mirrors it after, giving 87.5 on frame 45. stepped holds the first value
    // through frame 59 and jumps at the second key.
    const Case cases[] = {
        {"linear", 15, 25.f},     {"easeIn", 15, 6.25f},    {"easeOut", 15, 43.75f},
        {"easeInOut", 15, 12.5f}, {"easeInOut", 45, 87.5f}, {"stepped", 59, 0.f},
        {"stepped", 60, 100.f},   {"bezier", 30, 80.24f},  // the CSS "ease" curve halfway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animation << " at frame " << c.frame);
        Ref<SkeletonAnimation> bird = addBird();
        bird->setAnimation(0, c.animation, false);
        harness->runFrames(c.frame);
        // Taking away the node's x and the body's setup offset of 10 leaves just the keyed value.
        EXPECT_NEAR(world(bird, "body").x - kBirdAt.x - 10.f, c.x, 0.05f);
        bird->removeFromParent();
    }
}

TEST_F(SkeletonTest, imageKeysSwapTheRegionDrawnAndColourKeysFadeIt) {
    Ref<SkeletonAnimation> bird = addBird();
    bird->setAnimation(0, "swap", false);
    // The first image key is at 0.5 s; before it the beak shows its setup region b.
    run(1);
    // Draw order: the shadow (order -1) first, then beak and body as in the file.
    ASSERT_EQ(renderer->calls.size(), 1u);  // one page, one call
    std::vector<Vertex> v = renderer->quadVertices();
    ASSERT_EQ(v.size(), 12u);
    // Texture coordinates are pixels over the 64 by 32 page: c starts at 32/64, b at 16/64, and
    // b's far corner is 32/64 and 8/32.
    expectNear(v[0].uv, {0.5f, 0.f});    // c
    expectNear(v[4].uv, {0.25f, 0.f});   // b on the beak
    expectNear(v[6].uv, {0.5f, 0.25f});  // b's bottom right
    expectNear(v[8].uv, {0.f, 0.f});     // a on the body
    EXPECT_EQ(renderer->calls[0].texture->getPixelsWide(), 64);

    run(29);  // 0.5 s: the beak shows a, half faded, green going
    v = renderer->quadVertices();
    ASSERT_EQ(v.size(), 12u);
    expectNear(v[4].uv, {0.f, 0.f});
    expectNear(v[6].uv, {0.25f, 0.5f});
    EXPECT_NEAR(v[5].position.x - v[4].position.x, 16.f, 1e-3f);  // a's width now
    // Halfway from 1 to 0 is 127.5 of 255, so either neighbour is accepted.
    EXPECT_NEAR(v[4].color.a, 128, 1);
    EXPECT_NEAR(v[4].color.g, 128, 1);
    EXPECT_EQ(v[8].color.a, 255);  // only the beak is keyed

    run(30);  // 1 s: the image key of null hides it
    // A part without an image gives no quad at all, not a transparent one, so three become two.
    EXPECT_EQ(renderer->quadCount(), 2u);

    bird->setOpacity(51);  // node opacity scales every part
    // fly keys neither image nor colour on the beak, so after swap it is back with its setup
    // picture, and the twelve vertices below include it.
    bird->setAnimation(0, "fly", false);
    run(1);
    v = renderer->quadVertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color.a, 51);
}

TEST_F(SkeletonTest, theScaleArgumentMultipliesEveryLength) {
    Ref<SkeletonAnimation> bird = addBird(0.5f);
    bird->setAnimation(0, "fly", false);
    // Halfway through fly the body would be at 10 + 50 = 60; at scale 0.5 the setup offset and the
    // keyed one both halve, giving 30.
    run(60);
    expectNear(world(bird, "body"), kBirdAt + Vec2{30.f, 0.f}, 0.01f);
    std::vector<Vertex> v = renderer->quadVertices();
    EXPECT_NEAR(v[9].position.x - v[8].position.x, 8.f, 1e-3f);  // the body's 16 points
}

// --- files ----------------------------------------------------------------------------------

TEST_F(SkeletonTest, brokenFilesGiveNullAndOneLogLineNamingTheFile) {
    quill::test::ExpectLog expect("skeleton: ");
    // A marker for a file that is not to be written. It cannot be the empty string, because an
    // empty file is a case of its own.
    const std::string absent = "<absent>";
    // A row breaks one file and leaves the other usable, so it is clear which name the log must
    // give. Several atlas rows also lack regions the skeleton needs; the atlas must still be the
    // one blamed.
    struct Case {
        const char* what;
        std::string json;
        std::string atlas;
        const char* blamed;  // "json" or "atlas"
    };
    // The cut falls inside the parts list, so its brackets stay open.
    std::string truncated = std::string(kSkeleton).substr(0, 120);
    const Case cases[] = {
        {"no json file", absent, kAtlas, "json"},
        {"no atlas file", kSkeleton, absent, "atlas"},
        {"empty json", "", kAtlas, "json"},
        {"truncated json", truncated, kAtlas, "json"},
        {"top level array", "[1, 2]", kAtlas, "json"},
        {"no parts", R"({"animations": {}})", kAtlas, "json"},
        {"parts as an object", R"({"parts": {"name": "root"}})", kAtlas, "json"},
        {"x as a string", R"({"parts": [{"name": "root", "x": "10"}]})", kAtlas, "json"},
        {"name as a number", R"({"parts": [{"name": 7}]})", kAtlas, "json"},
        {"order as a fraction", R"({"parts": [{"name": "r", "image": {"region": "a", "order": 0.5}}]})",
         kAtlas, "json"},
        {"region not in the atlas", R"({"parts": [{"name": "root", "image": {"region": "wing"}}]})", kAtlas,
         "json"},
        {"cycle of parents",
         R"({"parts": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "c"},
                       {"name": "c", "parent": "a"}]})",
         kAtlas, "json"},
        {"own parent", R"({"parts": [{"name": "a", "parent": "a"}]})", kAtlas, "json"},
        {"unknown parent", R"({"parts": [{"name": "a", "parent": "ghost"}]})", kAtlas, "json"},
        {"two parts one name", R"({"parts": [{"name": "a"}, {"name": "a"}]})", kAtlas, "json"},
        {"newer format", R"({"format": 2, "parts": [{"name": "a"}]})", kAtlas, "json"},
        {"animation of an unknown part",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"ghost": {"rotate": []}}}}})", kAtlas,
         "json"},
        {"unknown timeline",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"a": {"wobble": []}}}}})", kAtlas,
         "json"},
        {"keys out of order",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"a": {"rotate":
             [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 9}]}}}}})",
         kAtlas, "json"},
        {"key without time",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"a": {"rotate": [{"angle": 0}]}}}}})",
         kAtlas, "json"},
        {"unknown curve",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"a": {"rotate":
             [{"time": 0, "curve": "bouncy"}]}}}}})",
         kAtlas, "json"},
        {"bezier going back in time",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"a": {"rotate":
             [{"time": 0, "curve": [1.5, 0, 0.5, 1]}]}}}}})",
         kAtlas, "json"},
        {"image key of an unknown region",
         R"({"parts": [{"name": "a"}], "animations": {"x": {"parts": {"a": {"image":
             [{"time": 0, "region": "wing"}]}}}}})",
         kAtlas, "json"},
        {"colour above one", R"({"parts": [{"name": "a", "image": {"region": "a", "color": [2, 0, 0, 1]}}]})",
         kAtlas, "json"},
        {"region before a page", kSkeleton, "region a 0 0 16 16\npage: bird.png\n", "atlas"},
        {"page image missing", kSkeleton, "page: nest.png\nregion a 0 0 16 16\n", "atlas"},
        {"region off the page", kSkeleton, "page: bird.png\nregion a 60 0 16 16\n", "atlas"},
        // x + width past INT_MAX must not wrap round to a place on the page.
        {"region past the int range", kSkeleton, "page: bird.png\nregion a 2147483000 0 1000 16\n", "atlas"},
        {"size in words", kSkeleton, "page: bird.png\nregion a 0 0 sixteen 16\n", "atlas"},
        {"too few numbers", kSkeleton, "page: bird.png\nregion a 0 0 16\n", "atlas"},
        {"unknown line", kSkeleton, "pages: bird.png\n", "atlas"},
        {"region twice", kSkeleton, "page: bird.png\nregion a 0 0 16 16\nregion a 0 0 8 8\n", "atlas"},
        {"no regions", kSkeleton, "page: bird.png\n", "atlas"},
        {"empty atlas", kSkeleton, "", "atlas"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Names are new for every row. With shared names, a row whose file is absent would find
        // the one written by an earlier row.
        std::string json = "case" + std::to_string(n) + ".json",
                    atlas = "case" + std::to_string(n) + ".atlas";
        ++n;
        if (c.json != absent) writeAsset(json, c.json);
        if (c.atlas != absent) writeAsset(atlas, c.atlas);
        logLines.clear();
        EXPECT_FALSE(SkeletonAnimation::createWithFiles(json, atlas));
        ASSERT_EQ(logLines.size(), 1u) << logText();
        // The conversion to a string makes this compare text; two character pointers would be
        // compared by address.
        const std::string& blamed = std::string(c.blamed) == "json" ? json : atlas;
        EXPECT_NE(logLines[0].find(blamed), std::string::npos) << logLines[0];
    }
}

TEST_F(SkeletonTest, partsMayBeListedBeforeTheirParentsAndDataIsShared) {
    quill::test::ExpectLog expect("skeleton: createWithData without data");
    Ref<SkeletonAtlas> atlas = SkeletonAtlas::load("bird.atlas");
    ASSERT_TRUE(atlas);
    Ref<SkeletonData> data = SkeletonData::load("bird.json", atlas);
    ASSERT_TRUE(data);
    const auto& parts = data->getParts();
    // Parents must come before their children in the loaded order, so one forward pass can pose
    // them. For part 0 this demands a negative parent, which stands for none.
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_LT(parts[i].parent, static_cast<int>(i)) << parts[i].name;
    // The file lists beak before body, so both indexes are looked up by name in the loaded order
    // instead of being taken from the file.
    EXPECT_EQ(parts[static_cast<std::size_t>(data->findPart("beak"))].parent, data->findPart("body"));

    Ref<SkeletonAnimation> one = SkeletonAnimation::createWithData(data);
    Ref<SkeletonAnimation> two = SkeletonAnimation::createWithData(data);
    // two is given no animation, so it must stay at the setup offset of 10 while one moves to 10 +
    // 50.
    one->setAnimation(0, "fly", false);
    scene->addChild(one);
    scene->addChild(two);
    run(60);
    // Same data, separate poses.
    EXPECT_NEAR(one->getPartPosition("body").x, 60.f, 0.01f);
    EXPECT_NEAR(two->getPartPosition("body").x, 10.f, 0.01f);
    EXPECT_TRUE(logLines.empty()) << logText();
    EXPECT_FALSE(SkeletonAnimation::createWithData(nullptr));
    // The log was empty just above, so this one line comes from the null data.
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SkeletonTest, theDocumentedExampleLoadsAndPlays) {
    // The text is read from the document itself, so an edit there that breaks the example fails
    // here.
    std::string atlasText = draw_test::docExample("skeleton.md", "");
    std::string jsonText = draw_test::docExample("skeleton.md", "json");
    // Checked before anything is written, so a missing example is reported as such and not as a
    // load failure.
    ASSERT_NE(atlasText.find("page:"), std::string::npos);
    ASSERT_FALSE(jsonText.empty());
    writeAsset("example.atlas", atlasText);
    writeAsset("example.json", jsonText);
    // These names and sizes have to suit the pages and regions of the documented atlas, as loading
    // fails on a missing page image or a region that leaves its page.
    draw_test::writePng(assetDir + "red_bird.png", 104, 48, {255, 255, 255, 255});
    draw_test::writePng(assetDir + "red_bird_fx.png", 16, 16, {255, 255, 255, 255});
    Ref<SkeletonAnimation> bird = SkeletonAnimation::createWithFiles("example.json", "example.atlas");
    ASSERT_TRUE(bird) << logText();
    scene->addChild(bird);
    ASSERT_TRUE(bird->setAnimation(0, "fly", true));
    // hit goes on a second track, so it plays together with fly instead of replacing it.
    ASSERT_TRUE(bird->setAnimation(1, "hit", false));
    run(12);
    // Quads from different textures cannot share a draw call, so this shows that both pages are in
    // use; a skeleton on a single page needs one call.
    EXPECT_EQ(renderer->calls.size(), 2u);  // two pages
    EXPECT_TRUE(logLines.empty()) << logText();
}
