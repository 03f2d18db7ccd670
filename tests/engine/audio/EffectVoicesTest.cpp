// Starts of one effect share voices: merged within a frame, a few at a time.
#include <gtest/gtest.h>

#include "engine/audio/EffectVoices.h"
#include "engine/audio/NullAudioEngine.h"

using namespace quill;

TEST(EffectVoices, startsInOneFrameMergeIntoOneLouderVoiceThatNeverPassesFullLevel) {
    EffectVoices v;
    EffectVoices::Start first = v.start("pop", 1.f, 1);
    EXPECT_FALSE(first.merged);
    EXPECT_FLOAT_EQ(first.level, EffectVoices::kSingleLevel);
    float last = first.level;
    for (int i = 0; i < 40; ++i) {
        EffectVoices::Start s = v.start("pop", 1.f, 100 + i);
        EXPECT_TRUE(s.merged);
        EXPECT_EQ(s.id, 1u);
        EXPECT_GE(s.level, last);
        EXPECT_LE(s.level, 1.f);
        last = s.level;
    }
    // A quiet effect grows but stays quieter than a loud one.
    EffectVoices quiet;
    quiet.start("hit", 0.5f, 1);
    EXPECT_LT(quiet.start("hit", 0.5f, 2).level, EffectVoices::kSingleLevel);
    // Another effect in the same frame has its own voice.
    EXPECT_FALSE(v.start("hit", 1.f, 7).merged);
}

TEST(EffectVoices, aNewVoiceFadesTheOldestOfItsEffectOnceTooManyRing) {
    EffectVoices v;
    for (unsigned id = 1; id <= EffectVoices::kMaxVoices; ++id) {
        EXPECT_EQ(v.start("pop", 1.f, id).faded, 0u);
        v.nextFrame();
    }
    EXPECT_EQ(v.start("hum", 1.f, 50).faded, 0u);  // other effects do not count
    EXPECT_EQ(v.start("pop", 1.f, 10).faded, 1u);
    v.forget(2);  // stopped: no longer in the way
    v.nextFrame();
    EXPECT_EQ(v.start("pop", 1.f, 11).faded, 0u);
    // Voices that rang out no longer count.
    for (long f = 0; f < EffectVoices::kVoiceFrames; ++f) v.nextFrame();
    for (unsigned id = 20; id < 20 + EffectVoices::kMaxVoices; ++id) {
        EXPECT_EQ(v.start("pop", 1.f, id).faded, 0u);
        v.nextFrame();
    }
}

TEST(EffectVoices, theRecordingEngineKeepsTheVoicesASpeakerWouldPlay) {
    NullAudioEngine a;
    unsigned id = a.playEffect("pop.mp3");
    EXPECT_EQ(a.playEffect("pop.mp3"), id);
    a.nextFrame();
    unsigned next = a.playEffect("pop.mp3");
    EXPECT_NE(next, id);
    a.stopEffect(next);
    ASSERT_EQ(a.voices().size(), 2u);
    EXPECT_EQ(a.voices()[0].frame, 0);
    EXPECT_FLOAT_EQ(a.voices()[0].level, EffectVoices::levelOf(2, 1.f));
    EXPECT_EQ(a.voices()[0].fadeFrame, -1);
    EXPECT_EQ(a.voices()[1].fadeFrame, 1);
    EXPECT_EQ(a.callsNamed("playEffect").size(), 3u);  // every call is still recorded as made
}
