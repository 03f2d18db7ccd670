#pragma once

// Where the board is in its life: a move may only start from idle, and no
// shot is fired while it moves.
enum BOARD_STATE {
    BOARD_STATE_BUILT = 0,   // scrolling in; play has not started
    BOARD_STATE_IDLE = 1,    // play runs and the board rests
    BOARD_STATE_MOVING = 2,  // the board is sliding to a new lineMove
};
