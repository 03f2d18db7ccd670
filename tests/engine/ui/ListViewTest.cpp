#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ListView.h"
#include "tests/engine/ui/UiFixture.h"

using namespace quill;
using namespace quill::ui;
using namespace quill::ui_test;

namespace {

// A 200 x 200 list whose top edge is at y = 500, holding rows 60 high with
// 10 between them: at scroll offset s, row i is centred on
// y = 500 - (70 i + 30) + s.
struct ListViewTest : UiTest {
    Ref<ListView> list = ListView::create();
    std::vector<Ref<Button>> rows;
    std::vector<Heard> heard;

    explicit ListViewTest(int count = 6) {
        list->setContentSize({200, 200});
        list->setPosition(140, 300);
        list->setItemsMargin(10);
        scene->addChild(list);
        heard.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Ref<Button> row = Button::create("ui/row.png", "", "", TextureResType::PLIST);
            list->pushBackCustomItem(row);
            heard[static_cast<std::size_t>(i)].listen(row);
            rows.push_back(row);
        }
    }
    static float rowY(int i, float offset) { return 500.f - (70.f * static_cast<float>(i) + 30.f) + offset; }
    // Which rows heard anything, as "index:events" pairs.
    std::string everyoneHeard() {
        std::string out;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            std::string t = heard[i].take();
            if (!t.empty()) out += (out.empty() ? "" : "; ") + std::to_string(i) + ": " + t;
        }
        return out;
    }
    void settle() {
        for (int i = 0; i < 600 && list->isScrolling(); ++i) h.runFrames(1);
    }
};

struct ShortListTest : ListViewTest {
    ShortListTest() : ListViewTest(2) {}
};

}  // namespace

TEST_F(ListViewTest, aDragScrollsWithTheFingerAndTheRowsHitAreasMoveWithIt) {
    list->setInertiaScrollEnabled(false);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 6 * 60 + 5 * 10 - 200);

    // A drag that starts on row 2 scrolls the list and is no tap on row 2.
    h.drag({240, rowY(2, 0)}, {240, rowY(2, 0) + 150}, 5);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 150);
    EXPECT_EQ(everyoneHeard(), "2: began moved canceled");

    // Where row 3 is drawn now is where it is touched.
    h.tap({240, rowY(3, 150)});
    EXPECT_EQ(everyoneHeard(), "3: began ended");
    // Where row 2 was before the scroll, row 4 is now.
    h.tap({240, rowY(2, 0)});
    EXPECT_EQ(everyoneHeard(), "4: began ended");
}

TEST_F(ListViewTest, aFlickCoastsOnAndStopsAtTheEnd) {
    // Fast: 30 points a frame, then lifted.
    h.drag({240, 320}, {240, 380}, 2);
    float atRelease = list->getScrollOffset();
    EXPECT_TRUE(list->isScrolling());
    h.runFrames(10);
    EXPECT_GT(list->getScrollOffset(), atRelease);
    settle();
    EXPECT_FALSE(list->isScrolling());
    float rest = list->getScrollOffset();
    EXPECT_LE(rest, list->getMaxScrollOffset());
    h.runFrames(30);
    EXPECT_EQ(list->getScrollOffset(), rest);

    // Much faster: it would run far past the end, and stops there.
    list->jumpToTop();
    h.drag({240, 320}, {240, 480}, 2);
    settle();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());
    // And the other way past the top.
    h.drag({240, 480}, {240, 200}, 2);
    EXPECT_GE(list->getScrollOffset(), 0.f);
    settle();
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.f);
    EXPECT_EQ(everyoneHeard().find("ended"), std::string::npos);
}

TEST_F(ListViewTest, aFingerThatStopsBeforeLiftingLeavesTheListStill) {
    h.touchDown({240, 320});
    for (int i = 1; i <= 5; ++i) {
        h.touchMove({240, 320.f + 20.f * static_cast<float>(i)});
        h.runFrames(1);
    }
    h.runFrames(20);
    h.touchUp({240, 420});
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100);
    EXPECT_FALSE(list->isScrolling());
    h.runFrames(10);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100);
}

TEST_F(ListViewTest, rowsOutsideTheListCannotBeTouched) {
    // Row 4 hangs below the list's bottom edge (y = 300) until scrolled up.
    ASSERT_LT(rowY(4, 0), 300.f);
    h.tap({240, rowY(4, 0)});
    EXPECT_EQ(everyoneHeard(), "");
    list->jumpToBottom();
    h.tap({240, rowY(4, list->getMaxScrollOffset())});
    EXPECT_EQ(everyoneHeard(), "4: began ended");
}

TEST_F(ListViewTest, itemsAddedAndRemovedReflowTheList) {
    list->jumpToBottom();
    list->removeItem(0);
    EXPECT_EQ(list->getIndex(rows[1]), 0);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 5 * 60 + 4 * 10 - 200);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), list->getMaxScrollOffset());  // kept within the new end
    list->jumpToTop();
    h.tap({240, rowY(0, 0)});
    EXPECT_EQ(everyoneHeard(), "1: began ended");

    // A row that grows is caught in the next frame: it now covers where the
    // next row was.
    rows[1]->setContentSize({200, 160});
    h.runFrames(1);
    h.tap({240, rowY(1, 0)});
    EXPECT_EQ(everyoneHeard(), "1: began ended");
}

TEST_F(ShortListTest, aListWhoseRowsFitDoesNotScrollAndItsRowsAreOrdinaryButtons) {
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 0);
    h.drag({240, rowY(0, 0) + 20}, {240, rowY(0, 0) - 20}, 4);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0);
    EXPECT_EQ(everyoneHeard(), "0: began moved ended");
}
