#pragma once

#include "engine/base/Types.h"
#include "engine/events/EventListener.h"

namespace quill {

// One thing a player did, as the game receives it: the finger (in design
// points), a key, or the app leaving and coming back to the foreground.
struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Background, Foreground };

    Kind kind = Kind::TouchDown;
    Vec2 point{};                 // the touches
    KeyCode key = KeyCode::None;  // KeyDown, KeyUp
};

}  // namespace quill
