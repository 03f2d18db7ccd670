// The props shop and the pet shop as a player meets them, drawn off screen
// and written to build/screenshots/ to be looked at: the props shop once,
// the pet shop once with each bird in front. Every shown piece of a shop
// stays on the 480 x 800 screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/Layer.h"
#include "game/data/GameData.h"
#include "game/shops/UIPetShopLayer.h"
#include "game/shops/UIPropsLayer.h"
#include "tests/game/playui/PlayUiFixture.h"

using namespace quill;

namespace {

class ShopsScreenshotTest : public playuitest::DialogScreenshotFixture {
protected:
    // Every shown widget under n lies on the screen.
    static void expectOnScreen(const Node* n, const std::string& what) {
        for (const Ref<Node>& c : n->getChildren()) {
            if (!c->isVisible()) continue;
            Size s = c->getContentSize();
            if (s.width > 0 && s.width < W && s.height < H) {
                Rect box = worldBox(c.get());
                EXPECT_TRUE(contains({-1, -1, W + 2, H + 2}, box))
                    << what << ": " << c->getName() << " spans (" << box.getMinX() << ", " << box.getMinY()
                    << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
            }
            expectOnScreen(c.get(), what);
        }
    }
};

}  // namespace

TEST_F(ShopsScreenshotTest, thePropsShopIsPhotographed) {
    UIPropsLayer* shop = UIPropsLayer::showOn(scene.get());
    ASSERT_NE(shop, nullptr);
    h->runSeconds(1.0);
    draw();
    ASSERT_TRUE(target->saveScreenshot(dir + "UIPropsLayer.png"));
    expectOnScreen(shop, "props shop");
}

TEST_F(ShopsScreenshotTest, thePetShopIsPhotographedWithEachBirdInFront) {
    Ref<UIPetShopLayer> shop = UIPetShopLayer::create();
    ASSERT_TRUE(shop);
    scene->addChild(shop, 10);
    h->runSeconds(1.0);
    // Swoop starts in front; two turns to the right bring Boomer, then Prism.
    for (const char* name : {"UIPetShopLayer-2.png", "UIPetShopLayer-1.png", "UIPetShopLayer-3.png"}) {
        SCOPED_TRACE(name);
        draw();
        ASSERT_TRUE(target->saveScreenshot(dir + name));
        expectOnScreen(shop->getMainPanel(), name);
        shop->moveRight();
        h->runSeconds(0.5);
    }
}
