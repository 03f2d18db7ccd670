#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace quill {

class ActionManager;
class Clock;
class EventDispatcher;
class Renderer;
class Node;
class Scene;
class Scheduler;

// Runs the game loop: one frame is input (already queued by the host), then
// the scheduler, then actions, then a scene switch if one is due, then drawing.
//
// Design resolution is 480 points wide; the fixed-width policy makes the
// visible height follow the screen's aspect, so a taller phone shows more
// than 800 points of height and nothing is ever cropped sideways.
class Director {
public:
    static Director* getInstance();

    // --- screen ---------------------------------------------------------------
    // Design size whose width is kept; the height is the nominal one.
    void setDesignResolutionSize(Size design);
    Size getDesignResolutionSize() const { return design_; }
    // The drawable surface in pixels; recomputes the visible size.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frame_; }
    // The part of the design space on screen: design width by aspect-derived height.
    Size getVisibleSize() const { return visible_; }
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    Size getWinSize() const { return visible_; }
    // Pixels per design point.
    float getContentScale() const { return viewport_.size.width / design_.width; }
    // Letterboxing, for hosts whose screens may be wider than tall (a desktop
    // window): a frame wider than the design's aspect keeps the full design
    // height, scaled to fit, centred between side bars where the backdrop is
    // drawn. Off, as on a phone, the width always fills the frame.
    void setLetterboxWideFrames(bool on);
    // Drawn behind the scene, scaled to cover the whole frame with its aspect
    // kept, so the side bars show a picture and not black. Null: plain bars.
    void setLetterboxBackdrop(Ref<Node> backdrop);
    // The pixels the design area covers: the whole frame, or the middle of a
    // letterboxed one (origin top left).
    Rect getViewport() const { return viewport_; }
    // Window pixel (origin top left, y down) to design point (origin bottom left).
    Vec2 convertToGL(Vec2 pixel) const;

    // --- timing ---------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // In fixed-step mode every frame advances game time by exactly the
    // animation interval, whatever the wall clock did.
    void setFixedStep(bool fixed) { fixedStep_ = fixed; }
    bool isFixedStep() const { return fixedStep_; }
    std::uint64_t getTotalFrames() const { return frames_; }
    // The last frame's dt in seconds.
    double getDeltaTime() const { return dt_; }

    // --- scenes -----------------------------------------------------------------
    void runWithScene(Ref<Scene> scene);
    // Swaps at the end of the current frame, without a transition.
    void replaceScene(Ref<Scene> scene);
    // Fades the current scene to colour, then the new one in, over duration.
    void replaceSceneWithFade(Ref<Scene> scene, float duration = 0.4f, Color3B colour = Color3B::BLACK);
    Scene* getRunningScene() const;
    bool isSendCleanupToScene() const { return sendCleanup_; }

    // --- loop control -------------------------------------------------------------
    // Paused: the scheduler and actions stop, drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stopped: the host skips frames altogether (the app is in the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the host loop to end after this frame; the running scene is torn down.
    void end();
    bool isEnded() const { return ended_; }

    // Background and foreground notices from the host; the application hooks them.
    void setBackgroundHandlers(std::function<void()> toBackground, std::function<void()> toForeground);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // One frame; realDt is the wall-clock time since the last frame (ignored
    // in fixed-step mode).
    void mainLoop(double realDt);
    // Draws the running scene once with the current renderer.
    void drawScene();
    // Off, frames run without drawing: a headless run that writes no
    // picture has nothing to draw for. On by default and after reset().
    void setDrawingEnabled(bool enabled) { drawing_ = enabled; }
    bool isDrawingEnabled() const { return drawing_; }

    // --- services -------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return renderer_.get(); }
    void setClock(std::unique_ptr<Clock> clock);
    Clock* getClock() const { return clock_.get(); }
    void setClearColor(Color4B c) { clearColor_ = c; }

    // Tears down scenes, timers, actions and listeners and restores the defaults,
    // leaving the renderer and clock to the caller. Used by the host at exit and
    // by the test harness between tests.
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();

    Size design_{480.f, 800.f};
    Size frame_{480.f, 800.f};
    Size visible_{480.f, 800.f};
    Rect viewport_{0.f, 0.f, 480.f, 800.f};
    bool letterbox_ = false;
    Ref<Node> backdrop_;
    double interval_ = 1.0 / 60.0;
    double dt_ = 0.0;
    bool fixedStep_ = false;
    std::uint64_t frames_ = 0;

    Ref<Scene> running_;
    Ref<Scene> next_;
    bool sendCleanup_ = true;
    bool paused_ = false;
    bool drawing_ = true;
    bool animating_ = true;
    bool ended_ = false;
    Color4B clearColor_{0, 0, 0, 255};

    std::function<void()> toBackground_, toForeground_;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Clock> clock_;
};

}  // namespace quill
