// The props purchase popup as a player meets it, once per prop, drawn off
// screen over a dimmed screen and written to build/screenshots/ to be looked
// at: the card, the title and description from the text tables, the
// quantity and total, and, where the coins fall short, the red warning. One
// more picture shows the shop's card with its badge and price line and the
// chosen bird with its tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "game/data/GameData.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/NiaoSpineNode.h"
#include "game/shops/Props.h"
#include "tests/game/playui/PlayUiFixture.h"

using namespace quill;

namespace {

class PropsPopupScreenshotTest : public playuitest::PlayUiFixture {
protected:
    const std::string dir = FEATHERPOP_BINARY_DIR "/screenshots/";

    void SetUp() override {
        GameData::destroyInstance();
        boot(true);
        std::filesystem::create_directories(dir);
        scene->addChild(LayerColor::create({124, 200, 248, 255}), -9);
        scene->addChild(LayerColor::create({0, 0, 0, 128}), -5);
    }
    void TearDown() override {
        PlayUiFixture::TearDown();
        GameData::destroyInstance();
    }

    // Every drawn piece of the board inside it and the board on the screen,
    // so nothing is cut off on the smallest phones.
    static void expectInside(const Node* n, const Rect& board, const std::string& what) {
        for (const Ref<Node>& c : n->getChildren()) {
            if (!c->isVisible()) continue;
            if (c->getContentSize().width > 0 && c->getContentSize().width < W) {
                Rect box = worldBox(c.get());
                EXPECT_TRUE(contains(
                    {board.getMinX() - 1, board.getMinY() - 1, board.size.width + 2, board.size.height + 2},
                    box))
                    << what << ": a child spans (" << box.getMinX() << ", " << box.getMinY() << ") to ("
                    << box.getMaxX() << ", " << box.getMaxY() << ")";
            }
            expectInside(c.get(), board, what);
        }
    }
};

}  // namespace

TEST_F(PropsPopupScreenshotTest, eachPropsPopupIsPhotographed) {
    struct Shot {
        PROPS_TYPE type;
        int price, quantity;
    };
    // 500 coins: the bomb at two units and the pierce ball fall short.
    const Shot shots[] = {{PROPS_QICAI, 280, 1},    {PROPS_ZHUNXIN, 220, 2}, {PROPS_ZHADAN, 320, 2},
                          {PROPS_CHUANCHI, 380, 3}, {PROPS_TONGSE, 0, 1},    {PROPS_BUSHU5, 280, 1},
                          {PROPS_SHIJIAN10, 280, 1}};
    GameData::shared()->pJinbiNumber = 500;
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.type);
        Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(s.type, 1, s.price, true);
        ASSERT_TRUE(popup);
        scene->addChild(popup, 10);
        for (int i = 1; i < s.quantity; ++i) popup->menuJiaCallback(nullptr);
        draw();
        const std::string name = "DaoJuPopLayer-" + std::to_string(s.type) + ".png";
        ASSERT_TRUE(target->saveScreenshot(dir + name));
        const Rect board = worldBox(popup->getBackground());
        EXPECT_TRUE(contains({0, 0, W, H}, board));
        expectInside(popup->getBackground(), board, name);
        popup->removeFromParent();
    }
}

TEST_F(PropsPopupScreenshotTest, theShopsCardAndTheChosenBirdArePhotographed) {
    struct Card {
        PROPS_TYPE type;
        int currency, price;
        bool badge;
    };
    const Card cards[] = {
        {PROPS_QICAI, 0, 280, false}, {PROPS_ZHUNXIN, 0, 220, true}, {PROPS_CHUANCHI, 2, 380, true}};
    float x = 100;
    for (const Card& c : cards) {
        Ref<Props> card = Props::create(c.type, c.currency, c.price, c.badge);
        ASSERT_TRUE(card);
        card->setPosition(x, 560);
        scene->addChild(card);
        x += 140;
    }
    const std::string base = FileUtils::getInstance()->getWritablePath() + "spine/niao001";
    Ref<NiaoSpineNode> bird = NiaoSpineNode::create(scene.get(), PET_1, base + ".json", base + ".atlas", 1.f);
    ASSERT_TRUE(bird);
    bird->setNiaoSpineType(MIAO_SPINE_STAND);
    bird->setGouVisible(true);
    bird->setPosition(240, 260);
    scene->addChild(bird);
    h->runSeconds(0.5);
    draw();
    ASSERT_TRUE(target->saveScreenshot(dir + "PropsCardsAndChosenBird.png"));
}
