/*
 * Checks the reward and no-video notices from two sides: what a notice displays and reports, and
 * how it behaves on a scene. The reward and the notice type are set through static calls before
 * create(), so they belong to no single notice and carry over until set again. The first test
 * builds notices without a scene and compares widgets with the dumped state. The second puts one
 * on the fixture's scene and steps time through its pop, its blocking of touches and its closing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/TextAtlas.h"
#include "game/shops/UIGiftLayer.h"
#include "tests/game/shops/ShopFixture.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {
using UIGiftLayerTest = ShopFixture;
}  // namespace

// A reward notice shows the one picture of what was earned and its amount;
// the no-video notice shows its message and no amount at all.
TEST_F(UIGiftLayerTest, eachNoticeShowsOnlyWhatItIsAbout) {
    // The first three fields are the input; the rest is what must come of it. A null label means
    // that no amount may appear, on screen or in the state.
    struct Case {
        GIFT_TYPE type;
        int amount;
        bool isLife;
        bool coinShown, lifeShown;
        const char* label;
    };
    const Case cases[] = {
        {GIFT_TYPE_AD_REWARD, 1, true, false, true, "1"},
        {GIFT_TYPE_AD_REWARD, 20, false, true, false, "20"},
        // The reward set for an earlier notice must not leak into this one.
        {GIFT_TYPE_NO_VIDEO, 20, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.amount);
        UIGiftLayer::setAdRewards(c.amount, c.isLife);
        UIGiftLayer::setShowType(c.type);
        Ref<UIGiftLayer> gift = UIGiftLayer::create();
        ASSERT_TRUE(gift);
        EXPECT_EQ(UIGiftLayer::getCurrent(), gift.get());
        EXPECT_EQ(gift->getChildByTag(UIGiftLayer::kRootTag)->getLocalZOrder(), 0);
        const bool reward = c.type == GIFT_TYPE_AD_REWARD;
        // shown() also looks at the ancestors, so a picture counts as hidden when only its panel
        // is.
        EXPECT_EQ(shown(widget(gift.get(), "Panel_3")), reward);
        EXPECT_EQ(shown(widget(gift.get(), "Panel_2")), !reward);
        EXPECT_EQ(shown(widget(gift.get(), "Image_4")), c.coinShown);
        EXPECT_EQ(shown(widget(gift.get(), "Image_5")), c.lifeShown);

        nlohmann::json state;
        gift->writeDialogState(state);
        EXPECT_EQ(state["class"], "UIGiftLayer");
        EXPECT_EQ(state["showType"], c.type);
        if (c.label) {
            auto* amount = dynamic_cast<ui::TextAtlas*>(widget(gift.get(), "AtlasLabel_1"));
            ASSERT_NE(amount, nullptr);
            EXPECT_EQ(amount->getString(), c.label);
            EXPECT_EQ(state["amount"], c.amount);
            EXPECT_EQ(state["isLife"], c.isLife);
        } else {
            // The keys must be absent, not zero or false, even though a reward of 20 was set just
            // before.
            EXPECT_FALSE(state.contains("amount"));
            EXPECT_FALSE(state.contains("isLife"));
        }
        // The notice never joined a scene, so dropping this reference must end it and clear
        // getCurrent() before the next round.
        gift = nullptr;
        EXPECT_EQ(UIGiftLayer::getCurrent(), nullptr);
    }
}

// The notice pops in and holds every touch of the screen beneath until OK
// sends it away; then the screen beneath hears touches again.
TEST_F(UIGiftLayerTest, theNoticePopsInTakesEveryTouchAndLeavesOnOk) {
    UIGiftLayer::setAdRewards(20, false);
    UIGiftLayer::setShowType(GIFT_TYPE_AD_REWARD);
    Ref<UIGiftLayer> gift = UIGiftLayer::create();
    ASSERT_TRUE(gift);
    scene->addChild(gift, 10);
    Node* panel = gift->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getScale(), UIGiftLayer::kPopStartScale);
    // Taken at the starting scale, so only its middle can be compared with the settled box.
    const Rect laidOut = worldBox(panel);

    // The waits add up to 0.21, 0.41 and 0.66 seconds. The first two catch the scale in motion,
    // hence the tolerance; by the last it must rest at exactly 1.
    h->runSeconds(0.01 + 0.2);
    EXPECT_NEAR(panel->getScale(), 1.2f, 0.03f) << "swollen";
    h->runSeconds(0.2);
    EXPECT_NEAR(panel->getScale(), 0.9f, 0.03f);
    h->runSeconds(0.25);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f);
    EXPECT_EQ(gift->getGrayLayer()->getOpacity(), 128);
    const Rect settled = worldBox(panel);
    EXPECT_NEAR(settled.getMidX(), laidOut.getMidX(), 0.5f) << "it swells around its own middle";
    EXPECT_NEAR(settled.getMidY(), laidOut.getMidY(), 0.5f);

    // Two opposite corners of the screen, its middle, and a point just inside the panel's own
    // corner.
    for (Vec2 p :
         {Vec2{5, 5}, Vec2{240, 400}, Vec2{475, 795}, Vec2{settled.getMinX() + 2, settled.getMinY() + 2}})
        h->tap(p);
    EXPECT_EQ(boardTouches, 0);
    EXPECT_EQ(gift->getParent(), scene.get()) << "only OK closes it";

    tapOn(widget(gift.get(), "OKButton"));
    EXPECT_TRUE(gift->isClosing());
    h->runSeconds(0.5);
    EXPECT_EQ(gift->getParent(), nullptr);
    gift = nullptr;
    // The same point was swallowed above, so a count of 1 shows that the notice had been holding
    // it back.
    h->tap({240, 400});
    EXPECT_EQ(boardTouches, 1);
}
