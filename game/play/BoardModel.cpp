/*
 * Keeps the board as a fixed grid of cell values and answers questions about it by scans and flood
 * searches. The searches step through neighbours and use their growing result list as the queue,
 * with visit marks ending them, so cells come out nearest first. The scroll rule works from the
 * row count and carries state between calls, so evaluating it twice is not the same as once.
 */
#include "game/play/BoardModel.h"

#include <algorithm>
#include <bitset>

namespace {

constexpr int kCells = BoardModel::kLines * BoardModel::kLists;

// A search's visit marks, one bit per cell, so a search never takes a cell twice.
struct Marks {
    std::bitset<kCells> bits;
    bool take(BoardCellIndex c) {
        // Cells are numbered line by line: (2, 3) gives 2 * 12 + 3 = 27. The cell must lie in the
        // array.
        std::size_t i = static_cast<std::size_t>(c.line * BoardModel::kLists + c.list);
        if (bits[i]) return false;
        bits[i] = true;
        return true;
    }
};

}  // namespace

bool BoardModel::isInArray(int line, int list) {
    return line >= 0 && line < kLines && list >= 0 && list < kLists;
}

void BoardModel::place(int line, int list, const Cell& cell) {
    if (!isInArray(line, list)) return;
    cells_[line][list] = cell;
    // The cell becomes occupied whatever the caller's copy says; emptying one is left to clear.
    cells_[line][list].occupied = true;
}

void BoardModel::clear(int line, int list) {
    if (isInArray(line, list)) cells_[line][list] = Cell{};
}

void BoardModel::setAddType(int line, int list, int addType) {
    if (isOccupied(line, list)) cells_[line][list].addType = addType;
}

void BoardModel::setRemoving(int line, int list, bool removing) {
    if (isOccupied(line, list)) cells_[line][list].removing = removing;
}

void BoardModel::setMatchable(int line, int list, bool matchable) {
    if (isOccupied(line, list)) cells_[line][list].matchable = matchable;
}

void BoardModel::makeAllMatchable() {
    for (auto& row : cells_)
        for (Cell& c : row)
            if (c.occupied) c.matchable = true;
}

int BoardModel::getMapType(int line, int list) const {
    // A negative index turns into a huge unsigned number, so one comparison per axis rejects both
    // ends.
    if (static_cast<unsigned>(list) > kLists - 1u || static_cast<unsigned>(line) > kLines - 1u) return -1;
    const Cell& c = cells_[line][list];
    if (line % 2 == 1 && list == kLists - 1 && !c.occupied) return -1;
    return c.occupied ? c.type : 0;
}

// Odd lines sit half a cell to the right, so their diagonals are at the same list and the next,
// those of even lines at the previous list and the same. At (2, 0) three of the six fall off the
// left edge and 3 is returned. List 11 of an odd line can be written too, so callers must test
// occupancy.
int BoardModel::neighbours(int line, int list, BoardCellIndex out[6]) {
    // Bottom row first: the link search then reaches downwards before sideways.
    static constexpr int kEven[6][2] = {{1, -1}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}};
    static constexpr int kOdd[6][2] = {{1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {-1, 1}};
    const int(*d)[2] = line % 2 == 0 ? kEven : kOdd;
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        int l = line + d[i][0], c = list + d[i][1];
        if (!isInArray(l, c)) continue;
        out[n++] = BoardCellIndex{l, c};
    }
    return n;
}

std::vector<BoardCellIndex> BoardModel::sameTypeAround(int line, int list, BALL_TYPE type, int minAdd) const {
    std::vector<BoardCellIndex> around;
    if (line < 0 || line >= kLines) return around;
    BoardCellIndex cells[6];
    int n = neighbours(line, list, cells);
    for (int i = 0; i < n; ++i) {
        const Cell& c = at(cells[i].line, cells[i].list);
        if (c.occupied && c.type == type && c.addType >= minAdd) around.push_back(cells[i]);
    }
    return around;
}

std::vector<BoardCellIndex> BoardModel::iceCluster(int line, int list) const {
    std::vector<BoardCellIndex> cluster;
    if (!isOccupied(line, list)) return cluster;
    const BALL_TYPE type = at(line, list).type;
    Marks marks;
    marks.take({line, list});
    cluster.push_back({line, list});
    // The list grows while it is walked, so it is indexed afresh each time; iterators would not
    // survive a reallocation.
    for (std::size_t i = 0; i < cluster.size(); ++i)
        for (BoardCellIndex m : sameTypeAround(cluster[i].line, cluster[i].list, type, ADD_ICE))
            if (at(m.line, m.list).addType == ADD_ICE && marks.take(m)) cluster.push_back(m);
    return cluster;
}

// Gathers candidates first and filters them at the end. The start cell is filtered like the
// others, and no minimum size is applied: a lone plain ball gives a group of one, an empty cell
// gives none.
std::vector<BoardCellIndex> BoardModel::sameColourGroup(int line, int list) const {
    std::vector<BoardCellIndex> group;
    if (!isOccupied(line, list)) return group;
    Marks marks;
    std::vector<BoardCellIndex> candidates;
    candidates.reserve(64);
    auto take = [&](BoardCellIndex c) {
        if (marks.take(c)) candidates.push_back(c);
    };
    // The order of these three steps is the burst order. If the start ball is itself a coin, the
    // third step finds its coins already marked and adds nothing.
    for (BoardCellIndex n : sameTypeAround(line, list, at(line, list).type, ADD_NONE)) take(n);
    take({line, list});
    for (BoardCellIndex n : sameTypeAround(line, list, BALL_COIN, ADD_NONE)) take(n);

    // Covered candidates never widen the group (a neighbour must have at
    // least their cover and none at all), and coins only reach coins.
    BoardCellIndex around[6];
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Cell& c = at(candidates[i].line, candidates[i].list);
        // Such a candidate stays in the list but is not expanded; the last loop drops it.
        if (!c.matchable || c.addType != ADD_NONE) continue;
        int n = neighbours(candidates[i].line, candidates[i].list, around);
        for (int k = 0; k < n; ++k) {
            const Cell& b = at(around[k].line, around[k].list);
            if (b.occupied && b.type == c.type && b.addType == ADD_NONE && b.matchable) take(around[k]);
        }
    }
    for (BoardCellIndex c : candidates) {
        const Cell& cell = at(c.line, c.list);
        if (cell.addType == ADD_NONE && cell.matchable) group.push_back(c);
    }
    return group;
}

std::vector<BoardCellIndex> BoardModel::linkedToTop() const {
    Marks marks;
    std::vector<BoardCellIndex> reached;
    reached.reserve(static_cast<std::size_t>(kCells));
    for (int c = 0; c < kLists; ++c) {
        const Cell& cell = cells_[0][c];
        if (cell.occupied && !cell.removing && marks.take({0, c})) reached.push_back({0, c});
    }
    BoardCellIndex around[6];
    for (std::size_t i = 0; i < reached.size(); ++i) {
        int n = neighbours(reached[i].line, reached[i].list, around);
        for (int k = 0; k < n; ++k) {
            const Cell& b = at(around[k].line, around[k].list);
            if (b.occupied && !b.removing && marks.take(around[k])) reached.push_back(around[k]);
        }
    }
    return reached;
}

int BoardModel::liveCount() const {
    int n = 0;
    for (const auto& row : cells_)
        for (const Cell& c : row)
            if (c.occupied && !c.removing) ++n;
    return n;
}

int BoardModel::liveCount(BALL_TYPE type) const {
    int n = 0;
    for (const auto& row : cells_)
        for (const Cell& c : row)
            if (c.occupied && !c.removing && c.type == type) ++n;
    return n;
}

int BoardModel::topLiveLine() const {
    for (int l = 0; l < kLines; ++l)
        for (const Cell& c : cells_[l])
            if (c.occupied && !c.removing) return l;
    return -1;
}

int BoardModel::bottomLiveLine() const {
    for (int l = kLines - 1; l >= 0; --l)
        for (const Cell& c : cells_[l])
            if (c.occupied && !c.removing) return l;
    return -1;
}

int BoardModel::getBallMapLineMove(LINE_MOVE_RULE rule, bool idleTooLong, bool started, int currentLineMove) {
    const int r = rows();
    int move = 0;
    if (rule == LINE_MOVE_SHOW_LOWEST) {
        // With 12 rows the board scrolls by 12 - 9 = 3; with nine or fewer it rests at 0.
        move = r > kVisibleRows ? r - kVisibleRows : 0;
    } else if (rule == LINE_MOVE_SINKING) {
        // Rows cleared at the bottom first take back the sinking.
        if (r < sinking_.previousRows)
            sinking_.speedOffset = std::max(0, sinking_.speedOffset + r - sinking_.previousRows);
        if (idleTooLong) {
            ++sinking_.speedOffset;
            sinking_.advanced = true;
        }
        // This may go below zero: nine rows with an offset of 1 give -1, which puts the board a
        // row lower than its unscrolled place.
        move = r - kVisibleRows - sinking_.speedOffset;
        if (started && move > currentLineMove) move = currentLineMove;  // it never rises again
    }
    // Stored under every rule and after the comparison above, which needs the count of the call
    // before.
    sinking_.previousRows = r;
    return move;
}
