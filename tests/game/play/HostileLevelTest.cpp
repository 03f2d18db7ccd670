// Level files are content from outside the program. Whatever they hold, the
// reader must not throw or crash, and the board must end up consistent: no
// ball stored outside the array, none stored twice, none drawn but unstored.
#include <gtest/gtest.h>

#include <string>

#include "game/play/ChapterManager.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ExpectLog.h"

using namespace playtest;

namespace {

// Bad input reaches the board in two ways here, as level text and as a landing shot, and the same
// board check judges both.
struct HostileLevelTest : PlayFixture {
    // Every stored ball sits in its own cell, at its centre, drawn by the
    // ball layer, and nothing else is drawn there.
    void expectConsistentBoard(PhysicsScene* p, const std::string& name) {
        // The scan counts what the array holds, and both totals after it must match. A ball drawn
        // without being stored makes the layer's count larger.
        int stored = 0;
        for (int l = 0; l < PhysicsScene::kLines; ++l)
            for (int c = 0; c < PhysicsScene::kLists; ++c) {
                Ball* b = p->getMapBall(l, c);
                if (!b) continue;
                ++stored;
                EXPECT_TRUE(PhysicsScene::isCellOnBoard(l, c)) << name;
                // A ball carries a single line and list, so one stored in two cells fails here at
                // the second of them.
                EXPECT_EQ(b->line, l) << name;
                EXPECT_EQ(b->list, c) << name;
                EXPECT_EQ(b->cellPos, p->getLineListPosition(l, c)) << name;
                // A ball may hang straight from the ball layer or one node below it, so its parent
                // and its parent's parent are both accepted.
                EXPECT_TRUE(b->getParent() == p->getBallLayer() ||
                            b->getParent()->getParent() == p->getBallLayer())
                    << name;
            }
        EXPECT_EQ(p->getBallLayer()->countBallChildren(), stored) << name;
        EXPECT_EQ(p->getBallCount(), stored) << name;
    }
};

// Builds the text in loops, so the depth strains the reader and not this helper. Depth 2 with
// square brackets and an empty inner gives [[]]. An empty close leaves each opening unmatched,
// which makes the unterminated case.
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& inner) {
    std::string s;
    s.reserve(depth * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

std::string manyCells(int count, const std::string& cellOf) {
    std::string s = R"({"level":[{"leixingtype":0,"qiushu":10,"shijian":0,"map":[)";
    for (int i = 0; i < count; ++i) {
        if (i) s += ",";
        std::string cell = cellOf;
        std::string n = std::to_string(i);
        // Each search starts again from the front of the cell. The loop ends because the digits
        // put in never contain a mark.
        for (std::size_t at; (at = cell.find("$i")) != std::string::npos;) cell.replace(at, 2, n);
        std::string t = std::to_string(i % 9);
        for (std::size_t at; (at = cell.find("$t")) != std::string::npos;) cell.replace(at, 2, t);
        std::string a = std::to_string(i % 3);
        for (std::size_t at; (at = cell.find("$a")) != std::string::npos;) cell.replace(at, 2, a);
        s += cell;
    }
    return s + "]}]}";
}

}  // namespace

TEST_F(HostileLevelTest, hostileFilesNeverCrashAndLeaveAConsistentBoard) {
    quill::test::ExpectLog expect("chapter: level file");
    // Stops inside the open map array, so a case that builds on it has to close the map, the
    // stage, the level array and the root itself.
    const std::string stage = R"({"leixingtype":1,"qiushu":5,"shijian":9,"map":[)";
    struct Case {
        const char* name;
        std::string text;
        int ballsAtMost;
    } cases[] = {
        {"huge numbers",
         "{\"level\":[" + stage +
             R"({"type":1e308,"addtype":0,"line":0,"list":0},
                {"type":1,"addtype":0,"line":99999999999999999999999,"list":0},
                {"type":1,"addtype":0,"line":-9223372036854775808,"list":1},
                {"type":1,"addtype":0,"line":4294967296,"list":2},
                {"type":1,"addtype":0,"line":2147483647,"list":2147483647},
                {"type":1,"addtype":-2147483648,"line":0,"list":3},
                {"type":2147483647,"addtype":0,"line":0,"list":4},
                {"type":1,"addtype":0,"line":1e400,"list":5}],
              "shootball":[1e300,-1,18446744073709551615]}]})",
         2},
        {"huge stage numbers", R"({"level":[{"leixingtype":1e99,"qiushu":-1e99,"shijian":1,"map":[]}]})", 0},
        {"deep array in map", "{\"level\":[" + stage + nested(100000, "[", "]", "") + "]}]}", 0},
        {"deep object in a cell",
         "{\"level\":[" + stage + "{\"type\":" + nested(100000, "{\"a\":", "}", "1") +
             R"(,"addtype":0,"line":0,"list":0}]}]})",
         0},
        {"deep root", nested(200000, "[", "]", "{\"level\":[]}"), 0},
        {"unterminated deep", nested(100000, "{\"level\":[", "", ""), 0},
        {"ten thousand on one cell", manyCells(10000, R"({"type":$t,"addtype":$a,"line":0,"list":0})"), 1},
        {"ten thousand off the board", manyCells(10000, R"({"type":1,"addtype":0,"line":1$i,"list":3})"), 12},
        {"ten thousand on list 11 of odd lines",
         manyCells(10000, R"({"type":2,"addtype":0,"line":$i,"list":11})"), 50},
        {"duplicate keys",
         "{\"level\":[" + stage + R"({"type":1,"addtype":0,"line":0,"line":5000,"list":0}]}]})", 0},
        {"nul inside", std::string("{\"level\":[{\"leixingtype\":1,") + '\0' + "\"qiushu\":1}]}", 0},
        {"wrong kinds", R"({"level":[7,"x",null,{"leixingtype":1,"qiushu":1,"shijian":1,"map":"cells"}]})",
         0},
    };
    for (const Case& c : cases) {
        captureLog();
        // The reader runs alone first, so a cell off the board is caught in its own map before
        // play builds a scene from the same text.
        ChapterManager m;
        m.getJsonFromString(c.text, c.name);
        // One file may log at most one such line, even when thousands of its cells are bad.
        EXPECT_LE(logLinesContaining("chapter:"), 1) << c.name;
        for (const MapType& cell : m.map)
            EXPECT_TRUE(ChapterManager::isCellOnBoard(cell.line, cell.list)) << c.name;

        PhysicsScene* p = play(c.text);
        ASSERT_NE(p, nullptr) << c.name;
        expectConsistentBoard(p, c.name);
        EXPECT_LE(p->getBallCount(), c.ballsAtMost) << c.name;
    }
}

TEST_F(HostileLevelTest, aCellGivenManyTimesHoldsOneBallAndOneSprite) {
    PhysicsScene* p = play(manyCells(10000, R"({"type":$t,"addtype":$a,"line":0,"list":0})"));
    // The last one given wins: 9999 % 9 is 0, 9999 % 3 is 0.
    ASSERT_NE(p->getMapBall(0, 0), nullptr);
    // Type 0 still makes a stored ball, so the cell must not be empty.
    EXPECT_EQ(p->getMapBall(0, 0)->getType(), BALL_NONE);
    // Anything left over from an overwritten cell would show in these counts. Index 9998, for one,
    // gave the same cell type 8 and addtype 2.
    EXPECT_EQ(p->getJingLingCount(), 1);
    EXPECT_EQ(p->getBirdBallCount(), 0);
    EXPECT_EQ(p->getBallLayer()->getFogParticleBatch()->getChildrenCount(), 0u);
    start(p);
    expectConsistentBoard(p, "after start");
}

TEST_F(HostileLevelTest, aShotGivenACellOffTheBoardIsDroppedWithoutAWrite) {
    quill::test::ExpectLog expect("play: no free cell at");
    PhysicsScene* p = play(levelJson(1, {{1, 0, 0, 0}, {1, 0, 1, 10}}));
    start(p);
    struct Case {
        // The targets lie just outside each edge, with list 11 on an odd line and list 12 on an
        // even one. The largest int shows that a line far out of range is refused as well.
        int line, list;
    } cases[] = {{-1, 0}, {100, 0}, {1, 11}, {0, 12}, {0, -1}, {2147483647, 3}};
    for (const Case& c : cases) {
        p->prepareBoardForShot();
        // The Ref keeps the ball alive after the board lets go of it, so its parent can still be
        // read below.
        quill::Ref<Ball> shot =
            Ball::create(p->getPhysicsWorld(), BALL_COLOR_1, 0, {240.f, 300.f}, -1, -1, true, false);
        p->getBallLayer()->addBallChild(shot);
        // The landing is reported by hand with a chosen cell, because a real flight would not pick
        // one off the board.
        p->contactShootBall(shot, MapAtt{c.line, c.list, {240.f, 300.f}});
        h->runFrames(2);
        EXPECT_EQ(shot->getParent(), nullptr) << c.line << "," << c.list;
        expectConsistentBoard(p, "shot off the board");
    }
    // Still the two balls of the level: none of the six shots was added, and none took a ball
    // away.
    EXPECT_EQ(boardCount(p), 2);
}
