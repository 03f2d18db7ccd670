#include <gtest/gtest.h>

#include <algorithm>

#include "game/playui/DialogAnimation.h"
#include "tests/game/playui/PlayUiFixture.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using playuitest::PlayUiFixture;

namespace {

// A dialog as the game's dialogs are made: a layer that inherits the
// pattern, with a panel laid out where the dialog's layout puts it.
class TestDialog : public Layer, public DialogAnimation {
public:
    TestDialog() : DialogAnimation(this) {}
    static Ref<TestDialog> create(Vec2 panelAt) {
        Ref<TestDialog> d = makeRef<TestDialog>();
        Ref<Node> panel = Node::create();
        panel->setPosition(panelAt);
        d->addChild(panel, 0);
        d->setPanel(panel);
        d->createGrayLayer();
        return d;
    }
};

using DialogAnimationTest = PlayUiFixture;

int framesOf(float seconds) {
    return int(seconds * 60 + 0.5f);
}

}  // namespace

// The panel starts at 1000 - y, overshoots its place on the way down and
// lands exactly on it after d, while the backdrop goes from 168 to 128.
TEST_F(DialogAnimationTest, thePanelFallsFromAboveAndLandsOnItsPlaceAfterTheDuration) {
    for (float d : {DialogAnimation::kDuration, 1.f}) {
        SCOPED_TRACE(d);
        Ref<TestDialog> dialog = TestDialog::create({60, 220});
        Node* panel = dialog->getPanel();
        LayerColor* gray = dialog->getGrayLayer();
        ASSERT_TRUE(gray);
        EXPECT_EQ(gray->getLocalZOrder(), -1);
        EXPECT_EQ(gray->getContentSize(), (Size{W, H}));
        EXPECT_EQ(gray->getOpacity(), 168);
        EXPECT_EQ(dialog->createGrayLayer(), gray) << "one backdrop";

        dialog->layerAppear(d);
        EXPECT_EQ(panel->getPosition(), (Vec2{60, 1000 - 220}));
        scene->addChild(dialog, 10);
        float lowest = 1e9f;
        for (int f = 1; f < framesOf(d); ++f) {
            h->runFrames(1);
            lowest = std::min(lowest, panel->getPositionY());
            EXPECT_FLOAT_EQ(panel->getPositionX(), 60);
        }
        EXPECT_LT(lowest, 220.f - 10) << "a back-out overshoots, then settles";
        EXPECT_GT(lowest, 220.f - 100);
        EXPECT_NE(panel->getPositionY(), 220.f);
        h->runFrames(1);
        EXPECT_EQ(panel->getPosition(), (Vec2{60, 220}));
        EXPECT_EQ(gray->getOpacity(), 128);
        dialog->removeFromParent();
    }
}

// The exit dips a little, leaves upwards to 1000 - y while the backdrop
// fades out, and the dialog is off its parent exactly after d.
TEST_F(DialogAnimationTest, theExitLeavesUpwardsAndRemovesTheDialogAfterTheDuration) {
    Ref<TestDialog> dialog = TestDialog::create({60, 220});
    dialog->layerAppear(0.5f);
    scene->addChild(dialog, 10);
    h->runFrames(30);
    Node* panel = dialog->getPanel();
    ASSERT_EQ(panel->getPosition(), (Vec2{60, 220}));

    dialog->layerDisappear(0.5f);
    EXPECT_TRUE(dialog->isClosing());
    float lowest = 1e9f;
    for (int f = 1; f < 30; ++f) {
        h->runFrames(1);
        lowest = std::min(lowest, panel->getPositionY());
    }
    EXPECT_LT(lowest, 220.f) << "a back-in dips first";
    EXPECT_GT(panel->getPositionY(), 650.f) << "nearly at 1000 - 220";
    EXPECT_LT(dialog->getGrayLayer()->getOpacity(), 10);
    EXPECT_EQ(dialog->getParent(), scene.get()) << "not before the duration";
    h->runFrames(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// Closed while it is still falling, a dialog still leaves upwards from its
// place, not from wherever the fall had got to.
TEST_F(DialogAnimationTest, aDialogClosedDuringItsEntranceStillLeavesUpwards) {
    Ref<TestDialog> dialog = TestDialog::create({30, 150});
    dialog->layerAppear(0.5f);
    scene->addChild(dialog, 10);
    h->runFrames(4);  // the panel is high up, on its way down
    Node* panel = dialog->getPanel();
    ASSERT_GT(panel->getPositionY(), 450.f);

    dialog->layerDisappear(0.5f);
    dialog->layerDisappear(0.5f);  // a second close is ignored
    h->runFrames(29);
    // Towards 1000 - 150 = 850; from where it was, 1000 - y would be near 520.
    EXPECT_GT(panel->getPositionY(), 700.f);
    EXPECT_EQ(dialog->getParent(), scene.get());
    h->runFrames(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// A dialog without a panel (the win dialog's entrance) only fades its
// backdrop; nodes that are not there are logged, not touched.
TEST_F(DialogAnimationTest, withoutAPanelOnlyTheBackdropFades) {
    quill::test::ExpectLog fall("DialogAnimation: runFallDownAction without a node");
    quill::test::ExpectLog getUp("DialogAnimation: runGetUpAction without a node");
    Ref<TestDialog> dialog = TestDialog::create({0, 0});
    dialog->setPanel(nullptr);
    dialog->layerAppear(0.5f);
    scene->addChild(dialog, 10);
    h->runFrames(30);
    EXPECT_EQ(dialog->getGrayLayer()->getOpacity(), 128);

    captureLog();
    dialog->runFallDownAction(nullptr, 0.5f, {0, 1000});
    dialog->runGetUpAction(nullptr, 0.5f, {0, 1000});
    EXPECT_EQ(logLinesContaining("without a node"), 2);
    dialog->layerDisappear(0.5f);
    h->runFrames(30);
    EXPECT_EQ(dialog->getParent(), nullptr);
}
