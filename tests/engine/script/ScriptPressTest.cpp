#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

using namespace quill;

namespace {

// Screens stacked like dialogs, each with touchable parts that note who was
// tapped and where.
struct PressRun {
    HeadlessHarness harness;
    Ref<Scene> scene = Scene::create();
    std::vector<std::string> tapped;
    std::vector<Vec2> where;

    PressRun() { harness.runScene(scene); }

    Layer* screen(int z, bool visible = true) {
        Ref<Layer> l = Layer::create();
        l->setVisible(visible);
        scene->addChild(l, z);
        return l.get();  // the scene owns it
    }
    // A touchable box of size 40 x 20 at (x, y), known by who in the notes.
    ui::Layout* widget(Node* parent, const std::string& name, const std::string& who, Vec2 at) {
        Ref<ui::Layout> w = ui::Layout::create();
        w->setName(name);
        w->setContentSize({40.f, 20.f});
        w->setPosition(at);
        w->setTouchEnabled(true);
        w->addTouchEventListener([this, who](Node* sender, ui::TouchEventType t) {
            if (t != ui::TouchEventType::ENDED) return;
            tapped.push_back(who);
            where.push_back(static_cast<ui::Widget*>(sender)->getTouchEndPosition());
        });
        parent->addChild(w);
        return w.get();
    }

    long play(const std::string& text) {
        ScriptRunner runner(Script::parse(text, "probe.txt"), "");
        return runner.run();
    }
};

}  // namespace

// The topmost shown one of that name is tapped at its centre, whatever the
// order screens were added in; hidden ones, those inside a hidden screen and
// nodes that are neither widgets nor menu items are passed over.
TEST(ScriptPress, tapsTheCentreOfTheTopmostShownWidgetOfThatName) {
    PressRun run;
    Layer* top = run.screen(10);  // added first, drawn last
    Layer* bottom = run.screen(1);
    Layer* hiddenScreen = run.screen(20, false);
    run.widget(bottom, "OK", "bottom", {300, 300});
    ui::Layout* onTop = run.widget(top, "OK", "top", {0, 0});
    top->setPosition(100, 50);
    onTop->setScale(2.f);  // its box: 100..180 x 50..90 on the screen
    run.widget(hiddenScreen, "OK", "in a hidden screen", {200, 200});
    run.widget(run.screen(30), "OK", "hidden", {250, 250})->setVisible(false);
    Ref<Node> plain = Node::create();
    plain->setName("OK");
    plain->setContentSize({480, 800});
    run.screen(40)->addChild(plain);

    EXPECT_EQ(run.play("press OK\n"), 2) << "a tap's two frames";
    EXPECT_EQ(run.tapped, std::vector<std::string>{"top"});
    EXPECT_EQ(run.where, std::vector<Vec2>{Vec2(140, 70)});

    top->setVisible(false);
    run.play("press OK\n");
    EXPECT_EQ(run.tapped, (std::vector<std::string>{"top", "bottom"}));
    EXPECT_EQ(run.where.back(), Vec2(320, 310));
}

TEST(ScriptPress, pressesAMenuItem) {
    PressRun run;
    int played = 0;
    Ref<MenuItem> item = MenuItem::create([&](Node*) { ++played; });
    item->setName("Play");
    item->setContentSize({120, 60});
    item->setPosition(255, 167);
    Ref<Menu> menu = Menu::create({item.get()});
    menu->setPosition(0, 0);
    run.scene->addChild(menu, 5);
    run.play("press Play\n");
    EXPECT_EQ(played, 1);
}

// A name nobody shows logs one line with the file and line and lets no frame
// run; the rest of the script still runs.
TEST(ScriptPress, aNameNotShownIsLoggedWithItsLineAndSkipped) {
    PressRun run;
    run.widget(run.screen(1), "OK", "ok", {10, 10});
    run.widget(run.screen(2, false), "Gone", "gone", {100, 100});
    quill::test::ExpectLog missing("probe.txt:2: press Gone: no visible widget or menu item of that name");
    quill::test::ExpectLog nowhere("probe.txt:3: press Nowhere: no visible widget or menu item of that name");
    EXPECT_EQ(run.play("wait 1\npress Gone\npress Nowhere\npress OK\n"), 1 + 2);
    EXPECT_EQ(run.tapped, std::vector<std::string>{"ok"});
}
