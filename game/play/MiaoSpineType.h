#pragma once

// The launcher bird's animation states; each plays one animation of the
// bird's skeleton. The play bird and the bird shown by the level info dialog
// and the pet shop share them.
enum MIAO_SPINE_TYPE {
    MIAO_SPINE_FANTASY = 0,  // "Fantasy": the bird was tapped
    MIAO_SPINE_AIM = 1,      // "aim": an aim starts
    MIAO_SPINE_AIM2 = 2,     // "aim2": holding the aim
    MIAO_SPINE_AIM3 = 3,     // "aim3": the release
    MIAO_SPINE_BAOQI = 4,    // "baoqi": the rage breaks out
    MIAO_SPINE_BAOQI2 = 5,   // "baoqi2": the rage ball is loaded
    MIAO_SPINE_BAOQI3 = 6,   // "baoqi3": the rage ball has struck
    MIAO_SPINE_DIE = 7,      // "die"
    MIAO_SPINE_DIE2 = 8,     // "die2"
    MIAO_SPINE_JUMP = 9,     // "jump": arriving on the launcher
    MIAO_SPINE_STAND = 10,   // "stand"
    MIAO_SPINE_STAND2 = 11,  // "stand2"
    MIAO_SPINE_WIN = 12,     // "win"
};

// States past the last one change nothing.
inline bool isMiaoSpineType(int value) {
    return value >= MIAO_SPINE_FANTASY && value <= MIAO_SPINE_WIN;
}
