#pragma once

#include <memory>
#include <string>

#include "engine/audio/EffectVoices.h"

namespace quill {

// Music and sound effects behind one interface, so game code never knows
// whether a sound card, the silent test engine or nothing at all is below it.
//
// Paths are asset names, resolved through FileUtils. Volumes and gains run
// from 0 (silent) to 1 (full); values outside are clamped. Pan runs from -1
// (left) through 0 (centre) to 1 (right). Effect ids are never 0: 0 means
// "nothing is playing" (a missing file, no free channel), and stopping id 0 or
// an effect that already ended is harmless.
//
// Call from the main thread only.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The process-wide engine; a NullAudioEngine until the host installs
    // another. setInstance(nullptr) goes back to a fresh NullAudioEngine, which
    // is how the host releases the sound device before it shuts SDL down.
    static AudioEngine* getInstance();
    static void setInstance(std::unique_ptr<AudioEngine> engine);

    // --- background music: one track at a time --------------------------------
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    // Starts path from its beginning, replacing whatever played.
    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    // releaseData drops the decoded track too, so the next play loads it again.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True while music is audible: false when stopped, paused or finished.
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // --- effects: many at once --------------------------------------------------
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.f,
                                float pan = 0.f, float gain = 1.f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    // Stops the effect wherever it plays and frees its samples.
    virtual void unloadEffect(const std::string& path) = 0;
    // Scales every effect, the ones playing now included.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

    // The game moved on one frame: starts of one effect within a frame share
    // one voice (see EffectVoices). The director calls it once a frame.
    void nextFrame() { voices_.nextFrame(); }

protected:
    EffectVoices voices_;

    // value limited to lo..hi; NaN gives `fallback`. Logs one line naming
    // `what` when the value had to change.
    static float clampTo(float value, float lo, float hi, float fallback, const char* what);
};

}  // namespace quill
