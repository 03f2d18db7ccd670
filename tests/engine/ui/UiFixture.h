#pragma once

// Shared by the UI tests: a running scene on the null renderer, a few plain
// pictures registered as sprite frames, and a recorder of touch events.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessHarness.h"

namespace quill::ui_test {

inline const char* kindName(ui::TouchEventType t) {
    switch (t) {
        case ui::TouchEventType::BEGAN:
            return "began";
        case ui::TouchEventType::MOVED:
            return "moved";
        case ui::TouchEventType::ENDED:
            return "ended";
        case ui::TouchEventType::CANCELED:
            return "canceled";
    }
    return "?";
}

// What one widget heard, as "began moved ended"; consecutive moves count once
// so that a drag over many frames reads the same as a short one.
struct Heard {
    std::string text;
    Node* lastSender = nullptr;
    void listen(ui::Widget* w) {
        w->addTouchEventListener([this](Node* sender, ui::TouchEventType t) {
            lastSender = sender;
            std::string k = kindName(t);
            if (k == "moved" && text.size() >= 5 && text.compare(text.size() - 5, 5, "moved") == 0) return;
            if (!text.empty()) text += ' ';
            text += k;
        });
    }
    std::string take() {
        std::string t = text;
        text.clear();
        return t;
    }
};

class UiTest : public ::testing::Test {
protected:
    test::LogCapture logs;
    HeadlessHarness h;
    Ref<Scene> scene = Scene::create();

    UiTest() {
        addFrame("ui/button.png", 100, 50, Color4B{40, 160, 60, 255});
        addFrame("ui/button_pressed.png", 100, 50, Color4B{20, 110, 40, 255});
        addFrame("ui/button_disabled.png", 100, 50, Color4B{120, 120, 120, 255});
        addFrame("ui/row.png", 200, 60, Color4B{200, 180, 90, 255});
        h.runScene(scene);
    }
    ~UiTest() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }

    static void addFrame(const std::string& name, int w, int hgt, Color4B colour) {
        Ref<Texture> t = Texture::createSolid(w, hgt, colour, name);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(t), name);
    }

    // A 100 x 50 button centred on at, with pressed and disabled pictures.
    static Ref<ui::Button> button(Node* parent, Vec2 at, int z = 0) {
        Ref<ui::Button> b = ui::Button::create("ui/button.png", "ui/button_pressed.png",
                                               "ui/button_disabled.png", ui::TextureResType::PLIST);
        b->setPosition(at);
        parent->addChild(b, z);
        return b;
    }

    static Ref<ui::Layout> panel(Node* parent, Rect box, bool touch, int z = 0) {
        Ref<ui::Layout> p = ui::Layout::create();
        p->setPosition(box.origin);
        p->setContentSize(box.size);
        p->setTouchEnabled(touch);
        parent->addChild(p, z);
        return p;
    }
};

}  // namespace quill::ui_test
