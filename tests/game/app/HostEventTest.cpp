#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/CppCallJava.h"
#include "game/app/HostEvent.h"
#include "tests/game/app/RecordingHostCalls.h"
#include "tests/support/ExpectLog.h"

namespace {

using app_test::HostFixture;

// A screen that asked for a video: notes every answer together with the
// player record as it stood then, in memory and in the saved file.
class Requester : public quill::Node {
public:
    struct Answer {
        quill::Node* node;
        bool ok;
        int event;
        int coins, lives;
        int savedCoins, savedLives;
    };

    explicit Requester(std::string settingsFile, bool* destroyed = nullptr)
        : settingsFile_(std::move(settingsFile)), destroyed_(destroyed) {}
    ~Requester() override {
        if (destroyed_) *destroyed_ = true;
    }

    void adPayCallback(quill::Node* node, void* data) {
        GameData* d = GameData::shared();
        Answer a{node,           data != nullptr,       HostEvent::getEvent(), d->pJinbiNumber,
                 d->pLifeNumber, saved("pJinbiNumber"), saved("pLifeNumber")};
        // Whatever the screen does first (asking again, say), it then keeps
        // the outcome in its own members.
        if (onAnswer) onAnswer();
        answers.push_back(a);
    }

    std::vector<Answer> answers;
    std::function<void()> onAnswer;

private:
    // What a relaunch would read: the settings file on disk.
    int saved(const char* key) const {
        std::ifstream in(settingsFile_);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j["values"].contains(key)) return -1;
        return j["values"][key]["i"].get<int>();
    }

    std::string settingsFile_;
    bool* destroyed_;
};

struct HostEventTest : HostFixture {
    quill::Ref<Requester> requester;

    void SetUp() override {
        HostFixture::SetUp();
        GameData::shared();  // the first run writes the default record: 200 coins, 30 lives
        requester = quill::makeRef<Requester>(settingsFile());
    }
    std::string settingsFile() const { return harness->writableDir() + "settings.json"; }
};

TEST_F(HostEventTest, aRequestReachesTheHostAsSendEventWithItsNumber) {
    HostEvent::send(HostEvent::kMapFreeCoins, requester.get(), &Requester::adPayCallback);
    CppCallJava::exitGame();

    ASSERT_EQ(host->calls.size(), 2u);
    const quill::HostCall& send = host->calls[0];
    EXPECT_EQ(send.classPath, "com/vexol/jni/CppCallJava");
    EXPECT_EQ(send.method, "sendEvent");
    EXPECT_EQ(send.signature, "(I)V");
    EXPECT_EQ(send.args, std::vector<quill::HostValue>{500});
    EXPECT_EQ(CppCallJava::eventValue, 500);
    EXPECT_EQ(HostEvent::getEvent(), 500);

    EXPECT_EQ(host->calls[1].method, "exitGame");
    EXPECT_EQ(host->calls[1].signature, "()V");
    EXPECT_TRUE(host->calls[1].args.empty());
    EXPECT_TRUE(requester->answers.empty()) << "sending answers nothing by itself";
}

struct AnswerCase {
    int event;
    bool ok;
    int coins;  // expected at the callback, and after a relaunch
    int lives;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.event << (c.ok ? " watched" : " refused");
}

struct HostEventAnswerTest : HostEventTest, ::testing::WithParamInterface<AnswerCase> {};

// Whatever the answer, the requester hears it once, with itself as the node
// and a pointer that is non-null exactly for a watched video; the reward is
// in the record and in the saved file before it hears it.
TEST_P(HostEventAnswerTest, grantsAndSavesBeforeCallingTheRequesterBack) {
    const AnswerCase& c = GetParam();
    HostEvent::send(c.event, requester.get(), &Requester::adPayCallback);
    HostEvent::onResult(c.event, c.ok);

    ASSERT_EQ(requester->answers.size(), 1u);
    const Requester::Answer& a = requester->answers[0];
    EXPECT_EQ(a.node, requester.get());
    EXPECT_EQ(a.ok, c.ok);
    EXPECT_EQ(a.event, c.event);
    EXPECT_EQ(a.coins, c.coins);
    EXPECT_EQ(a.lives, c.lives);
    EXPECT_EQ(a.savedCoins, c.coins);
    EXPECT_EQ(a.savedLives, c.lives);

    GameData::destroyInstance();
    EXPECT_EQ(GameData::shared()->pJinbiNumber, c.coins);
    EXPECT_EQ(GameData::shared()->pLifeNumber, c.lives);
}

INSTANTIATE_TEST_SUITE_P(Events, HostEventAnswerTest,
                         ::testing::Values(AnswerCase{500, true, 220, 30}, AnswerCase{504, true, 220, 30},
                                           AnswerCase{509, true, 220, 30}, AnswerCase{512, true, 200, 31},
                                           AnswerCase{500, false, 200, 30}, AnswerCase{504, false, 200, 30},
                                           AnswerCase{512, false, 200, 30},
                                           // Numbers the game never sends grant nothing.
                                           AnswerCase{511, true, 200, 30}, AnswerCase{777, true, 200, 30}),
                         [](const auto& info) {
                             return std::to_string(info.param.event) +
                                    (info.param.ok ? "_watched" : "_refused");
                         });

TEST_F(HostEventTest, anAdvertSentWithoutARequesterCallsNoOneBack) {
    quill::test::ExpectLog secondAnswer("answered with no request waiting for it");
    // The earlier requester is forgotten by the plain send.
    HostEvent::send(HostEvent::kMapFreeCoins, requester.get(), &Requester::adPayCallback);
    HostEvent::send(HostEvent::kPauseAdvert);
    HostEvent::onResult(HostEvent::kPauseAdvert, true);
    HostEvent::onResult(HostEvent::kPauseAdvert, false);

    EXPECT_TRUE(requester->answers.empty());
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 200);
    EXPECT_EQ(HostEvent::getEvent(), 511);
}

TEST_F(HostEventTest, onlyTheFirstAnswerToTheRequestWaitingForItCounts) {
    quill::test::ExpectLog expect("answered with no request waiting for it; ignored");
    // Answers nobody asked for, as a hostile host would send them.
    for (int i = 0; i < 3; ++i) HostEvent::onResult(HostEvent::kMapFreeCoins, true);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 200);

    HostEvent::send(HostEvent::kMapFreeCoins, requester.get(), &Requester::adPayCallback);
    HostEvent::onResult(HostEvent::kLifeShopFreeLife, true);  // not the one asked for
    EXPECT_TRUE(requester->answers.empty());
    EXPECT_EQ(GameData::shared()->pLifeNumber, 30);

    HostEvent::onResult(HostEvent::kMapFreeCoins, true);
    HostEvent::onResult(HostEvent::kMapFreeCoins, true);  // a second answer to it
    ASSERT_EQ(requester->answers.size(), 1u);
    EXPECT_EQ(requester->answers[0].coins, 220);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 220);

    // A refusal answers the request too.
    HostEvent::send(HostEvent::kShopFreeCoins, requester.get(), &Requester::adPayCallback);
    HostEvent::onResult(HostEvent::kShopFreeCoins, false);
    HostEvent::onResult(HostEvent::kShopFreeCoins, true);
    ASSERT_EQ(requester->answers.size(), 2u);
    EXPECT_FALSE(requester->answers[1].ok);
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 220);
}

TEST_F(HostEventTest, aLifeFromAVideoNeverWrapsTheCount) {
    GameData::shared()->pLifeNumber = INT_MAX;
    HostEvent::send(HostEvent::kLifeShopFreeLife, requester.get(), &Requester::adPayCallback);
    HostEvent::onResult(HostEvent::kLifeShopFreeLife, true);
    EXPECT_EQ(GameData::shared()->pLifeNumber, INT_MAX);
    GameData::destroyInstance();
    EXPECT_EQ(GameData::shared()->pLifeNumber, INT_MAX);
}

// A dialog may be closed while its video plays, and a callback may ask again
// at once; neither may leave the bridge holding a dead node.
TEST_F(HostEventTest, theRequesterStaysValidUntilTheNextSend) {
    bool destroyed = false;
    quill::Ref<quill::Scene> screen = quill::Scene::create();
    harness->runScene(screen.get());
    {
        auto dialog = quill::makeRef<Requester>(settingsFile(), &destroyed);
        screen->addChild(dialog.get());
        HostEvent::send(HostEvent::kPauseVideo, dialog.get(), &Requester::adPayCallback);
        dialog->onAnswer = [&] {
            // Asks again from inside its own callback, naming someone else.
            HostEvent::send(HostEvent::kShopFreeCoins, requester.get(), &Requester::adPayCallback);
        };
        dialog->removeFromParent();
    }
    EXPECT_FALSE(destroyed) << "the dialog is gone from the screen but not yet answered";

    HostEvent::onResult(HostEvent::kPauseVideo, true);
    EXPECT_TRUE(destroyed) << "its own callback replaced it; nothing keeps it any more";
    EXPECT_EQ(GameData::shared()->pJinbiNumber, 220);

    HostEvent::onResult(HostEvent::kShopFreeCoins, false);
    ASSERT_EQ(requester->answers.size(), 1u);
    EXPECT_FALSE(requester->answers[0].ok);
}

}  // namespace
