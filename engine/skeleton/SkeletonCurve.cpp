#include "engine/skeleton/SkeletonCurve.h"

#include <algorithm>
#include <cmath>

namespace quill {

namespace {

float bezierAxis(float s, float p1, float p2) {
    float u = 1.f - s;
    return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
}

float bezierSlope(float s, float p1, float p2) {
    float u = 1.f - s;
    return 3.f * u * u * p1 + 6.f * u * s * (p2 - p1) + 3.f * s * s * (1.f - p2);
}

// The curve parameter whose x is t. With both control x in 0..1 x grows with
// the parameter, so Newton converges from t itself; where the slope is flat
// (control points on the ends) bisection finishes the job.
float solveBezierX(float t, float x1, float x2) {
    float s = t;
    for (int i = 0; i < 8; ++i) {
        float err = bezierAxis(s, x1, x2) - t;
        if (std::fabs(err) < 1e-6f) return s;
        float slope = bezierSlope(s, x1, x2);
        if (std::fabs(slope) < 1e-6f) break;
        s = std::clamp(s - err / slope, 0.f, 1.f);
    }
    float lo = 0.f, hi = 1.f;
    s = t;
    for (int i = 0; i < 40; ++i) {
        float x = bezierAxis(s, x1, x2);
        if (std::fabs(x - t) < 1e-7f) break;
        (x < t ? lo : hi) = s;
        s = 0.5f * (lo + hi);
    }
    return s;
}

}  // namespace

float SkeletonCurve::apply(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            return 0.f;
        case Kind::EaseIn:
            return t * t;
        case Kind::EaseOut:
            return t * (2.f - t);
        case Kind::EaseInOut:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Kind::Bezier:
            return bezierAxis(solveBezierX(t, x1, x2), y1, y2);
    }
    return t;
}

}  // namespace quill
