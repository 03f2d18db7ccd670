// The props purchase popup as a player meets it, once per prop, drawn off
// screen over a dimmed screen and written to build/screenshots/ to be looked
// at: the card, the title and description from the text tables, the
// quantity and total, and, where the coins fall short, the red warning. One
// more picture shows the shop's card with its badge and price line and the
// chosen bird with its tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "game/data/GameData.h"
#include "game/data/XmlDataMgr.h"
#include "game/shops/DaoJuPopLayer.h"
#include "game/shops/NiaoSpineNode.h"
#include "game/shops/Props.h"
#include "tests/game/playui/PlayUiFixture.h"

using namespace quill;

namespace {

class PropsPopupScreenshotTest : public playuitest::DialogScreenshotFixture {
protected:
    void SetUp() override {
        DialogScreenshotFixture::SetUp();
        scene->addChild(LayerColor::create({0, 0, 0, 128}), -5);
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

    // The title and the description of the popup drawn with everything else
    // on the board hidden: under each of them only the dark board, never its
    // light frame, and neither reaching the close button or the total.
    void expectTextsOnTheBoard(DaoJuPopLayer* popup) {
        Label* texts[] = {popup->getTitle(), popup->getDescription()};
        for (const Ref<Node>& c : popup->getBackground()->getChildren()) c->setVisible(false);
        draw();
        for (Label* text : texts) {
            ASSERT_TRUE(text);
            SCOPED_TRACE(text->getString());
            const Rect box = worldBox(text);
            int light = 0;
            for (float y = box.getMinY() + 0.5f; y < box.getMaxY(); y += 1.f)
                for (float x = box.getMinX() + 0.5f; x < box.getMaxX(); x += 1.f) {
                    const Color4B p = at(x, y);
                    light += (30 * p.r + 59 * p.g + 11 * p.b) / 100 > 140;
                }
            EXPECT_EQ(light, 0) << "over the frame: (" << box.getMinX() << ", " << box.getMinY() << ") to ("
                                << box.getMaxX() << ", " << box.getMaxY() << ")";
            for (const Node* other : {static_cast<const Node*>(popup->getCloseButton()),
                                      static_cast<const Node*>(popup->getTotalLabel())})
                EXPECT_FALSE(box.intersectsRect(worldBox(other)));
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

TEST_F(PropsPopupScreenshotTest, everyPropsTextsStayOnTheBoard) {
    for (PROPS_TYPE type : {PROPS_QICAI, PROPS_ZHUNXIN, PROPS_ZHADAN, PROPS_CHUANCHI, PROPS_TONGSE,
                            PROPS_BUSHU5, PROPS_SHIJIAN10}) {
        SCOPED_TRACE(type);
        Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(type, 1, 280, true);
        ASSERT_TRUE(popup);
        scene->addChild(popup, 10);
        expectTextsOnTheBoard(popup);
        // Every text of the game fits at the popup's own size.
        EXPECT_EQ(popup->getDescription()->getFontSize(), 15.f);
        popup->removeFromParent();
    }
}

// A description too long for the room at the usual size is set smaller,
// whole, rather than run under the total.
TEST_F(PropsPopupScreenshotTest, aVeryLongDescriptionIsSetSmallerToStayOnTheBoard) {
    const std::string longText =
        "Takes the color of the first ball it touches, so it always makes a match, and keeps on matching "
        "every ball of that color that it meets along the way until the whole cluster has gone.";
    // The game's own table with the rainbow ball's description made longer.
    std::ifstream in(FEATHERPOP_BINARY_DIR "/assets/fonts/PropsItemInfo.xml");
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "<key>ItemDesc1</key>";
    const std::size_t from = table.find("<string>", table.find(key)) + 8;
    ASSERT_NE(table.find(key), std::string::npos);
    table.replace(from, table.find("</string>", from) - from, longText);
    std::filesystem::create_directories(h->writableDir() + "fonts");
    std::ofstream(h->writableDir() + "fonts/PropsItemInfo.xml") << table;
    FileUtils::getInstance()->setSearchPaths({h->writableDir(), FEATHERPOP_BINARY_DIR "/assets/"});
    XmlDataMgr::getInstance()->initPropsItemData();

    Ref<DaoJuPopLayer> popup = DaoJuPopLayer::create(PROPS_QICAI, 1, 280, true);
    ASSERT_TRUE(popup);
    scene->addChild(popup, 10);
    EXPECT_EQ(popup->getDescription()->getString(), longText);
    EXPECT_LT(popup->getDescription()->getFontSize(), 15.f);
    expectTextsOnTheBoard(popup);

    FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
    XmlDataMgr::getInstance()->initPropsItemData();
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
