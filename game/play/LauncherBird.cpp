/*
 * Maps the bird's states to animation names and picks the state that follows a finished animation;
 * one-shot states lead into a held loop or back to standing.
 */
#include "game/play/LauncherBird.h"

const char* LauncherBird::animationName(MIAO_SPINE_TYPE state) {
    // Indexed by the enum's value, so the names must stay in the order of MIAO_SPINE_TYPE.
    static constexpr const char* kNames[] = {"Fantasy", "aim",  "aim2", "aim3",  "baoqi",  "baoqi2", "baoqi3",
                                             "die",     "die2", "jump", "stand", "stand2", "win"};
    return isMiaoSpineType(state) ? kNames[state] : "";
}

MIAO_SPINE_TYPE LauncherBird::afterCompletion(MIAO_SPINE_TYPE finished, long draw) {
    switch (finished) {
        case MIAO_SPINE_AIM:
            return MIAO_SPINE_AIM2;
        case MIAO_SPINE_BAOQI:
            return MIAO_SPINE_BAOQI2;
        case MIAO_SPINE_DIE:
            return MIAO_SPINE_DIE2;
        case MIAO_SPINE_STAND:
        case MIAO_SPINE_STAND2:
            // Remainders 7, 8 and 9 give STAND2.
            return draw % 10 > 6 ? MIAO_SPINE_STAND2 : MIAO_SPINE_STAND;
        case MIAO_SPINE_FANTASY:
        case MIAO_SPINE_AIM3:
        case MIAO_SPINE_BAOQI3:
        case MIAO_SPINE_JUMP:
            return MIAO_SPINE_STAND;
        default:
            return finished;
    }
}
