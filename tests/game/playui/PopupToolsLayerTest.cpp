#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Helper.h"
#include "game/playui/PopupToolsLayer.h"
#include "tests/game/playui/PlayUiFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using playuitest::PlayUiFixture;

namespace {

const char* const kFont = "fonts/Marker Felt.ttf";

struct PopupToolsLayerTest : PlayUiFixture {
    Vec2 buttonAt(PopupToolsLayer* box, int tag) {
        Node* b = ui::Helper::seekWidgetByTag(box, tag);
        EXPECT_TRUE(b) << "button " << tag;
        return b ? centreOf(b) : Vec2{};
    }
};

}  // namespace

// Whatever button closes it, a box opened without callbacks goes away, and
// until then nothing beneath it can be touched.
TEST_F(PopupToolsLayerTest, aBoxWithoutCallbacksClosesOnEachOfItsButtons) {
    for (int tag : {PopupToolsLayer::kTagOk, PopupToolsLayer::kTagCancel, PopupToolsLayer::kTagClose}) {
        SCOPED_TRACE(tag);
        boardTouches = 0;
        Ref<PopupToolsLayer> box = PopupToolsLayer::showDialog(scene, "Leave the level?", kFont);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getParent(), scene.get());
        EXPECT_EQ(box->getLocalZOrder(), 0);
        EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), box.get());
        EXPECT_EQ(PopupToolsLayer::getText(), "Leave the level?");
        h->runFrames(1);

        h->tap({20, 20});                        // far from the box
        h->tap(centreOf(box->getBackground()));  // on the box, between its buttons
        EXPECT_EQ(boardTouches, 0);
        EXPECT_EQ(box->getParent(), scene.get());

        h->tap(buttonAt(box, tag));
        EXPECT_EQ(box->getParent(), nullptr);
        box = nullptr;
        EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), nullptr) << "the last popup is gone";
        h->tap({20, 20});
        EXPECT_EQ(boardTouches, 1);
    }
}

// OK and Cancel call their own callback with the button and the ended kind,
// then close; Close calls neither.
TEST_F(PopupToolsLayerTest, okAndCancelCallTheirCallbackThenClose) {
    struct Case {
        int tag;
        const char* heard;
    };
    const Case cases[] = {{PopupToolsLayer::kTagOk, "ok 21 ended"},
                          {PopupToolsLayer::kTagCancel, "cancel 22 ended"},
                          {PopupToolsLayer::kTagClose, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::string heard;
        auto record = [&heard](const char* which) {
            return [&heard, which](Node* sender, ui::TouchEventType type) {
                heard += std::string(which) + " " + std::to_string(sender->getTag()) +
                         (type == ui::TouchEventType::ENDED ? " ended" : " other");
            };
        };
        Ref<PopupToolsLayer> box =
            PopupToolsLayer::showDialog(scene, "Buy 5 balls?", kFont, record("ok"), record("cancel"));
        ASSERT_TRUE(box);
        h->runFrames(1);
        h->tap(buttonAt(box, c.tag));
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(box->getParent(), nullptr);
    }
}

// The alternative OK hands the box to its callback and leaves it open: the
// callback decides when it goes. Cancel and Close still just close it.
TEST_F(PopupToolsLayerTest, theAlternativeOkLeavesTheBoxToItsCallback) {
    int calls = 0;
    void* handed = nullptr;
    Node* pressed = nullptr;
    bool closeInCallback = false;
    auto callback = [&](Node* sender, void* popup) {
        ++calls;
        pressed = sender;
        handed = popup;
        if (closeInCallback) static_cast<PopupToolsLayer*>(popup)->removeFromParent();
    };
    Ref<PopupToolsLayer> box = PopupToolsLayer::showDialogND(scene, "Visit the shop?", kFont, callback);
    ASSERT_TRUE(box);
    h->runFrames(1);
    h->tap(buttonAt(box, PopupToolsLayer::kTagOk));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, box.get());
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->getTag(), PopupToolsLayer::kTagOk);
    EXPECT_EQ(box->getParent(), scene.get()) << "still open";
    h->tap({20, 20});
    EXPECT_EQ(boardTouches, 0) << "and still modal";

    closeInCallback = true;
    h->tap(buttonAt(box, PopupToolsLayer::kTagOk));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(box->getParent(), nullptr);

    for (int tag : {PopupToolsLayer::kTagCancel, PopupToolsLayer::kTagClose}) {
        SCOPED_TRACE(tag);
        Ref<PopupToolsLayer> other = PopupToolsLayer::showDialogND(scene, "Visit the shop?", kFont, callback);
        h->runFrames(1);
        h->tap(buttonAt(other, tag));
        EXPECT_EQ(other->getParent(), nullptr);
        EXPECT_EQ(calls, 2);
    }
}

// Callbacks do real work: one opens a toast (which becomes the popup made
// last), one takes the whole opening screen away. The box that was pressed
// is the one that goes, and nothing is touched after it is freed.
TEST_F(PopupToolsLayerTest, aCallbackMayOpenAToastOrRemoveTheOpener) {
    Ref<PopupToolsLayer> toast;
    Ref<PopupToolsLayer> box =
        PopupToolsLayer::showDialog(scene, "Continue?", kFont, [&](Node*, ui::TouchEventType) {
            toast = PopupToolsLayer::showToast(scene, "Not enough coins!", kFont);
        });
    h->runFrames(1);
    h->tap(buttonAt(box, PopupToolsLayer::kTagOk));
    EXPECT_EQ(box->getParent(), nullptr);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->getParent(), scene.get()) << "the toast lives its own time";
    EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), toast.get());
    box = nullptr;
    toast = nullptr;
    h->runSeconds(PopupToolsLayer::getToastTime());

    Ref<Layer> opener = Layer::create();
    scene->addChild(opener, 5);
    bool called = false;
    PopupToolsLayer* onOpener =
        PopupToolsLayer::showDialog(opener, "Quit?", kFont, {}, [&](Node*, ui::TouchEventType) {
            called = true;
            opener->removeFromParent();
            opener = nullptr;  // the opener and the box with it are freed here
        });
    ASSERT_TRUE(onOpener);
    h->runFrames(1);
    h->tap(buttonAt(onOpener, PopupToolsLayer::kTagCancel));
    EXPECT_TRUE(called);
    EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the board is left";
}

// Two toasts shown one after the other are both on screen; each fades in
// over 0.3 s while rising 50 points, and each removes only itself 1.5 s
// after it was shown. While any is up, touches go nowhere.
TEST_F(PopupToolsLayerTest, twoToastsEachRemoveOnlyThemselvesAfterTheToastTime) {
    ASSERT_FLOAT_EQ(PopupToolsLayer::getToastTime(), 1.5f);
    Ref<PopupToolsLayer> first = PopupToolsLayer::showToast(scene, "First!", kFont);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getLocalZOrder(), 100);
    Node* holder = first->getBackground();
    EXPECT_EQ(holder->getOpacity(), 0);
    EXPECT_EQ(first->getMessage()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(holder->getPositionY(), H / 2 - 40);

    h->runSeconds(0.5);
    Ref<PopupToolsLayer> second = PopupToolsLayer::showToast(scene, "Second!", kFont);
    ASSERT_TRUE(second);
    EXPECT_EQ(holder->getOpacity(), 255);
    EXPECT_EQ(first->getMessage()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(holder->getPositionY(), H / 2 - 40 + 50);
    h->tap({240, 100});
    EXPECT_EQ(boardTouches, 0);

    h->runFrames(89 - 30 - 2);  // the first at 89 frames: fading out, still there
    EXPECT_EQ(first->getParent(), scene.get());
    EXPECT_LT(holder->getOpacity(), 40);
    h->runFrames(1);  // 1.5 s
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene.get());
    // The second, at 1 s: a third of the way through its 0.75 s fade-out.
    EXPECT_NEAR(second->getBackground()->getOpacity(), 170, 2);

    h->runFrames(29);
    EXPECT_EQ(second->getParent(), scene.get());
    h->runFrames(1);
    EXPECT_EQ(second->getParent(), nullptr);
    h->tap({240, 100});
    EXPECT_EQ(boardTouches, 1);
}

// The English messages are longer than the box's board is wide: the message
// wraps inside it, centred, above the OK and Cancel buttons.
TEST_F(PopupToolsLayerTest, aLongMessageWrapsInsideTheBox) {
    const std::string longText = XmlDataMgr::getInstance()->getPropValue(3, XmlDataMgr::kBuyInfo);
    ASSERT_EQ(longText.size(), 48u) << longText;
    Ref<PopupToolsLayer> shortBox = PopupToolsLayer::showDialog(scene, "Quit?", kFont);
    Ref<PopupToolsLayer> box = PopupToolsLayer::showDialog(scene, longText, kFont);
    ASSERT_TRUE(shortBox && box);

    ui::Text* message = box->getMessage();
    ASSERT_TRUE(message->getLabel());
    EXPECT_FLOAT_EQ(message->getTextAreaSize().width, PopupToolsLayer::kMessageWrapWidth);
    EXPECT_GE(message->getContentSize().height, 1.8f * shortBox->getMessage()->getContentSize().height)
        << "at least two lines";

    Rect board = worldBox(box->getBackground());
    Rect text = worldBox(message);
    EXPECT_TRUE(contains(board, text))
        << text.getMinX() << ".." << text.getMaxX() << " in " << board.getMinX() << ".." << board.getMaxX();
    EXPECT_NEAR(text.getMidX(), board.getMidX(), 0.5f);
    for (int tag : {PopupToolsLayer::kTagOk, PopupToolsLayer::kTagCancel})
        EXPECT_GT(text.getMinY(), worldBox(ui::Helper::seekWidgetByTag(box, tag)).getMaxY()) << tag;
}

// The toast backing is as wide as the number of characters says, up to the
// screen less 10 points each side; longer words wrap inside it and the
// backing grows to hold the lines.
TEST_F(PopupToolsLayerTest, theToastBackingStaysOnScreenAndHoldsItsText) {
    struct Case {
        std::string text;
        float width;  // in the holder's points, which are drawn at half size
    };
    const std::string noCoin = XmlDataMgr::getInstance()->getPropValue(4, XmlDataMgr::kBuyInfo);
    const std::string tip = XmlDataMgr::getInstance()->getPropValue(2, XmlDataMgr::kTipsInfo);
    ASSERT_EQ(noCoin, "Not enough coins!");
    ASSERT_GT(tip.size(), 40u);
    const Case cases[] = {
        {"Hi!", 222.f},             // 3 x 32 x 1.8 + 50 = 222.8, truncated
        {"Purchase done!", 856.f},  // 14 characters: 428 on screen, the formula still fits
        {noCoin, 920.f},            // 17 characters would be 514 on screen
        {tip, 920.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<PopupToolsLayer> toast = PopupToolsLayer::showToast(scene, c.text, kFont);
        ASSERT_TRUE(toast);
        ui::ImageView* backing = toast->getToastBacking();
        ASSERT_TRUE(backing);
        EXPECT_FLOAT_EQ(backing->getContentSize().width, c.width);
        EXPECT_GE(backing->getContentSize().height, PopupToolsLayer::kToastBackingHeight);

        Rect back = worldBox(backing);
        EXPECT_GE(back.getMinX(), 10.f - 0.01f);
        EXPECT_LE(back.getMaxX(), W - 10.f + 0.01f);
        Rect text = worldBox(toast->getMessage());
        EXPECT_TRUE(contains(back, text)) << text.size.width << "x" << text.size.height << " in "
                                          << back.size.width << "x" << back.size.height;
        toast->removeFromParent();
    }
}

TEST_F(PopupToolsLayerTest, badInputIsLoggedAndHarmless) {
    quill::test::ExpectLog expect("PopupToolsLayer: ");
    quill::test::ExpectLog noFont("label: font fonts/missing.ttf not found");
    captureLog();
    EXPECT_EQ(PopupToolsLayer::showDialog(nullptr, "Quit?", kFont), nullptr);
    EXPECT_EQ(PopupToolsLayer::showDialogND(nullptr, "Quit?", kFont, {}), nullptr);
    EXPECT_EQ(PopupToolsLayer::showToast(nullptr, "Hi", kFont), nullptr);
    EXPECT_EQ(logLinesContaining("without a parent"), 3);
    EXPECT_EQ(PopupToolsLayer::createInner(scene, {}, {}, 13), nullptr);
    EXPECT_EQ(logLinesContaining("unknown popup kind 13"), 1);
    EXPECT_EQ(PopupToolsLayer::getCurrentPopup(), nullptr);

    // A font that cannot be used: the default face shows the words.
    logLines.clear();
    Ref<PopupToolsLayer> box = PopupToolsLayer::showDialog(scene, "Quit?", "fonts/missing.ttf");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->getMessage()->getLabel());
    EXPECT_EQ(logLinesContaining("\"fonts/missing.ttf\" unusable"), 1);
    h->runFrames(1);
    h->tap(buttonAt(box, PopupToolsLayer::kTagClose));
    EXPECT_EQ(box->getParent(), nullptr);
}
