/*
 * Steps the director frame by frame through a headless harness with a fixed clock, so times can be
 * checked as exact frame counts. The tests cover how window pixels map to design units, how scenes
 * are swapped, paused and torn down, and when drawing happens. The director is one object shared
 * by the whole process, so each test builds its own harness, and several check that nothing from
 * an earlier game survives a reset. The letterbox bars are checked by reading back rendered
 * pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {
// Writes + on entering, ! once the transition is over and - on leaving, so one string shows the
// order across several scenes. The log is a raw pointer and must outlive the scene.
struct ProbeScene : Scene {
    std::string* log;
    std::string tagName;
    ProbeScene(std::string* l, std::string n) : log(l), tagName(std::move(n)) {}
    void onEnter() override {
        Scene::onEnter();
        *log += tagName + "+";
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        *log += tagName + "!";
    }
    void onExit() override {
        *log += tagName + "-";
        Scene::onExit();
    }
};
}  // namespace

TEST(Director, fixedWidthKeepsTheDesignWidthAndLetsHeightFollowTheScreen) {
    HeadlessHarness h;
    Director* d = Director::getInstance();
    // The scale is pixel width / 480 and the visible height is pixel height / scale: 1080 wide
    // gives 2.25, and 1920 / 2.25 = 853.333.
    struct Case {
        Size pixels;
        Size visible;
    } cases[] = {
        {{480, 800}, {480, 800}},
        {{1080, 1920}, {480, 853.333f}},
        {{720, 1200}, {480, 800}},
        {{960, 1280}, {480, 640}},
    };
    for (const Case& c : cases) {
        d->setFrameSize(c.pixels);
        EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 1e-3f);
        EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 1e-3f);
    }
    d->setFrameSize({1080, 1920});
    // Window y grows downwards and GL y upwards, so window y 0 becomes the full visible height,
    // and 540 / 2.25 = 240.
    Vec2 p = d->convertToGL({540, 0});  // top centre of the window
    EXPECT_NEAR(p.x, 240.f, 1e-3f);
    EXPECT_NEAR(p.y, 853.333f, 1e-3f);
}

TEST(Director, replaceWithFadeSwapsScenesAfterPointFourSecondsWithInputOffMeanwhile) {
    HeadlessHarness h;
    std::string log;
    auto a = makeRef<ProbeScene>(&log, "A");
    auto b = makeRef<ProbeScene>(&log, "B");
    h.runScene(a);
    // Without a transition the scene enters and finishes entering straight away.
    EXPECT_EQ(log, "A+A!");
    log.clear();

    Director* d = Director::getInstance();
    d->replaceSceneWithFade(b, 0.4f);
    h.runFrames(1);  // the fade takes over at the end of this frame; B starts living
    EXPECT_EQ(log, "B+");
    EXPECT_FALSE(d->getEventDispatcher()->isEnabled());
    h.runFrames(23);
    // The first frame only installed the fade, so 23 of its 24 frames have passed here.
    EXPECT_NE(d->getRunningScene(), b.get());
    h.runFrames(1);  // 24 frames = 0.4 s of fade
    // A leaves before B is told that the transition has finished.
    EXPECT_EQ(log, "B+A-B!");
    // The swap of the running scene and the return of input take one more frame after the fade
    // ends.
    h.runFrames(1);
    EXPECT_EQ(d->getRunningScene(), b.get());
    EXPECT_TRUE(d->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
}

TEST(Director, pauseStopsTimeButNotTheClockOrDrawing) {
    HeadlessHarness h;
    Ref<Scene> s = Scene::create();
    h.runScene(s);
    int ticks = 0;
    // An interval of 0 means a call on every frame, so ticks counts the frames that reached the
    // scheduler.
    s->schedule([&](float) { ++ticks; }, 0.f, "t");
    Director* d = Director::getInstance();
    d->pause();
    std::int64_t before = h.clock().nowMillis();
    h.runFrames(60);
    EXPECT_EQ(ticks, 0);
    // 60 frames at 60 per second are 1000 ms on the clock, even though the scene saw none of them.
    EXPECT_EQ(h.clock().nowMillis() - before, 1000);
    d->resume();
    h.runFrames(1);
    EXPECT_EQ(ticks, 1);
}

TEST(Director, theFixedClockAdvancesExactlyOneSecondPerSixtyFrames) {
    HeadlessHarness::Options o;
    o.epochSeconds = 1'800'000'000;
    HeadlessHarness h(std::move(o));
    h.runScene(Scene::create());
    // Frames of a rounded 16 ms would reach only 960 ms after 60, and 17 ms would pass the second
    // at 59 (1003 ms). Checking both sides of five seconds in a row also catches slow drift.
    for (int second = 1; second <= 5; ++second) {
        h.runFrames(59);
        EXPECT_EQ(h.clock().nowSeconds(), 1'800'000'000 + second - 1);
        h.runFrames(1);
        EXPECT_EQ(h.clock().nowSeconds(), 1'800'000'000 + second);
    }
}

TEST(Director, resetTearsTheSceneDownCompletely) {
    Director::getInstance();  // the director's own objects live for the whole process
    std::int64_t before = RefCounted::liveObjects();
    {
        // The inner scope ends the harness and the local references before the objects are counted
        // again.
        HeadlessHarness h;
        Ref<Scene> s = Scene::create();
        for (int i = 0; i < 5; ++i) {
            Ref<Layer> l = LayerColor::create({10, 20, 30, 255});
            // Each layer also has a scheduled callback, so a scheduler entry that kept its layer
            // alive would show in the count.
            l->schedule([](float) {}, 0.1f, "k");
            s->addChild(l);
        }
        h.runScene(s);
        h.runFrames(3);
    }
    EXPECT_EQ(RefCounted::liveObjects(), before);
}

TEST(Director, resetDropsHostAnswersQueuedForTheGameThatWent) {
    bool ran = false;
    {
        HeadlessHarness h;
        // No frame runs in this scope, so the function is still queued when the harness goes. The
        // flag lives outside, which keeps the captured reference valid if the next harness did run
        // it.
        Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ran = true; });
    }
    HeadlessHarness next;
    next.runFrames(1);
    EXPECT_FALSE(ran);
}

TEST(Director, aLetterboxedFrameKeepsTheWholeDesignCentredAndNeverStretched) {
    HeadlessHarness h;
    Director* d = Director::getInstance();
    d->setLetterboxWideFrames(true);
    struct Case {
        Size pixels;
        Size visible;
        // In 1920x1080 the height sets the scale, 1080 / 800 = 1.35, so the design is 480 * 1.35 =
        // 648 wide and each bar is (1920 - 648) / 2 = 636. For 800x1280 the scale is 1.6, the
        // width 768 and each bar 16.
        Rect viewport;
    } cases[] = {
        {{480, 800}, {480, 800}, {0, 0, 480, 800}},
        {{1920, 1080}, {480, 800}, {636, 0, 648, 1080}},
        // Slightly wider than the design: thin bars, not a shorter game.
        {{800, 1280}, {480, 800}, {16, 0, 768, 1280}},
        // Taller than the design shows more height, as on a phone.
        {{600, 1200}, {480, 960}, {0, 0, 600, 1200}},
    };
    for (const Case& c : cases) {
        d->setFrameSize(c.pixels);
        EXPECT_EQ(d->getVisibleSize(), c.visible);
        EXPECT_EQ(d->getViewport(), c.viewport);
        // One scale both ways: the corners of the design land on the viewport's.
        Vec2 bottomLeft = d->convertToGL({c.viewport.origin.x, c.pixels.height});
        Vec2 topRight = d->convertToGL({c.viewport.origin.x + c.viewport.size.width, 0.f});
        EXPECT_NEAR(bottomLeft.x, 0.f, 1e-3f);
        EXPECT_NEAR(bottomLeft.y, 0.f, 1e-3f);
        EXPECT_NEAR(topRight.x, c.visible.width, 1e-3f);
        EXPECT_NEAR(topRight.y, c.visible.height, 1e-3f);
        EXPECT_NEAR(d->getContentScale(), c.viewport.size.width / 480.f, 1e-5f);
    }
}

TEST(Director, theLetterboxBarsShowTheBackdropAndTheSceneKeepsTheMiddle) {
    HeadlessHarness::Options options;
    options.pixels = {1920.f, 1080.f};
    options.renderer = std::make_unique<OffscreenRenderer>(options.pixels);
    // Taken before the options are moved into the harness, which then owns the renderer; the
    // pointer is valid only while the harness lives.
    auto* renderer = static_cast<OffscreenRenderer*>(options.renderer.get());
    if (!renderer->isValid()) GTEST_SKIP() << "no off-screen renderer";
    HeadlessHarness h(std::move(options));
    Director* d = Director::getInstance();
    d->setLetterboxWideFrames(true);
    // The backdrop is far smaller than the window, so blue near both outer edges shows that it is
    // enlarged to fill the bars.
    d->setLetterboxBackdrop(LayerColor::create({0, 0, 255, 255}, 48, 80));
    Ref<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create({255, 0, 0, 255}, 480, 800));
    h.runScene(scene);
    h.runFrames(1);
    // The viewport spans x 636 to 1284. 100 and 1820 lie in the bars, while 640 and 1280 sit four
    // pixels inside the edges, so a small shift of the scene would show.
    EXPECT_TRUE(test::colourNear(renderer->readPixel(100, 540), {0, 0, 255, 255}));
    EXPECT_TRUE(test::colourNear(renderer->readPixel(1820, 540), {0, 0, 255, 255}));
    EXPECT_TRUE(test::colourNear(renderer->readPixel(640, 540), {255, 0, 0, 255}));
    EXPECT_TRUE(test::colourNear(renderer->readPixel(1280, 540), {255, 0, 0, 255}));
    EXPECT_TRUE(test::colourNear(renderer->readPixel(960, 2), {255, 0, 0, 255}));
}

TEST(Director, framesWithDrawingOffRunTheGameButDrawNothing) {
    auto renderer = std::make_unique<NullRenderer>();
    NullRenderer* drawn = renderer.get();
    HeadlessHarness::Options options;
    options.renderer = std::move(renderer);
    HeadlessHarness h(std::move(options));
    Ref<Scene> s = Scene::create();
    h.runScene(s);
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, 0.f, "t");
    Director* d = Director::getInstance();
    d->setDrawingEnabled(false);
    // Read only now, so frames drawn while the scene was being started do not count.
    const std::uint64_t before = drawn->frames();
    h.runFrames(30);
    EXPECT_EQ(drawn->frames(), before);
    EXPECT_EQ(ticks, 30);
    // Drawing must come back on with a reset, or the shared director would carry the switch into
    // the next game.
    d->reset();
    EXPECT_TRUE(d->isDrawingEnabled());
}
