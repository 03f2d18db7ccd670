/*
 * Checks how a desktop window turns SDL events into the engine's touches, keys and background
 * notices. A test pushes made-up events into SDL's queue, where they wait until pumpEvents handles
 * them in order. Listeners attached to the scene then append one letter per event to a string, so
 * a single comparison proves which events arrived, in what order, and that nothing extra came
 * through. Size and life-cycle tests look at the Director instead, which is shared by the whole
 * process.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/desktop/DesktopWindow.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;
using featherpop::DesktopWindow;

namespace {

// A real SDL window on SDL's offscreen video driver, which needs no display,
// fed with events through SDL's own queue.
struct DesktopWindowTest : ::testing::Test {
    // Declared first, so it is built before the scene and destroyed after it.
    HeadlessHarness harness;
    Ref<Scene> scene = Scene::create();
    std::unique_ptr<DesktopWindow> window;
    std::string heard;  // touch phases "b", "m", "e", "c" with their points; keys "P"/"R"
    // The design point of the latest began, moved or ended touch; a cancel leaves it unchanged.
    Vec2 last;

    void SetUp() override {
        // The hint has to be set before the window opens, because SDL picks its video driver when
        // the video system starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        window = DesktopWindow::open("test", {480.f, 800.f});
        // The skip returns from SetUp at once, so no listeners are attached. TearDown still runs,
        // and resetting an empty pointer there does nothing.
        if (!window) GTEST_SKIP() << "SDL's offscreen video driver is not available";
        window->pumpEvents();  // the window's own start-up events
        harness.runScene(scene);

        auto touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            hear('b', t);
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { hear('m', t); };
        touch->onTouchEnded = [this](Touch* t, Event*) { hear('e', t); };
        touch->onTouchCancelled = [this](Touch*, Event*) { heard += "c"; };
        auto keys = EventListenerKeyboard::create();
        // Capitals stand for Back and lower case for any other key, so a wrong mapping shows up in
        // the string as well as a missing event.
        keys->onKeyPressed = [this](KeyCode k, Event*) { heard += k == KeyCode::Back ? "P" : "p"; };
        keys->onKeyReleased = [this](KeyCode k, Event*) { heard += k == KeyCode::Back ? "R" : "r"; };
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithSceneGraphPriority(touch, scene);
        events->addEventListenerWithSceneGraphPriority(keys, scene);
    }

    void TearDown() override {
        // The window goes first, while the harness is still alive, and then the hint is cleared so
        // that it does not carry over into later tests of the same process.
        window.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    void hear(char phase, Touch* t) {
        heard += phase;
        last = t->getLocation();
    }

    Uint32 id() const { return SDL_GetWindowID(window->getSdlWindow()); }

    // SDL copies the event into its queue, so the local may go out of scope before the pump.
    void mouseButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id();
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // The held-button mask in motion.state stays zero, so the event does not say whether a button
    // is down. That has to be known from the presses and lifts before it.
    void mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id();
        e.key.keysym.sym = sym;
        // SDL marks the key-downs of a held key with a non-zero repeat, which is the one thing
        // that sets them apart from a first press.
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
};

}  // namespace

TEST_F(DesktopWindowTest, theLeftButtonIsTheFingerInDesignPoints) {
    mouseMotion(10, 10);                                       // hovering is not touching
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);  // nor is another button
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    window->pumpEvents();
    EXPECT_EQ(heard, "b");
    // Window y runs down from the top; design y runs up from the bottom.
    EXPECT_EQ(last, Vec2(100, 600));

    mouseMotion(110, 250);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 250);
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 300);
    mouseMotion(130, 310);  // after the lift: hovering again
    window->pumpEvents();
    // The right button's lift does not end the touch, and the motion after the left lift adds no
    // second "m". The last point is the lift at y 300, which gives 800 - 300 = 500.
    EXPECT_EQ(heard, "bme");
    EXPECT_EQ(last, Vec2(120, 500));
}

TEST_F(DesktopWindowTest, aResizeChangesTheFrameSizeAndSoWhereAClickLands) {
    // SDL queues the size events itself here, so the pump alone must carry the new size to the
    // Director.
    SDL_SetWindowSize(window->getSdlWindow(), 240, 600);
    window->pumpEvents();
    ASSERT_EQ(window->getDrawableSize(), Size(240, 600));
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(240, 600));
    // Width stays 480 points; the taller window shows 1200 points of height.
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(480, 1200));

    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 100);
    window->pumpEvents();
    // At 480 points over 240 pixels, one pixel is 2 points: x is 120 * 2 = 240 and y is 1200 - 100
    // * 2 = 1000.
    EXPECT_EQ(last, Vec2(240, 1000));
}

TEST_F(DesktopWindowTest, escAndBackspaceAreBackAndHeldKeysDoNotRepeat) {
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_a);  // keys the game has no use for are not sent
    key(SDL_KEYDOWN, SDLK_RETURN);
    window->pumpEvents();
    // Escape gives one "PR" with its two repeats dropped, and Backspace gives the second. The
    // letter a leaves no trace, and Return is the final "p", with no release because none was
    // pushed.
    EXPECT_EQ(heard, "PRPRp");
}

TEST_F(DesktopWindowTest, minimisingIsTheBackgroundUntilRestoredAndCancelsAHeldTouch) {
    int toBackground = 0, toForeground = 0;
    Director::getInstance()->setBackgroundHandlers([&] { ++toBackground; }, [&] { ++toForeground; });

    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // the same departure, told twice
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    // All four events are handled in this one pump, so the lift is already queued when the touch
    // is cancelled.
    window->pumpEvents();
    EXPECT_EQ(toBackground, 1);
    EXPECT_EQ(toForeground, 0);
    EXPECT_TRUE(window->isInBackground());
    // The held touch is cancelled, and the lift after it is not a second end.
    EXPECT_EQ(heard, "bc");

    // Restoring and regaining focus tell of one return, so the foreground handler must run once
    // for the two.
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pumpEvents();
    EXPECT_EQ(toForeground, 1);
    EXPECT_FALSE(window->isInBackground());
}

TEST_F(DesktopWindowTest, losingFocusIsABriefTripToTheBackgroundThatPausesPlay) {
    int toBackground = 0, toForeground = 0;
    Director::getInstance()->setBackgroundHandlers([&] { ++toBackground; }, [&] { ++toForeground; });
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->pumpEvents();
    EXPECT_EQ(toBackground, 1);  // where play opens its pause dialog
    EXPECT_EQ(toForeground, 1);  // and frames go on, so the dialog shows
    EXPECT_FALSE(window->isInBackground());
    EXPECT_EQ(heard, "bc");
    // The return was already reported during the loss, so gaining focus must not report it again.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pumpEvents();
    EXPECT_EQ(toForeground, 1);
}

TEST_F(DesktopWindowTest, closingGivesTheBackgroundNoticeThenEndsTheGame) {
    // Starts as true so that the test also fails if the background handler is never called.
    bool endedWhenNoticed = true;
    Director::getInstance()->setBackgroundHandlers(
        [&] { endedWhenNoticed = Director::getInstance()->isEnded(); }, [] {});
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    window->pumpEvents();
    EXPECT_FALSE(endedWhenNoticed);  // the game can still save
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_TRUE(window->isCloseRequested());
}
