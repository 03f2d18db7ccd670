#pragma once

// The real map scene over the shops fixture (built assets, atlases, texts,
// prices, a recording host and a fresh record): the tests enter it as the
// loading scene would and drive it with the finger.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/app/DialogList.h"
#include "game/app/SceneLoading.h"
#include "game/data/GameData.h"
#include "game/map/CheckPoint.h"
#include "game/map/SceneMap.h"
#include "game/map/UIChapterInfor.h"
#include "tests/game/shops/ShopFixture.h"

namespace maptest {

class MapFixture : public shopstest::ShopFixture {
protected:
    quill::Ref<quill::Scene> mapScene;
    SceneMap* map = nullptr;

    void SetUp() override {
        ShopFixture::SetUp();
        // The level files the desktop host installs, which the dialog reads.
        std::filesystem::copy(
            FEATHERPOP_BINARY_DIR "/assets/chapterjson", h->writableDir() + "chapterjson",
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
        SceneMap::fristEnterMap = false;  // most tests are a later map of the run
    }
    void TearDown() override {
        map = nullptr;
        mapScene = nullptr;
        ShopFixture::TearDown();
        SceneMap::fristEnterMap = true;
    }

    // Builds and enters the map, and lets the marker land.
    void enterMap(bool settle = true) {
        mapScene = SceneMap::createScene();
        map = SceneManage::shared()->getSceneMap();
        ASSERT_NE(map, nullptr);
        h->runScene(mapScene);
        if (settle) h->runSeconds(1.0);
    }

    quill::Vec2 nodeOnScreen(int index) const { return map->screenPositionOf(index); }
    bool dialogOpen() const { return map->getChapterInfor()->getParent() == map; }
};

}  // namespace maptest
