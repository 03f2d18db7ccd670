/*
 * Works out which cells a special ball takes, reading the board model without changing it. Empty
 * cells and balls already marked removing are passed over, so a ball on its way out is not taken
 * again. Covers and the matchable flag are not looked at.
 */
#include "game/play/BallSkills.h"

#include <array>

namespace {

bool holdsLive(const BoardModel& board, BoardCellIndex c) {
    return board.isOccupied(c.line, c.list) && !board.at(c.line, c.list).removing;
}

}  // namespace

BallSkills::Blast BallSkills::bombBlast(const BoardModel& board, int line, int list) {
    Blast blast;
    std::array<std::array<bool, BoardModel::kLists>, BoardModel::kLines> claimed{};
    auto claim = [&claimed](BoardCellIndex c) { claimed[c.line][c.list] = true; };
    auto around = [&](BoardCellIndex centre) {
        std::vector<BoardCellIndex> found;
        BoardCellIndex cells[6];
        const int n = BoardModel::neighbours(centre.line, centre.list, cells);
        for (int i = 0; i < n; ++i)
            if (holdsLive(board, cells[i]) && !claimed[cells[i].line][cells[i].list])
                found.push_back(cells[i]);
        return found;
    };
    if (!BoardModel::isInArray(line, list)) return blast;
    // The bomb's own cell is claimed first, or its neighbours would list it among their victims.
    claim({line, list});
    blast.ring = around({line, list});
    // The whole ring is claimed before any outer list is built, so ring balls never take one
    // another.
    for (BoardCellIndex c : blast.ring) claim(c);
    for (BoardCellIndex c : blast.ring) {
        std::vector<BoardCellIndex> next = around(c);
        // Claiming at once gives a shared cell to the earlier ring ball: for a bomb at (4, 5),
        // cell (6, 5) touches both (5, 4) and (5, 5) and goes to (5, 4).
        for (BoardCellIndex n : next) claim(n);
        blast.outer.push_back(std::move(next));
    }
    return blast;
}

std::vector<BoardCellIndex> BallSkills::sameColour(const BoardModel& board, BALL_TYPE type,
                                                   int firstActiveLine, BoardCellIndex except) {
    std::vector<BoardCellIndex> found;
    // A negative first line would index outside the grid, so it counts as 0.
    const int top = firstActiveLine < 0 ? 0 : firstActiveLine;
    for (int l = BoardModel::kLines - 1; l >= top; --l)
        for (int c = 0; c < BoardModel::kLists; ++c) {
            const BoardCellIndex at{l, c};
            if (at == except || !holdsLive(board, at) || board.at(l, c).type != type) continue;
            found.push_back(at);
        }
    return found;
}

std::vector<BoardCellIndex> BallSkills::row(const BoardModel& board, int line, BoardCellIndex except) {
    std::vector<BoardCellIndex> found;
    if (!BoardModel::isInArray(line, 0)) return found;
    for (int c = 0; c < BoardModel::kLists; ++c) {
        const BoardCellIndex at{line, c};
        if (at != except && holdsLive(board, at)) found.push_back(at);
    }
    return found;
}
