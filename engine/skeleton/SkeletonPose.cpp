/*
 * Resets a pose to the authored values and turns local part values into node-space matrices.
 * setToSetup sizes the part list, so it has to run before updateTransforms; local values changed
 * in between take effect at the next updateTransforms.
 */
#include "engine/skeleton/SkeletonPose.h"

#include <cmath>

#include "engine/skeleton/SkeletonData.h"

namespace quill {

void SkeletonPose::setToSetup(const SkeletonData& data) {
    const auto& setup = data.getParts();
    parts.resize(setup.size());
    for (std::size_t i = 0; i < setup.size(); ++i) {
        Part& p = parts[i];
        p.position = setup[i].position;
        p.rotation = setup[i].rotation;
        p.scale = setup[i].scale;
        p.region = setup[i].image.region;
        p.color = setup[i].image.color;
    }
}

void SkeletonPose::updateTransforms(const SkeletonData& data) {
    const auto& setup = data.getParts();
    AffineTransform root;
    root.a = root.d = data.getScale();
    for (std::size_t i = 0; i < parts.size() && i < setup.size(); ++i) {
        Part& p = parts[i];
        float rad = degreesToRadians(p.rotation);
        float cs = std::cos(rad), sn = std::sin(rad);
        // Scale, then counter-clockwise rotation, then translation.
        AffineTransform local{cs * p.scale.x, sn * p.scale.x, -sn * p.scale.y,
                              cs * p.scale.y, p.position.x,   p.position.y};
        int parent = setup[i].parent;
        // Parents sit earlier in the list, so the parent's toNode is already current. With scale
        // 0.5, an unrotated part at x 10 lands at 5, and its child at x 4 lands at 5 + 2 = 7.
        const AffineTransform& base = parent >= 0 ? parts[static_cast<std::size_t>(parent)].toNode : root;
        p.toNode = base * local;
    }
}

}  // namespace quill
