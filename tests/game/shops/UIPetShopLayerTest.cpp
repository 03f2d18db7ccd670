#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/SettingsStore.h"
#include "game/app/DialogList.h"
#include "game/shops/NiaoSpineNode.h"
#include "game/shops/PerShopNiaoNode.h"
#include "game/shops/UIPetShopLayer.h"
#include "tests/game/shops/ShopFixture.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {

class UIPetShopLayerTest : public ShopFixture {
protected:
    // The map, which keeps the shop and adds it again and again.
    Ref<Layer> map;
    Ref<UIPetShopLayer> shop;

    void SetUp() override {
        ShopFixture::SetUp();
        map = Layer::create();
        scene->addChild(map, 0);
        shop = UIPetShopLayer::create();
        ASSERT_TRUE(shop);
    }
    void TearDown() override {
        shop = nullptr;
        map = nullptr;
        ShopFixture::TearDown();
    }

    void show() {
        ASSERT_EQ(UIPetShopLayer::showOn(map), shop.get());
        h->runSeconds(1.0);  // settled
    }
    void close() {
        tapOn(widget(shop.get(), "Button_1"));
        h->runSeconds(0.55);
        ASSERT_EQ(shop->getParent(), nullptr);
    }
    PerShopNiaoNode* card(int pet) const { return shop->getCard(pet); }
    // The record's pet index in front.
    int front() const { return shop->getFrontNiaoNode()->getPetIndex(); }
    std::vector<int> ticks() const {
        std::vector<int> on;
        for (int i = 0; i < 3; ++i)
            if (card(i)->getBird()->isGouVisible()) on.push_back(i);
        return on;
    }
    nlohmann::json shopState() const {
        for (const nlohmann::json& d : DialogList::collect(scene.get()))
            if (d["class"] == "UIPetShopLayer") return d;
        return {};
    }
};

}  // namespace

// A new record: Swoop (PET_2) stands in front with its name and description
// and a strength of 50, the other two behind it small; Boomer (PET_1), the
// record's chosen pet, carries the tick.
TEST_F(UIPetShopLayerTest, theFirstShowingPutsTheSecondPetInFrontAndTicksTheFirst) {
    show();
    EXPECT_EQ(shop->getParent(), map.get());
    EXPECT_EQ(shop->getLocalZOrder(), UIPetShopLayer::kZOrder);
    EXPECT_EQ(front(), 1);
    EXPECT_EQ(shop->getStrengthBar()->getPercent(), 50);
    EXPECT_TRUE(shown(shop->getChooseButton()));
    EXPECT_EQ(ticks(), std::vector<int>{0});

    const char* names[] = {"Boomer", "Swoop", "Prism"};
    const POS_TYPE places[] = {POS_LEFT, POS_FRONT, POS_RIGHT};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(card(i)->getPlace(), places[i]);
        EXPECT_EQ(card(i)->getPosition(), UIPetShopLayer::getPositionByPosType(places[i]));
        EXPECT_FLOAT_EQ(card(i)->getScale(), i == 1 ? 1.f : 0.7f);
        EXPECT_EQ(card(i)->getNameLabel()->getString(), names[i]);
        EXPECT_EQ(card(i)->getBird()->getNiaoSpineType(), MIAO_SPINE_STAND);
        EXPECT_EQ(shown(card(i)->getInfoPanel()), i == 1) << "only the front pet's description";
    }
    EXPECT_EQ(card(1)->getInfoLine(0)->getString(), "Rage shot: Row Blast");
    EXPECT_EQ(card(1)->getInfoLine(3)->getString(), "+15% score and coins");
    EXPECT_EQ(card(1)->getInfoPanel()->getOpacity(), 255) << "faded in";

    nlohmann::json state = shopState();
    EXPECT_EQ(state["front"], 1);
    EXPECT_EQ(state["chosen"], 0);
    EXPECT_EQ(state["strength"], 50);
}

// The arrows and the pets behind turn the carousel; the front pet's
// strength, description and the places follow every turn, and touching
// the pet in front does nothing.
TEST_F(UIPetShopLayerTest, arrowsAndTheBackPetsTurnTheCarousel) {
    show();
    struct Step {
        std::string touch;  // "left", "right", or "pet N"
        int front;
        int strength;
        POS_TYPE places[3];
    };
    const Step steps[] = {
        {"pet 2", 2, 90, {POS_RIGHT, POS_LEFT, POS_FRONT}},  // the back-right pet comes forward
        {"pet 2", 2, 90, {POS_RIGHT, POS_LEFT, POS_FRONT}},  // touching the front pet: nothing
        {"left", 0, 10, {POS_FRONT, POS_RIGHT, POS_LEFT}},
        {"pet 2", 2, 90, {POS_RIGHT, POS_LEFT, POS_FRONT}},  // back left: turns right
        {"right", 1, 50, {POS_LEFT, POS_FRONT, POS_RIGHT}},
        {"right", 0, 10, {POS_FRONT, POS_RIGHT, POS_LEFT}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.touch);
        if (s.touch == "left")
            tapOn(widget(shop.get(), "Button_3"));
        else if (s.touch == "right")
            tapOn(widget(shop.get(), "Button_2"));
        else
            tapOn(card(s.touch.back() - '0')->getTouchButton());
        h->runSeconds(0.5);
        EXPECT_EQ(front(), s.front);
        EXPECT_EQ(shop->getStrengthBar()->getPercent(), s.strength);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(card(i)->getPlace(), s.places[i]);
            EXPECT_EQ(card(i)->getPosition(), UIPetShopLayer::getPositionByPosType(s.places[i]));
            EXPECT_FLOAT_EQ(card(i)->getScale(), s.places[i] == POS_FRONT ? 1.f : 0.7f);
            EXPECT_EQ(shown(card(i)->getInfoPanel()), s.places[i] == POS_FRONT);
        }
        EXPECT_EQ(shop->getFrontNiaoNode()->getLocalZOrder(), 3) << "the front pet over the others";
    }
}

// Choosing the front pet moves the tick and changes the record in memory
// only; the shop closes and shows again as it was left, turning as before.
TEST_F(UIPetShopLayerTest, choosingMovesTheTickAndKeepsTheChoiceInMemoryAcrossShowings) {
    show();
    tapOn(widget(shop.get(), "Button_2"));  // turn right twice: PET_3 in front
    h->runSeconds(0.3);
    tapOn(widget(shop.get(), "Button_2"));
    h->runSeconds(0.3);
    ASSERT_EQ(front(), 2);
    tapOn(shop->getChooseButton());
    EXPECT_EQ(GameData::shared()->pChoosePet, 2);
    EXPECT_EQ(ticks(), std::vector<int>{2});
    EXPECT_EQ(shopState()["chosen"], 2);
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("pChoosePet", 0), 0) << "not written";

    close();
    GameData::shared()->pChoosePet = 1;  // chosen elsewhere meanwhile (the level info dialog)
    show();
    EXPECT_EQ(front(), 2) << "the carousel keeps its places";
    EXPECT_EQ(ticks(), std::vector<int>{1});
    EXPECT_EQ(shop->getUpperPanel()->getPosition(), Vec2(90.f, 606.f)) << "back where it was laid out";
    EXPECT_FLOAT_EQ(shop->getMainPanel()->getScale(), 1.f);
    tapOn(widget(shop.get(), "Button_3"));  // the kept shop still hears touches
    h->runSeconds(0.3);
    EXPECT_EQ(front(), 0);
    h->pressBack();  // and Back
    EXPECT_TRUE(shop->isLeaving());
    h->runSeconds(0.55);
    EXPECT_EQ(shop->getParent(), nullptr);
}

// While shown the shop takes every touch and Back; leaving, both panels
// rise out of sight.
TEST_F(UIPetShopLayerTest, theShownShopKeepsTouchesAndBackFromTheMapAndLeavesUpwards) {
    int backsBeneath = 0;
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode k, Event*) { backsBeneath += k == KeyCode::Back; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, map);
    show();
    h->tap({5, 5});
    h->tap({240, 780});
    EXPECT_EQ(boardTouches, 0);
    const float upperY = shop->getUpperPanel()->getPositionY();
    const float mainY = shop->getMainPanel()->getPositionY();
    h->pressBack();
    h->runSeconds(0.45);
    EXPECT_GT(shop->getUpperPanel()->getPositionY(), upperY + 500.f);
    EXPECT_GT(shop->getMainPanel()->getPositionY(), mainY + 500.f);
    h->runSeconds(0.1);
    EXPECT_EQ(shop->getParent(), nullptr);
    EXPECT_EQ(backsBeneath, 0);
    h->tap({5, 5});
    EXPECT_EQ(boardTouches, 1);
}
