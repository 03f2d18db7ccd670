// Every level of the set is won by the autoplayer in the real play, under
// the fixed clock, with at least one star: a level it cannot win fails here.
// Each run writes what it took (shots, stars, what was left) to
// levels-proof/ in the build tree; tools/levels/proof_table.py puts those
// into docs/levels.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/play/AutoPlayer.h"
#include "tests/game/play/PlayFixture.h"

using namespace playtest;

namespace {

constexpr int kGoldLevel = 0;  // stands for "levelGold1.json"
constexpr int kMostMinutes = 10;

// A designer trying a level out sets FEATHERPOP_LEVEL_TRIAL_DIR: the level
// files come from that folder and the results go there, so several drafts
// can be proven side by side without touching the bundle.
std::string trialDir() {
    const char* dir = std::getenv("FEATHERPOP_LEVEL_TRIAL_DIR");
    return dir && *dir ? std::string(dir) + "/" : std::string();
}

std::string levelText(const std::string& name) {
    const std::string dir = trialDir();
    std::ifstream in(dir.empty() ? std::string(FEATHERPOP_SOURCE_DIR) + "/assets/chapterjson/" + name
                                 : dir + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string resultsDir() {
    const std::string dir = trialDir();
    return dir.empty() ? std::string(FEATHERPOP_BINARY_DIR) + "/levels-proof/" : dir;
}

struct LevelProof : PlayFixture, ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(LevelProof, theAutoplayerWinsItWithAStar) {
    auto noHost = quill::test::ExpectLog::allowed("host calls: no host");
    const int number = GetParam();
    const std::string name =
        number == kGoldLevel ? "levelGold1.json" : "level" + std::to_string(number) + ".json";
    const std::string text = levelText(name);
    ASSERT_FALSE(text.empty()) << name;
    writeFile(h->writableDir() + "chapterjson/" + name, text);
    GameData* g = GameData::shared();
    if (number == kGoldLevel) {
        g->jinBiMoShi = 1;
        std::snprintf(g->jinBiMoShiLevelFile, sizeof g->jinBiMoShiLevelFile, "chapterjson/%s", name.c_str());
    }
    PhysicsScene* p = playWritten(number == kGoldLevel ? 0 : number - 1);
    ASSERT_NE(p, nullptr);
    quill::Ref<AutoPlayer> player = AutoPlayer::create(0);
    scene->addChild(player);

    // What is left when the win begins (balls, seconds, or nothing for the
    // speed stage): the win sets it once the goal's turn has settled.
    g->ballCoin = 0;
    int margin = 0;
    for (int i = 0; i < kMostMinutes * 3600 && p->getEndDialogType() == 0; ++i) {
        h->runFrames(1);
        if (p->isGameOver()) margin = std::max(margin, g->ballCoin);
    }
    const int stars = g->winStars;
    quill::FileUtils::getInstance()->createDirectory(resultsDir());
    std::ofstream(resultsDir() + name + ".txt")
        << name << " " << p->getGameType() << " " << player->getShotsFired() << " " << stars << " " << margin
        << " " << p->getScore() << " " << p->getEndDialogType() << "\n";
    EXPECT_EQ(p->getEndDialogType(), PhysicsScene::kWinDialog)
        << name << " after " << player->getShotsFired() << " shots, score " << p->getScore();
    EXPECT_GE(stars, 1) << name << " score " << p->getScore();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelProof, ::testing::Range(0, 103), [](const auto& info) {
    return info.param == kGoldLevel ? std::string("gold") : "level" + std::to_string(info.param);
});
