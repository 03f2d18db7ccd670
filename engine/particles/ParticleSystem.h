#pragma once

#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace quill {

class Texture;

// A point emitter: sparks, feather puffs, trails behind a flying ball.
//
// The emitter sits at the node's origin. It emits while active, at its rate,
// keeping at most maxParticles alive; with a duration it stops by itself once
// that much time has passed, and the particles already out live their life.
// Each particle is one square, two triangles, drawn in birth order; on a
// texture of cells it plays the cells over its life.
//
// Randomness comes from drand48, which the game seeds, so a seeded run
// replays the same effect.
class ParticleSystem : public Node {
public:
    using PositionType = ParticleConfig::PositionType;

    // Reads a particle plist (docs/particles.md). Null and one log line when
    // the file is missing or broken. A texture that cannot be found is
    // reported and the particles draw as plain squares.
    [[nodiscard]] static Ref<ParticleSystem> create(const std::string& plistFile);
    [[nodiscard]] static Ref<ParticleSystem> create(const ParticleConfig& config);
    // Default parameters, no texture; active.
    [[nodiscard]] static Ref<ParticleSystem> create();

    ParticleSystem();
    ~ParticleSystem() override;

    // Replaces every parameter and restarts the effect; the texture named in
    // the config is not loaded here (see setTexture).
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& getConfig() const { return config_; }

    // The parameters game code tunes at run time; they take effect for
    // particles emitted from now on.
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    // Shrinking below the live count drops the oldest particles.
    void setTotalParticles(int count);
    int getTotalParticles() const { return config_.maxParticles; }
    void setPositionType(PositionType t) { config_.positionType = t; }
    PositionType getPositionType() const { return config_.positionType; }
    void setAdditive(bool additive) { config_.additive = additive; }
    bool isAdditive() const { return config_.additive; }
    void setGravity(Vec2 g) { config_.gravity = g; }
    void setSpeed(float s) { config_.speed = s; }
    void setLife(float seconds) { config_.life = seconds; }
    void setAngle(float degrees) { config_.angle = degrees; }
    void setPositionVariance(Vec2 v) { config_.positionVariance = v; }

    // Null draws plain squares in the particle colours.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }

    // Kills every particle and starts emitting again from time zero.
    void resetSystem();
    // Stops emitting; particles already out finish their life.
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Once emission has ended and the last particle died, the system takes
    // itself out of its parent: fire-and-forget effects need no bookkeeping.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        Vec2 pos;     // in the simulation space (world when free, node when relative)
        Vec2 origin;  // where the emitter was at birth: the centre of radial motion
        Vec2 velocity;
        float radialAccel, tangentialAccel;
        ParticleConfig::Color color, colorDelta;  // delta per second
        float size, sizeDelta;
        float spin, spinDelta;
        float life, timeToLive;
    };

    // One tick of the simulation: the particles out move, new ones are born.
    void advance(float dt, const AffineTransform& nodeToWorld);
    void emit(int count, const AffineTransform& nodeToWorld);
    void step(float dt, const AffineTransform& nodeToWorld);
    // The texture rectangle, in 0..1, of the cell a particle shows now.
    Rect cellUv(const Particle& p) const;

    ParticleConfig config_;
    Ref<Texture> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    bool warmupPending_ = true;
    double elapsed_ = 0.0;      // since the last reset
    double emitCounter_ = 0.0;  // particles owed, fractional

    // Kept between frames so drawing allocates nothing once warm.
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace quill
