/*
 * Drives the real map scene by touch, by the back key and through the player record, and checks
 * which level is selected, where the map has scrolled and when the level dialog opens. A test
 * fills GameData first, since the map takes its lit nodes, stars and starting level from there on
 * entry, and then calls enterMap. Choosing another level runs in stages, the marker's hop, its
 * landing and then the dialog, so many checks sit between timed waits. Level indexes count from 0
 * while the dialog and the state dump count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/map/MapFixture.h"

using namespace quill;
using maptest::MapFixture;

namespace {

class SceneMapTest : public MapFixture {
protected:
    // The lowest offset: the map's top edge at the screen's top.
    static constexpr float kTopOffset = -(SceneMap::kMapHeight - H);

    // Takes an index, not a level number: unlock(4) lights indexes 0 to 4, which are levels 1 to
    // 5. Call it before enterMap when the nodes have to be lit.
    void unlock(int highest) { GameData::shared()->pUnlockLevel = highest; }
    void tapNode(int index) { h->tap(nodeOnScreen(index)); }
};

}  // namespace

TEST_F(SceneMapTest, nodesAreLitUpToTheUnlockedLevelAndShowTheirStoredStars) {
    unlock(4);
    GameData::shared()->saveStageInfo(0, 3, 900);
    GameData::shared()->saveStageInfo(1, 2, 800);
    GameData::shared()->saveStageInfo(2, 1, 700);
    enterMap();
    const auto& nodes = map->getLevelNodes();
    ASSERT_EQ(nodes.size(), 102u);
    for (int i = 0; i < 102; ++i) EXPECT_EQ(nodes[i]->isLight(), i <= 4) << "level " << i + 1;
    EXPECT_EQ(nodes[0]->getShownStars(), 3);
    EXPECT_TRUE(nodes[0]->getCrown()->isVisible());
    EXPECT_EQ(nodes[1]->getShownStars(), 2);
    EXPECT_EQ(nodes[2]->getShownStars(), 1);
    // Index 3 is lit but has no stage record, which reads as no stars.
    EXPECT_EQ(nodes[3]->getShownStars(), 0);

    // A locked node takes the touch and does nothing with it.
    tapNode(5);
    // Long enough for a hop and its landing, so a jump started by mistake would have opened the
    // dialog by now.
    h->runSeconds(1.5);
    EXPECT_EQ(map->getSelectedLevel(), 0);
    EXPECT_EQ(map->getMarkerJumping(), 0);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(SceneMapTest, theNodesStandOnThePlacesOfTheLayoutFileAndTheDumpListsThemOnScreen) {
    enterMap();
    nlohmann::json state;
    map->writeState(state);
    ASSERT_EQ(state["nodes"].size(), 102u);
    EXPECT_EQ(state["nodes"][0]["level"], 1);
    EXPECT_EQ(state["nodes"][0]["lit"], true);
    EXPECT_EQ(state["nodes"][1]["lit"], false);
    // The road climbs: each level stands higher on the map than the one before.
    const auto& places = map->getLevelPositions();
    for (int i = 1; i < 102; ++i) EXPECT_GT(places[i].y, places[i - 1].y) << "level " << i + 1;
    // A node's height on the screen is its place on the map plus the map's offset.
    EXPECT_FLOAT_EQ(state["nodes"][101]["y"].get<float>(), places[101].y + map->getMapOffset());
}

TEST_F(SceneMapTest, aDragBelowTwentyPointsStillSelectsTheNodeAndTwentyDoesNot) {
    struct Case {
        float drag;
        bool selects;
    } cases[] = {{19.f, true}, {20.f, false}, {35.f, false}};
    for (const Case& c : cases) {
        // Each case gets its own fixture and map; otherwise the level selected by the 19-point
        // drag would still be selected when the 20-point case is checked.
        SetUp();
        unlock(3);
        enterMap();
        // Dragging down moves the map and the node with the finger.
        Vec2 at = nodeOnScreen(1);
        h->touchDown(at);
        h->runFrames(1);
        // The node moves along with the finger, so the lift is still over it in all three cases.
        // What decides is the distance: 19 selects, 20 is already a drag.
        h->touchMove(at - Vec2{0.f, c.drag});
        h->runFrames(1);
        h->touchUp(at - Vec2{0.f, c.drag});
        h->runFrames(1);
        EXPECT_EQ(map->getSelectedLevel() == 1, c.selects) << "drag " << c.drag;
        EXPECT_EQ(map->getMarkerJumping() == 1, c.selects) << "drag " << c.drag;
        TearDown();
    }
}

TEST_F(SceneMapTest, aTouchThatStartsOffANodeSelectsNothingWhereverItIsLifted) {
    unlock(3);
    enterMap();
    Vec2 node = nodeOnScreen(2);
    // A spot level with the node but near the opposite edge of the screen: a node at x 300 gives
    // 40, one at x 100 gives 440.
    Vec2 empty{node.x < 240 ? 440.f : 40.f, node.y};
    // The first touch presses level 2 and leaves it by a drag; the second
    // must not inherit that press.
    h->drag(nodeOnScreen(1), nodeOnScreen(1) - Vec2{0.f, 40.f}, 4);
    h->runSeconds(1);
    // The drag and its glide have moved the map, so the node's place on the screen has to be read
    // again.
    node = nodeOnScreen(2);
    h->touchDown(empty);
    h->runFrames(1);
    h->touchUp(node);
    h->runFrames(1);
    EXPECT_EQ(map->getSelectedLevel(), 0);
    EXPECT_EQ(map->getMarkerJumping(), 0);
    EXPECT_FALSE(dialogOpen());
}

TEST_F(SceneMapTest, theMarkersLevelOpensAtOnceAnotherOnlyAfterTheJumpAndLanding) {
    unlock(3);
    enterMap();
    tapNode(0);
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(map->getChapterInfor()->getLevelNumber(), 1);
    // The dialog takes 0.5 s to leave, and the wait of 0.6 s outlasts it, so the next tap falls on
    // the map.
    map->getChapterInfor()->layerDisappear(0.5f);
    h->runSeconds(0.6);
    ASSERT_FALSE(dialogOpen());

    tapNode(2);
    EXPECT_EQ(map->getMarkerJumping(), 1);
    EXPECT_FALSE(map->isInputEnabled());
    EXPECT_FALSE(dialogOpen());
    // The hop is over before the landing; the dialog waits for the landing.
    h->runSeconds(0.45);
    EXPECT_EQ(map->getMarkerJumping(), 0);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(map->getMarker()->getPosition(), map->getLevelPositions()[2]);
    h->runSeconds(0.5);
    EXPECT_TRUE(dialogOpen());
    EXPECT_TRUE(map->isInputEnabled());
    EXPECT_EQ(GameData::shared()->curLevelIndex, 2);
    EXPECT_EQ(map->getChapterInfor()->getLevelNumber(), 3);
    EXPECT_EQ(map->getChapterInfor()->getGoalText()->getString(),
              XmlDataMgr::getInstance()->getPropValue(1, XmlDataMgr::kStageInfo));
}

TEST_F(SceneMapTest, afterADragTheMapGlidesOnePointSlowerEachFrameWithinItsLimits) {
    // Starting from a level in the middle of the road leaves the map room to glide without being
    // cut short at an end.
    GameData::shared()->curLevelIndex = 50;
    enterMap();
    // A drag whose last move was +10 points.
    Vec2 p{240.f, 400.f};
    h->touchDown(p);
    h->runFrames(1);
    // No frame runs between the last move and the lift, so the glide starts from a speed of 10.
    h->touchMove(p + Vec2{0.f, 10.f});
    h->touchUp(p + Vec2{0.f, 10.f});
    std::vector<float> steps;
    // Read after the lift, so the list holds the glide alone: 9 + 8 + ... + 1, which is 45 points,
    // then standstill.
    float last = map->getMapOffset();
    for (int i = 0; i < 12; ++i) {
        h->runFrames(1);
        steps.push_back(map->getMapOffset() - last);
        last = map->getMapOffset();
    }
    const std::vector<float> expected{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(steps, expected);
    EXPECT_FALSE(map->isGliding());

    // Flung far either way, the map stops at its ends.
    h->drag({240.f, 100.f}, {240.f, 780.f}, 3);
    h->drag({240.f, 100.f}, {240.f, 780.f}, 3);
    h->runSeconds(2);
    EXPECT_FLOAT_EQ(map->getMapOffset(), 0.f);
    // Dragging up brings the offset to 0, the bottom of the map; dragging down takes it below zero
    // as far as kTopOffset.
    for (int i = 0; i < 10; ++i) h->drag({240.f, 780.f}, {240.f, 20.f}, 3);
    h->runSeconds(2);
    EXPECT_FLOAT_EQ(map->getMapOffset(), kTopOffset);
    // The side pieces keep to half the map's speed.
    EXPECT_FLOAT_EQ(map->getLeftSide()->getPositionY(),
                    map->getLeftSide()->getContentSize().height / 2 + kTopOffset / 2);
}

TEST_F(SceneMapTest, onlyTheFirstMapOfARunScrollsToTheLevelAsAnAnimation) {
    GameData::shared()->curLevelIndex = 50;
    // The fixture clears this flag in SetUp, so the test must set it again before the map is
    // built.
    SceneMap::fristEnterMap = true;
    enterMap(false);
    h->runFrames(1);
    // The map node is placed by its middle, so half its height means offset 0: the scroll starts
    // from the bottom.
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionY(), map->getMapNode()->getContentSize().height / 2);
    EXPECT_FALSE(map->isInputEnabled());
    h->runSeconds(0.2 + 0.25);  // halfway through the 0.5 s of level 50
    // getMapOffset already gives the end of the scroll while the node is still on its way, so the
    // progress has to be read from the node's own position. Both values are negative, and halfway
    // lies between 0 and the target.
    const float target = map->getMapOffset();
    const float now = map->getMapNode()->getPositionY() - map->getMapNode()->getContentSize().height / 2;
    EXPECT_LT(now, 0.f);
    EXPECT_GT(now, target);
    h->runSeconds(0.4);
    EXPECT_FLOAT_EQ(map->getMapNode()->getPositionY() - map->getMapNode()->getContentSize().height / 2,
                    target);
    // The level ends in the middle of the screen.
    EXPECT_NEAR(nodeOnScreen(50).y, H / 2, 1.f);
    EXPECT_FALSE(SceneMap::fristEnterMap);

    // The next map of the run is there at once.
    mapScene = nullptr;
    enterMap(false);
    h->runFrames(1);
    EXPECT_NEAR(nodeOnScreen(50).y, H / 2, 1.f);
}

TEST_F(SceneMapTest, aLevelAlreadyNearTheMiddleDoesNotScrollTheMap) {
    enterMap();
    // The first level whose node stands in the middle band at offset 0.
    int inBand = -1;
    for (int i = 0; i < 102 && inBand < 0; ++i)
        if (std::fabs(map->getLevelPositions()[i].y - H / 2) < 90.f) inBand = i;
    // Stops here if no node is in the band, since inBand is used as an index below.
    ASSERT_GE(inBand, 0);
    unlock(inBand);
    map->setTouchLevelIndex(inBand, false);
    EXPECT_FLOAT_EQ(map->getMapOffset(), 0.f);
    EXPECT_EQ(map->getMarker()->getPosition(), map->getLevelPositions()[inBand]);
}

TEST_F(SceneMapTest, nextAfterAWinShowsTheWonLevelThenJumpsToTheNewOneAndOpensItsDialog) {
    unlock(2);
    // Index 2 is level 3, the new one. With goNextLevel set, the map first puts the marker on
    // index 1, the level just won, and clears the flag so that a later map does not repeat the
    // move.
    GameData::shared()->curLevelIndex = 2;  // the win dialog moved on from level 2
    GameData::shared()->goNextLevel = true;
    enterMap(false);
    h->runFrames(1);
    EXPECT_FALSE(GameData::shared()->goNextLevel);
    EXPECT_EQ(map->getSelectedLevel(), 1);
    EXPECT_EQ(map->getMarker()->getPosition(), map->getLevelPositions()[1]);
    // These two waits bracket the start of the jump: nothing has moved after 0.95 s, and 0.1 s
    // later the marker is jumping. The 1.2 s that follow cover the hop and the landing.
    h->runSeconds(0.95);
    EXPECT_EQ(map->getMarkerJumping(), 0);
    EXPECT_FALSE(dialogOpen());
    h->runSeconds(0.1);
    EXPECT_EQ(map->getMarkerJumping(), 1);
    EXPECT_EQ(map->getSelectedLevel(), 2);
    h->runSeconds(1.2);
    ASSERT_TRUE(dialogOpen());
    EXPECT_EQ(map->getChapterInfor()->getLevelNumber(), 3);
}

TEST_F(SceneMapTest, backClosesTheDialogFirstAndThenLeavesForTheCover) {
    enterMap();
    tapNode(0);
    ASSERT_TRUE(dialogOpen());
    h->pressBack();
    // Lets the dialog finish closing, so that the second press meets the bare map.
    h->runSeconds(0.6);
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(SceneManage::shared()->getSceneMap(), map);
    h->pressBack();
    // The map gives up its place in SceneManage within the key press itself, with no frame run in
    // between.
    EXPECT_EQ(SceneManage::shared()->getSceneMap(), nullptr);
    EXPECT_EQ(SceneLoading::getTarget(), SCENE_TYPE_COVER);
}
