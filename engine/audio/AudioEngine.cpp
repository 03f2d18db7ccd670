/*
 * Holds the one process-wide engine in a function-local static, created on first use, and supplies
 * the range check for volumes and similar values. getInstance() fills an empty slot with the
 * silent engine, so callers get an engine even before one is installed.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/audio/NullAudioEngine.h"
#include "engine/platform/Log.h"

namespace quill {

namespace {
std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<NullAudioEngine>();
    return slot.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    auto& slot = instanceSlot();
    // The old engine goes first: a mixer must close the device before another
    // one may open it.
    slot.reset();
    slot = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
}

float AudioEngine::clampTo(float value, float lo, float hi, float fallback, const char* what) {
    // Tested first because NaN compares false with both bounds and would otherwise be returned
    // unchanged.
    if (std::isnan(value)) {
        log("audio: %s is not a number; using %.2f", what, static_cast<double>(fallback));
        return fallback;
    }
    // For 0..1, 1.5 becomes 1 and -0.2 becomes 0; infinities also end at a bound.
    if (value < lo || value > hi) {
        float clamped = value < lo ? lo : hi;
        log("audio: %s %.3f is outside %.0f..%.0f; using %.0f", what, static_cast<double>(value),
            static_cast<double>(lo), static_cast<double>(hi), static_cast<double>(clamped));
        return clamped;
    }
    return value;
}

}  // namespace quill
