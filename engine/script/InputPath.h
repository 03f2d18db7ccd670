#pragma once

#include <cstdint>
#include <functional>

#include "engine/script/InputEvent.h"

namespace quill {

// The one way input reaches the game: the window, the gamepad, a script and
// a replay all hand their events here, so a recording sees everything a
// player did and a replay feeds it back through the very same calls.
class InputPath {
public:
    // Told of every event before the game gets it, with the number of frames
    // run so far (the frame the event lands before).
    using Observer = std::function<void(std::uint64_t frame, const InputEvent&)>;

    // Hands the event to the director's event dispatcher (touches, keys) or
    // to the application's background and foreground notices.
    static void deliver(const InputEvent& event);
    static void setObserver(Observer observer);

    // The common cases, spelled out.
    static void touchDown(Vec2 p) { deliver({InputEvent::Kind::TouchDown, p}); }
    static void touchMove(Vec2 p) { deliver({InputEvent::Kind::TouchMove, p}); }
    static void touchUp(Vec2 p) { deliver({InputEvent::Kind::TouchUp, p}); }
    static void touchCancel() { deliver({InputEvent::Kind::TouchCancel}); }
    static void keyDown(KeyCode k) { deliver({InputEvent::Kind::KeyDown, {}, k}); }
    static void keyUp(KeyCode k) { deliver({InputEvent::Kind::KeyUp, {}, k}); }
};

}  // namespace quill
