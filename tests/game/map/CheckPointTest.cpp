/*
 * Checks the state a map node shows for its light, level number and stars, and where the map's
 * background picture lies. The nodes are made on their own, with no map scene around them, set
 * through their setters and read back through the visibility of their parts.
 */
#include <gtest/gtest.h>

#include "game/map/CheckPoint.h"
#include "game/map/MapLayer.h"
#include "tests/game/playui/PlayUiFixture.h"

using namespace quill;

namespace {
using CheckPointTest = playuitest::PlayUiFixture;
}  // namespace

TEST_F(CheckPointTest, aNewNodeIsLockedAndLightingItShowsTheNumber) {
    Ref<CheckPoint> node = CheckPoint::create();
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->isLight());
    EXPECT_TRUE(node->getBase()->isVisible());
    EXPECT_FALSE(node->getNumberLabel()->isVisible());
    EXPECT_FALSE(node->getCrown()->isVisible());
    EXPECT_EQ(node->getShownStars(), 0);

    // The label's visibility follows the light, so the number given here must vanish again once
    // the light is turned off.
    node->setLight(true);
    node->setLevelNum(12);
    EXPECT_TRUE(node->getNumberLabel()->isVisible());
    EXPECT_EQ(node->getNumberLabel()->getString(), "12");
    node->setLight(false);
    EXPECT_FALSE(node->getNumberLabel()->isVisible());
    EXPECT_FALSE(node->isLight());
}

TEST_F(CheckPointTest, starsShowForOneToThreeAndTheCrownForThree) {
    struct Case {
        // The left flag also stands for the holder behind the stars. Counts outside 1 to 3 are not
        // clamped: 4 shows nothing at all, not three stars and a crown.
        int n;
        bool left, middle, right, crown;
    } cases[] = {{0, false, false, false, false}, {1, true, false, false, false},
                 {2, true, true, false, false},   {3, true, true, true, true},
                 {4, false, false, false, false}, {-1, false, false, false, false}};
    for (const Case& c : cases) {
        Ref<CheckPoint> node = CheckPoint::create();
        node->setStarsNum(c.n);
        EXPECT_EQ(node->getStarHolder()->isVisible(), c.left) << c.n;
        EXPECT_EQ(node->getLeftStar()->isVisible(), c.left) << c.n;
        EXPECT_EQ(node->getMiddleStar()->isVisible(), c.middle) << c.n;
        EXPECT_EQ(node->getRightStar()->isVisible(), c.right) << c.n;
        EXPECT_EQ(node->getCrown()->isVisible(), c.crown) << c.n;
    }
}

TEST_F(CheckPointTest, playsBackgroundPutsItsPictureCornerAtTheOrigin) {
    Ref<MapLayer> layer = MapLayer::create();
    ASSERT_TRUE(layer);
    // Asserted, because the next line takes child 0 without looking.
    ASSERT_EQ(layer->getChildren().size(), 1u);
    Node* picture = layer->getChildren()[0].get();
    Rect box = worldBox(picture);
    EXPECT_FLOAT_EQ(box.origin.x, 0.f);
    EXPECT_FLOAT_EQ(box.origin.y, 0.f);
}
