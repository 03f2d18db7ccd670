// What a speaker plays when the whole board bursts: the voices the recording
// engine kept, mixed from the built sounds as the device decodes them, stay
// under full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/audio/MixerAudioEngine.h"
#include "tests/game/play/PlayFixture.h"

using namespace playtest;

namespace {

struct BurstMixTest : PlayFixture {};

// The loudest sample of the voices mixed as the device mixes them: each at
// its level in the mixer's 128 steps, a faded voice ramping out over 20 ms.
float peakOfMix(const std::vector<quill::NullAudioEngine::Voice>& voices, quill::MixerAudioEngine& device) {
    const int rate = device.getRate(), channels = device.getOutputChannels();
    std::map<std::string, std::vector<float>> decoded;
    std::vector<float> mix;
    const long first = voices.empty() ? 0 : voices.front().frame;
    for (const auto& v : voices) {
        auto [it, fresh] = decoded.try_emplace(v.path);
        if (fresh) it->second = device.decodedEffect(v.path);
        const std::vector<float>& s = it->second;
        EXPECT_FALSE(s.empty()) << v.path;
        const float level = std::lround(v.level * 128.f) / 128.f;
        const std::size_t at = static_cast<std::size_t>((v.frame - first) * rate / 60) * channels;
        std::size_t end = s.size(), fadeFrom = s.size();
        const std::size_t fade = static_cast<std::size_t>(rate / 50) * channels;
        if (v.fadeFrame >= 0) {
            fadeFrom =
                std::min(s.size(), static_cast<std::size_t>((v.fadeFrame - v.frame) * rate / 60) * channels);
            end = std::min(s.size(), fadeFrom + fade);
        }
        if (mix.size() < at + end) mix.resize(at + end, 0.f);
        for (std::size_t i = 0; i < end; ++i) {
            float ramp =
                i < fadeFrom ? 1.f : 1.f - static_cast<float>(i - fadeFrom) / static_cast<float>(fade);
            mix[at + i] += s[i] * level * ramp;
        }
    }
    float peak = 0.f;
    for (float x : mix) peak = std::max(peak, std::fabs(x));
    return peak;
}

}  // namespace

TEST_F(BurstMixTest, aFullBoardBurstNeverReachesFullScale) {
    // A machine without a sound card opens the dummy driver, which decodes alike.
    auto noCard = quill::test::ExpectLog::allowed("audio: no audio device");
    quill::test::ExpectLog noHost("host calls: no host");  // the emptied board ends play
    auto device = quill::MixerAudioEngine::open();
    if (!device) GTEST_SKIP() << "no audio driver at all, not even the dummy one";
    // Eight full lines of one colour: the shot bursts them all in one go.
    std::vector<Cell> cells;
    for (int line = 0; line < 8; ++line)
        for (int list = 0; list < PhysicsScene::kLists - (line % 2); ++list)
            cells.push_back({1, 0, line, list});
    PhysicsScene* p = play(levelJson(2, cells));
    start(p);
    const int before = boardCount(p);
    audio->clearCalls();
    const std::size_t voicesBefore = audio->voices().size();
    land(p, BALL_COLOR_1, 8, 0);
    h->runSeconds(4.0);
    ASSERT_LT(boardCount(p), before / 4);  // the board did burst

    std::vector<quill::NullAudioEngine::Voice> voices(audio->voices().begin() + voicesBefore,
                                                      audio->voices().end());
    const auto blasts = std::count_if(voices.begin(), voices.end(),
                                      [](const auto& v) { return v.path == "sound/ballblast.mp3"; });
    EXPECT_GT(blasts, 1);
    const float peak = peakOfMix(voices, *device);
    EXPECT_LT(peak, 32767.f / 32768.f);
    std::printf("a full-board burst of %d balls: %d voices, peak %.3f\n", before, static_cast<int>(blasts),
                peak);
}
