/*
 * Drives the engine that makes no sound and uses its record of calls to check the state that game
 * code would see. Playback calls change the music state, the set of looping effects and the
 * volumes, and are also logged with their arguments, so a test can compare the outcome with what
 * was asked. The last test covers the process-wide instance, which it replaces and then clears,
 * leaving a new silent engine behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/platform/Log.h"
#include "tests/support/ExpectLog.h"

using namespace quill;
using MusicState = NullAudioEngine::MusicState;

namespace {

// Lines go to this object through a captured pointer, so it must not be copied or moved while it
// is alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
};

// Reduces the record to operation names in call order, so that one comparison catches a missing,
// extra or misplaced call.
std::vector<std::string> ops(const NullAudioEngine& a) {
    std::vector<std::string> out;
    for (const auto& c : a.calls()) out.push_back(c.op);
    return out;
}

}  // namespace

TEST(NullAudioEngine, musicMovesThroughPlayingPausedAndStopped) {
    NullAudioEngine a;
    EXPECT_EQ(a.getMusicState(), MusicState::Stopped);
    a.resumeBackgroundMusic();  // nothing to resume
    a.pauseBackgroundMusic();   // nothing to pause
    EXPECT_EQ(a.getMusicState(), MusicState::Stopped);

    a.playBackgroundMusic("music/map.mp3", true);
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    EXPECT_EQ(a.getCurrentMusic(), "music/map.mp3");
    EXPECT_TRUE(a.isMusicLooping());

    a.pauseBackgroundMusic();
    EXPECT_EQ(a.getMusicState(), MusicState::Paused);
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    // A pause keeps the track name, because resume has to continue the same track.
    EXPECT_EQ(a.getCurrentMusic(), "music/map.mp3");

    a.resumeBackgroundMusic();
    EXPECT_EQ(a.getMusicState(), MusicState::Playing);

    // Another track replaces the first, from a pause too.
    a.pauseBackgroundMusic();
    a.playBackgroundMusic("music/level.mp3", false);
    EXPECT_EQ(a.getMusicState(), MusicState::Playing);
    EXPECT_EQ(a.getCurrentMusic(), "music/level.mp3");
    EXPECT_FALSE(a.isMusicLooping());

    a.stopBackgroundMusic(true);
    EXPECT_EQ(a.getMusicState(), MusicState::Stopped);
    EXPECT_EQ(a.getCurrentMusic(), "");
    a.resumeBackgroundMusic();  // a stopped track does not come back on resume
    EXPECT_FALSE(a.isBackgroundMusicPlaying());

    const auto stops = a.callsNamed("stopBackgroundMusic");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(stops[0].release);
    // Calls that had nothing to act on are listed too, such as the first resume and pause, while
    // the state queries in between leave no entry.
    EXPECT_EQ(ops(a), (std::vector<std::string>{
                          "resumeBackgroundMusic", "pauseBackgroundMusic", "playBackgroundMusic",
                          "pauseBackgroundMusic", "resumeBackgroundMusic", "pauseBackgroundMusic",
                          "playBackgroundMusic", "stopBackgroundMusic", "resumeBackgroundMusic"}));
}

TEST(NullAudioEngine, effectsGetDistinctIdsAndOnlyLoopsKeepPlaying) {
    NullAudioEngine a;
    unsigned pop = a.playEffect("sfx/pop.wav");
    unsigned hum = a.playEffect("sfx/hum.ogg", true, 1.5f, -0.5f, 0.25f);
    unsigned tick = a.playEffect("sfx/tick.wav", true);
    EXPECT_NE(pop, 0u);
    EXPECT_NE(hum, pop);
    EXPECT_NE(tick, hum);
    // The plain effect is absent although it got an id: only loops are tracked, listed here in the
    // order they started.
    EXPECT_EQ(a.getLoopingEffects(), (std::vector<unsigned>{hum, tick}));

    const auto plays = a.callsNamed("playEffect");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].path, "sfx/hum.ogg");
    EXPECT_EQ(plays[1].id, hum);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[1].gain, 0.25f);

    a.stopEffect(hum);
    a.stopEffect(hum);  // twice is harmless
    a.stopEffect(0);
    EXPECT_EQ(a.getLoopingEffects(), (std::vector<unsigned>{tick}));
    // Unloading works by path, so it ends the loop without needing its id.
    a.unloadEffect("sfx/tick.wav");
    EXPECT_TRUE(a.getLoopingEffects().empty());

    a.playEffect("sfx/hum.ogg", true);
    a.stopAllEffects();
    EXPECT_TRUE(a.getLoopingEffects().empty());
}

TEST(NullAudioEngine, badInputIsRecordedLoggedAndHarmless) {
    quill::test::ExpectLog emptyPath("with an empty path");
    quill::test::ExpectLog volume("volume");
    NullAudioEngine a;
    LogCapture log;
    EXPECT_EQ(a.playEffect(""), 0u);
    a.playBackgroundMusic("");
    EXPECT_EQ(a.getMusicState(), MusicState::Stopped);
    // One line for each of the two calls with an empty path.
    EXPECT_EQ(log.lines.size(), 2u);

    struct Row {
        float given, expected;
    };
    // The order matters: the check at the end of the test picks the fourth row, 1.5, by its index.
    const Row volumes[] = {{0.5f, 0.5f}, {0.f, 0.f}, {1.f, 1.f}, {1.5f, 1.f}, {-0.2f, 0.f}};
    for (const Row& r : volumes) {
        log.lines.clear();
        a.setBackgroundMusicVolume(r.given);
        a.setEffectsVolume(r.given);
        EXPECT_FLOAT_EQ(a.getBackgroundMusicVolume(), r.expected) << r.given;
        EXPECT_FLOAT_EQ(a.getEffectsVolume(), r.expected) << r.given;
        // Both setters log once when they clamp, so an outside value gives two lines and one
        // within 0 to 1 gives none, the two ends included.
        bool outside = r.given != r.expected;
        EXPECT_EQ(log.lines.size(), outside ? 2u : 0u) << r.given;
    }
    // Not a number keeps what was set.
    a.setEffectsVolume(0.25f);
    // NaN fails every ordered comparison, so a plain clamp may let it through; the earlier 0.25
    // has to survive.
    a.setEffectsVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(a.getEffectsVolume(), 0.25f);
    // The call is recorded as the game made it, before clamping.
    EXPECT_FLOAT_EQ(a.callsNamed("setBackgroundMusicVolume")[3].value, 1.5f);
}

TEST(AudioEngineInstance, startsSilentAndGoesBackToSilentWhenCleared) {
    // setInstance takes ownership, so this raw pointer may be read only until the instance is
    // replaced below.
    auto* recorder = new NullAudioEngine();
    AudioEngine::setInstance(std::unique_ptr<AudioEngine>(recorder));
    AudioEngine::getInstance()->playEffect("sfx/pop.wav");
    EXPECT_EQ(recorder->callsNamed("playEffect").size(), 1u);

    AudioEngine::setInstance(nullptr);
    // Clearing leaves a usable engine and not null. Its empty record shows that it is a new one,
    // as the recorder had already logged a call.
    auto* fresh = dynamic_cast<NullAudioEngine*>(AudioEngine::getInstance());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->calls().empty());
}
