#pragma once

#include <map>

union SDL_Event;
struct _SDL_GameController;

namespace quill {

// Gamepads through SDL's game controller API, as the keys keyboard play
// knows, so play and its recordings need nothing of their own:
// d-pad or left stick left/right turn the aim (Left, Right), A fires (Space),
// X swaps (Tab), d-pad down swaps too (Down), d-pad up fires (Up), B is Back,
// Start pauses (Pause). Pads plugged in before or during the run are opened
// when SDL announces them and closed when they go; a key held on a pad that
// goes is released.
class GamepadInput {
public:
    GamepadInput();
    ~GamepadInput();
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    // true when the event was a gamepad's.
    bool handleEvent(const SDL_Event& event);
    int getConnectedCount() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int stick = 0;  // -1 left, +1 right, 0 centre
    };
    void setStick(Pad& pad, int direction);

    bool ready_ = false;
    std::map<int, Pad> pads_;  // by SDL's instance id
};

}  // namespace quill
