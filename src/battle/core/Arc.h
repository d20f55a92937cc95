#pragma once
// The flight maths shared by shells, coins and curved projectiles, in single precision.

#include "platform/core/Math.h"

#include <cmath>

namespace lb {

struct Arc {
    /// `goal` when within `step` of `x`, else `x` moved by `step` toward it.
    static float MoveTowards(float x, float goal, float step) {
        if (std::fabs(goal - x) <= step) return goal;
        return x + (goal > x ? step : -step);
    }
    /// Height of the arc at `x` above the line from (x0, y0) to (x1, y1): 2 (x - x0)(x - x1) / (k d^2),
    /// plus the line's own y. A negative k rises; the peak is -1 / (2k) above the line. A flight that
    /// starts above its goal (d = 0) is the line's end point.
    static float Y(float x, float x0, float x1, float y0, float y1, float k) {
        const float d = x1 - x0;
        if (d == 0.0f) return y1;
        const float height = 2.0f * (x - x0) * (x - x1) / (k * d * d);
        return y0 + (y1 - y0) * math::Clamp01((x - x0) / d) + height;
    }
    /// Degrees of the direction of `motion`; `fallback` when there was no motion.
    static float Angle(Vec2 motion, float fallback) {
        if (motion.x == 0.0f && motion.y == 0.0f) return fallback;
        const Vec2 n = motion.Normalized();
        return std::atan2(n.y, n.x) * math::Rad2Deg;
    }
};

} // namespace lb
