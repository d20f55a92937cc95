#pragma once

#include "platform/core/Random.h"

namespace lb {

/// A closed range of floats; a max below min is raised to min.
class FloatRange {
public:
    constexpr FloatRange() = default;
    constexpr explicit FloatRange(float value) : _min(value), _max(value) {}
    constexpr FloatRange(float min, float max) : _min(min), _max(max < min ? min : max) {}

    constexpr float Min() const { return _min; }
    constexpr float Max() const { return _max; }
    /// Uniform draw in [Min, Max], both ends included.
    float RandomValueInRange() const { return Random::Range(_min, _max); }

private:
    float _min = 0.0f;
    float _max = 0.0f;
};

} // namespace lb
