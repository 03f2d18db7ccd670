#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace quill {

class SkeletonData;

// Where every part of one skeleton instance is this frame: the setup values
// with the playing animations laid over them, and the resulting transforms.
class SkeletonPose {
public:
    // Components in 0..1.
    struct Color {
        float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
        bool operator==(const Color&) const = default;
    };

    struct Part {
        Vec2 position;
        float rotation = 0.f;  // degrees, counter-clockwise
        Vec2 scale{1.f, 1.f};
        int region = -1;  // atlas region the part shows; -1 for none
        Color color;
        // Part space to the skeleton node's space, skeleton scale included.
        AffineTransform toNode;
    };

    std::vector<Part> parts;  // in the data's part order

    void setToSetup(const SkeletonData& data);
    // Recomputes every toNode from the local values, parents first.
    void updateTransforms(const SkeletonData& data);
};

}  // namespace quill
