#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace quill {

// The sound card through SDL2_mixer: MP3, WAV and OGG, for music and effects.
//
// Decoded effects stay cached by their resolved path until unloadEffect;
// music tracks stay cached from preloadBackgroundMusic or a play until
// stopBackgroundMusic(true).
//
// Pitch is accepted and ignored: the mixer has no resampling per channel, so
// every effect plays at its recorded pitch.
//
// Only one mixer engine can be open at a time, since the device is process-wide.
class MixerAudioEngine : public AudioEngine {
public:
    // Opens the default audio device or, where there is none (a machine
    // without a sound card, CI), SDL's silent "dummy" driver, so the same mixer
    // code runs everywhere. Null with one log line when neither opens or a
    // mixer engine is already open.
    [[nodiscard]] static std::unique_ptr<MixerAudioEngine> open();
    ~MixerAudioEngine() override;
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    // The SDL audio driver in use: "pulseaudio", "alsa", "dummy", ...
    const std::string& getDriverName() const { return driver_; }

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // Whether the effect with this id is still sounding.
    bool isEffectPlaying(unsigned id) const;

    // The effect as the device plays it: interleaved samples in -1..1, at
    // getRate() with getOutputChannels() channels. Empty when it cannot load.
    std::vector<float> decodedEffect(const std::string& path);
    int getRate() const;
    int getOutputChannels() const;

private:
    struct Channel {
        unsigned id = 0;  // the effect last started here
        float gain = 1.f;
        Mix_Chunk* chunk = nullptr;
    };

    explicit MixerAudioEngine(std::string driver);
    // Resolved path, or "" with one log line naming what asked.
    std::string resolve(const std::string& path, const char* what) const;
    // may be dropped: preloading fills the cache, and a failure is logged.
    Mix_Chunk* loadChunk(const std::string& path, const char* what);
    // fullPath, when given, receives the resolved path.
    // may be dropped: as loadChunk.
    Mix_Music* loadMusic(const std::string& path, const char* what, std::string* fullPath = nullptr);
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    std::string driver_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by resolved path
    std::map<std::string, Mix_Music*> music_;   // by resolved path
    // The encoded tracks music_ streams from while they play, by resolved path.
    std::map<std::string, std::string> musicFiles_;
    std::string currentMusic_;  // resolved path of the track last played
    std::vector<Channel> channels_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
};

}  // namespace quill
