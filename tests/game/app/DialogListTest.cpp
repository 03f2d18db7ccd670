#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Layer.h"
#include "game/app/DialogList.h"
#include "game/playui/DialogState.h"
#include "game/playui/PopupToolsLayer.h"
#include "tests/game/playui/PlayUiFixture.h"

using namespace quill;

namespace {

using DialogListTest = playuitest::PlayUiFixture;

// A dialog that only says its name.
class NamedDialog : public Layer, public DialogState {
public:
    explicit NamedDialog(std::string name) : name_(std::move(name)) {}
    void writeDialogState(nlohmann::json& out) const override { out["class"] = name_; }

private:
    std::string name_;
};

}  // namespace

// Bottom to top as drawn: a dialog at negative z under its opener comes
// before the opener's own dialogs, z-order beats the order of adding, and a
// hidden dialog (or one inside a hidden screen) is not listed.
TEST_F(DialogListTest, listsTheShownDialogsOfTheRunningSceneBottomToTop) {
    PopupToolsLayer::showToast(scene, "Saved", "fonts/Marker Felt.ttf");  // z 100, added first
    Ref<Layer> opener = Layer::create();
    scene->addChild(opener, 5);
    PopupToolsLayer::showDialog(opener, "Quit?", "fonts/Marker Felt.ttf");
    opener->addChild(makeRef<NamedDialog>("under its opener"), -1);

    Ref<NamedDialog> hidden = makeRef<NamedDialog>("hidden");
    hidden->setVisible(false);
    scene->addChild(hidden, 50);
    Ref<Layer> hiddenScreen = Layer::create();
    hiddenScreen->setVisible(false);
    hiddenScreen->addChild(makeRef<NamedDialog>("in a hidden screen"));
    scene->addChild(hiddenScreen, 60);

    nlohmann::json state;
    DialogList::writeState(state);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"class": "under its opener"},
        {"class": "PopupToolsLayer", "kind": 11, "text": "Quit?"},
        {"class": "PopupToolsLayer", "kind": 12, "text": "Saved"}
    ])");
    EXPECT_EQ(state["dialogs"], expected) << state["dialogs"].dump(1);

    // Once the toast has gone, so has its entry.
    h->runSeconds(PopupToolsLayer::getToastTime() + 0.1);
    DialogList::writeState(state);
    ASSERT_EQ(state["dialogs"].size(), 2u);
    EXPECT_EQ(state["dialogs"].back()["text"], "Quit?");

    EXPECT_EQ(DialogList::collect(nullptr), nlohmann::json::array());
}
