// The purchase popup as the play HUD opens it, for a prop the player has
// none of: play stands still while it is open and goes on however it closes.
#include <gtest/gtest.h>

#include <string>

#include "engine/events/NotificationCenter.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/playui/UiGameLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "tests/game/playui/GameDialogFixture.h"

using namespace quill;

namespace {

struct DaoJuPopLayerPlayTest : dialogtest::GameDialogFixture {
    int updates = 0;

    void SetUp() override {
        GameDialogFixture::SetUp();
        NotificationCenter::getInstance()->addObserver(this, DaoJuPopLayer::kUpdateNotification,
                                                       [this](RefCounted*) { ++updates; });
    }
    void TearDown() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        GameDialogFixture::TearDown();
    }

    // As the HUD opens it: coins (diamonds for the pierce ball), the HUD's
    // price, the badge, origin 1, on the HUD at z-order 10.
    DaoJuPopLayer* openOnHud(PhysicsScene* p, PROPS_TYPE type, int price) {
        Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(type, type == PROPS_CHUANCHI ? 2 : 1, price, true);
        if (!popup) return nullptr;
        popup->setOrigin(DaoJuPopLayer::kOriginGame);
        p->getUiGameLayer()->addChild(popup, 10);
        h->runFrames(1);
        return popup.get();
    }
};

}  // namespace

// Closing, Back, a purchase and a purchase refused for lack of coins all
// close the popup and resume play; only the purchase charges, and in play
// the refusal is a toast, never the shop.
TEST_F(DaoJuPopLayerPlayTest, playStandsStillWhileItIsOpenAndGoesOnHoweverItCloses) {
    struct Case {
        const char* how;
        int coins;
        int coinsAfter, bombsAfter;
        const char* toast;  // on the HUD, or null
    };
    const Case cases[] = {
        {"close", 1000, 1000, 0, nullptr},
        {"back", 1000, 1000, 0, nullptr},
        {"buy", 1000, 680, 1, "Purchase complete!"},
        {"buy", 319, 319, 0, "Not enough coins to buy this."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " with " + std::to_string(c.coins));
        PhysicsScene* p = startPlay();
        ASSERT_NE(p, nullptr);
        GameData::shared()->pPropsNum_ZhaDan = 0;
        GameData::shared()->pJinbiNumber = c.coins;
        ASSERT_FALSE(p->isPaused());
        DaoJuPopLayer* popup = openOnHud(p, PROPS_ZHADAN, 320);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(p->isPaused());

        Ref<DaoJuPopLayer> keep(popup);
        if (std::string(c.how) == "close") h->tap(popup->getCloseButton()->convertToWorldSpaceAR({0.f, 0.f}));
        if (std::string(c.how) == "back") h->pressBack();
        if (std::string(c.how) == "buy") h->tap(popup->getConfirmButton()->convertToWorldSpaceAR({0.f, 0.f}));

        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_FALSE(p->isPaused());
        EXPECT_EQ(pauseOn(p), nullptr) << "Back did not also open the pause dialog";
        EXPECT_EQ(backsBeneath, 0);
        EXPECT_EQ(GameData::shared()->pJinbiNumber, c.coinsAfter);
        EXPECT_EQ(GameData::shared()->pPropsNum_ZhaDan, c.bombsAfter);
        EXPECT_EQ(updates, 0) << "play reads the counts itself";
        PopupToolsLayer* toast = PopupToolsLayer::getCurrentPopup();
        if (c.toast) {
            ASSERT_NE(toast, nullptr);
            EXPECT_EQ(toast->getKind(), PopupToolsLayer::kToast);
            EXPECT_EQ(toast->getParent(), p->getUiGameLayer());
            EXPECT_EQ(toast->getMessage()->getString(), c.toast);
        } else {
            EXPECT_EQ(toast, nullptr);
        }
        h->runSeconds(PopupToolsLayer::getToastTime());
    }
}
