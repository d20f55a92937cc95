#pragma once
// A smooth curve through a list of points (Catmull-Rom segments), walked at an even speed.

#include "platform/core/Math.h"

#include <vector>

namespace lb {

class CubicPath {
public:
    /// A curve through `points` in order; `resolution` samples per segment measure its length. No
    /// points make a path that stays at the origin.
    explicit CubicPath(std::vector<Vec2> points, int resolution = 10);

    /// The point at `fraction` of the path's length; past either end the path goes on straight
    /// along its end direction.
    Vec2 Evaluate(float fraction) const;
    float Length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
    const std::vector<Vec2>& Points() const { return _points; }

private:
    Vec2 Segment(size_t index, float u) const;

    std::vector<Vec2> _points;
    int _resolution;
    std::vector<float> _lengths; // running length at each sample, samples evenly spaced in u
};

} // namespace lb
