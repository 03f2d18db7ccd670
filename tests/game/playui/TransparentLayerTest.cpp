#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "game/playui/TransparentLayer.h"
#include "tests/game/playui/PlayUiFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using playuitest::PlayUiFixture;

namespace {

// The swap tip's spotlight, over a button bigger than it, as play shows it
// over the ball it points at.
struct TransparentLayerTest : PlayUiFixture {
    static constexpr Rect kHole{105, 105, 90, 90};
    Ref<ui::Button> button;
    std::string heard;
    Ref<TransparentLayer> spot;

    void SetUp() override {
        PlayUiFixture::SetUp();
        button = ui::Button::create("img/ui/menu2.png", "", "", ui::TextureResType::PLIST);
        ASSERT_TRUE(button);
        button->setContentSize({200, 200});  // covers 50..250 both ways
        button->setPosition({150, 150});
        button->addTouchEventListener([this](Node*, ui::TouchEventType t) {
            if (t == ui::TouchEventType::BEGAN) heard += "began ";
            if (t == ui::TouchEventType::ENDED) heard += "ended";
        });
        scene->addChild(button, 0);
        spot = TransparentLayer::create(kHole);
        ASSERT_TRUE(spot);
        scene->addChild(spot, 10);
        h->runFrames(1);
    }
};

}  // namespace

// Whether a touch passes is decided where it begins, on whole points, with
// the rectangle's edges counted in.
TEST_F(TransparentLayerTest, touchesBeginningInTheClearRectangleReachTheButtonBeneath) {
    struct Case {
        Vec2 at;
        bool passes;
    };
    const Case cases[] = {
        {{150, 150}, true},                                                // the middle
        {{105, 150}, true},                                                // left edge
        {{195, 150}, true},                                                // right edge
        {{150, 105}, true},                                                // bottom edge
        {{150, 195}, true},                                                // top edge
        {{105, 195}, true},                                                // a corner
        {{195.9f, 150}, true},                                             // truncated to 195
        {{150, 195.7f}, true}, {{104.9f, 150}, false},                     // truncated to 104
        {{196, 150}, false},   {{150, 196}, false},    {{60, 60}, false},  // on the button, in the dark
        {{400, 600}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        heard.clear();
        boardTouches = 0;
        EXPECT_EQ(spot->isInClearRect(c.at), c.passes);
        h->tap(c.at);
        EXPECT_EQ(heard, c.passes ? "began ended" : "");
        EXPECT_EQ(boardTouches, 0) << "the button or the spotlight takes every touch";
    }
}

TEST_F(TransparentLayerTest, aTouchFromTheDarkIntoTheClearRectangleStaysStopped) {
    h->touchDown({150, 210});  // on the button, above the hole
    h->runFrames(1);
    h->touchMove({150, 190});
    h->runFrames(1);
    h->touchMove({150, 150});
    h->touchUp({150, 150});
    h->runFrames(1);
    EXPECT_EQ(heard, "");
    EXPECT_EQ(boardTouches, 0);

    // And the other way, a touch that began in the light stays the button's.
    h->touchDown({150, 150});
    h->touchMove({150, 190});
    h->touchUp({150, 190});
    EXPECT_EQ(heard, "began ended");
}

// 65 % black all around the hole, nothing over it.
TEST_F(TransparentLayerTest, theScreenIsShadedAllAroundTheHole) {
    spot = nullptr;
    button = nullptr;
    boot(true);
    scene->addChild(LayerColor::create({255, 255, 255, 255}), -5);
    Ref<TransparentLayer> layer = TransparentLayer::create(Rect{180, 85, 120, 175});  // the aim tip's
    scene->addChild(layer, 10);
    draw();
    const int shaded = 255 - int(0.65f * 255 + 0.5f);  // 89 over white
    struct Probe {
        const char* where;
        Vec2 at;
        int grey;
    };
    const Probe probes[] = {
        {"inside", {240, 170}, 255},     {"inside, near a corner", {182, 257}, 255},
        {"below", {240, 40}, shaded},    {"left", {100, 170}, shaded},
        {"right", {400, 170}, shaded},   {"above", {240, 600}, shaded},
        {"bottom left", {5, 5}, shaded}, {"top right", {475, 795}, shaded},
    };
    for (const Probe& p : probes) {
        Color4B c = at(p.at.x, p.at.y);
        EXPECT_NEAR(c.r, p.grey, 2) << p.where;
        EXPECT_EQ(c.r, c.b) << p.where;
    }

    // The rim is soft and round: the shade goes by the distance from the
    // rectangle, so 9 points out from a side and 9 points out diagonally
    // from its top-left corner (180, 260) are the same grey, lighter than
    // the full shade; 12 points out both ways from the corner is past the
    // rim, fully shaded, as a square rim would not be.
    const int side = at(171, 170).r, diagonal = at(180 - 6.36f, 260 + 6.36f).r;
    EXPECT_GT(side, shaded + 20);
    EXPECT_LT(side, 255 - 20);
    EXPECT_NEAR(diagonal, side, 12);
    EXPECT_NEAR(at(180 - 12, 260 + 12).r, shaded, 2);
}

TEST_F(TransparentLayerTest, aBadRectangleIsLoggedAndLetsNothingThroughButItsCorner) {
    quill::test::ExpectLog expect("TransparentLayer: bad clear rectangle");
    captureLog();
    Ref<TransparentLayer> bad = TransparentLayer::create(100, 100, -50, 20);
    ASSERT_TRUE(bad);
    EXPECT_EQ(logLinesContaining("bad clear rectangle"), 1);
    EXPECT_EQ(bad->getClearRect(), (Rect{100, 100, 0, 20}));
    EXPECT_FALSE(bad->isInClearRect({75, 110}));
    Ref<TransparentLayer> nan = TransparentLayer::create(Rect{std::nanf(""), 100, 10, 10});
    ASSERT_TRUE(nan);
    EXPECT_EQ(logLinesContaining("bad clear rectangle"), 2);
    EXPECT_FALSE(nan->isInClearRect({std::nanf(""), 100}));
}
