#pragma once

#include <vector>

#include "game/play/BoardModel.h"

// What the bomb, the same-colour ball and the row ball take from the board,
// as cells in the order they go. Plain data over the board model: the play
// layer destroys the balls, plays the effects and scores them.
class BallSkills {
public:
    // A bomb at (line, list): the ring of its neighbours goes at once; each
    // of those takes its own neighbours not yet claimed 0.1 s later.
    struct Blast {
        std::vector<BoardCellIndex> ring;
        // One list per ring ball, in ring order: what that ball takes with it.
        std::vector<std::vector<BoardCellIndex>> outer;
    };
    static Blast bombBlast(const BoardModel& board, int line, int list);

    // Every ball of that type on a line the shot could reach (from
    // firstActiveLine down; rows hidden above the view are spared), from the
    // bottom line up and left to right. The ball at `except` is not taken.
    static std::vector<BoardCellIndex> sameColour(const BoardModel& board, BALL_TYPE type,
                                                  int firstActiveLine, BoardCellIndex except);

    // Every ball on the line, whatever its colour or cover, left to right.
    // The ball at `except` is not taken.
    static std::vector<BoardCellIndex> row(const BoardModel& board, int line, BoardCellIndex except);

    // The colour a rainbow ball takes from the ball it touched: 1 to 5, or
    // 0 (none yet) for anything else, colour 6 included.
    static int rainbowColourOf(int hitType) {
        return hitType >= BALL_COLOR_1 && hitType <= BALL_COLOR_5 ? hitType : 0;
    }
    // A colour drawn for a rainbow that touched none it could take: 1 to 5.
    static BALL_TYPE drawRainbowColour(long draw) { return static_cast<BALL_TYPE>(draw % 5 + 1); }
};
