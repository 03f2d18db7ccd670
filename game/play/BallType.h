#pragma once

// What a ball is. Only the six colours match by colour; 9 is never used and
// draws as a plain pearl.
enum BALL_TYPE {
    BALL_NONE = 0,  // an empty cell reads as 0
    BALL_COLOR_1 = 1,
    BALL_COLOR_2 = 2,
    BALL_COLOR_3 = 3,
    BALL_COLOR_4 = 4,
    BALL_COLOR_5 = 5,
    BALL_COLOR_6 = 6,
    BALL_BIRD = 7,         // a little bird trapped in a bubble
    BALL_COIN = 8,         // a gold coin in a bubble: collected, not scored
    BALL_PIERCE = 10,      // prop "ChuanChi"
    BALL_BOMB = 11,        // prop "ZhaDan", rage shot of bird 0
    BALL_SAME_COLOR = 12,  // rage shot of bird 2
    BALL_ROW = 13,         // rage shot of bird 1
    BALL_RAINBOW = 14,     // prop "QiCai": takes a colour when it lands
};

// The cover of a board ball. A covered ball never joins a same-colour group.
enum ADD_TYPE {
    ADD_NONE = 0,
    ADD_ICE = 1,  // broken by a landing ball of its own colour
    ADD_FOG = 2,  // blown away by any landing ball next to it
};

// Only the six plain colours match by colour.
inline bool isColourBall(int type) {
    return type >= BALL_COLOR_1 && type <= BALL_COLOR_6;
}
