#pragma once

// The shops' dialogs over the in-play interface fixture: a fresh player
// record per test, the exchange tables, and a host that keeps every request
// (so a video asked for can be answered with HostEvent::onResult, as the
// desktop host does).

#include <memory>

#include "engine/platform/HostCalls.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "game/data/GameData.h"
#include "game/data/UserExchangeData.h"
#include "tests/game/app/RecordingHostCalls.h"
#include "tests/game/playui/PlayUiFixture.h"

namespace shopstest {

class ShopFixture : public playuitest::PlayUiFixture {
protected:
    std::shared_ptr<app_test::RecordingHostCalls::Shared> host =
        std::make_shared<app_test::RecordingHostCalls::Shared>();

    void SetUp() override {
        GameData::destroyInstance();
        PlayUiFixture::SetUp();
        quill::HostCalls::setCurrent(std::make_unique<app_test::RecordingHostCalls>(host));
        UserExchangeData::getInstance()->initData();
    }
    void TearDown() override {
        quill::HostCalls::setCurrent(nullptr);
        PlayUiFixture::TearDown();
        GameData::destroyInstance();
    }

    // Taps the middle of a node's box as a finger would.
    void tapOn(quill::Node* n) {
        ASSERT_NE(n, nullptr);
        quill::Rect box = worldBox(n);
        h->tap({box.getMidX(), box.getMidY()});
    }
    static quill::ui::Widget* widget(quill::Node* root, const char* name) {
        quill::ui::Widget* w = quill::ui::Helper::seekWidgetByName(root, name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Shown on screen: it and every ancestor visible.
    static bool shown(const quill::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
};

}  // namespace shopstest
