#include <gtest/gtest.h>

#include <string>

#include "engine/events/NotificationCenter.h"
#include "engine/scene/Node.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

TEST(NotificationCenter, observersHearTheirNameInOrderAndDieWithTheirNode) {
    HeadlessHarness h;
    auto* centre = NotificationCenter::getInstance();
    std::string heard;
    Ref<Node> shop = Node::create(), map = Node::create();
    centre->addObserver(shop.get(), "PropsItemUpdate", [&](RefCounted*) { heard += "shop;"; });
    centre->addObserver(map.get(), "PropsItemUpdate", [&](RefCounted*) { heard += "map;"; });
    centre->addObserver(map.get(), "StarCollectUpdate", [&](RefCounted*) { heard += "stars;"; });
    centre->postNotification("PropsItemUpdate");
    EXPECT_EQ(heard, "shop;map;");

    // A handler that removes a later observer and adds a new one: the removed
    // one is skipped, the new one waits for the next post.
    heard.clear();
    Ref<Node> late = Node::create();
    centre->addObserver(shop.get(), "PropsItemUpdate", [&](RefCounted*) {
        heard += "shop;";
        centre->removeObserver(map.get(), "PropsItemUpdate");
        centre->addObserver(late.get(), "PropsItemUpdate", [&](RefCounted*) { heard += "late;"; });
    });
    centre->postNotification("PropsItemUpdate");
    EXPECT_EQ(heard, "shop;");

    std::size_t before = centre->observerCount();
    map.reset();  // its remaining observer goes with it
    EXPECT_EQ(centre->observerCount(), before - 1);
    heard.clear();
    centre->postNotification("StarCollectUpdate");
    EXPECT_EQ(heard, "");
    shop.reset();
    late.reset();
    EXPECT_EQ(centre->observerCount(), before - 3);
}
