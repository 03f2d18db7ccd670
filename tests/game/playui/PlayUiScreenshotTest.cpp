// The shared in-play pieces drawn by the real renderer over a sky: the
// question box with the longest shop message, two toasts, the aim tip's
// spotlight and a tutorial card. With FEATHERPOP_SHEETS_DIR set each screen
// is also written there (playui-*.png) to be looked at after a change.
#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "game/playui/PopupToolsLayer.h"
#include "game/playui/TransparentLayer.h"
#include "game/playui/UIGuideLayer.h"
#include "tests/game/playui/PlayUiFixture.h"

using namespace quill;
using playuitest::PlayUiFixture;

namespace {

const char* const kFont = "fonts/Marker Felt.ttf";

struct PlayUiScreenshotTest : PlayUiFixture {
    void SetUp() override {
        boot(true);
        scene->addChild(LayerColor::create({150, 210, 245, 255}), -20);
        scene->addChild(LayerColor::create({200, 236, 255, 255}, W, H / 2), -19);
    }
    // Pixels of white text in a rectangle of design points.
    int whiteIn(Rect r) const {
        int n = 0;
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x)
            for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y) {
                if (x < 0 || y < 0 || x >= int(W) || y >= int(H)) continue;
                Color4B p = at(float(x), float(y));
                n += p.r > 225 && p.g > 225 && p.b > 225;
            }
        return n;
    }
    static int luma(Color4B c) { return (30 * c.r + 59 * c.g + 11 * c.b) / 100; }
};

}  // namespace

// White words on the dark board, every one of them inside it.
TEST_F(PlayUiScreenshotTest, theQuestionBoxKeepsALongMessageOnItsBoard) {
    scene->addChild(LayerColor::create({0, 0, 0, 128}), -1);  // the dialog's backdrop
    const std::string text = XmlDataMgr::getInstance()->getPropValue(3, XmlDataMgr::kBuyInfo);
    PopupToolsLayer* box = PopupToolsLayer::showDialog(scene, text, kFont);
    ASSERT_TRUE(box);
    draw();
    save("playui-question-box.png");

    Rect board = worldBox(box->getBackground());
    Rect band = worldBox(box->getMessage());
    EXPECT_GT(whiteIn(band), 800) << "the message is drawn";
    // Nothing white beside the board at the message's height.
    EXPECT_EQ(whiteIn({0, band.getMinY(), board.getMinX(), band.size.height}), 0);
    EXPECT_EQ(whiteIn({board.getMaxX(), band.getMinY(), W - board.getMaxX(), band.size.height}), 0);
    // The board is dark behind the words.
    EXPECT_LT(luma(at(board.getMinX() + 30, band.getMidY())), 100);
}

// A short toast and the longest tip as a toast, the second lowered out of
// the first's way: each backing stays on the screen around its words.
TEST_F(PlayUiScreenshotTest, toastsStayOnScreenAroundTheirWords) {
    const std::string noCoin = XmlDataMgr::getInstance()->getPropValue(4, XmlDataMgr::kBuyInfo);
    const std::string tip = XmlDataMgr::getInstance()->getPropValue(2, XmlDataMgr::kTipsInfo);
    PopupToolsLayer* shortToast = PopupToolsLayer::showToast(scene, noCoin, kFont);
    PopupToolsLayer* longToast = PopupToolsLayer::showToast(scene, tip, kFont);
    ASSERT_TRUE(shortToast && longToast);
    longToast->setPosition(0, -220);
    h->runSeconds(PopupToolsLayer::getToastTime() / 5);  // fully faded in
    draw();
    save("playui-toast.png");

    for (PopupToolsLayer* toast : {shortToast, longToast}) {
        SCOPED_TRACE(toast->getMessage()->getString());
        Rect back = worldBox(toast->getToastBacking());
        EXPECT_GE(back.getMinX(), 10.f - 0.01f);
        EXPECT_LE(back.getMaxX(), W - 10.f + 0.01f);
        EXPECT_GT(whiteIn(back), 300) << "the words are drawn";
        EXPECT_EQ(whiteIn({0, back.getMinY(), back.getMinX(), back.size.height}), 0);
        EXPECT_EQ(whiteIn({back.getMaxX(), back.getMinY(), W - back.getMaxX(), back.size.height}), 0);
        EXPECT_LT(luma(at(back.getMinX() + 8, back.getMidY())), 110) << "dark backing";
    }
}

// The aim tip as play builds it: the spotlight over the slingshot with its
// two lines of words in the dark.
TEST_F(PlayUiScreenshotTest, theSpotlightDarkensAllButTheControlItPointsAt) {
    // A control in the light and one in the dark, to see the difference.
    for (Vec2 p : {Vec2{240, 170}, Vec2{120, 520}}) {
        Ref<Sprite> control = Sprite::createWithSpriteFrameName("img/ui/menu2.png");
        ASSERT_TRUE(control);
        control->setPosition(p);
        scene->addChild(control, 0);
    }
    Ref<TransparentLayer> spot = TransparentLayer::create(Rect{180, 85, 120, 175});
    ASSERT_TRUE(spot);
    float y = 320;
    for (int entry : {5, 6}) {
        Ref<Label> words = Label::createWithTTF(
            XmlDataMgr::getInstance()->getPropValue(entry, XmlDataMgr::kGuideInfo), kFont, 22);
        ASSERT_TRUE(words);
        words->setAnchorPoint({0, 0.5f});
        words->setPosition({300, y});
        words->setScale(0.8f);
        spot->addChild(words);
        EXPECT_LE(words->getBoundingBox().getMaxX(), W) << entry;
        y -= 30;
    }
    scene->addChild(spot, 10);
    draw();
    save("playui-spotlight.png");

    EXPECT_GT(luma(at(240, 100)), 200) << "the light";
    EXPECT_LT(luma(at(100, 170)), 100) << "the dark";
    EXPECT_GT(whiteIn({300, 280, 180, 50}), 150) << "the words";
}

TEST_F(PlayUiScreenshotTest, theTutorialCardSettlesWithItsPicture) {
    Ref<UIGuideLayer> card = UIGuideLayer::create();
    ASSERT_TRUE(card);
    card->setGuideIndex(GUIDE_TYPE_RESCUE);
    scene->addChild(card, 10);
    h->runSeconds(DialogAnimation::kDuration);
    draw();
    save("playui-guide.png");
    EXPECT_GT(luma(at(30 + 398, 150 + 100)), 225) << "the card body";
    EXPECT_LT(luma(at(10, 400)), 140) << "the backdrop dims the screen";
}
