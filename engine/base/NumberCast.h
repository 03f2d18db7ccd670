#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace quill {

// Numbers read from files can be anything, and C++ leaves converting a value
// that does not fit the target type (a float to an integer, a double to a
// float) undefined. Readers check with these before they convert.

inline bool fitsFloat(double d) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}

// -2^63 <= d < 2^63: the doubles that convert to int64 without overflow.
inline bool fitsInt64(double d) {
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0;
}

// Truncated toward zero, held at the ends of the int64 range; NaN gives
// fallback.
inline std::int64_t toInt64Saturating(double d, std::int64_t fallback) {
    if (std::isnan(d)) return fallback;
    if (fitsInt64(d)) return static_cast<std::int64_t>(d);
    return d > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace quill
