// The two shops opened over the real map as its shop buttons open them: the
// props shop made anew each time, the pet shop the map's own kept instance.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "game/map/MapDialogs.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/NiaoSpineNode.h"
#include "game/shops/UIPetShopLayer.h"
#include "game/shops/UIPropsLayer.h"
#include "tests/game/map/MapFixture.h"

using namespace quill;

namespace {

class ShopsOverMapTest : public maptest::MapFixture {
protected:
    int propsUpdates = 0;

    void SetUp() override {
        MapFixture::SetUp();
        UIPropsLayer::registerAsPropsShop();
        registerMapDialogs();
        NotificationCenter::getInstance()->addObserver(this, DaoJuPopLayer::kUpdateNotification,
                                                       [this](RefCounted*) { ++propsUpdates; });
    }
    void TearDown() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        DaoJuPopLayer::setPropsShopFactory({});
        MapFixture::TearDown();
    }

    nlohmann::json dialogs() const { return DialogList::collect(mapScene.get()); }
    // What a relaunch reads.
    static GameData* relaunched() {
        GameData::destroyInstance();
        return GameData::shared();
    }
};

}  // namespace

// Open the props shop over the map, buy two bombs, leave; open the pet shop,
// turn to Prism and choose it, leave; the map is still there, and the record
// holds the coins, the bombs and, once saved, the pet.
TEST_F(ShopsOverMapTest, openEachShopBuyAPropChangeTheBirdAndCheckTheRecord) {
    GameData::shared()->pJinbiNumber = 1000;
    enterMap();
    ASSERT_NE(map->getPetShop(), nullptr) << "made with the map";
    EXPECT_EQ(UIPetShopLayer::getCurrent(), map->getPetShop());
    EXPECT_EQ(map->getPetShop()->getParent(), nullptr) << "kept, not shown";

    // Held, so it can be asked after it has left the map.
    Ref<UIPropsLayer> props(UIPropsLayer::showOn(map));
    ASSERT_NE(props, nullptr);
    h->runSeconds(1.0);
    nlohmann::json shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["class"], "UIPropsLayer");
    EXPECT_EQ(shown[0]["items"].size(), 6u);

    tapOn(props->getItemWidget(3));
    std::vector<DaoJuPopLayer*> popups;
    for (const Ref<Node>& child : props->getChildren())
        if (auto* p = dynamic_cast<DaoJuPopLayer*>(child.get())) popups.push_back(p);
    ASSERT_EQ(popups.size(), 1u);
    tapOn(popups[0]->getPlusButton());
    EXPECT_EQ(dialogs().back()["total"], 640);
    tapOn(popups[0]->getConfirmButton());
    EXPECT_EQ(propsUpdates, 1);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 360);
    EXPECT_EQ(GameData::shared()->getSkillItemCount(PROPS_ZHADAN), 3);

    h->pressBack();
    h->runSeconds(0.6);
    EXPECT_EQ(props->getParent(), nullptr);
    EXPECT_EQ(SceneManage::shared()->getSceneMap(), map) << "Back closed the shop, not the map";

    UIPetShopLayer* pets = UIPetShopLayer::showOn(map);
    EXPECT_EQ(pets, map->getPetShop()) << "the map's own shop";
    h->runSeconds(1.0);
    EXPECT_EQ(dialogs().back()["class"], "UIPetShopLayer");
    EXPECT_EQ(dialogs().back()["front"], 1);
    tapOn(pets->getCard(2)->getTouchButton());
    h->runSeconds(0.3);
    tapOn(pets->getChooseButton());
    nlohmann::json petState = dialogs().back();
    EXPECT_EQ(petState["front"], 2);
    EXPECT_EQ(petState["chosen"], 2);
    EXPECT_EQ(petState["cards"][2], (nlohmann::json{{"pet", 2}, {"place", 2}, {"tick", true}}));
    h->pressBack();
    h->runSeconds(0.6);
    EXPECT_EQ(pets->getParent(), nullptr);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(SceneManage::shared()->getSceneMap(), map);

    GameData::shared()->saveData();  // the choice is stored with the next save
    GameData* record = relaunched();
    EXPECT_EQ(record->pJinbiNumber, 360);
    EXPECT_EQ(record->getSkillItemCount(PROPS_ZHADAN), 3);
    EXPECT_EQ(record->pChoosePet, 2);
}
