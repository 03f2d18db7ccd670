/*
 * Runs the frame loop and holds the running scene. Each mainLoop chooses a time step, advances the
 * clock and audio, runs timers and actions, swaps in the scene waiting in next_ and then draws.
 * Replacing a running scene only fills next_, so a timer or action can ask for it without its
 * scene being torn down beneath it. Design size, frame size and the letterbox flag all feed
 * setFrameSize, whose visible_ and viewport_ serve both drawing and pixel conversion.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace quill {

namespace {
// A real frame longer than this (a breakpoint, a stalled window) is clamped,
// so one hitch cannot skip a whole animation or fire a burst of timers.
constexpr double kMaxRealDt = 0.25;
}  // namespace

Director* Director::getInstance() {
    // Lives until the process ends: nodes reach it from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<NullRenderer>()),
      clock_(std::make_unique<RealClock>()) {}

Director::~Director() = default;

void Director::setDesignResolutionSize(Size design) {
    if (design.width <= 0.f || design.height <= 0.f) return;
    design_ = design;
    // Visible area and viewport derive from the design size, so they are recomputed for the frame
    // already known.
    setFrameSize(frame_);
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width <= 0.f || pixels.height <= 0.f) return;
    frame_ = pixels;
    // Cross-multiplied test for a frame wider in proportion than the design. Design 320x480 in a
    // 1000x600 frame: 480000 > 192000, so the viewport is 320 * 600 / 480 = 400 pixels wide and
    // starts at x = 300.
    if (letterbox_ && pixels.width * design_.height > pixels.height * design_.width) {
        const float width = design_.width * pixels.height / design_.height;
        visible_ = design_;
        viewport_ = {(pixels.width - width) / 2.f, 0.f, width, pixels.height};
    } else {
        // The design width is kept and the visible height follows the frame: design 320x480 in
        // 640x1136 pixels shows 320x568 points.
        visible_ = {design_.width, design_.width * pixels.height / pixels.width};
        viewport_ = {0.f, 0.f, pixels.width, pixels.height};
    }
}

void Director::setLetterboxBackdrop(Ref<Node> backdrop) {
    backdrop_ = std::move(backdrop);
}

void Director::setLetterboxWideFrames(bool on) {
    letterbox_ = on;
    setFrameSize(frame_);
}

// Pixels count down from the top, points up from the bottom. One scale serves both axes because
// the viewport keeps the visible area's proportions. With design 320x480 letterboxed in 1000x600,
// s is 0.8 and pixel (500, 150) becomes (160, 360).
Vec2 Director::convertToGL(Vec2 pixel) const {
    float s = design_.width / viewport_.size.width;
    return {(pixel.x - viewport_.origin.x) * s, visible_.height - pixel.y * s};
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene || running_) return;
    next_ = scene;
    // With nothing running there is no scene to protect, so the swap happens at once instead of
    // waiting for mainLoop.
    setNextScene();
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // A second request before the swap overwrites the first, so the last one in a frame wins.
    next_ = scene;
}

void Director::replaceSceneWithFade(Ref<Scene> scene, float duration, Color3B colour) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    next_ = TransitionFade::create(duration, scene, colour);
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

void Director::setNextScene() {
    Ref<Scene> next = next_;
    // Cleared before any scene callback runs, so a replacement requested from onEnter stays queued
    // for the next frame instead of being wiped here.
    next_ = nullptr;
    auto* fromFade = dynamic_cast<TransitionFade*>(running_.get());
    auto* toFade = dynamic_cast<TransitionFade*>(next.get());
    // The fade's incoming scene is already running; it only changes hands.
    bool arrivingFromFade = fromFade && fromFade->getIncoming() == next.get();

    if (running_) {
        if (toFade) {
            toFade->setOutgoing(running_.get());  // it leaves when the fade has covered it
        } else {
            running_->onExitTransitionDidStart();
            running_->onExit();
            if (sendCleanup_) running_->cleanup();
        }
    }
    // May drop the last reference to the old scene, which is why its callbacks and the fade checks
    // come before this.
    running_ = next;
    if (!arrivingFromFade) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::pause() {
    paused_ = true;
}
void Director::resume() {
    paused_ = false;
}

void Director::end() {
    ended_ = true;
}

void Director::setBackgroundHandlers(std::function<void()> toBackground, std::function<void()> toForeground) {
    toBackground_ = std::move(toBackground);
    toForeground_ = std::move(toForeground);
}

void Director::applicationDidEnterBackground() {
    if (toBackground_) toBackground_();
}

void Director::applicationWillEnterForeground() {
    if (toForeground_) toForeground_();
}

void Director::mainLoop(double realDt) {
    if (ended_) return;
    // A fixed step ignores the measured time. Otherwise a 2 second stall counts as 0.25 and a
    // negative reading as 0.
    double dt = fixedStep_ ? interval_ : std::clamp(realDt, 0.0, kMaxRealDt);
    dt_ = dt;
    clock_->onFrame(dt);
    AudioEngine::getInstance()->nextFrame();
    // Pausing stops timers and actions, while queued functions, scene changes and drawing carry
    // on.
    if (paused_) {
        scheduler_->runPendingFunctions();
    } else {
        scheduler_->update(static_cast<float>(dt));
        actionManager_->update(dt);
    }
    if (next_) setNextScene();
    if (drawing_) drawScene();
    ++frames_;
}

void Director::drawScene() {
    if (!renderer_) return;
    // The side bars of a letterboxed frame, in design points.
    const float bar = viewport_.origin.x * design_.width / viewport_.size.width;
    // For a 400 pixel viewport at x = 300 and a design width of 320, bar is 240 points and the
    // whole frame 800 points wide.
    const Size whole{visible_.width + 2.f * bar, visible_.height};
    renderer_->beginFrame(clearColor_, whole);
    if (backdrop_ && bar > 0.f) {
        Size s = backdrop_->getContentSize();
        if (s.width > 0.f && s.height > 0.f) {
            // The larger ratio makes the backdrop cover the frame in both directions, overhanging
            // in one where the proportions differ.
            backdrop_->setScale(std::max(whole.width / s.width, whole.height / s.height));
            backdrop_->setPosition(whole.width / 2.f, whole.height / 2.f);
        }
        backdrop_->visit(*renderer_, AffineTransform::identity());
    }
    AffineTransform shift = AffineTransform::identity();
    // Moves the scene right by one bar, so its x = 0 falls on the viewport's left edge.
    shift.tx = bar;
    if (running_) running_->visit(*renderer_, shift);
    renderer_->endFrame();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    // Null installs a NullRenderer, so drawing code still has an object to call.
    renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void Director::setClock(std::unique_ptr<Clock> clock) {
    clock_ = clock ? std::move(clock) : std::make_unique<RealClock>();
}

void Director::reset() {
    next_ = nullptr;
    if (running_) {
        // Keeps the scene alive through its exit callbacks after running_ is cleared. Timers and
        // actions are emptied only afterwards, so whatever those callbacks schedule is dropped
        // too.
        Ref<Scene> old = running_;
        running_ = nullptr;
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    scheduler_->unscheduleAll();
    scheduler_->discardPendingFunctions();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    paused_ = false;
    drawing_ = true;
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    dt_ = 0.0;
    toBackground_ = nullptr;
    toForeground_ = nullptr;
    clearColor_ = {0, 0, 0, 255};
    backdrop_ = nullptr;
    // Also recomputes the visible area and viewport; the design size, frame size, renderer and
    // clock survive a reset.
    setLetterboxWideFrames(false);
}

}  // namespace quill
