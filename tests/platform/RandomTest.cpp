/*
 * Checks the draws of Random::Range: equal seeds replay equal sequences, integer ranges leave out
 * their top, and float ranges stay within both ends. Each test seeds first, as the generator keeps
 * its state between calls.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace lb {
namespace {

TEST(RandomDraws, TheSameSeedReplaysTheSameDraws) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(Random::Range(0.0f, 10.0f) + static_cast<float>(Random::Range(0, 100)));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomDraws, IntRangeExcludesTheTopAndCoversTheRest) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Only -2, -1, 0, 1 and 2 can occur.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(RandomDraws, FloatRangeStaysWithinBothEnds) {
    Random::Seed(9);
    for (int i = 0; i < 10000; ++i) {
        const float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

} // namespace
} // namespace lb
