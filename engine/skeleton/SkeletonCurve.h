#pragma once

namespace quill {

// How a keyframed value travels from one key to the next: the curve maps the
// fraction of the time between the keys (0..1) to the fraction of the way
// between their values. Bezier curves are cubic from (0,0) to (1,1) through
// the control points (x1,y1) and (x2,y2), as in CSS timing functions.
struct SkeletonCurve {
    enum class Kind { Linear, Stepped, EaseIn, EaseOut, EaseInOut, Bezier };

    Kind kind = Kind::Linear;
    float x1 = 0.f, y1 = 0.f, x2 = 1.f, y2 = 1.f;  // Bezier only

    static SkeletonCurve bezier(float x1, float y1, float x2, float y2) {
        return {Kind::Bezier, x1, y1, x2, y2};
    }

    // t outside 0..1 is clamped. Exact at both ends for every kind.
    float apply(float t) const;
};

}  // namespace quill
