/*
 * Checks that a range built from 3 and 1 reads 3 at both ends, and that a thousand draws stay
 * within inclusive bounds.
 */
#include "battle/core/FloatRange.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

TEST(FloatRange, AMaxBelowMinIsRaisedAndDrawsStayInside) {
    const FloatRange r(3.0f, 1.0f);
    EXPECT_EQ(r.Min(), 3.0f);
    EXPECT_EQ(r.Max(), 3.0f);
    EXPECT_EQ(r.RandomValueInRange(), 3.0f);
    const FloatRange wide(-1.0f, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        const float v = wide.RandomValueInRange();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

} // namespace
} // namespace lb
