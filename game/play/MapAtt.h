#pragma once

#include "engine/base/Types.h"

// A cell of the board with the centre it stands for, in board coordinates.
// Copied by value; the default one (0, 0, (0, 0)) is also the answer of a
// search that found no cell, so callers check before using it.
struct MapAtt {
    int line = 0;  // row, 0 at the top
    int list = 0;  // column, 0 at the left
    quill::Vec2 position;
};
