#pragma once

#include <string>
#include <vector>

#include "engine/skeleton/SkeletonCurve.h"

namespace quill {

class SkeletonData;
class SkeletonPose;

// One named animation: keyframed timelines, each moving one value of one part.
class SkeletonClip {
public:
    enum class Channel { Translate, Rotate, Scale, Color, Image };

    struct Key {
        float time = 0.f;
        SkeletonCurve curve;                     // from this key to the next
        float values[4] = {0.f, 0.f, 0.f, 0.f};  // x,y / angle / x,y / r,g,b,a
        int region = -1;                         // Image: atlas region, -1 hides
    };

    struct Timeline {
        Channel channel = Channel::Translate;
        int part = 0;
        std::vector<Key> keys;  // time never decreases
    };

    std::string name;
    float duration = 0.f;
    std::vector<Timeline> timelines;

    // Lays the animation at time (seconds, 0..duration) over the pose.
    // Translate adds to the part's setup position, rotate to its setup angle,
    // scale multiplies its setup scale; colour and image replace. Before a
    // timeline's first key the part keeps what it had; after the last key it
    // holds the last.
    void apply(const SkeletonData& data, SkeletonPose& pose, float time) const;
};

}  // namespace quill
