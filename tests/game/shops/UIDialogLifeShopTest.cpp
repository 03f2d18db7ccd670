#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/ui/ListView.h"
#include "game/app/HostEvent.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/UIDialogLifeShop.h"
#include "game/shops/UIGiftLayer.h"
#include "tests/game/shops/ShopFixture.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {

class UIDialogLifeShopTest : public ShopFixture {
protected:
    // The screen that opens the shop (the map, or an end-of-play dialog).
    Ref<Layer> opener;
    Ref<UIDialogLifeShop> shop;

    void SetUp() override {
        ShopFixture::SetUp();
        opener = Layer::create();
        scene->addChild(opener, 0);
    }
    void TearDown() override {
        shop = nullptr;
        opener = nullptr;
        ShopFixture::TearDown();
    }

    void open(int coins, int lives) {
        GameData::shared()->pJinbiNumber = coins;
        GameData::shared()->pLifeNumber = lives;
        shop = UIDialogLifeShop::create();
        ASSERT_TRUE(shop);
        opener->addChild(shop, 10);
        h->runSeconds(0.5);  // settled
    }

    ui::Widget* packButton(int pack) {
        auto* list = dynamic_cast<ui::ListView*>(widget(shop.get(), "ListView_1"));
        if (!list || list->getItemCount() <= static_cast<std::size_t>(pack)) return nullptr;
        return widget(list->getItem(static_cast<std::size_t>(pack)), "Button_2");
    }

    // Taps a pack's buy button, scrolling the list until the button shows
    // whole inside it (rows outside the list take no touch).
    void buy(int pack) {
        ui::Widget* button = packButton(pack);
        ASSERT_NE(button, nullptr) << "pack " << pack;
        auto* list = widget(shop.get(), "ListView_1");
        for (int tries = 0; tries < 8 && !contains(worldBox(list), worldBox(button)); ++tries) {
            Rect l = worldBox(list);
            float dy = worldBox(button).getMidY() < l.getMidY() ? 60.f : -60.f;
            h->drag({l.getMidX(), l.getMidY()}, {l.getMidX(), l.getMidY() + dy}, 10);
            h->runSeconds(1);  // the coasting stops
        }
        ASSERT_TRUE(contains(worldBox(list), worldBox(button))) << "pack " << pack << " cannot be shown";
        tapOn(button);
    }

    // What a relaunch would read.
    static std::pair<int, int> savedCoinsAndLives() {
        GameData::destroyInstance();
        return {GameData::shared()->pJinbiNumber, GameData::shared()->pLifeNumber};
    }

    // The video notices the shop put on node.
    static std::vector<UIGiftLayer*> noticesOn(Node* node) {
        std::vector<UIGiftLayer*> found;
        for (const Ref<Node>& child : node->getChildren())
            if (auto* gift = dynamic_cast<UIGiftLayer*>(child.get())) found.push_back(gift);
        return found;
    }
};

}  // namespace

// Each pack trades its coins for its lives and is saved; a pack the player
// cannot afford says so and changes nothing; the shop stays open throughout.
TEST_F(UIDialogLifeShopTest, packsTradeCoinsForLivesUncappedAndRefuseWhatCannotBePaid) {
    struct Step {
        int pack;
        int coins, lives;  // after the tap
        const char* toast;
    };
    struct Case {
        int coins, lives;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {150, 3, {{0, 50, 8, "Purchase complete!"}, {1, 50, 8, "Not enough coins!"}}},
        {1000, 29, {{3, 200, 79, "Purchase complete!"}}},  // not capped at 30
        {800, 0, {{3, 0, 50, "Purchase complete!"}}},      // exactly the price
        {399, 1, {{2, 399, 1, "Not enough coins!"}, {1, 199, 12, "Purchase complete!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        open(c.coins, c.lives);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.pack);
            buy(s.pack);
            if (HasFatalFailure()) return;
            EXPECT_EQ(GameData::shared()->pJinbiNumber, s.coins);
            EXPECT_EQ(GameData::shared()->pLifeNumber, s.lives);
            ASSERT_NE(PopupToolsLayer::getCurrentPopup(), nullptr);
            EXPECT_EQ(PopupToolsLayer::getCurrentPopup()->getParent(), shop.get());
            EXPECT_EQ(PopupToolsLayer::getCurrentPopup()->getMessage()->getString(), s.toast);
            h->runSeconds(PopupToolsLayer::getToastTime());
        }
        EXPECT_EQ(shop->getParent(), opener.get()) << "the shop stays open";
        const Step& last = c.steps.back();
        EXPECT_EQ(savedCoinsAndLives(), std::make_pair(last.coins, last.lives));
        shop->removeFromParent();
    }
}

// The free life: the shop asks the host for video 512; on the next frame
// after the answer the notice opens on the shop's opener (no map is held
// during play) and the shop leaves at once. The life comes only with a
// watched video.
TEST_F(UIDialogLifeShopTest, theVideoAnswerOpensItsNoticeAndClosesTheShop) {
    struct Case {
        bool watched;
        GIFT_TYPE notice;
        int lives;
    };
    for (const Case& c : {Case{false, GIFT_TYPE_NO_VIDEO, 3}, Case{true, GIFT_TYPE_AD_REWARD, 4}}) {
        SCOPED_TRACE(c.watched);
        open(150, 3);
        host->calls.clear();
        tapOn(widget(shop.get(), "FreeButton"));
        ASSERT_EQ(host->calls.size(), 1u);
        EXPECT_EQ(HostEvent::getEvent(), HostEvent::kLifeShopFreeLife);

        HostEvent::onResult(HostEvent::kLifeShopFreeLife, c.watched);
        EXPECT_TRUE(noticesOn(opener).empty()) << "acted on in the next frame";
        h->runFrames(1);
        std::vector<UIGiftLayer*> notices = noticesOn(opener);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0]->getLocalZOrder(), 10);
        EXPECT_EQ(notices[0]->getGiftType(), c.notice);
        if (c.watched) {
            EXPECT_EQ(UIGiftLayer::getAdRewardCoins(), 1);
            EXPECT_TRUE(UIGiftLayer::getIsRewardLife());
        }
        EXPECT_TRUE(shop->isClosing());
        h->runFrames(1);
        EXPECT_EQ(shop->getParent(), nullptr) << "left at once";
        EXPECT_EQ(GameData::shared()->pLifeNumber, c.lives);
        EXPECT_EQ(GameData::shared()->pJinbiNumber, 150);

        h->runFrames(5);
        EXPECT_EQ(noticesOn(opener).size(), 1u) << "one notice per answer";
        notices[0]->removeFromParent();
    }
}

// Back closes the shop like its close button, and the screen beneath does
// not hear it; nothing beneath is touched while the shop is up.
TEST_F(UIDialogLifeShopTest, backAndCloseLeaveTheShopWithoutReachingTheScreenBeneath) {
    int backsBeneath = 0;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { backsBeneath += k == KeyCode::Back; };
    keys->onKeyReleased = [&](KeyCode k, Event*) { backsBeneath += k == KeyCode::Back; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, opener);

    auto close = [&](const char* how) {
        if (std::string(how) == "back")
            h->pressBack();
        else
            tapOn(widget(shop.get(), "CloseButton"));
    };
    for (const char* how : {"back", "close"}) {
        SCOPED_TRACE(how);
        open(150, 3);
        EXPECT_EQ(UIDialogLifeShop::getCurrent(), shop.get());
        h->tap({5, 5});
        h->tap({475, 795});
        EXPECT_EQ(boardTouches, 0);

        close(how);
        EXPECT_TRUE(shop->isClosing());
        h->runSeconds(0.5);
        EXPECT_EQ(shop->getParent(), nullptr);
        EXPECT_EQ(backsBeneath, 0);
        EXPECT_EQ(GameData::shared()->pLifeNumber, 3);
        shop = nullptr;
    }
    h->pressBack();
    EXPECT_EQ(backsBeneath, 2) << "with the shop gone, Back reaches the screen again";
    h->tap({5, 5});
    EXPECT_EQ(boardTouches, 1);
}
