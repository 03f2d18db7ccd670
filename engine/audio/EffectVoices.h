#pragma once

#include <string>
#include <vector>

namespace quill {

// How starts of one effect share the speakers, the same on every audio engine.
//
// A cascade of bursting balls asks for the same pop many times in one frame;
// summed, those copies clip. So the starts of one effect within one frame
// become one voice that gets a little louder with each start (never above
// full level), and at most kMaxVoices voices of one effect sound together:
// a new one fades out the oldest that started within the last kVoiceFrames.
//
// A single start plays at kSingleLevel of its gain, which leaves the
// headroom a merged start grows into.
class EffectVoices {
public:
    static constexpr float kSingleLevel = 0.8f;
    static constexpr int kMaxVoices = 3;
    static constexpr long kVoiceFrames = 18;  // 0.3 s: as long as a pop rings

    struct Start {
        unsigned id = 0;      // the voice this start plays in
        bool merged = false;  // into a voice started earlier in this frame
        float level = 0.f;    // the voice's level now, 0..1
        unsigned faded = 0;   // the voice to fade out for it, 0 for none
    };

    // A start of path at gain (0..1); newId is the id a new voice takes.
    Start start(const std::string& path, float gain, unsigned newId);
    // The voice ended or was stopped: it no longer counts.
    void forget(unsigned id);
    void forgetAll() { voices_.clear(); }
    // The game moved on one frame.
    void nextFrame();
    long frame() const { return frame_; }

    // The level of a voice that n starts asked for at gain.
    static float levelOf(int starts, float gain);

private:
    struct Voice {
        std::string path;
        unsigned id;
        long frame;
        int starts;
        float gain;  // the loudest gain asked for
    };
    std::vector<Voice> voices_;  // oldest first
    long frame_ = 0;
};

}  // namespace quill
