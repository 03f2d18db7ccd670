#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace quill {

// Plays nothing and remembers everything: the default engine, the one headless
// runs use, and the one tests read to check what the game asked to hear.
// It never touches the file system, so any path "plays".
class NullAudioEngine : public AudioEngine {
public:
    // One call as it was made.
    struct Call {
        std::string op{};      // the member function's name: "playEffect", "pauseBackgroundMusic", ...
        std::string path{};    // "" for calls without one
        bool loop = false;     // the play calls
        bool release = false;  // stopBackgroundMusic
        unsigned id = 0;       // playEffect's result, stopEffect's argument
        float value = 0.f;     // volume setters, as given (before clamping)
        float pitch = 1.f, pan = 0.f, gain = 1.f;  // playEffect, as given
    };

    // A voice an effect sounded in: what a speaker would have played.
    struct Voice {
        unsigned id = 0;
        std::string path{};
        long frame = 0;       // the frame it started in
        float level = 0.f;    // its level at the end of that frame, 0..1
        long fadeFrame = -1;  // the frame it was faded out or stopped in; -1 while it rings
    };

    enum class MusicState { Stopped, Playing, Paused };

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = true) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicState_ == MusicState::Playing; }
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

    // --- what happened ------------------------------------------------------------
    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> callsNamed(const std::string& op) const;
    void clearCalls() { calls_.clear(); }
    // Every voice the effects sounded in, in the order they started.
    const std::vector<Voice>& voices() const { return sounded_; }

    MusicState getMusicState() const { return musicState_; }
    // The track playing or paused; "" once stopped.
    const std::string& getCurrentMusic() const { return currentMusic_; }
    bool isMusicLooping() const { return musicLoop_; }
    // Looping effects not stopped yet. A one-shot effect counts as finished as
    // soon as it starts: there is no sound to wait for.
    std::vector<unsigned> getLoopingEffects() const;

private:
    struct Looping {
        unsigned id;
        std::string path;
    };

    void markFaded(unsigned id);

    std::vector<Call> calls_;
    MusicState musicState_ = MusicState::Stopped;
    std::string currentMusic_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned nextId_ = 1;
    std::vector<Looping> looping_;
    std::vector<Voice> sounded_;
};

}  // namespace quill
