#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "game/shops/UIPackageLayer.h"
#include "tests/game/shops/ShopFixture.h"

using namespace quill;
using shopstest::ShopFixture;

namespace {

class UIPackageLayerTest : public ShopFixture {
protected:
    UIPackageLayer* package = nullptr;

    void SetUp() override {
        ShopFixture::SetUp();
        Ref<UIPackageLayer> made = UIPackageLayer::shared();
        scene->addChild(made, UIPackageLayer::kZOrder);
        package = made.get();
    }
    void queue(int n, int kind = PACKAGE_POS_PACKAGE) {
        for (int i = 0; i < n; ++i) package->addGetProps({"img/ui/skill3.png", 1.f, {240.f, 500.f}, kind});
    }
    int flying() const { return static_cast<int>(package->getChildrenCount()) - 1; }  // less the package icon
};

}  // namespace

// One icon leaves every 80 ms, so ten queued at once stream out over about
// 0.8 s instead of landing as one heap; the layer is the one shared() gives.
TEST_F(UIPackageLayerTest, tenQueuedIconsLeaveOneEvery80Ms) {
    EXPECT_EQ(UIPackageLayer::shared().get(), package);
    queue(10);
    h->runSeconds(0.4);
    EXPECT_NEAR(static_cast<int>(package->getQueue().size()), 5, 1);
    h->runSeconds(0.45);
    EXPECT_TRUE(package->getQueue().empty());
    EXPECT_GE(flying(), 1) << "the last ones are still in the air";
    h->runSeconds(0.5);
    EXPECT_EQ(flying(), 0) << "each icon removes itself on landing";
}

// Icons land where their kind says: the coin and diamond counters of the
// top bar, or the package in the lower right corner.
TEST_F(UIPackageLayerTest, iconsFlyToTheirCounterOrThePackage) {
    const Size visible = Director::getInstance()->getVisibleSize();
    struct Case {
        int kind;
        Vec2 target;
    } cases[] = {{PACKAGE_POS_JINBI, {320.f, visible.height - 45.f}},
                 {PACKAGE_POS_ZUANSHI, {170.f, visible.height - 45.f}},
                 {PACKAGE_POS_PACKAGE, {visible.width - 50.f, 50.f}},
                 {0, {0.f, 0.f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        queue(1, c.kind);
        h->runSeconds(0.1);
        ASSERT_EQ(flying(), 1);
        // Held, so reading it stays safe whether it has landed and gone or not.
        Ref<Node> icon = package->getChildren().back();
        h->runSeconds(0.36);  // just before it lands
        EXPECT_NEAR(icon->getPositionX(), c.target.x, 25.f);
        EXPECT_NEAR(icon->getPositionY(), c.target.y, 60.f);
        h->runSeconds(0.1);
        EXPECT_EQ(flying(), 0);
    }
}

// The layer goes one second after its queue ran dry; an icon queued within
// that second still flies and keeps the layer.
TEST_F(UIPackageLayerTest, theLayerLeavesASecondAfterTheLastIconUnlessMoreCome) {
    queue(1);
    h->runSeconds(0.6);
    ASSERT_TRUE(package->getQueue().empty());
    queue(1);
    h->runSeconds(0.6);
    EXPECT_EQ(UIPackageLayer::getCurrent(), package) << "the removal was called off";
    EXPECT_EQ(package->getParent(), scene.get());
    h->runSeconds(0.6);
    EXPECT_EQ(UIPackageLayer::getCurrent(), nullptr);
    EXPECT_NE(UIPackageLayer::shared().get(), nullptr) << "a new one is made on the next use";
}

// The display takes no touches: the screen beneath still hears them while
// icons fly over it.
TEST_F(UIPackageLayerTest, touchesPassToTheScreenBeneath) {
    queue(3);
    h->runSeconds(0.1);
    const int before = boardTouches;
    h->tap({240.f, 400.f});
    h->tap(package->getPackageIcon()->getPosition());
    EXPECT_EQ(boardTouches, before + 2);
}
