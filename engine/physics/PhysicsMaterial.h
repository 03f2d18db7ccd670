#pragma once

namespace quill {

// How a shape weighs and answers a collision. Restitution and friction of two
// touching shapes multiply: a ball of restitution 1 on a floor of 0.5
// bounces back at half its speed.
struct PhysicsMaterial {
    float density = 1.f;      // mass per square point; a dynamic body's mass is the sum over its shapes
    float restitution = 0.f;  // 1 keeps the whole normal speed, 0 stops it
    float friction = 0.f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
    constexpr bool operator==(const PhysicsMaterial&) const = default;
};

}  // namespace quill
