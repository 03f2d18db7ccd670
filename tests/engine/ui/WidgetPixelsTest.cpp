/*
 * Draws widgets through a PixelScene and compares single pixels of the result with expected
 * colours. Each test writes its own PNG first, creates widgets that name it, adds them to the
 * scene, draws, and only then samples. Sample points sit a few units either side of an expected
 * edge, so a misplaced edge changes the colour found there.
 */
#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace quill;
using namespace quill::test;
using namespace quill::ui;

namespace {

// Each colour is strong in a different channel, which keeps them well apart under an approximate
// comparison.
const Color4B kRed{230, 30, 30, 255};
const Color4B kBlue{30, 30, 230, 255};
const Color4B kGreen{30, 200, 30, 255};

}  // namespace

TEST(WidgetPixels, aNineSlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    PixelScene s;
    // 30 x 30: a red frame 10 wide around a blue middle.
    ASSERT_TRUE(writePng(s.path("box.png"), 30, 30, [](int x, int y) {
        bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
        return edge ? kRed : kBlue;
    }));
    Ref<ImageView> v = ImageView::create("box.png");
    ASSERT_TRUE(v);
    v->setScale9Enabled(true);
    // Leaves a border of 10 on each side of the 30 pixel picture; at 150 x 90 the middle 10 x 10
    // grows to 130 x 70.
    v->setCapInsets({10, 10, 10, 10});
    v->setContentSize({150, 90});
    v->setAnchorPoint({0, 0});
    v->setPosition(100, 100);
    s.scene().addChild(v);
    s.draw();
    EXPECT_TRUE(colourNear(s.at(105, 105), kRed));
    EXPECT_TRUE(colourNear(s.at(105, 145), kRed));   // left edge, stretched only upwards
    // A plain stretch is five times wider, so its red frame would reach x = 150.
    EXPECT_TRUE(colourNear(s.at(113, 145), kBlue));  // a plain stretch would still be red here
    EXPECT_TRUE(colourNear(s.at(175, 145), kBlue));
    EXPECT_TRUE(colourNear(s.at(245, 185), kRed));
    EXPECT_TRUE(colourNear(s.at(255, 145), kClear));
}

TEST(WidgetPixels, aLoadingBarFillsFromTheEdgeItsDirectionNames) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("bar.png"), 200, 20, kGreen));
    Ref<LoadingBar> left = LoadingBar::create("bar.png", TextureResType::LOCAL, 25);
    Ref<LoadingBar> right = LoadingBar::create("bar.png", TextureResType::LOCAL, 25);
    ASSERT_TRUE(left && right);
    right->setDirection(LoadingBar::Direction::RIGHT);
    left->setPosition(240, 600);  // x 140..340, a quarter is 50
    right->setPosition(240, 500);
    s.scene().addChild(left);
    s.scene().addChild(right);
    s.draw();
    EXPECT_TRUE(colourNear(s.at(145, 600), kGreen));
    // The left bar's fill ends at 140 + 50 = 190, between this sample and the next.
    EXPECT_TRUE(colourNear(s.at(185, 600), kGreen));
    EXPECT_TRUE(colourNear(s.at(195, 600), kClear));
    EXPECT_TRUE(colourNear(s.at(335, 600), kClear));
    EXPECT_TRUE(colourNear(s.at(145, 500), kClear));
    // The right bar's fill starts at 340 - 50 = 290, between this sample and the next.
    EXPECT_TRUE(colourNear(s.at(285, 500), kClear));
    EXPECT_TRUE(colourNear(s.at(295, 500), kGreen));
    EXPECT_TRUE(colourNear(s.at(335, 500), kGreen));
}

TEST(WidgetPixels, aListViewDrawsNothingOutsideItself) {
    PixelScene s;
    ASSERT_TRUE(writeSolidPng(s.path("row.png"), 100, 60, kRed));
    Ref<ListView> list = ListView::create();
    list->setContentSize({100, 100});
    list->setPosition(100, 100);  // y 100..200
    list->setItemsMargin(10);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(ImageView::create("row.png"));
    s.scene().addChild(list);
    s.harness().runFrames(1);
    s.draw();
    // Unscrolled, the first row spans y 140..200, the margin 130..140 and the second row 70..130.
    EXPECT_TRUE(colourNear(s.at(150, 195), kRed));    // the first row
    EXPECT_TRUE(colourNear(s.at(150, 135), kClear));  // the margin
    EXPECT_TRUE(colourNear(s.at(150, 105), kRed));    // the second row, cut at the bottom edge
    // The second row reaches down to y = 70, so only clipping keeps this pixel clear.
    EXPECT_TRUE(colourNear(s.at(150, 95), kClear));
    EXPECT_TRUE(colourNear(s.at(150, 60), kClear));
    // Drawing did not leave the rows hidden.
    EXPECT_TRUE(list->getInnerContainer()->isVisible());

    // The rows total 3 * 60 + 2 * 10 = 200 in a view of 100, so this scrolls by 100: the third row
    // lands on y 100..160 and the second on 170..230, past the top edge at 200.
    list->jumpToBottom();
    s.draw();
    EXPECT_TRUE(colourNear(s.at(150, 105), kRed));  // the third row
    EXPECT_TRUE(colourNear(s.at(150, 205), kClear));
}
