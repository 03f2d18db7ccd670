#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/app/MusicHelper.h"
#include "game/app/SceneManage.h"
#include "game/data/GameData.h"
#include "game/play/Ball.h"
#include "game/play/PhysicsScene.h"
#include "tests/support/BirdFiles.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/HeadlessHarness.h"

namespace playtest {

struct Cell {
    int type;
    int add;
    int line;
    int list;
};

// A level file of one stage.
inline std::string levelJson(int kind, const std::vector<Cell>& cells, int balls = 30, int seconds = 60) {
    std::string s = "{\"level\":[{\"leixingtype\":" + std::to_string(kind) +
                    ",\"qiushu\":" + std::to_string(balls) + ",\"shijian\":" + std::to_string(seconds) +
                    ",\"map\":[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        if (i) s += ",";
        s += "{\"type\":" + std::to_string(c.type) + ",\"addtype\":" + std::to_string(c.add) +
             ",\"line\":" + std::to_string(c.line) + ",\"list\":" + std::to_string(c.list) + "}";
    }
    return s + "]}]}";
}

// A play scene on the real engine: headless harness, real physics world,
// the game's atlases from the build's assets, level files and the birds in the
// harness's writable directory, and a silent audio engine that records.
struct PlayFixture : ::testing::Test {
    std::unique_ptr<quill::HeadlessHarness> h;
    quill::NullAudioEngine* audio = nullptr;
    std::vector<std::string> savedPaths;
    std::vector<std::string> logLines;
    quill::Ref<quill::Scene> scene;
    // The tutorial pauses play and takes touches; tests of it turn it on.
    bool tutorial = false;

    // A test that looks at the pixels brings a renderer and its screen size.
    virtual quill::HeadlessHarness::Options harnessOptions() { return {}; }

    void SetUp() override {
        GameData::destroyInstance();
        h = std::make_unique<quill::HeadlessHarness>(harnessOptions());
        quill::test::installBirds(h->writableDir());
        auto engine = std::make_unique<quill::NullAudioEngine>();
        audio = engine.get();
        quill::AudioEngine::setInstance(std::move(engine));
        savedPaths = quill::FileUtils::getInstance()->getSearchPaths();
        quill::FileUtils::getInstance()->setSearchPaths({std::string(FEATHERPOP_BINARY_DIR) + "/assets/"});
        SceneManage::shared()->releaseAndRetainSpriteFrameCache_Game();
    }

    void TearDown() override {
        quill::setLogSink({});
        scene = nullptr;
        h.reset();
        quill::FileUtils::getInstance()->setSearchPaths(savedPaths);
        quill::AudioEngine::setInstance(nullptr);
        MusicHelper::purgeShared();
        GameData::destroyInstance();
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

    std::string levelPath(int number) const {
        return h->writableDir() + "chapterjson/level" + std::to_string(number) + ".json";
    }
    void writeFile(const std::string& path, const std::string& text) {
        quill::FileUtils::getInstance()->createDirectory(h->writableDir() + "chapterjson");
        ASSERT_TRUE(quill::FileUtils::getInstance()->writeStringToFile(text, path));
    }

    // Builds the play scene of level index `index` from that text and runs it.
    PhysicsScene* play(const std::string& text, int index = 0) {
        writeFile(levelPath(index + 1), text);
        return playWritten(index);
    }
    PhysicsScene* playWritten(int index = 0) {
        GameData::shared()->curLevelIndex = index;
        GameData::shared()->pGuide = tutorial;
        scene = PhysicsScene::createScene();
        h->runScene(scene);
        return SceneManage::shared()->getPhysicsScene();
    }
    // Through the entry scroll until play has started.
    void start(PhysicsScene* p) {
        for (int i = 0; i < 60 * 5 && p->getBoardState() == 0; ++i) h->runFrames(1);
        ASSERT_EQ(p->getBoardState(), 1);
    }

    // A shot of that colour that reached (line, list), as the launcher hands
    // it over: fired (the board made ready), then given its cell. Runs the
    // frame in which it is stored and the turn resolves.
    quill::Ref<Ball> land(PhysicsScene* p, BALL_TYPE type, int line, int list) {
        p->prepareBoardForShot();
        quill::Vec2 centre = p->getLineListPosition(line, list);
        quill::Ref<Ball> shot = Ball::create(p->getPhysicsWorld(), type, 0, centre, -1, -1, true, false);
        shot->batched = false;
        p->getBallLayer()->addBallChild(shot);
        p->contactShootBall(shot, MapAtt{line, list, centre});
        h->runFrames(1);
        return shot;
    }
    int boardCount(PhysicsScene* p) const {
        int n = 0;
        for (int l = 0; l < PhysicsScene::kLines; ++l)
            for (int c = 0; c < PhysicsScene::kLists; ++c)
                if (p->getMapBall(l, c)) ++n;
        return n;
    }
};

}  // namespace playtest
