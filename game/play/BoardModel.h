#pragma once

#include <array>
#include <vector>

#include "game/play/BallType.h"

// One cell's address on the board.
struct BoardCellIndex {
    int line = -1;
    int list = -1;
    bool operator==(const BoardCellIndex&) const = default;
};

// How the board's scroll follows its rows; the stage kind chooses.
enum LINE_MOVE_RULE {
    LINE_MOVE_NONE = 0,         // the board never scrolls
    LINE_MOVE_SHOW_LOWEST = 1,  // the lowest row stays on visible row 9 or higher
    LINE_MOVE_SINKING = 2,      // the speed stage: it also sinks, and never rises again
};

// The board as plain data: what each cell of the 100 x 12 honeycomb holds
// and the searches over it. It knows nothing of nodes or physics; the play
// layer keeps the ball nodes in a grid of the same shape and tells the model
// every change to a cell.
//
// Even lines hold lists 0 to 11; odd lines are shifted right by half a cell
// and hold lists 0 to 10.
class BoardModel {
public:
    static constexpr int kLines = 100;
    static constexpr int kLists = 12;
    static constexpr int kVisibleRows = 9;

    struct Cell {
        bool occupied = false;
        BALL_TYPE type = BALL_NONE;
        int addType = ADD_NONE;
        bool removing = false;  // bursting or falling: absent for counts, rows and links
        bool matchable = true;  // may join a group this turn
    };

    // What the speed stage remembers between evaluations of its scroll.
    struct Sinking {
        int speedOffset = 0;    // rows sunk and not yet taken back
        int previousRows = 0;   // rows at the last evaluation
        bool advanced = false;  // the last evaluation sank the board by a row
    };

    // Inside the array: line 0..99, list 0..11 (list 11 of an odd line is
    // inside the array but never a cell a ball can hold).
    static bool isInArray(int line, int list);

    const Cell& at(int line, int list) const { return cells_[line][list]; }
    bool isOccupied(int line, int list) const { return isInArray(line, list) && cells_[line][list].occupied; }
    void place(int line, int list, const Cell& cell);
    void clear(int line, int list);
    void setAddType(int line, int list, int addType);
    void setRemoving(int line, int list, bool removing);
    void setMatchable(int line, int list, bool matchable);
    // A shot clears the last turn's marks: every ball may match again.
    void makeAllMatchable();

    // -1 off the board (and list 11 of an odd line while empty), else the
    // type there, 0 for an empty cell; so a type-0 ball reads as empty.
    int getMapType(int line, int list) const;

    // The neighbours of a cell that lie in the array, bottom row first:
    // even line (a+1, b-1), (a+1, b), (a, b-1), (a, b+1), (a-1, b-1), (a-1, b);
    // odd line (a+1, b), (a+1, b+1), (a, b-1), (a, b+1), (a-1, b), (a-1, b+1).
    // Returns how many were written.
    static int neighbours(int line, int list, BoardCellIndex out[6]);
    // Occupied neighbours of that type with at least that cover, same order.
    std::vector<BoardCellIndex> sameTypeAround(int line, int list, BALL_TYPE type, int minAdd) const;

    // The iced cluster that starts at an iced cell: every iced ball of its
    // type reached through iced balls of its type, each once.
    std::vector<BoardCellIndex> iceCluster(int line, int list) const;
    // The balls that burst with the ball stored at (line, list), in burst
    // order: its neighbours of its type, itself, neighbouring coins, then
    // whatever plain matchable balls of their own type those reach.
    // Covered and unmatchable candidates never widen it and never join it.
    std::vector<BoardCellIndex> sameColourGroup(int line, int list) const;
    // Every ball not removing that hangs from line 0 through such balls.
    std::vector<BoardCellIndex> linkedToTop() const;

    // Balls not removing, all of them or of one type.
    int liveCount() const;
    int liveCount(BALL_TYPE type) const;
    // The first line holding a ball not removing, from the top or from the
    // bottom; -1 on an empty board.
    int topLiveLine() const;
    int bottomLiveLine() const;
    // Index of the lowest line holding a live ball + 1; 0 on an empty board.
    int rows() const { return bottomLiveLine() + 1; }

    // Rows by which the board is scrolled up so its lowest row shows, by the
    // stage's rule. The sinking rule sinks one row more when the player has
    // been idle too long, takes cleared rows off the sinking first, and once
    // play has started never goes above the current scroll. Every rule
    // remembers the row count for the next evaluation.
    int getBallMapLineMove(LINE_MOVE_RULE rule, bool idleTooLong, bool started, int currentLineMove);
    const Sinking& getSinking() const { return sinking_; }
    // The move that follows a sinking evaluation has used up its haste.
    void clearAdvanced() { sinking_.advanced = false; }

private:
    std::array<std::array<Cell, kLists>, kLines> cells_{};
    Sinking sinking_;
};
