/*
 * Sets up the engine's global objects for one test and puts them back afterwards. The constructor
 * gives the director a clock, a renderer and a fixed step, and points file writing at a temporary
 * folder; input helpers then feed the event dispatcher and step the main loop by hand. No time
 * passes unless frames are run, so a test decides exactly when input is followed by a frame. The
 * director, caches and settings are shared by the process, so two harnesses alive together would
 * disturb each other.
 */
#include "tests/support/HeadlessHarness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TrueTypeText.h"

namespace quill {

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(Options options) : keepDir_(options.keepWritableDir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "featherpop-test-XXXXXX").string();
    if (char* dir = mkdtemp(pattern.data())) {
        // If no folder could be made this stays empty, and the destructor then has nothing to
        // remove.
        writableDir_ = std::string(dir) + "/";
    } else {
        log("harness: cannot create a temporary writable directory");
    }

    Director* d = Director::getInstance();
    d->reset();
    auto clock = std::make_unique<FixedClock>(options.epochSeconds);
    // The plain pointer is taken before ownership moves to the director, so clock() is good only
    // while the director keeps this clock.
    clock_ = clock.get();
    d->setClock(std::move(clock));
    d->setRenderer(options.renderer ? std::move(options.renderer)
                                    : std::make_unique<NullRenderer>(options.pixels));
    d->setDesignResolutionSize({480.f, 800.f});
    d->setFrameSize(options.pixels);
    d->setAnimationInterval(1.0 / 60.0);
    d->setFixedStep(true);

    previousWritableDir_ = FileUtils::getInstance()->getWritablePath();
    FileUtils::getInstance()->setWritablePath(writableDir_);
    // The reload must follow the path change, so that the settings are read again with the new
    // folder in place.
    SettingsStore::getInstance()->reload();
}

HeadlessHarness::~HeadlessHarness() {
    Director* d = Director::getInstance();
    d->reset();
    // Every test starts from empty caches, whatever the one before loaded.
    AnimationCache::getInstance()->removeAllAnimations();
    // The caches are emptied while the renderer is still set; it is dropped only after them.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    BitmapFont::purgeCache();
    TrueTypeText::clearCache();
    d->setRenderer(nullptr);
    d->setClock(nullptr);
    d->setFixedStep(false);
    if (!keepDir_ && !writableDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(writableDir_, ec);
    }
    // Nothing may keep writing into the directory that is gone.
    FileUtils::getInstance()->setWritablePath(previousWritableDir_);
    // Again after the path is restored, so the store does not hold on to this test's settings.
    SettingsStore::getInstance()->reload();
}

void HeadlessHarness::runScene(Ref<Scene> scene) {
    Director* d = Director::getInstance();
    if (!d->getRunningScene()) {
        d->runWithScene(scene);
    } else {
        d->replaceScene(scene);
        d->mainLoop(0.0);  // the swap happens at the end of a frame
    }
}

Scene* HeadlessHarness::scene() const {
    return Director::getInstance()->getRunningScene();
}

void HeadlessHarness::runFrames(int n) {
    Director* d = Director::getInstance();
    for (int i = 0; i < n; ++i) d->mainLoop(d->getAnimationInterval());
}

void HeadlessHarness::runSeconds(double seconds) {
    Director* d = Director::getInstance();
    // Rounds up to whole frames: 0.51 s is 30.6 frames, plus 1 gives 31.6, cut to 31. Taking off
    // 1e-6 keeps an exact 0.5 s at 30 even if the division lands a hair above it.
    int frames = static_cast<int>(seconds / d->getAnimationInterval() + 1.0 - 1e-6);
    runFrames(frames);
}

void HeadlessHarness::touchDown(Vec2 p) {
    Director::getInstance()->getEventDispatcher()->touchBegan(p);
}
void HeadlessHarness::touchMove(Vec2 p) {
    Director::getInstance()->getEventDispatcher()->touchMoved(p);
}
void HeadlessHarness::touchUp(Vec2 p) {
    Director::getInstance()->getEventDispatcher()->touchEnded(p);
}

// The frame between down and up lets the scene run once with the finger held.
void HeadlessHarness::tap(Vec2 p) {
    touchDown(p);
    runFrames(1);
    touchUp(p);
    runFrames(1);
}

void HeadlessHarness::drag(Vec2 from, Vec2 to, int frames) {
    touchDown(from);
    runFrames(1);
    int steps = frames > 0 ? frames : 1;
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/steps to 1, so the last move is at the end point: 4 steps give 0.25, 0.5,
        // 0.75 and 1. With the frames after down and up, that drag takes 6 frames.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t);
        runFrames(1);
    }
    touchUp(to);
    runFrames(1);
}

void HeadlessHarness::pressKey(KeyCode k) {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    // Press and release are both sent before the frame runs, so unlike a tap no frame passes with
    // the key held.
    e->keyPressed(k);
    e->keyReleased(k);
    runFrames(1);
}

Node* HeadlessHarness::find(const std::string& name) const {
    Scene* s = scene();
    if (!s) return nullptr;
    // The scene itself is compared first, so its own name finds it too.
    if (s->getName() == name) return s;
    return s->findDescendantByName(name);
}

}  // namespace quill
