#pragma once
// The engine's uniform random draws. One generator for the whole game, seedable so that tests and
// scripted sessions replay exactly.

#include <cstdint>

namespace lb {

class Random {
public:
    /// Restarts the sequence; the same seed gives the same draws.
    static void Seed(uint64_t seed);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform int in [min, max), the top excluded; returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [0, 1], both ends included.
    static float Value();
};

} // namespace lb
