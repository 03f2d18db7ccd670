#pragma once

// The in-play dialogs over a real play scene: the play fixture's engine,
// level and launcher, the texts loaded as the cover does, a recording host
// (videos, adverts and analytics land there), and a key listener beneath
// everything that counts the Back presses that get through.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Helper.h"
#include "game/app/HostEvent.h"
#include "game/data/XmlDataMgr.h"
#include "game/playui/UIGameDialogLayer.h"
#include "tests/game/app/RecordingHostCalls.h"
#include "tests/game/play/ShootFixture.h"

namespace dialogtest {

struct GameDialogFixture : playtest::ShootFixture {
    std::shared_ptr<app_test::RecordingHostCalls::Shared> host =
        std::make_shared<app_test::RecordingHostCalls::Shared>();
    int backsBeneath = 0;

    void SetUp() override {
        ShootFixture::SetUp();
        quill::HostCalls::setCurrent(std::make_unique<app_test::RecordingHostCalls>(host));
        XmlDataMgr::getInstance()->initXmlData();
        PhysicsScene::registerSceneBuilder();
        UIGameDialogLayer::setBackPressed(false);
    }
    void TearDown() override {
        ShootFixture::TearDown();
        quill::HostCalls::setCurrent(nullptr);
    }

    // A ball-count level (or the kind given) started and ready to shoot, with
    // a listener under everything that counts the Back keys reaching it.
    PhysicsScene* startPlay(int kind = 0, int balls = 30) {
        PhysicsScene* p =
            startLevel(playtest::levelWithLauncher(kind, {{2, 0, 0, 0}, {2, 0, 0, 11}}, {1, 1, 1}, balls));
        quill::Ref<quill::Layer> beneath = quill::Layer::create();
        auto keys = quill::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](quill::KeyCode k, quill::Event*) {
            if (k == quill::KeyCode::Back) ++backsBeneath;
        };
        quill::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                     beneath);
        scene->addChild(beneath, -100);
        return p;
    }

    // As play opens its end dialogs; settled after the entrance.
    UIGameDialogLayer* openOnPlay(PhysicsScene* p, int type) {
        UIGameDialogLayer::setShowType(type);
        quill::Ref<UIGameDialogLayer> d = UIGameDialogLayer::create();
        if (!d) return nullptr;
        p->addChild(d, UIGameDialogLayer::kDialogZOrder);
        h->runSeconds(0.6);
        return d.get();
    }

    // The pause dialog the HUD opened, or null.
    static UIGameDialogLayer* pauseOn(PhysicsScene* p) { return dialogOn(p->getUiGameLayer()); }
    // The topmost live dialog among the node's children, or null.
    static UIGameDialogLayer* dialogOn(quill::Node* n) {
        UIGameDialogLayer* found = nullptr;
        for (const auto& child : n->getChildren())
            if (auto* d = dynamic_cast<UIGameDialogLayer*>(child.get())) found = d;
        return found;
    }

    // A tap on the widget of that name inside the dialog.
    void press(UIGameDialogLayer* d, const std::string& name) {
        quill::Node* n = d ? quill::ui::Helper::seekNodeByName(d->getRoot(), name) : nullptr;
        ASSERT_NE(n, nullptr) << name;
        h->tap(n->convertToWorldSpaceAR({0.f, 0.f}));
    }

    // The arguments of each call of the host method of that name, as text.
    std::vector<std::vector<std::string>> hostCalls(const std::string& method) const {
        std::vector<std::vector<std::string>> out;
        for (const quill::HostCall& c : host->calls) {
            if (c.method != method) continue;
            std::vector<std::string> args;
            for (const quill::HostValue& v : c.args) {
                if (const int* i = std::get_if<int>(&v)) args.push_back(std::to_string(*i));
                if (const std::string* t = std::get_if<std::string>(&v)) args.push_back(*t);
            }
            out.push_back(args);
        }
        return out;
    }
    int eventsSent(int event) const {
        int n = 0;
        for (const auto& args : hostCalls("sendEvent")) n += args.at(0) == std::to_string(event) ? 1 : 0;
        return n;
    }
};

}  // namespace dialogtest
