#pragma once

// Shared by the in-play interface tests: the engine booted headless over the
// built assets with the game's atlases and texts loaded as the loading scene
// does, a running scene holding a "board" layer that takes every touch it is
// offered (as play does under its dialogs), and a log capture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TrueTypeText.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/data/XmlDataMgr.h"
#include "tests/support/BirdFiles.h"
#include "tests/support/HeadlessHarness.h"

namespace playuitest {

class PlayUiFixture : public ::testing::Test {
protected:
    static constexpr float W = 480.f, H = 800.f;

    std::unique_ptr<quill::HeadlessHarness> h;
    quill::OffscreenRenderer* target = nullptr;  // set when drawing
    quill::Ref<quill::Scene> scene;
    // Beneath everything: counts the touches that get through to it.
    quill::Ref<quill::Layer> board;
    int boardTouches = 0;
    std::vector<std::string> logLines;

    void SetUp() override { boot(false); }

    // With draw, frames go to an off-screen surface of one pixel per point.
    void boot(bool draw) {
        scene = nullptr;
        h.reset();
        quill::HeadlessHarness::Options o;
        o.pixels = {W, H};
        target = nullptr;
        if (draw) {
            auto r = std::make_unique<quill::OffscreenRenderer>(o.pixels);
            target = r.get();
            o.renderer = std::move(r);
        }
        h = std::make_unique<quill::HeadlessHarness>(std::move(o));
        quill::test::installBirds(h->writableDir());
        if (savedPaths.empty()) savedPaths = quill::FileUtils::getInstance()->getSearchPaths();
        quill::FileUtils::getInstance()->setSearchPaths({FEATHERPOP_BINARY_DIR "/assets/"});
        SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
        XmlDataMgr::getInstance()->initXmlData();

        scene = quill::Scene::create();
        board = quill::Layer::create();
        auto l = quill::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](quill::Touch*, quill::Event*) {
            ++boardTouches;
            return true;
        };
        quill::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                     board);
        scene->addChild(board, -10);
        h->runScene(scene);
    }

    void TearDown() override {
        quill::setLogSink({});
        board = nullptr;
        scene = nullptr;
        h.reset();
        quill::SpriteFrameCache::getInstance()->removeSpriteFrames();
        quill::BitmapFont::purgeCache();
        quill::TrueTypeText::clearCache();
        quill::TextureCache::getInstance()->removeAllTextures();
        quill::FileUtils::getInstance()->setSearchPaths(savedPaths);
    }

    void captureLog() {
        logLines.clear();
        quill::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    int logLinesContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& l : logLines)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

    // Draws the current frame (after one more frame of game time).
    void draw() {
        h->runFrames(1);
        quill::Director::getInstance()->drawScene();
    }
    // The pixel under a design point (y up).
    quill::Color4B at(float x, float y) const { return target->readPixel(int(x), int(H - y)); }
    void save(const std::string& name) {
        if (const char* dir = std::getenv("FEATHERPOP_SHEETS_DIR")) {
            EXPECT_TRUE(target->saveScreenshot(std::string(dir) + "/" + name)) << name;
        }
    }

    // A node's content box in world space.
    static quill::Rect worldBox(const quill::Node* n) {
        quill::Size s = n->getContentSize();
        quill::Vec2 a = n->convertToWorldSpace({0.f, 0.f});
        quill::Vec2 b = n->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    static bool contains(const quill::Rect& outer, const quill::Rect& inner) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }
    static quill::Vec2 centreOf(const quill::Node* n) { return n->convertToWorldSpaceAR({0.f, 0.f}); }

private:
    std::vector<std::string> savedPaths;
};

// Dialogs drawn over a plain sky into build/screenshots/ to be looked at,
// each test with a fresh player record.
class DialogScreenshotFixture : public PlayUiFixture {
protected:
    const std::string dir = FEATHERPOP_BINARY_DIR "/screenshots/";

    void SetUp() override {
        GameData::destroyInstance();
        boot(true);
        std::filesystem::create_directories(dir);
        scene->addChild(quill::LayerColor::create({124, 200, 248, 255}), -9);
    }
    void TearDown() override {
        PlayUiFixture::TearDown();
        GameData::destroyInstance();
    }
};

}  // namespace playuitest
