#include <gtest/gtest.h>

#include <string>

#include "engine/sprites/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/engine/ui/UiFixture.h"

using namespace quill;
using namespace quill::ui_test;

namespace {

// A pause button as the HUD makes it: the pressed picture is the same one
// scaled 1.1 and moved back by half the growth, so it stays centred.
struct MenuTest : UiTest {
    Ref<Menu> menu = Menu::create();
    Ref<Sprite> normal = Sprite::createWithSpriteFrameName("ui/button.png");
    Ref<Sprite> pressed = Sprite::createWithSpriteFrameName("ui/button.png");
    Ref<MenuItemSprite> item;
    int activations = 0;
    Node* sender = nullptr;

    MenuTest() {
        pressed->setScale(1.1f);
        pressed->setPosition(-5, -2.5f);
        item = MenuItemSprite::create(normal, pressed, [this](Node* s) {
            ++activations;
            sender = s;
        });
        item->setPosition(240, 400);  // covers x 190..290, y 375..425
        item->setTag(7);
        menu->addChild(item);
        scene->addChild(menu, 5);
    }
};

}  // namespace

TEST_F(MenuTest, pressingShowsThePressedPictureAndOnlyAReleaseInsideActivates) {
    EXPECT_EQ(item->getContentSize(), Size(100, 50));
    EXPECT_EQ(pressed->getAnchorPoint(), Vec2(0, 0));

    h.touchDown({200, 380});
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    h.touchMove({300, 380});  // off the item
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    h.touchMove({280, 420});  // back on
    EXPECT_TRUE(pressed->isVisible());
    h.touchUp({280, 420});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(sender, item.get());
    EXPECT_EQ(sender->getTag(), 7);
    EXPECT_TRUE(normal->isVisible());

    h.touchDown({240, 400});
    h.touchMove({240, 500});
    h.touchUp({240, 500});
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, aDisabledItemOrMenuTakesNoTouchAndTheTouchGoesOnBeneath) {
    Ref<ui::Button> beneath = button(scene, {240, 400}, 0);
    Heard heard;
    heard.listen(beneath);

    h.tap({240, 400});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(heard.take(), "");  // the menu swallowed it

    item->setEnabled(false);
    h.tap({240, 400});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(heard.take(), "began ended");

    item->setEnabled(true);
    menu->setEnabled(false);
    h.tap({240, 400});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(heard.take(), "began ended");

    // A tap on the menu's empty area is not the menu's either.
    menu->setEnabled(true);
    h.tap({20, 20});
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, aCallbackThatRemovesTheMenuEndsTheTouchCleanly) {
    Menu* raw = menu.get();
    item->setCallback([this, raw](Node*) {
        ++activations;
        raw->removeFromParent();
    });
    menu.reset();  // the scene holds the only handle now
    h.tap({240, 400});
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    h.tap({240, 400});
    EXPECT_EQ(activations, 1);
}
