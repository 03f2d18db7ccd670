// What a speaker plays when the whole board bursts, and over a minute of play
// with the music on: the voices the recording engine kept, mixed from the
// built sounds as the device decodes them, stay under full scale.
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
// its level in the mixer's 128 steps, a faded voice ramping out over 20 ms;
// with a music track, over that track looping at full volume from the first
// voice on.
float peakOfMix(const std::vector<quill::NullAudioEngine::Voice>& voices, quill::MixerAudioEngine& device,
                const std::string& music = "") {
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
    if (!music.empty()) {
        const std::vector<float> bed = device.decodedEffect(music);
        EXPECT_FALSE(bed.empty()) << music;
        for (std::size_t i = 0; !bed.empty() && i < mix.size(); ++i) mix[i] += bed[i % bed.size()];
    }
    float peak = 0.f;
    for (float x : mix) peak = std::max(peak, std::fabs(x));
    return peak;
}

// The RMS of the loudest fifth of a second, all channels together.
double loudestRms(const std::vector<float>& s, int rate, int channels) {
    const std::size_t window = std::min(s.size(), static_cast<std::size_t>(rate / 5 * channels));
    double sum = 0.0, loudest = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        loudest = std::max(loudest, sum);
    }
    return window ? std::sqrt(loudest / static_cast<double>(window)) : 0.0;
}

}  // namespace

// Effects and music are mastered to one loudness, measured on RMS: a single
// shot is heard as loud as the tune under it, whatever its peaks.
TEST_F(BurstMixTest, effectsAndMusicShareOneLoudness) {
    auto noCard = quill::test::ExpectLog::allowed("audio: no audio device");
    auto device = quill::MixerAudioEngine::open();
    if (!device) GTEST_SKIP() << "no audio driver at all, not even the dummy one";
    const int rate = device->getRate(), channels = device->getOutputChannels();
    const double music = loudestRms(device->decodedEffect("sound/mainBG.mp3"), rate, channels);
    ASSERT_GT(music, 0.0);
    for (const char* effect : {"sound/ballblast.mp3", "sound/ballhit.mp3", "sound/fail.mp3",
                               "sound/great.mp3", "sound/lighting_short.mp3", "sound/sfx_lightning.wav",
                               "sound/shit.wav", "sound/success.mp3", "sound/ConsumeLife.mp3"}) {
        const double db =
            20.0 * std::log10(loudestRms(device->decodedEffect(effect), rate, channels) / music);
        EXPECT_NEAR(db, 0.0, 1.0) << effect << " against the music, in dB";
    }
}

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

// A minute of play with the music on: five rounds of a shot that sticks
// and one that bursts a whole band of the board, which drops the shot
// before it, twelve seconds apart.
TEST_F(BurstMixTest, aMinuteOfPlayWithMusicNeverReachesFullScale) {
    auto noCard = quill::test::ExpectLog::allowed("audio: no audio device");
    // Play may end within the minute; the host is told once per run.
    auto noHost = quill::test::ExpectLog::allowed("host calls: no host");
    auto device = quill::MixerAudioEngine::open();
    if (!device) GTEST_SKIP() << "no audio driver at all, not even the dummy one";
    // Six bands two cells wide, eight lines deep, each of one colour.
    const BALL_TYPE colours[] = {BALL_COLOR_1, BALL_COLOR_2, BALL_COLOR_3,
                                 BALL_COLOR_4, BALL_COLOR_5, BALL_COLOR_1};
    std::vector<Cell> cells;
    for (int line = 0; line < 8; ++line)
        for (int list = 0; list < PhysicsScene::kLists - (line % 2); ++list)
            cells.push_back({static_cast<int>(colours[list / 2]), 0, line, list});
    PhysicsScene* p = play(levelJson(2, cells));
    start(p);
    const std::size_t voicesBefore = audio->voices().size();
    for (int band = 0; band < 5; ++band) {
        SCOPED_TRACE(band);
        const int before = boardCount(p);
        land(p, colours[band + 1], 8, 2 * band);  // sticks: no colour of its own around it
        h->runSeconds(3.0);
        land(p, colours[band], 8, 2 * band + 1);
        h->runSeconds(9.0);
        ASSERT_LT(boardCount(p), before - 10) << "the band burst";
    }

    std::vector<quill::NullAudioEngine::Voice> voices(audio->voices().begin() + voicesBefore,
                                                      audio->voices().end());
    EXPECT_GE(std::count_if(voices.begin(), voices.end(),
                            [](const auto& v) { return v.path == "sound/ballblast.mp3"; }),
              5);
    const float peak = peakOfMix(voices, *device, "sound/mainBG.mp3");
    EXPECT_LT(peak, 32767.f / 32768.f);
    std::printf("a minute of play with music: %d voices, peak %.3f\n", static_cast<int>(voices.size()), peak);
}
