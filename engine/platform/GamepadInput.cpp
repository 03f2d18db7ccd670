/*
 * Turns SDL game controller events into InputPath key presses and releases. The add and remove
 * events keep pads_ in step with the pads SDL has open, keyed by instance id, and button or axis
 * events from an id that is not in that map are swallowed. Buttons map straight to keys, while the
 * stick passes through setStick, which remembers per pad which direction it is holding down.
 */
#include "engine/platform/GamepadInput.h"

#include <SDL.h>

#include "engine/platform/Log.h"
#include "engine/script/InputPath.h"

namespace quill {

namespace {
// A stick pushed past this turns; it must come back inside the smaller one
// to stop, so a hand resting near the edge does not flicker.
constexpr int kStickOn = 16000;
// Between the two limits the last direction stays. A stick moved to 17000 presses Right, at 12000
// it still holds Right, and at 7000 it lets go.
constexpr int kStickOff = 8000;

// None marks a button with no role in the game; handleEvent then drops the event but still reports
// it as handled.
KeyCode keyForButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::Down;
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::Space;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::Tab;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::Pause;
        default:
            return KeyCode::None;
    }
}
}  // namespace

GamepadInput::GamepadInput() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) logDebug("gamepad: no game controller support: %s", SDL_GetError());
}

GamepadInput::~GamepadInput() {
    // Pads must be closed while the subsystem is still up, so this loop runs before the quit
    // below. The quit itself is skipped if the constructor's init failed, which keeps the two
    // calls paired.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadInput::setStick(Pad& pad, int direction) {
    // Axis events arrive in a stream while the stick moves; without this test each one would press
    // the held key again.
    if (direction == pad.stick) return;
    // The old key goes up before the new one goes down, so a stick flung from left to right in one
    // event never holds Left and Right together.
    if (pad.stick != 0) InputPath::keyUp(pad.stick < 0 ? KeyCode::Left : KeyCode::Right);
    pad.stick = direction;
    if (direction != 0) InputPath::keyDown(direction < 0 ? KeyCode::Left : KeyCode::Right);
}

bool GamepadInput::handleEvent(const SDL_Event& event) {
    if (!ready_) return false;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which);
            if (!c) {
                log("gamepad: cannot open pad %d: %s", event.cdevice.which, SDL_GetError());
                return true;
            }
            // In the added event "which" is a device index, but the later events carry the
            // instance id, so that id has to be the map key.
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {
                SDL_GameControllerClose(c);  // announced twice: already open
            } else {
                pads_[id].controller = c;
                logDebug("gamepad: %s connected",
                         SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a pad");
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(event.cdevice.which);
            if (it == pads_.end()) return true;
            // Must come before the erase: pad.stick is the only record that a direction key is
            // still down.
            setStick(it->second, 0);
            SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (!pads_.count(event.cbutton.which)) return true;
            KeyCode key = keyForButton(event.cbutton.button);
            if (key == KeyCode::None) return true;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                InputPath::keyDown(key);
            } else {
                InputPath::keyUp(key);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(event.caxis.which);
            if (it == pads_.end() || event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
            int v = event.caxis.value;
            Pad& pad = it->second;
            if (v <= -kStickOn) {
                setStick(pad, -1);
            } else if (v >= kStickOn) {
                setStick(pad, 1);
            } else if (v > -kStickOff && v < kStickOff) {
                setStick(pad, 0);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace quill
