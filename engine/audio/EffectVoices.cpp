/*
 * Decides whether a start joins a voice from the current frame or opens a new one, and how loud it
 * is. It only keeps records; the caller plays, fades and stops the sound.
 */
#include "engine/audio/EffectVoices.h"

#include <algorithm>
#include <cmath>

namespace quill {

float EffectVoices::levelOf(int starts, float gain) {
    // +25 % for each doubling: two starts already reach full level at gain 1.
    const float growth = 1.f + 0.25f * std::log2(static_cast<float>(std::max(starts, 1)));
    // Four starts at gain 0.5 give 0.5 * 0.8 * 1.5 = 0.6.
    return std::min(1.f, gain * kSingleLevel * growth);
}

EffectVoices::Start EffectVoices::start(const std::string& path, float gain, unsigned newId) {
    for (Voice& v : voices_) {
        if (v.path != path || v.frame != frame_) continue;
        ++v.starts;
        // A quieter start joining later cannot lower the voice.
        v.gain = std::max(v.gain, gain);
        return {.id = v.id, .merged = true, .level = levelOf(v.starts, v.gain)};
    }
    Start s{.id = newId, .level = levelOf(1, gain)};
    auto same = [&path](const Voice& v) { return v.path == path; };
    if (std::count_if(voices_.begin(), voices_.end(), same) >= kMaxVoices) {
        // New voices are appended, so the first match is the oldest.
        auto oldest = std::find_if(voices_.begin(), voices_.end(), same);
        s.faded = oldest->id;
        voices_.erase(oldest);
    }
    voices_.push_back({path, newId, frame_, 1, gain});
    return s;
}

void EffectVoices::forget(unsigned id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void EffectVoices::nextFrame() {
    ++frame_;
    // A voice started in frame 0 is dropped when frame_ reaches 18.
    std::erase_if(voices_, [this](const Voice& v) { return frame_ - v.frame >= kVoiceFrames; });
}

}  // namespace quill
