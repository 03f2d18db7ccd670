// A pad plugged in while the game runs plays as its keys, and unplugging it
// releases what it held; driven through SDL's virtual joystick.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GamepadInput.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// Turns the key events that reach the scene into one string, "+" for a press and "-" for a
// release, so that a single comparison checks both the keys and their order.
struct GamepadInputTest : ::testing::Test {
    HeadlessHarness harness;
    Ref<Scene> scene = Scene::create();
    std::string heard;

    void SetUp() override {
        harness.runScene(scene);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { heard += "+" + name(k); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { heard += "-" + name(k); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }
    // A key outside this list becomes "?", so an unexpected one spoils the compared string instead
    // of going unnoticed.
    static std::string name(KeyCode k) {
        switch (k) {
            case KeyCode::Left:
                return "L";
            case KeyCode::Right:
                return "R";
            case KeyCode::Space:
                return "fire";
            case KeyCode::Tab:
                return "swap";
            case KeyCode::Back:
                return "back";
            case KeyCode::Pause:
                return "pause";
            default:
                return "?";
        }
    }
    // Hands everything SDL has queued to the pads. Plugging in, moving and unplugging all arrive
    // as events, so nothing is heard until this runs.
    void pump(GamepadInput& pads) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.handleEvent(e);
    }
};

}  // namespace

TEST_F(GamepadInputTest, aPadPluggedInLaterPlaysAsKeysAndUnpluggingReleasesTheStick) {
    GamepadInput pads;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // SDL may be built without virtual joysticks; the test is then skipped, not failed.
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
    pump(pads);
    ASSERT_EQ(pads.getConnectedCount(), 1);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_TRUE(stick);

    struct Step {
        int button;  // -1: the stick's x axis
        int value;
    };
    // The stick steps trace as follows: -30000 gives "+L", -12000 adds nothing, and 30000 gives
    // "-L+R". No step centres the stick again.
    const Step steps[] = {
        {SDL_CONTROLLER_BUTTON_A, 1},
        {SDL_CONTROLLER_BUTTON_A, 0},
        {SDL_CONTROLLER_BUTTON_X, 1},
        {SDL_CONTROLLER_BUTTON_X, 0},
        {SDL_CONTROLLER_BUTTON_B, 1},
        {SDL_CONTROLLER_BUTTON_B, 0},
        {SDL_CONTROLLER_BUTTON_START, 1},
        {SDL_CONTROLLER_BUTTON_START, 0},
        {-1, -30000},
        {-1, -12000},  // still past the release line: held
        {-1, 30000},
    };
    for (const Step& s : steps) {
        if (s.button < 0) {
            SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(s.value));
        } else {
            SDL_JoystickSetVirtualButton(stick, s.button, static_cast<Uint8>(s.value));
        }
        // Values set on a virtual joystick turn into events at the update, so each step needs it
        // before pumping, or quick changes would merge.
        SDL_JoystickUpdate();
        pump(pads);
    }
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    // The stick was still fully right when it was detached, so the final "-R" has to come from
    // handling the removal.
    pump(pads);
    EXPECT_EQ(pads.getConnectedCount(), 0);
    EXPECT_EQ(heard, "+fire-fire+swap-swap+back-back+pause-pause+L-L+R-R");
}
