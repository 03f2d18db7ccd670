#pragma once

#include <string>

#include "engine/base/Types.h"

namespace quill {

class PlistValue;

// Everything that shapes a particle effect, as read from our particle plist
// (docs/particles.md) or set in code. A "variance" widens a value to
// value ± variance, drawn per particle.
struct ParticleConfig {
    // Components in 0..1, as designers think of particle tints.
    struct Color {
        float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
        bool operator==(const Color&) const = default;
    };

    // Free: a particle stays where it was emitted in world space, so a moving
    // emitter leaves a trail. Relative: particles ride along with the emitter.
    enum class PositionType { Free, Relative };

    // endSize that means "keep the start size".
    static constexpr float kSameAsStart = -1.f;

    float emissionRate = 10.f;  // particles per second
    int maxParticles = 100;     // most alive at once
    float duration = -1.f;      // seconds of emission; negative for ever

    float life = 1.f, lifeVariance = 0.f;    // seconds
    float speed = 0.f, speedVariance = 0.f;  // points per second
    // Degrees, 0 along +x, counter-clockwise.
    float angle = 90.f, angleVariance = 0.f;
    Vec2 gravity;  // points per second², in the emitter's space
    // Along the line from the emitter to the particle, and across it
    // (counter-clockwise), points per second².
    float radialAccel = 0.f, radialAccelVariance = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVariance = 0.f;

    // Edge length of the particle's square, points.
    float startSize = 16.f, startSizeVariance = 0.f;
    float endSize = kSameAsStart, endSizeVariance = 0.f;

    Color startColor, startColorVariance{0.f, 0.f, 0.f, 0.f};
    Color endColor, endColorVariance{0.f, 0.f, 0.f, 0.f};

    // Degrees, clockwise like node rotation.
    float startSpin = 0.f, startSpinVariance = 0.f;
    float endSpin = 0.f, endSpinVariance = 0.f;

    // Particles are born at the emitter ± this, in the emitter's space.
    Vec2 positionVariance;

    // Image file name as written in the plist; resolved by the loader.
    std::string texture;
    // The texture as a grid of equal cells that a particle plays once, in
    // reading order, over its life: pre-rendered frames cost a copy per
    // frame where the same motion simulated would cost many blended quads.
    // 1 x 1 is the whole texture.
    int frameColumns = 1, frameRows = 1;
    // Seconds the system runs unseen when it starts, so an endless effect
    // shows its steady state from its first frame.
    float warmup = 0.f;
    bool additive = false;
    PositionType positionType = PositionType::Free;

    // Reads the plist root. false with one log line naming source when a
    // value is of the wrong kind or out of range; out is then left as it was.
    // Unknown keys are reported on one line and otherwise ignored.
    static bool fromPlist(const PlistValue& root, const std::string& source, ParticleConfig& out);
};

}  // namespace quill
