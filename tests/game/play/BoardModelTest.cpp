// The board's rules on plain data: no scene, no physics, no harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/BoardModel.h"

namespace {

using Cells = std::vector<BoardCellIndex>;

// A board drawn as text, one string per line from line 0: '.' empty, a
// digit a plain ball of that type, 'i'/'f' + digit a ball of that type under
// ice or fog ("i2"), 'x' + digit a removing ball, '$' a coin. Tokens are
// separated by spaces, one per list from list 0.
BoardModel board(const std::vector<std::string>& lines) {
    BoardModel m;
    for (int l = 0; l < static_cast<int>(lines.size()); ++l) {
        int c = 0;
        const std::string& s = lines[static_cast<std::size_t>(l)];
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == ' ') continue;
            BoardModel::Cell cell;
            char k = s[i];
            if (k == 'i' || k == 'f' || k == 'x') {
                cell.addType = k == 'i' ? ADD_ICE : k == 'f' ? ADD_FOG : ADD_NONE;
                cell.removing = k == 'x';
                k = s[++i];
            }
            if (k == '$') {
                cell.type = BALL_COIN;
            } else if (k != '.') {
                cell.type = static_cast<BALL_TYPE>(k - '0');
            }
            if (k != '.') m.place(l, c, cell);
            ++c;
        }
    }
    return m;
}

std::string str(const Cells& cells) {
    std::string s;
    for (BoardCellIndex c : cells) s += "(" + std::to_string(c.line) + "," + std::to_string(c.list) + ")";
    return s;
}

}  // namespace

TEST(BoardModelTest, neighboursComeBottomRowFirstAndStayInsideTheArray) {
    struct Case {
        int line, list;
        Cells expected;
    } cases[] = {
        {0, 0, {{1, 0}, {0, 1}}},                                        // no line above, no list to the left
        {2, 5, {{3, 4}, {3, 5}, {2, 4}, {2, 6}, {1, 4}, {1, 5}}},        // even line
        {1, 5, {{2, 5}, {2, 6}, {1, 4}, {1, 6}, {0, 5}, {0, 6}}},        // odd line, shifted right
        {1, 10, {{2, 10}, {2, 11}, {1, 9}, {1, 11}, {0, 10}, {0, 11}}},  // reaches list 11 of even lines
        {99, 11, {{99, 10}, {98, 11}}},                                  // bottom right corner
    };
    for (const Case& c : cases) {
        BoardCellIndex out[6];
        int n = BoardModel::neighbours(c.line, c.list, out);
        EXPECT_EQ(str(Cells(out, out + n)), str(c.expected)) << c.line << "," << c.list;
    }
}

TEST(BoardModelTest, mapTypeReadsEmptyCellsAsZeroAndTheOutsideAsMinusOne) {
    BoardModel m = board({"3 . . . . . . . . . . 0", ". . . . . . . . . . . 5"});
    struct Case {
        int line, list, expected;
    } cases[] = {
        {0, 0, 3},   {0, 1, 0},    {0, 11, 0},  // a type-0 ball reads as empty
        {1, 11, 5},                             // stored there anyway: it reads as what it is
        {3, 11, -1}, {2, 11, 0},                // list 11 of an odd line is not a cell
        {-1, 0, -1}, {100, 0, -1}, {0, 12, -1}, {0, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.getMapType(c.line, c.list), c.expected) << c.line << "," << c.list;
}

TEST(BoardModelTest, theGroupTakesPlainMatchableBallsOfTheColourAndTheCoinsBesideIt) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        BoardCellIndex landed;
        Cells expected;
    } cases[] = {
        {"two in a row and the landed ball",
         {"2 2 . . . . . . . . . .", "2 . . . . . . . . . . ."},
         {1, 0},
         {{0, 0}, {0, 1}, {1, 0}}},
        {"neighbours first, then the landed ball, then what they reach",
         {"2 2 2 . . . . . . . . .", ". 2 . . . . . . . . . ."},
         {1, 1},
         {{0, 1}, {0, 2}, {1, 1}, {0, 0}}},
        {"an iced or fogged ball neither joins nor widens",
         {"i2 f2 2 . . . . . . . . .", "2 . . . . . . . . . . ."},
         {1, 0},
         {{1, 0}}},
        {"coins join and reach only coins",
         {"$ $ 3 . . . . . . . . .", "2 . . . . . . . . . . ."},
         {1, 0},
         {{1, 0}, {0, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        BoardModel m = board(c.lines);
        EXPECT_EQ(str(m.sameColourGroup(c.landed.line, c.landed.list)), str(c.expected)) << c.name;
    }

    // A ball whose ice broke this turn waits for a later one.
    BoardModel m = board({"2 2 . . . . . . . . . .", "2 . . . . . . . . . . ."});
    m.setMatchable(0, 1, false);
    EXPECT_EQ(str(m.sameColourGroup(1, 0)), "(0,0)(1,0)");
    m.makeAllMatchable();
    EXPECT_EQ(m.sameColourGroup(1, 0).size(), 3u);
}

TEST(BoardModelTest, theIceClusterFollowsIceOfOneColourOnly) {
    BoardModel m = board({"i4 i4 i3 i4 . . . . . . . .", "i4 4 . . . . . . . . . ."});
    // (0,3) is iced and of the colour, but only reachable through the iced 3.
    EXPECT_EQ(str(m.iceCluster(0, 0)), "(0,0)(1,0)(0,1)");
}

TEST(BoardModelTest, theLinkSearchReachesFromLineZeroAroundRemovingBalls) {
    BoardModel m = board({
        "1 x2 . . . . . . . . . .",  // the removing ball holds nothing up
        ". 3 . . . . . . . . . .",   // hangs only from the removing ball
        "4 . . . . . . . . . . .",   // hangs from nothing
    });
    EXPECT_EQ(str(m.linkedToTop()), "(0,0)");
    // One ball under line 0 holds both up, reached bottom row first.
    m.place(1, 0, BoardModel::Cell{true, BALL_COLOR_5});
    EXPECT_EQ(str(m.linkedToTop()), "(0,0)(1,0)(2,0)(1,1)");
    EXPECT_EQ(m.liveCount(), 4);
    EXPECT_EQ(m.rows(), 3);
    EXPECT_EQ(board({}).rows(), 0);
}

TEST(BoardModelTest, lineMoveShowsTheLowestRowAndTheSinkingBoardNeverRises) {
    // Twelve rows: the ordinary stages scroll up by three, a board that
    // never scrolls stays put.
    std::vector<std::string> twelve(12, "1 . . . . . . . . . . .");
    BoardModel m = board(twelve);
    EXPECT_EQ(m.getBallMapLineMove(LINE_MOVE_SHOW_LOWEST, false, true, 0), 3);
    EXPECT_EQ(m.getBallMapLineMove(LINE_MOVE_NONE, false, true, 0), 0);
    EXPECT_EQ(board({"1 . . . . . . . . . . ."}).getBallMapLineMove(LINE_MOVE_SHOW_LOWEST, false, true, 0),
              0);

    // The speed stage: idle too long sinks a row (the scroll goes down by one).
    BoardModel s = board(twelve);
    EXPECT_EQ(s.getBallMapLineMove(LINE_MOVE_SINKING, false, false, 0), 3);
    EXPECT_EQ(s.getBallMapLineMove(LINE_MOVE_SINKING, true, true, 3), 2);
    EXPECT_TRUE(s.getSinking().advanced);
    EXPECT_EQ(s.getSinking().speedOffset, 1);
    // Clearing the two bottom rows first takes back the sinking, then scrolls.
    s.clear(11, 0);
    s.clear(10, 0);
    EXPECT_EQ(s.getBallMapLineMove(LINE_MOVE_SINKING, false, true, 2), 1);
    EXPECT_EQ(s.getSinking().speedOffset, 0);
    // Once play has started it never rises above the current scroll ...
    EXPECT_EQ(s.getBallMapLineMove(LINE_MOVE_SINKING, false, true, -1), -1);
    // ... but before that it may (the entry scroll).
    EXPECT_EQ(s.getBallMapLineMove(LINE_MOVE_SINKING, false, false, -1), 1);
}
