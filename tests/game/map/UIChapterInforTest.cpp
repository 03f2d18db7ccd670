/*
 * Drives the level info dialog as the map opens it: pressing play with different numbers of lives,
 * changing the bird, setting the stage kind, and the prop slots. Each test first puts its values
 * into the shared GameData, then open() enters the map, taps the first node and keeps the dialog
 * it finds. The checks read the dialog's widgets, GameData and the map's children after running
 * frames, since closing, starting play and refreshing take game time.
 */
#include <gtest/gtest.h>

#include "engine/events/NotificationCenter.h"
#include "game/data/Tools.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/NiaoSpineNode.h"
#include "game/shops/UIDialogLifeShop.h"
#include "tests/game/map/MapFixture.h"

using namespace quill;
using maptest::MapFixture;

namespace {

class UIChapterInforTest : public MapFixture {
protected:
    // Null until open() sets it; a raw pointer that holds no reference to the dialog.
    UIChapterInfor* dialog = nullptr;

    // A failed assertion in here leaves only this function, so the calling test still goes on.
    void open() {
        enterMap();
        h->tap(nodeOnScreen(0));
        dialog = map->getChapterInfor();
        ASSERT_TRUE(dialogOpen());
        h->runSeconds(0.7);  // fallen in
    }
    // The lowest visible index, or -1 when no bird shows; a bird that is null counts as hidden.
    int visibleBird() const {
        for (int i = 0; i < 3; ++i)
            if (dialog->getBird(i) && dialog->getBird(i)->isVisible()) return i;
        return -1;
    }
    // Counts direct children only, and an object of a class derived from T counts too.
    template <class T>
    static int countOn(Node* n) {
        int c = 0;
        for (const Ref<Node>& child : n->getChildren()) c += dynamic_cast<T*>(child.get()) != nullptr;
        return c;
    }
};

}  // namespace

TEST_F(UIChapterInforTest, playSpendsFiveLivesOnlyWithFiveOrMoreAndRestartsTheRefillFromFull) {
    // Five lives are the price: 5 leaves 0, while 4 is refused. At 29 a refill is already running
    // and keeps its start time; only a full 30 starts the refill anew.
    struct Case {
        int lives;
        bool plays;
        bool refillRestarts;
    } cases[] = {{5, true, false}, {4, false, false}, {29, true, false}, {30, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        // Each case gets its own fixture, inside the SetUp and TearDown the framework runs around
        // the whole test, so both must bear two calls in a row.
        SetUp();
        GameData::shared()->pLifeNumber = c.lives;
        // Recent, so the map restores no life during the test.
        const long started = Tools::getNowTimeSec() - 10;
        GameData::shared()->pRestoreLifeStartTime = started;
        open();
        tapOn(dialog->getPlayButton());
        h->runSeconds(0.6);
        if (c.plays) {
            EXPECT_EQ(GameData::shared()->pLifeNumber, c.lives - 5);
            EXPECT_EQ(GameData::shared()->pRestoreLifeStartTime,
                      c.refillRestarts ? Tools::getNowTimeSec() - 1 : started);
            EXPECT_TRUE(dialogOpen());
            // The heart reaches the button, bursts, and play starts a second later.
            h->runSeconds(1.7);
            EXPECT_EQ(SceneLoading::getTarget(), SCENE_TYPE_GAME);
            EXPECT_EQ(SceneManage::shared()->getSceneMap(), nullptr);
            // Dropping the instance makes the next shared() load the record again, so the count
            // comes from storage and not from memory.
            GameData::destroyInstance();
            EXPECT_EQ(GameData::shared()->pLifeNumber, c.lives - 5) << "saved";
        } else {
            EXPECT_EQ(GameData::shared()->pLifeNumber, c.lives);
            EXPECT_FALSE(dialogOpen());
            EXPECT_EQ(countOn<UIDialogLifeShop>(map), 1);
            EXPECT_EQ(countOn<PopupToolsLayer>(map), 1);  // "NoLife"
            EXPECT_EQ(SceneManage::shared()->getSceneMap(), map);
        }
        TearDown();
    }
}

TEST_F(UIChapterInforTest, theChangeBirdButtonCyclesTheBirdsAndTheChosenPet) {
    GameData::shared()->pChoosePet = 0;
    open();
    EXPECT_EQ(visibleBird(), 0);
    for (int expected : {1, 2, 0}) {
        tapOn(dialog->getChangeBirdButton());
        EXPECT_EQ(visibleBird(), expected);
        EXPECT_EQ(GameData::shared()->pChoosePet, expected);
    }
    // The next opening starts from the chosen pet.
    tapOn(dialog->getChangeBirdButton());
    // The wait outlasts the half second of the closing, so the next tap meets the map. The pointer
    // from the first opening is used again afterwards.
    dialog->layerDisappear(0.5f);
    h->runSeconds(0.6);
    h->tap(nodeOnScreen(0));
    EXPECT_EQ(visibleBird(), 1);
}

TEST_F(UIChapterInforTest, goalTextAndKindPictureFollowTheStageKind) {
    open();
    struct Case {
        int kind;
        bool picture;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        dialog->setChapterType(c.kind);
        EXPECT_EQ(dialog->getGoalText()->getString(),
                  XmlDataMgr::getInstance()->getPropValue(c.kind, XmlDataMgr::kStageInfo));
        EXPECT_EQ(dialog->getKindImage()->isVisible(), c.picture) << c.kind;
    }
    // An unknown kind empties the text but does not touch the picture, which kind 3, last in the
    // loop, had hidden; the order of the cases matters here.
    dialog->setChapterType(4);
    EXPECT_EQ(dialog->getGoalText()->getString(), "");
    EXPECT_FALSE(dialog->getKindImage()->isVisible());  // left as it was
    dialog->setChapterInfo(37);
    EXPECT_EQ(dialog->getLevelLabel()->getString(), "37");
}

TEST_F(UIChapterInforTest, propSlotsShowCountsOrTheAddIconAndRefreshAfterAPurchase) {
    GameData::shared()->pPropsNum_ZhaDan = 0;
    GameData::shared()->pPropsNum_QiCai = 2;
    GameData::shared()->pJinbiNumber = 10000;
    open();
    // Slot 1 has a count of 0 and shows the add icon, slot 3 has 2 and shows the number, and slot
    // 2 shows neither.
    EXPECT_FALSE(shown(dialog->getSlotNumber(1)));
    EXPECT_TRUE(shown(dialog->getSlotAddIcon(1)));
    EXPECT_TRUE(shown(dialog->getSlotNumber(3)));
    EXPECT_EQ(dialog->getSlotNumber(3)->getString(), "2");
    EXPECT_TRUE(shown(dialog->getMaxMark()));
    EXPECT_FALSE(shown(dialog->getSlotNumber(2)));
    EXPECT_FALSE(shown(dialog->getSlotAddIcon(2)));

    // The aim slot's button does nothing; the bomb's opens the popup.
    tapOn(dialog->getSlotButton(2));
    EXPECT_EQ(countOn<DaoJuPopLayer>(dialog), 0);
    tapOn(dialog->getSlotButton(1));
    ASSERT_EQ(countOn<DaoJuPopLayer>(dialog), 1);
    // Bought elsewhere: the dialog hears of it and shows it in the next frame.
    GameData::shared()->pPropsNum_ZhaDan = 3;
    NotificationCenter::getInstance()->postNotification(DaoJuPopLayer::kUpdateNotification);
    EXPECT_FALSE(shown(dialog->getSlotNumber(1)));
    h->runFrames(1);
    EXPECT_TRUE(shown(dialog->getSlotNumber(1)));
    EXPECT_EQ(dialog->getSlotNumber(1)->getString(), "3");
    EXPECT_FALSE(shown(dialog->getSlotAddIcon(1)));

    // The popup is still open over the dialog, so the dialog is read from the front of the list
    // and the size has only a lower bound.
    nlohmann::json entries = DialogList::collect(mapScene.get());
    ASSERT_GE(entries.size(), 1u);
    EXPECT_EQ(entries[0]["class"], "UIChapterInfor");
    EXPECT_EQ(entries[0]["level"], 1);
    EXPECT_EQ(entries[0]["props"]["bomb"], 3);
}
