// Every level of the set is won by the autoplayer in the real play, under
// the fixed clock, with at least one star: a level it cannot win fails here.
// Each run writes what it took (shots, stars, what was left) to
// levels-proof/ in the build tree; tools/levels/proof_table.py puts those
// into docs/levels.md.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "game/play/AutoPlayer.h"
#include "tests/game/play/PlayFixture.h"

using namespace playtest;

namespace {

constexpr int kGoldLevel = 0;  // stands for "levelGold1.json"
constexpr int kMostMinutes = 10;

std::string bundled(const std::string& name) {
    std::ifstream in(std::string(FEATHERPOP_SOURCE_DIR) + "/assets/chapterjson/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct LevelProof : PlayFixture, ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(LevelProof, theAutoplayerWinsItWithAStar) {
    auto noHost = quill::test::ExpectLog::allowed("host calls: no host");
    const int number = GetParam();
    const std::string name =
        number == kGoldLevel ? "levelGold1.json" : "level" + std::to_string(number) + ".json";
    const std::string text = bundled(name);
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

    int margin = 0;
    for (int i = 0; i < kMostMinutes * 3600 && p->getEndDialogType() == 0; ++i) {
        // What is left when the win begins: balls, seconds, or nothing (speed).
        if (!p->isGameOver()) margin = -2;
        h->runFrames(1);
        if (margin == -2 && p->isGameOver()) margin = g->ballCoin;
    }
    const int stars = g->winStars;
    quill::FileUtils::getInstance()->createDirectory(std::string(FEATHERPOP_BINARY_DIR) + "/levels-proof");
    std::ofstream(std::string(FEATHERPOP_BINARY_DIR) + "/levels-proof/" + name + ".txt")
        << name << " " << p->getGameType() << " " << player->getShotsFired() << " " << stars << " " << margin
        << " " << p->getScore() << " " << p->getEndDialogType() << "\n";
    EXPECT_EQ(p->getEndDialogType(), PhysicsScene::kWinDialog)
        << name << " after " << player->getShotsFired() << " shots, score " << p->getScore();
    EXPECT_GE(stars, 1) << name << " score " << p->getScore();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelProof, ::testing::Range(0, 103), [](const auto& info) {
    return info.param == kGoldLevel ? std::string("gold") : "level" + std::to_string(info.param);
});
