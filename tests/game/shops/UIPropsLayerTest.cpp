/*
 * Plays the props shop as a user would, sending in touches, Back presses and video answers, then
 * reads the scene tree, the player record and the dialog list for the outcome. Each test starts
 * with open(), which sets the coin balance and waits for the shop to settle. Popups and notices
 * are then looked up by type among the shop's direct children. Closing takes time and answers are
 * acted on a frame later, so the frames run between a step and its check matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "game/app/DialogList.h"
#include "game/app/HostEvent.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/Props.h"
#include "game/shops/UIGiftLayer.h"
#include "game/shops/UIPropsLayer.h"
#include "tests/game/shops/ShopFixture.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {

class UIPropsLayerTest : public ShopFixture {
protected:
    // The screen that opens the shop (the map).
    Ref<Layer> opener;
    // Not an owner: the scene tree keeps the shop alive, so a test that reads it after it has
    // closed must hold a Ref of its own.
    UIPropsLayer* shop = nullptr;

    void SetUp() override {
        ShopFixture::SetUp();
        UIPropsLayer::registerAsPropsShop();
        opener = Layer::create();
        scene->addChild(opener, 0);
    }
    void TearDown() override {
        // The factory is set through a static call and would outlast this test, so it is emptied
        // before the next one starts.
        DaoJuPopLayer::setPropsShopFactory({});
        shop = nullptr;
        opener = nullptr;
        ShopFixture::TearDown();
    }

    // Has to return void, because ASSERT_NE leaves the function it stands in with a plain return.
    // The coins are set before the shop is made, so it opens with that balance.
    void open(int coins) {
        GameData::shared()->pJinbiNumber = coins;
        shop = UIPropsLayer::showOn(opener);
        ASSERT_NE(shop, nullptr);
        h->runSeconds(1.0);  // popped in and settled
    }

    // Looks one level down only and matches by dynamic_cast, so subclasses of T count too. The
    // pointers are not owning; call it again after anything has closed.
    template <class T>
    static std::vector<T*> childrenOf(Node* node) {
        std::vector<T*> found;
        for (const Ref<Node>& child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) found.push_back(t);
        return found;
    }
    // Gives null for no card and for several alike, so one null check in the test proves there is
    // exactly one.
    static Props* cardOn(Node* item) {
        std::vector<Props*> cards = childrenOf<Props>(item);
        return cards.size() == 1 ? cards[0] : nullptr;
    }
};

}  // namespace

// Six props with their prices, two of them at a bargain; touching each
// opens the purchase popup for that prop, as opened from the shop, over it.
TEST_F(UIPropsLayerTest, itemsShowTheirPricesAndOpenThePopupForTheirProp) {
    struct Expected {
        PROPS_TYPE type;
        int price;
        bool badge;
    };
    // Listed in item order: item n is checked against expected[n - 1], so item 4 is PROPS_CHUANCHI
    // at 380 with a badge.
    const Expected expected[] = {
        {PROPS_QICAI, 280, false},   {PROPS_ZHUNXIN, 220, true}, {PROPS_ZHADAN, 320, false},
        {PROPS_CHUANCHI, 380, true}, {PROPS_BUSHU5, 280, false}, {PROPS_SHIJIAN10, 280, false},
    };
    open(1000);
    for (int n = 1; n <= UIPropsLayer::kItemCount; ++n) {
        SCOPED_TRACE(n);
        const Expected& e = expected[n - 1];
        ui::Widget* item = shop->getItemWidget(n);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getTag(), n);
        Props* card = cardOn(item);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getType(), e.type);
        EXPECT_EQ(card->getPriceLabel()->getString(), std::to_string(e.price));
        EXPECT_TRUE(card->isPriceVisible());
        EXPECT_EQ(card->getBadge() != nullptr && card->getBadge()->isVisible(), e.badge);

        tapOn(item);
        EXPECT_EQ(item->getScale(), 1.f) << "back to size once released";
        std::vector<DaoJuPopLayer*> popups = childrenOf<DaoJuPopLayer>(shop);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->getLocalZOrder(), UIPropsLayer::kPopupZOrder);
        EXPECT_EQ(popups[0]->getOrigin(), DaoJuPopLayer::kOriginPropsShop);
        EXPECT_EQ(popups[0]->getCard()->getType(), e.type);
        EXPECT_EQ(popups[0]->getCard()->getPrice(), e.price);
        EXPECT_EQ(popups[0]->getCard()->hasBadge(), e.badge);
        // Each popup must be gone before the next item is touched, or the count of one would fail
        // on the next round.
        tapOn(popups[0]->getCloseButton());
        EXPECT_TRUE(childrenOf<DaoJuPopLayer>(shop).empty());
    }
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 1000) << "looking costs nothing";

    // With the six popups closed again, the shop is the only dialog left to collect.
    nlohmann::json dialogs = DialogList::collect(scene.get());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["class"], "UIPropsLayer");
    ASSERT_EQ(dialogs[0]["items"].size(), 6u);
    EXPECT_EQ(dialogs[0]["items"][3], (nlohmann::json{{"prop", 4}, {"price", 380}, {"badge", true}}));
}

// A finger that touches an item grows it, and one slid away and lifted
// elsewhere opens nothing.
TEST_F(UIPropsLayerTest, anItemGrowsUnderTheFingerAndOpensOnlyWhenReleasedOnIt) {
    open(1000);
    ui::Widget* item = shop->getItemWidget(3);
    // Measured before the touch, since the item's growth would change its box.
    Rect box = worldBox(item);
    h->touchDown({box.getMidX(), box.getMidY()});
    h->runFrames(1);
    EXPECT_FLOAT_EQ(item->getScale(), 1.1f);
    h->touchMove({5.f, 5.f});
    h->touchUp({5.f, 5.f});
    h->runFrames(1);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_TRUE(childrenOf<DaoJuPopLayer>(shop).empty());
}

// The free coins: video 504 is asked for; the next frame after the answer
// shows the notice over the shop. Only a watched video is worth coins.
TEST_F(UIPropsLayerTest, theVideoAnswerShowsItsNoticeOverTheShop) {
    struct Case {
        bool watched;
        GIFT_TYPE notice;
        int coins;
    };
    // Both cases start from 100 coins: an unwatched video leaves 100, a watched one adds 20 and
    // makes 120.
    for (const Case& c : {Case{false, GIFT_TYPE_NO_VIDEO, 100}, Case{true, GIFT_TYPE_AD_REWARD, 120}}) {
        SCOPED_TRACE(c.watched);
        // These values are the opposite of what the watched case expects (20 and false), so its
        // checks cannot pass on leftovers.
        UIGiftLayer::setAdRewards(0, true);  // whatever a screen before left there
        open(100);
        // Drops whatever calls came earlier, so the single call counted below is the button's.
        host->calls.clear();
        tapOn(widget(shop, "Button_5"));
        ASSERT_EQ(host->calls.size(), 1u);
        EXPECT_EQ(HostEvent::getEvent(), HostEvent::kShopFreeCoins);

        HostEvent::onResult(HostEvent::kShopFreeCoins, c.watched);
        EXPECT_TRUE(childrenOf<UIGiftLayer>(shop).empty()) << "acted on in the next frame";
        h->runFrames(1);
        std::vector<UIGiftLayer*> notices = childrenOf<UIGiftLayer>(shop);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0]->getLocalZOrder(), UIPropsLayer::kGiftZOrder);
        EXPECT_EQ(notices[0]->getGiftType(), c.notice);
        if (c.watched) {
            EXPECT_EQ(UIGiftLayer::getAdRewardCoins(), 20);
            EXPECT_FALSE(UIGiftLayer::getIsRewardLife());
        }
        EXPECT_EQ(GameData::shared()->pJinbiNumber, c.coins);
        // Further frames would show a second notice if the answer were not used up by the first.
        h->runFrames(5);
        EXPECT_EQ(childrenOf<UIGiftLayer>(shop).size(), 1u) << "one notice per answer";
        EXPECT_EQ(shop->getParent(), opener.get()) << "the shop stays open";
        // The next case opens a shop of its own on the same opener, so this one is taken away
        // first.
        shop->removeFromParent();
    }
}

// Back and the close button both close the shop; neither Back nor a touch
// anywhere on the shop reaches the screen beneath.
TEST_F(UIPropsLayerTest, backAndCloseLeaveUpwardsWithoutReachingTheScreenBeneath) {
    int backsBeneath = 0;
    auto keys = EventListenerKeyboard::create();
    // Hangs on the opener, beneath the shop, and so counts just the Back releases that the shop
    // lets through.
    keys->onKeyReleased = [&](KeyCode k, Event*) { backsBeneath += k == KeyCode::Back; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, opener);

    for (const std::string how : {"back", "close"}) {
        SCOPED_TRACE(how);
        open(100);
        // Keeps the shop alive past its removal, so its parent can still be read as null.
        Ref<UIPropsLayer> keep(shop);
        h->tap({5, 5});
        h->tap({475, 795});
        h->tap({240, 400});
        EXPECT_EQ(boardTouches, 0);

        const float rootY = shop->getRootPanel()->getPositionY();
        if (how == "back")
            h->pressBack();
        else
            tapOn(widget(shop, "CloseButton"));
        EXPECT_TRUE(shop->isClosing());
        // Checked shortly before the end: at 0.45 s the shop is still attached but nearly faded
        // out, and by 0.55 s it is gone.
        h->runSeconds(0.45);
        EXPECT_GT(shop->getRootPanel()->getPositionY(), rootY + 500.f) << "rising out of sight";
        EXPECT_LT(shop->getOpacity(), 40);
        h->runSeconds(0.1);
        EXPECT_EQ(shop->getParent(), nullptr);
        EXPECT_EQ(backsBeneath, 0);
    }
    // Also proves that the listener was working all along, so the zero counts above were the
    // shop's doing.
    h->pressBack();
    EXPECT_EQ(backsBeneath, 1) << "with the shop gone, Back reaches the screen again";
}

// A player short of coins who accepts the offer to visit the shop gets a
// fresh props shop in place of the one the popup was opened from.
TEST_F(UIPropsLayerTest, theOfferToVisitTheShopReplacesTheShopWithANewOne) {
    // 100 coins fall short of the 380 that item 4 costs, so confirming brings up the offer instead
    // of a purchase.
    open(100);
    // Besides allowing the parent check, this stops the first shop's memory from being reused,
    // which could give the new shop the same address and spoil the comparison below.
    Ref<UIPropsLayer> first(shop);
    tapOn(shop->getItemWidget(4));
    DaoJuPopLayer* popup = childrenOf<DaoJuPopLayer>(shop).at(0);
    tapOn(popup->getConfirmButton());
    PopupToolsLayer* box = PopupToolsLayer::getCurrentPopup();
    ASSERT_NE(box, nullptr);
    tapOn(box->getBackground()->getChildByTag(PopupToolsLayer::kTagOk));

    EXPECT_EQ(first->getParent(), nullptr);
    std::vector<UIPropsLayer*> shops = childrenOf<UIPropsLayer>(opener);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_NE(shops[0], first.get());
    EXPECT_EQ(shops[0]->getLocalZOrder(), UIPropsLayer::kShopZOrder);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 100);
}
