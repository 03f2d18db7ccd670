/*
 * Plays music and effects through the audio engine under the two switches kept in GameData. The
 * music switch works through the volume, 0 or 1, while the voice switch decides whether an effect
 * is started at all. The shared object is made on first use, and again if it is asked for after
 * purgeShared.
 */
#include "game/app/MusicHelper.h"

#include "engine/audio/AudioEngine.h"
#include "game/data/GameData.h"

namespace {
MusicHelper* gShared = nullptr;
quill::AudioEngine* audio() {
    return quill::AudioEngine::getInstance();
}
}  // namespace

MusicHelper* MusicHelper::shared() {
    if (!gShared) gShared = new MusicHelper();
    return gShared;
}

void MusicHelper::purgeShared() {
    delete gShared;
    gShared = nullptr;
}

MusicHelper::MusicHelper()
    : effects_{"sound/ballblast.mp3", "sound/ballhit.mp3",        "sound/fail.mp3",
               "sound/great.mp3",     "sound/lighting_short.mp3", "sound/sfx_lightning.wav",
               "sound/shit.wav",      "sound/success.mp3",        "sound/ConsumeLife.mp3"},
      music_{"sound/mainBG.mp3"} {}

// The tune is started even with music off, at volume 0, so that switchMusic can later make it
// audible without knowing its path.
void MusicHelper::playMusic(const char* path, bool loop) {
    audio()->playBackgroundMusic(path, loop);
    if (GameData::shared()->musicSwitch) {
        resumeMusic();
    } else {
        pauseMusic();
    }
}

void MusicHelper::pauseMusic() {
    audio()->setBackgroundMusicVolume(0.f);
}

void MusicHelper::resumeMusic() {
    // With the switch off this leaves the volume alone, so a caller cannot bring back music the
    // player silenced.
    if (GameData::shared()->musicSwitch) audio()->setBackgroundMusicVolume(1.f);
}

bool MusicHelper::switchMusic() {
    GameData* data = GameData::shared();
    // The flip has to come before resumeMusic, which reads the switch itself and would do nothing
    // while it still held the old value.
    data->musicSwitch = !data->musicSwitch;
    data->saveData();
    if (data->musicSwitch)
        resumeMusic();
    else
        pauseMusic();
    return data->musicSwitch;
}

void MusicHelper::stopMusic(bool release) {
    audio()->stopBackgroundMusic(release);
}

void MusicHelper::loadMusic(const char* path) {
    audio()->preloadBackgroundMusic(path);
}

void MusicHelper::unLoadMusic() {
    audio()->stopBackgroundMusic(true);
}

void MusicHelper::playEffect(const char* path, bool loop) {
    if (!GameData::shared()->voiceSwitch) return;
    audio()->playEffect(path, loop, 1.f, 0.f, 1.f);
}
