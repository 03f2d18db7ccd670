#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/NotificationCenter.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/app/DialogList.h"
#include "game/playui/DialogAnimation.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/Props.h"
#include "tests/game/shops/ShopFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {

// The screen that opens the popup outside play (the level info dialog, the
// props shop): a dialog of the game's pattern on a screen beneath it.
class Opener : public Layer, public DialogAnimation {
public:
    Opener() : DialogAnimation(this) {}
};

class DaoJuPopLayerTest : public ShopFixture {
protected:
    Ref<Layer> screen;
    Ref<Opener> opener;
    Ref<DaoJuPopLayer> popup;
    int updates = 0;

    void SetUp() override {
        ShopFixture::SetUp();
        screen = Layer::create();
        scene->addChild(screen, 0);
        opener = makeRef<Opener>();
        screen->addChild(opener, 10);
        NotificationCenter::getInstance()->addObserver(this, DaoJuPopLayer::kUpdateNotification,
                                                       [this](RefCounted*) { ++updates; });
    }
    void TearDown() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        DaoJuPopLayer::setPropsShopFactory({});
        popup = nullptr;
        opener = nullptr;
        screen = nullptr;
        ShopFixture::TearDown();
    }

    void open(PROPS_TYPE type, int price, int coins, int origin = DaoJuPopLayer::kOriginChapterInfo) {
        GameData::shared()->pJinbiNumber = coins;
        popup = DaoJuPopLayer::create(type, 1, price, true);
        ASSERT_TRUE(popup);
        popup->setOrigin(origin);
        opener->addChild(popup, 0);
        h->runFrames(1);
    }

    // What the state dump says of the popup.
    nlohmann::json popupState() {
        for (const nlohmann::json& d : DialogList::collect(scene.get()))
            if (d["class"] == "DaoJuPopLayer") return d;
        return {};
    }

    std::vector<HostValue> purchaseReport() const {
        for (const HostCall& c : host->calls)
            if (c.method == "onPurchaseItem") return c.args;
        return {};
    }

    static Node* boxButton(int tag) {
        PopupToolsLayer* box = PopupToolsLayer::getCurrentPopup();
        return box && box->getBackground() ? box->getBackground()->getChildByTag(tag) : nullptr;
    }
};

}  // namespace

// Minus never takes the quantity below 1; the total and the red warning
// follow every press, on screen and in the state dump.
TEST_F(DaoJuPopLayerTest, quantityStaysAtLeastOneAndTheTotalAndWarningFollowIt) {
    open(PROPS_ZHADAN, 320, 500);
    struct Step {
        const char* press;
        int quantity, total;
        bool warning;
    };
    const Step steps[] = {
        {"", 1, 320, false},     {"minus", 1, 320, false}, {"plus", 2, 640, true},   {"plus", 3, 960, true},
        {"minus", 2, 640, true}, {"minus", 1, 320, false}, {"minus", 1, 320, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " to " + std::to_string(s.quantity));
        if (std::string(s.press) == "minus") tapOn(popup->getMinusButton());
        if (std::string(s.press) == "plus") tapOn(popup->getPlusButton());
        EXPECT_EQ(popup->getQuantityLabel()->getString(), std::to_string(s.quantity));
        EXPECT_EQ(popup->getTotalLabel()->getString(), std::to_string(s.total));
        EXPECT_EQ(popup->getWarning()->isVisible(), s.warning);
        nlohmann::json state = popupState();
        EXPECT_EQ(state["propType"], PROPS_ZHADAN);
        EXPECT_EQ(state["quantity"], s.quantity);
        EXPECT_EQ(state["total"], s.total);
        EXPECT_EQ(state["notEnough"], s.warning);
    }
    EXPECT_EQ(popup->getWarning()->getString(), "Not enough coins!");
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 500) << "pressing buys nothing";
}

// A purchase outside play adds the props, takes the coins, saves, reports
// to analytics, tells the opener through "PropsItemUpdate", says so in a
// toast on the opener and closes. Exactly enough coins is enough.
TEST_F(DaoJuPopLayerTest, buyingAddsThePropsTakesTheCoinsSavesAndTellsTheOpener) {
    struct Case {
        int origin;
        PROPS_TYPE type;
        int price, coins, pluses;
        int coinsAfter, bought;
    };
    const Case cases[] = {
        {DaoJuPopLayer::kOriginChapterInfo, PROPS_QICAI, 280, 1000, 2, 160, 3},
        {DaoJuPopLayer::kOriginPropsShop, PROPS_ZHADAN, 320, 320, 0, 0, 1},
        {DaoJuPopLayer::kOriginPropsShop, PROPS_SHIJIAN10, 280, 560, 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int before = GameData::shared()->getSkillItemCount(c.type);
        updates = 0;
        host->calls.clear();
        open(c.type, c.price, c.coins, c.origin);
        for (int i = 0; i < c.pluses; ++i) tapOn(popup->getPlusButton());
        tapOn(popup->getConfirmButton());

        EXPECT_EQ(popup->getParent(), nullptr) << "closed";
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(purchaseReport(),
                  (std::vector<HostValue>{std::to_string(c.type), c.bought, double(c.price)}));
        ASSERT_NE(PopupToolsLayer::getCurrentPopup(), nullptr);
        EXPECT_EQ(PopupToolsLayer::getCurrentPopup()->getParent(), opener.get());
        EXPECT_EQ(PopupToolsLayer::getCurrentPopup()->getMessage()->getString(), "Purchase complete!");
        h->runSeconds(PopupToolsLayer::getToastTime());

        GameData::destroyInstance();  // what a relaunch reads
        EXPECT_EQ(GameData::shared()->pJinbiNumber, c.coinsAfter);
        EXPECT_EQ(GameData::shared()->getSkillItemCount(c.type), before + c.bought);
    }
}

// Short of coins outside play, confirm asks whether to visit the props
// shop and charges nothing. Close and Cancel leave the popup as it was; OK
// puts a new props shop over the opener's screen in the opener's place.
TEST_F(DaoJuPopLayerTest, tooFewCoinsOutsidePlayOfferTheShopInTheOpenersPlace) {
    Ref<Layer> shop = Layer::create();
    int shopsMade = 0;
    DaoJuPopLayer::setPropsShopFactory([&]() -> Ref<Node> {
        ++shopsMade;
        return shop;
    });
    open(PROPS_CHUANCHI, 380, 379, DaoJuPopLayer::kOriginPropsShop);
    EXPECT_TRUE(popup->getWarning()->isVisible());
    for (int tag : {PopupToolsLayer::kTagClose, PopupToolsLayer::kTagCancel}) {
        SCOPED_TRACE(tag);
        tapOn(popup->getConfirmButton());
        PopupToolsLayer* box = PopupToolsLayer::getCurrentPopup();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParent(), popup.get());
        EXPECT_EQ(box->getMessage()->getString(), "Not enough coins. Visit the shop for free coins?");
        tapOn(boxButton(tag));
        EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), nullptr);
        EXPECT_EQ(popup->getParent(), opener.get()) << "the popup stays";
    }
    tapOn(popup->getConfirmButton());
    tapOn(boxButton(PopupToolsLayer::kTagOk));
    EXPECT_EQ(shopsMade, 1);
    EXPECT_EQ(shop->getParent(), screen.get());
    EXPECT_EQ(shop->getLocalZOrder(), DaoJuPopLayer::kShopZOrder);
    EXPECT_EQ(opener->getParent(), nullptr) << "the shop replaces the opener";
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), nullptr) << "the question box went";
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 379);
    EXPECT_EQ(GameData::shared()->getSkillItemCount(PROPS_CHUANCHI), 1);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(purchaseReport().empty());
}

// With no props shop to open, OK only closes the question: the player keeps
// the popup and the opener rather than losing both.
TEST_F(DaoJuPopLayerTest, withNoShopToOpenTheOfferKeepsThePopup) {
    quill::test::ExpectLog expect("no props shop could be opened");
    open(PROPS_ZHUNXIN, 220, 0);
    tapOn(popup->getConfirmButton());
    tapOn(boxButton(PopupToolsLayer::kTagOk));
    EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), nullptr);
    EXPECT_EQ(popup->getParent(), opener.get());
    EXPECT_EQ(opener->getParent(), screen.get());
}

// The popup is modal: touches beside it and Back stop at it; Back and the
// close button close it without buying.
TEST_F(DaoJuPopLayerTest, backAndCloseCloseItAndNothingBeneathHearsATouchOrBack) {
    int backsBeneath = 0;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { backsBeneath += k == KeyCode::Back; };
    keys->onKeyReleased = [&](KeyCode k, Event*) { backsBeneath += k == KeyCode::Back; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, opener);
    for (const char* how : {"back", "close"}) {
        SCOPED_TRACE(how);
        open(PROPS_ZHADAN, 320, 1000);
        h->tap({5, 5});
        h->tap({475, 795});
        EXPECT_EQ(boardTouches, 0);
        if (std::string(how) == "back")
            h->pressBack();
        else
            tapOn(popup->getCloseButton());
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(backsBeneath, 0);
    }
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 1000);
    EXPECT_EQ(updates, 0);
    h->pressBack();
    EXPECT_EQ(backsBeneath, 2) << "with the popup gone, Back reaches the opener again";
}

// The card: the prop's own icon, the badge only when asked, the diamond
// only for currency 2, and the price line shown and hidden as one.
TEST_F(DaoJuPopLayerTest, theCardShowsItsPropsIconBadgeAndPriceLine) {
    struct Case {
        PROPS_TYPE type;
        int currency;
        bool badge;
        const char *icon, *currencyIcon;
    };
    const Case cases[] = {
        {PROPS_QICAI, 0, false, "skill4.png", "icon1.png"},
        {PROPS_ZHUNXIN, 1, true, "skill2.png", "icon1.png"},
        {PROPS_CHUANCHI, 2, true, "skill1.png", "icon3.png"},
        {PROPS_SHIJIAN10, 0, false, "skill8.png", "icon1.png"},
    };
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<Props> card = Props::create(c.type, c.currency, 380, c.badge);
        ASSERT_TRUE(card);
        ASSERT_NE(card->getIcon(), nullptr);
        EXPECT_TRUE(
            card->getIcon()->isFrameDisplayed(frames->getSpriteFrameByName(std::string("img/ui/") + c.icon)));
        EXPECT_TRUE(card->getCurrencyIcon()->isFrameDisplayed(
            frames->getSpriteFrameByName(std::string("img/ui/") + c.currencyIcon)));
        EXPECT_EQ(card->getBadge() != nullptr, c.badge);
        EXPECT_EQ(card->getPriceLabel()->getString(), "380");
        EXPECT_TRUE(card->isPriceVisible());
        card->setPriceVisible(false);
        for (Node* n : {static_cast<Node*>(card->getCurrencyIcon()),
                        static_cast<Node*>(card->getPriceLabel()), static_cast<Node*>(card->getPriceFrame())})
            EXPECT_FALSE(n->isVisible());
    }
    open(PROPS_ZHADAN, 320, 500);
    EXPECT_FALSE(popup->getCard()->isPriceVisible()) << "the popup shows the total instead";
}
