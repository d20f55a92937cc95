#include "platform/core/Random.h"

namespace lb {
namespace {

// PCG32 (O'Neill): small, fast and with the same output on every platform, unlike the standard
// library's distributions.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;

    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
    }
    void Seed(uint64_t seed) {
        state = 0;
        inc = (seed << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};

Pcg32& Generator() {
    static Pcg32 g;
    return g;
}

} // namespace

void Random::Seed(uint64_t seed) {
    Generator().Seed(seed);
}

float Random::Value() {
    // 24 random bits divided by 2^24 - 1 reach both 0 and 1 exactly.
    constexpr float denominator = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(Generator().Next() >> 8) / denominator;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw unbiased for spans that do not divide 2^32.
    const uint32_t limit = static_cast<uint32_t>(-span) % span;
    uint32_t r = Generator().Next();
    while (r < limit)
        r = Generator().Next();
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

} // namespace lb
