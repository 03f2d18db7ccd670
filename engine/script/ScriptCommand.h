#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/events/EventListener.h"

namespace quill {

// One line of a script, parsed. Points are in design points (origin bottom
// left, y up), exactly as touch listeners receive them.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Key, Press, Shot, State, Quit };

    Kind kind = Kind::Wait;
    int line = 0;    // 1-based line in the script, for messages
    int frames = 0;  // wait, drag
    Vec2 point;      // tap, down, move, up; drag's start
    Vec2 to;         // drag's end
    KeyCode key = KeyCode::None;
    std::string name;  // shot, state: the file name without extension; press: the node's name
};

}  // namespace quill
