// Level files: what the reader keeps, what it refuses, and the board a file
// sets up — stars, sprites, the entry scroll and the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsBody.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/play/ChapterManager.h"
#include "game/play/PlayScene.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/support/ExpectLog.h"

using namespace playtest;

namespace {

struct LevelFileTest : PlayFixture {};

// A well-formed sample of two stages with 2 + 1 = 3 cells and launcher lists of three and one
// balls. It serves both as the reference for appending and as old content that a later failed read
// has to wipe.
const char* kTwoStages = R"({"level":[
  {"leixingtype":3,"qiushu":25,"shijian":0,"map":[{"type":1,"addtype":0,"line":0,"list":0},
                                                   {"type":7,"addtype":1,"line":1,"list":3}],
   "shootball":[2,2,5]},
  {"leixingtype":1,"qiushu":0,"shijian":90,"map":[{"type":4,"addtype":2,"line":2,"list":11}],
   "shootball":[6]}]})";

}  // namespace

// Cells and launcher entries accumulate across stages, while kind, ball count and seconds are
// overwritten by each complete stage. For the sample that gives launcher 2, 2, 5, 6 but only the
// second stage's 1, 0 and 90.
TEST_F(LevelFileTest, stagesAppendTheirCellsAndTheLastOneReadGivesKindAndLimits) {
    quill::test::ExpectLog expect("lacks an integer");
    struct Case {
        const char* name;
        std::string text;
        int kind, balls, seconds;
        std::size_t cells;
        std::vector<int> launcher;
    } cases[] = {
        {"two stages", kTwoStages, 1, 0, 90, 3, {2, 2, 5, 6}},
        // Reading stops at the first stage lacking a key; earlier ones stay.
        {"second lacks map",
         R"({"level":[{"leixingtype":0,"qiushu":12,"shijian":0,"map":[{"type":2,"addtype":0,"line":0,"list":1}]},
                      {"leixingtype":1,"qiushu":99,"shijian":5}]})",
         0,
         12,
         0,
         1,
         {}},
        {"first lacks shijian", R"({"level":[{"leixingtype":1,"qiushu":3,"map":[]}]})", 0, 0, 0, 0, {}},
        {"no shootball, empty map",
         R"({"level":[{"leixingtype":2,"qiushu":0,"shijian":0,"map":[]}]})",
         2,
         0,
         0,
         0,
         {}},
        {"empty level array", R"({"level":[]})", 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so the expected zeros cannot come from, or be hidden by, the
        // case before.
        ChapterManager m;
        m.getJsonFromString(c.text, c.name);
        // A stage counts only as a whole. The second stage lacking its map also holds kind 1, 99
        // balls and 5 seconds, yet the record keeps 0, 12 and 0 from the first stage. Likewise,
        // kind 1 and 3 balls are dropped when shijian is absent.
        EXPECT_EQ(m.leixingtype, c.kind) << c.name;
        EXPECT_EQ(m.qiushu, c.balls) << c.name;
        EXPECT_EQ(m.shijian, c.seconds) << c.name;
        EXPECT_EQ(m.map.size(), c.cells) << c.name;
        EXPECT_EQ(m.shootball, c.launcher) << c.name;
    }
    // Checks the order and the fields of the appended cells: index 1 is the first stage's second
    // cell, and index 2 is the second stage's only one.
    ChapterManager m;
    m.getJsonFromString(kTwoStages, "cells");
    ASSERT_EQ(m.map.size(), 3u);
    EXPECT_EQ(m.map[1].type, 7);
    EXPECT_EQ(m.map[1].addtype, 1);
    EXPECT_EQ(m.map[1].line, 1);
    EXPECT_EQ(m.map[1].list, 3);
    EXPECT_EQ(m.map[2].list, 11);  // list 11 exists on even lines
}

TEST_F(LevelFileTest, unreadableFilesLeaveTheRecordZeroedWithOneLogLine) {
    quill::test::ExpectLog expect("the board stays empty");
    // The binary text passes its length, 3 raw bytes plus 12 characters, because a plain C string
    // would end at the leading zero byte and merely repeat the empty case.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"not json", "{\"level\": [ {"},
        {"root array", "[1,2,3]"},
        {"no level", R"({"levels":[]})"},
        {"level object", R"({"level":{"leixingtype":1}})"},
        {"binary", std::string("\x00\xff\xfe{\"level\":[]}", 15)},
    };
    for (const Case& c : cases) {
        captureLog();
        ChapterManager m;
        m.getJsonFromString(kTwoStages, "earlier");  // whatever was there before goes
        // Drops whatever the first reading logged, so the count below covers the failed reading
        // alone.
        logLines.clear();
        m.getJsonFromString(c.text, c.name);
        EXPECT_EQ(m.leixingtype, 0) << c.name;
        EXPECT_EQ(m.qiushu, 0) << c.name;
        EXPECT_EQ(m.shijian, 0) << c.name;
        EXPECT_TRUE(m.map.empty()) << c.name;
        EXPECT_TRUE(m.shootball.empty()) << c.name;
        EXPECT_EQ(logLines.size(), 1u) << c.name;
    }
    // A file that does not exist ends like an unreadable one, and its log line names the path.
    captureLog();
    ChapterManager m;
    m.getJsonFromFile((h->writableDir() + "chapterjson/level77.json").c_str());
    EXPECT_TRUE(m.map.empty());
    EXPECT_EQ(logLinesContaining("level77.json"), 1);
}

TEST_F(LevelFileTest, cellsOffTheBoardAndNonIntegerValuesAreSkippedInOneLine) {
    quill::test::ExpectLog expect("chapter: level file");
    captureLog();
    ChapterManager m;
    m.getJsonFromString(R"({"level":[{"leixingtype":0,"qiushu":5,"shijian":0,"map":[
        {"type":1,"addtype":0,"line":-1,"list":0},
        {"type":1,"addtype":0,"line":100,"list":0},
        {"type":1,"addtype":0,"line":0,"list":12},
        {"type":1,"addtype":0,"line":3,"list":11},
        {"type":1,"addtype":0,"line":0,"list":-1},
        {"type":1,"addtype":0,"line":1.5,"list":2},
        {"type":"1","addtype":0,"line":1,"list":2},
        {"type":1,"addtype":0,"line":4294967296,"list":2},
        {"type":1,"addtype":0,"list":2},
        [1,0,1,2],
        {"type":2,"addtype":9,"line":99,"list":10},
        {"type":1,"addtype":0,"line":2,"list":11}],
      "shootball":[1,"x",2.5,3]}]})",
                        "bad cells");
    ASSERT_EQ(m.map.size(), 2u);
    EXPECT_EQ(m.map[0].line, 99);
    EXPECT_EQ(m.map[0].addtype, 0);  // an unknown cover reads as plain
    EXPECT_EQ(m.map[1].list, 11);
    // Bad launcher entries are left out without a placeholder, so the 3 moves up to second place.
    EXPECT_EQ(m.shootball, (std::vector<int>{1, 3}));
    // However many values are bad, the file gets a single line, which counts only the five integer
    // cells off the board and gives the position of the first.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("5 cell(s) off the board skipped (first at line -1, list 0)"),
              std::string::npos)
        << logLines[0];

    // A stage value that is not a 32-bit integer stops the reading like a missing key.
    ChapterManager big;
    // 2147483648 is one above the largest 32-bit integer. The reading below it takes both ends of
    // the range, so the limits themselves are accepted.
    big.getJsonFromString(R"({"level":[{"leixingtype":1,"qiushu":2147483648,"shijian":0,"map":[]}]})", "big");
    EXPECT_EQ(big.qiushu, 0);
    big.getJsonFromString(
        R"({"level":[{"leixingtype":1,"qiushu":-2147483648,"shijian":2147483647,"map":[]}]})", "edges");
    EXPECT_EQ(big.qiushu, -2147483648);
    EXPECT_EQ(big.shijian, 2147483647);
}

// One star needs 25 percent and two stars 60 percent of the three-star score: for index 22 that is
// 3625 and 8700 of 14500. Index 101 is the last with its own entry; from 102 on, 10000 applies.
TEST_F(LevelFileTest, theStarTableEndsAtLevel101AndLaterLevelsUseTenThousand) {
    struct Case {
        int index, one, two, three;
    } cases[] = {
        {0, 750, 1800, 3000},      {22, 3625, 8700, 14500},  {100, 5000, 12000, 20000},
        {101, 6250, 15000, 25000}, {102, 2500, 6000, 10000}, {500, 2500, 6000, 10000},
    };
    for (const Case& c : cases) {
        // The level text is the same each time, so only the level index can change the thresholds.
        PhysicsScene* p = play(levelJson(1, {}), c.index);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getStarScore(1), c.one) << c.index;
        EXPECT_EQ(p->getStarScore(2), c.two) << c.index;
        EXPECT_EQ(p->getStarScore(3), c.three) << c.index;
    }
    // A negative index gets the same fallback as one past the end of the table.
    EXPECT_EQ(PhysicsScene::getThreeStarScore(-1), 10000);
}

TEST_F(LevelFileTest, theBoardScrollsInAtAHundredPointsASecondForAtMostTwoAndAHalfSeconds) {
    struct Case {
        int lowestLine, lineMove;
        double seconds;
    } cases[] = {{8, 0, 0.0}, {12, 4, 1.36}, {20, 12, 2.5}};
    for (const Case& c : cases) {
        PhysicsScene* p = play(levelJson(1, {{1, 0, 0, 0}, {2, 0, c.lowestLine, 0}}));
        BallLayer* layer = p->getBallLayer();
        EXPECT_EQ(p->getLineMove(), c.lineMove) << c.lowestLine;
        h->runSeconds(0.45);
        EXPECT_FLOAT_EQ(layer->getPositionY(), 0.f) << c.lowestLine;  // the board waits half a second
        EXPECT_EQ(p->getBoardState(), 0) << c.lowestLine;
        if (c.seconds > 0) {
            // The first 0.05 seconds use up the rest of the wait; after half the scroll time a
            // steady motion has covered half the way. The tolerance absorbs the rounding to whole
            // frames.
            h->runSeconds(0.05 + c.seconds / 2);
            EXPECT_NEAR(layer->getPositionY(), 34.f * c.lineMove / 2, 3.5f) << c.lowestLine;
            EXPECT_EQ(p->getBoardState(), 0) << c.lowestLine;
            h->runSeconds(c.seconds / 2 + 0.05);
        } else {
            h->runSeconds(0.1);
        }
        EXPECT_FLOAT_EQ(layer->getPositionY(), 34.f * c.lineMove) << c.lowestLine;
        // The state turns to 1 only once the scroll is over, or right after the wait when there is
        // nothing to scroll.
        EXPECT_EQ(p->getBoardState(), 1) << c.lowestLine;
        // Play starts with a body on every ball, switched off until the first shot.
        Ball* b = p->getMapBall(c.lowestLine, 0);
        ASSERT_NE(b->getPhysicsBody(), nullptr);
        EXPECT_FALSE(b->getPhysicsBody()->isEnabled());
        EXPECT_FLOAT_EQ(b->getPhysicsBody()->getFirstShape()->getRadius(), 18.f);
        EXPECT_FLOAT_EQ(b->getPhysicsBody()->getFirstShape()->getMaterial().restitution, 0.3f);
    }
}

// With jinBiMoShi set, the board comes from the file named in GameData and not from the file of
// level index 7. The coin at (0, 0) shows which one was read.
TEST_F(LevelFileTest, theDailyGoldBoardStartsAboveTheViewAndComesDown) {
    GameData* g = GameData::shared();
    g->jinBiMoShi = 1;
    std::snprintf(g->jinBiMoShiLevelFile, sizeof g->jinBiMoShiLevelFile, "chapterjson/levelGold1.json");
    writeFile(h->writableDir() + "chapterjson/levelGold1.json", levelJson(1, {{8, 0, 0, 0}, {1, 0, 3, 2}}));
    PhysicsScene* p = playWritten(7);
    EXPECT_FLOAT_EQ(p->getBallLayer()->getPositionY(), 34.f * 4);
    EXPECT_EQ(p->getMapType(0, 0), BALL_COIN);
    start(p);
    EXPECT_FLOAT_EQ(p->getBallLayer()->getPositionY(), 0.f);
    // GameData is a shared object, so the mode is switched off again here.
    g->jinBiMoShi = 0;
}

TEST_F(LevelFileTest, setUpCopiesTheLimitsAndDrawsEmptyTypesAsColourOne) {
    // A value other than zero beforehand, so that the zero expected below proves that the set-up
    // resets it.
    GameData::shared()->maxContinueCleanTimes = 9;
    PhysicsScene* p = play(R"({"level":[{"leixingtype":3,"qiushu":17,"shijian":45,"map":[
        {"type":0,"addtype":0,"line":0,"list":0},{"type":9,"addtype":0,"line":0,"list":1},
        {"type":7,"addtype":0,"line":1,"list":0},{"type":7,"addtype":0,"line":1,"list":1}]}]})");
    GameData* g = GameData::shared();
    EXPECT_EQ(g->shengYuQiuShu, 17);
    EXPECT_EQ(g->shengYuTimes, 45);
    EXPECT_EQ(g->gameType, 3);
    EXPECT_EQ(g->maxContinueCleanTimes, 0);
    EXPECT_EQ(p->getBirdBallCount(), 2);
    // The two cells without a usable type, 0 and 9, still become balls and count beside the two
    // birds.
    EXPECT_EQ(p->getBallCount(), 4);

    auto* qiu001 = quill::SpriteFrameCache::getInstance()->getSpriteFrameByName("img/game/qiu001.png");
    for (int list : {0, 1}) {
        Ball* b = p->getMapBall(0, list);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getType(), BALL_NONE);
        EXPECT_TRUE(b->getSpriteFrame() == qiu001);
        EXPECT_EQ(p->getMapType(0, list), 0);  // reads as an empty cell
    }
    // A colour-1 shot beside them matches nothing.
    start(p);
    // The shot lands next to (0, 1), which looks like colour 1. The group holds just the shot,
    // because matching goes by type and not by the picture.
    land(p, BALL_COLOR_1, 0, 2);
    EXPECT_EQ(p->getSameColorGroup().size(), 1u);
}

// Four cells give two sprites: the repeated (0, 0) counts once, and (1, 5) is not on the top line,
// so only columns 0 and 5 are held.
TEST_F(LevelFileTest, spritesAreHeldOncePerTopColumnInTheSpriteStageOnly) {
    PhysicsScene* p = play(levelJson(0, {{1, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 5}, {3, 0, 1, 5}}));
    EXPECT_EQ(p->getJingLingCount(), 2);
    EXPECT_EQ(p->getJingLingFlag(0), 1);
    EXPECT_EQ(p->getJingLingFlag(5), 1);
    EXPECT_EQ(p->getJingLingFlag(1), 0);
    EXPECT_EQ(p->getJinglingNum(), 0);  // both still held
    // The same kind of top-line ball in a stage of kind 3 holds no sprite.
    PhysicsScene* other = play(levelJson(3, {{1, 0, 0, 0}}));
    EXPECT_EQ(other->getJingLingCount(), 0);
}

TEST_F(LevelFileTest, aMissingOrBrokenFileStartsPlayOnAnEmptyBoard) {
    quill::test::ExpectLog expect("the board stays empty");
    captureLog();
    // Level indexes start at 0 and file names at 1, so index 40 looks for level41.json.
    PhysicsScene* p = playWritten(40);  // no level41.json
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(logLinesContaining("testPath-->" + h->writableDir() + "chapterjson/level41.json"), 1);
    EXPECT_EQ(logLinesContaining("cannot read level file"), 1);
    start(p);
    EXPECT_EQ(boardCount(p), 0);
    EXPECT_EQ(p->getGameType(), 0);
    EXPECT_EQ(GameData::shared()->shengYuQiuShu, 0);

    // The second failure is a file that exists but breaks off in the middle of its JSON; play must
    // start on an empty board all the same.
    p = play("{\"level\":[{\"leixingtype\":1,", 3);
    start(p);
    EXPECT_EQ(boardCount(p), 0);
}

TEST_F(LevelFileTest, theStateDumpListsTheBoardTheFallingAndTheCoins) {
    play(levelJson(1, {{2, 0, 0, 3}, {5, 1, 1, 4}}));
    nlohmann::json out;
    scene->writeState(out);
    EXPECT_EQ(out["scene"], "play");
    ASSERT_EQ(out["play"]["board"].size(), 2u);
    EXPECT_EQ(out["play"]["board"][0],
              (nlohmann::json{{"line", 0}, {"list", 3}, {"type", 2}, {"addType", 0}}));
    EXPECT_EQ(out["play"]["board"][1],
              (nlohmann::json{{"line", 1}, {"list", 4}, {"type", 5}, {"addType", 1}}));
    EXPECT_EQ(out["play"]["falling"], 0);
    EXPECT_EQ(out["play"]["coinsCollected"], 0);
}

TEST_F(LevelFileTest, theRegisteredBuilderMakesAPlaySceneWithItsWorldAndLayer) {
    // The level file has to be on disk before the scene is built, since building it also sets up
    // the board.
    writeFile(levelPath(1), levelJson(1, {{1, 0, 0, 0}}));
    PhysicsScene::registerSceneBuilder();
    quill::Ref<quill::Scene> built = SceneManage::shared()->buildScene(SCENE_TYPE_GAME);
    // SceneManage is shared, so the builder is taken out again once it has served; the scene
    // already built lives on through its reference.
    SceneManage::shared()->setSceneBuilder(SCENE_TYPE_GAME, nullptr);
    auto* s = dynamic_cast<PlayScene*>(built.get());
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getPhysicsWorld(), nullptr);
    EXPECT_EQ(s->getPhysicsWorld()->getGravity(), (quill::Vec2{0.f, -2000.f}));
    EXPECT_FALSE(s->getPhysicsWorld()->isDebugDrawEnabled());
    EXPECT_EQ(s->getPlayLayer(), SceneManage::shared()->getPhysicsScene());
    EXPECT_EQ(s->getPlayLayer()->getParent(), s);
    // Letting go of this reference destroys the scene and its layer, so the plain pointer s must
    // not be used from here on.
    built = nullptr;
    // The layer clears the shared pointer when it goes, so nothing reaches a dead play.
    EXPECT_EQ(SceneManage::shared()->getPhysicsScene(), nullptr);
}
