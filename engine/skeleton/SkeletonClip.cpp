/*
 * Lays one clip over a pose at a given time. For each timeline it finds the keys around the time,
 * blends their values through the first key's curve and writes one field of one part. Moving
 * channels are built on the setup values and not on the pose, so a clip applied later replaces an
 * earlier one's value instead of adding to it.
 */
#include "engine/skeleton/SkeletonClip.h"

#include <algorithm>

#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonPose.h"

namespace quill {

void SkeletonClip::apply(const SkeletonData& data, SkeletonPose& pose, float time) const {
    const auto& setup = data.getParts();
    for (const Timeline& tl : timelines) {
        const auto& keys = tl.keys;
        // Past this test at least one key is at or before time, so stepping back from upper_bound
        // below stays inside the keys.
        if (keys.empty() || time < keys.front().time) continue;
        if (tl.part < 0 || static_cast<std::size_t>(tl.part) >= pose.parts.size()) continue;
        // The last key at or before time: with two keys at one time the later
        // wins, which is how a file writes an instant jump.
        auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const Key& k) { return t < k.time; });
        const Key& k0 = *(after - 1);
        float v[4] = {k0.values[0], k0.values[1], k0.values[2], k0.values[3]};
        if (after != keys.end()) {
            const Key& k1 = *after;
            float span = k1.time - k0.time;
            // With 10 at 1 s and 30 at 3 s, time 1.5 s gives the fraction 0.25: linear yields 15,
            // easeIn 11.25.
            float f = span > 0.f ? k0.curve.apply((time - k0.time) / span) : 1.f;
            for (int i = 0; i < 4; ++i) v[i] += (k1.values[i] - k0.values[i]) * f;
        }

        SkeletonPose::Part& p = pose.parts[static_cast<std::size_t>(tl.part)];
        const SkeletonData::Part& s = setup[static_cast<std::size_t>(tl.part)];
        switch (tl.channel) {
            case Channel::Translate:
                p.position = s.position + Vec2{v[0], v[1]};
                break;
            case Channel::Rotate:
                p.rotation = s.rotation + v[0];
                break;
            case Channel::Scale:
                p.scale = {s.scale.x * v[0], s.scale.y * v[1]};
                break;
            case Channel::Color:
                p.color = {v[0], v[1], v[2], v[3]};
                break;
            case Channel::Image:
                // Regions cannot be blended, so the image switches when the next key is reached.
                p.region = k0.region;
                break;
        }
    }
}

}  // namespace quill
