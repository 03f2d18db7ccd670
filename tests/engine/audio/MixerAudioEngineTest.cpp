/*
 * Runs the mixer-backed engine against the real SDL_mixer library, comparing what the engine
 * reports with the volumes that library holds. Fixture tests synthesise their own WAV files, point
 * the search paths at them and open an engine, and the teardown closes the engine before it
 * restores the paths and deletes the files. Log sink, environment and search paths are
 * process-wide, so scope objects and the teardown put them back for the next test. The last test
 * does without the fixture because it needs a different driver name in place before the engine
 * opens.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/MixerAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "tests/support/ExpectLog.h"

using namespace quill;

namespace {

// The sink captures this object's address, so a capture must stay where it was built. Its
// destructor installs an empty sink, not the one found at construction, so two captures must not
// be nested.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
};

// Low byte first, as RIFF files require, whatever the byte order of the host: 22050 is 0x5622 and
// goes out as 22 56.
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
// The low half goes first, so all four bytes end up in little-endian order: 44100 is written as 44
// AC 00 00.
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xffff));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

// A mono 16-bit PCM WAV of a sine tone, written out field by field.
void writeWav(const std::string& path, double seconds, double hertz) {
    const std::uint32_t rate = 22050;
    // The cast drops a partial sample: 0.25 s at 22050 Hz is 5512.5 and gives 5512 samples.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A peak of 8000 stays well inside the 16-bit range of 32767, so the cast below cannot
        // overflow.
        double v = std::sin(2.0 * 3.14159265358979 * hertz * i / rate) * 8000.0;
        // The signed step comes first because converting a negative double straight to an unsigned
        // type is undefined; from int16_t, -1 becomes 0xFFFF as the format expects.
        put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::string wav = "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36, plus the samples.
    put32(wav, static_cast<std::uint32_t>(36 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);  // fmt chunk size
    put16(wav, 1);   // PCM
    put16(wav, 1);   // mono
    put32(wav, rate);
    put32(wav, rate * 2);  // bytes per second
    put16(wav, 2);         // bytes per frame
    put16(wav, 16);        // bits per sample
    wav += "data";
    put32(wav, static_cast<std::uint32_t>(data.size()));
    wav += data;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the function returns.
    std::ofstream(path, std::ios::binary) << wav;
}

// Restores an environment variable on scope exit.
struct EnvVar {
    std::string name;
    std::optional<std::string> saved;
    EnvVar(std::string n, const char* value) : name(std::move(n)) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. The
        // lookup uses the member because the parameter has been moved from.
        if (const char* v = std::getenv(name.c_str())) saved = v;
        setenv(name.c_str(), value, 1);
    }
    ~EnvVar() {
        if (saved) {
            setenv(name.c_str(), saved->c_str(), 1);
        } else {
            // A variable that was absent is removed again, since an empty value is not the same as
            // none.
            unsetenv(name.c_str());
        }
    }
};

// The real mixer on SDL's dummy driver, which plays in real time into
// nothing: no sound card needed. Sounds are synthesised into a temporary
// folder on the search path.
struct MixerTest : ::testing::Test {
    // As a member it is set before SetUp opens the engine and restored only after TearDown has
    // closed it.
    EnvVar driver{"SDL_AUDIODRIVER", "dummy"};
    std::string dir;
    std::vector<std::string> savedPaths;
    std::unique_ptr<MixerAudioEngine> audio;

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string then holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "featherpop-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        writeWav(dir + "pop.wav", 0.25, 880);
        writeWav(dir + "hum.wav", 0.5, 220);
        writeWav(dir + "tune.wav", 1.0, 440);
        std::ofstream(dir + "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunk";
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({dir});
        audio = MixerAudioEngine::open();
        ASSERT_NE(audio, nullptr);
    }

    void TearDown() override {
        // The engine goes first: while one is open another is refused, and the next SetUp would
        // get null.
        audio.reset();
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        // With an error code a failed clean-up does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A volume of -1 asks SDL_mixer for the current value and changes nothing.
    static int channelVolume(int channel) { return Mix_Volume(channel, -1); }
};

}  // namespace

TEST_F(MixerTest, musicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("tune.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    // A new track over a paused one plays: the pause belonged to the old track.
    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic("hum.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Released data loads again on the next play.
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("tune.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(MixerTest, effectsPlayByIdAndAStaleIdNeverStopsANewerSound) {
    // Looping keeps the quarter-second sound from running out by itself, so only stopEffect can
    // end it.
    unsigned first = audio->playEffect("pop.wav", true);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));

    // The next effect takes the freed channel; the old id must not reach it.
    unsigned second = audio->playEffect("hum.wav", true);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    audio->stopEffect(first);
    // 0 is what playEffect returns when nothing started, so stopping it must reach no channel.
    audio->stopEffect(0);
    EXPECT_TRUE(audio->isEffectPlaying(second));

    unsigned third = audio->playEffect("pop.wav", true, 2.0f, 0.8f);  // pitch is accepted and ignored
    EXPECT_TRUE(audio->isEffectPlaying(third));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
    EXPECT_FALSE(audio->isEffectPlaying(third));
}

TEST_F(MixerTest, effectVolumeIsTheEffectsVolumeTimesTheGainAndFollowsLaterChanges) {
    unsigned quiet = audio->playEffect("hum.wav", true, 1.f, 0.f, 0.5f);
    unsigned loud = audio->playEffect("pop.wav", true);
    ASSERT_TRUE(audio->isEffectPlaying(quiet) && audio->isEffectPlaying(loud));
    // Channels are handed out from 0 upwards; a single start keeps the
    // headroom that starts merged in one frame grow into.
    const float single = EffectVoices::kSingleLevel;
    EXPECT_EQ(channelVolume(0), std::lround(128 * 0.5f * single));
    EXPECT_EQ(channelVolume(1), std::lround(128 * single));

    // The new volume must reach channels that already ring: the quiet one goes from 0.5 to 0.5 *
    // 0.5 = 0.25 of the single-start level.
    audio->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
    EXPECT_EQ(channelVolume(0), std::lround(128 * 0.25f * single));
    EXPECT_EQ(channelVolume(1), std::lround(128 * 0.5f * single));
}

TEST_F(MixerTest, unloadingAnEffectStopsItAndItLoadsAgainOnDemand) {
    audio->preloadEffect("pop.wav");
    unsigned id = audio->playEffect("pop.wav", true);
    ASSERT_TRUE(audio->isEffectPlaying(id));
    audio->unloadEffect("pop.wav");
    // A loop never ends by itself, so the silence here comes from the unload.
    EXPECT_FALSE(audio->isEffectPlaying(id));
    unsigned again = audio->playEffect("pop.wav", true);
    EXPECT_TRUE(audio->isEffectPlaying(again));
}

TEST_F(MixerTest, missingAndBrokenFilesLogOneLineAndPlayNothing) {
    quill::test::ExpectLog expect("audio: play");
    struct Row {
        const char* path;
        const char* why;
    };
    const Row table[] = {{"nothing-here.wav", "missing"}, {"broken.wav", "not audio"}, {"", "empty path"}};
    for (const Row& row : table) {
        LogCapture log;
        EXPECT_EQ(audio->playEffect(row.path), 0u) << row.why;
        EXPECT_EQ(log.lines.size(), 1u) << row.why;
        // Cleared so that the effect and the music are each held to one line of their own.
        log.lines.clear();
        audio->playBackgroundMusic(row.path);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << row.why;
        EXPECT_EQ(log.lines.size(), 1u) << row.why;
    }
}

TEST_F(MixerTest, onlyOneMixerOpensAtATime) {
    quill::test::ExpectLog expect("audio: a mixer engine is already open");
    LogCapture log;
    EXPECT_EQ(MixerAudioEngine::open(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // The first one is untouched by the refusal.
    EXPECT_NE(audio->playEffect("pop.wav", true), 0u);
}

TEST(MixerAudioEngine, withoutAUsableDeviceItFallsBackToTheDummyDriverWithOneLine) {
    quill::test::ExpectLog expect("audio: no audio device");
    // Set before open and declared ahead of the engine, so the engine is destroyed before the old
    // driver name returns.
    EnvVar driver{"SDL_AUDIODRIVER", "no-such-driver"};
    LogCapture log;
    std::unique_ptr<MixerAudioEngine> audio = MixerAudioEngine::open();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->getDriverName(), "dummy");
    EXPECT_EQ(log.lines.size(), 1u);
}
