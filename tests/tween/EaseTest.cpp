#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lb {
namespace {

class EveryEase : public testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndIsFoundByName) {
    const Ease e = GetParam();
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    // Outside [0, 1] the time is clamped, so a late step cannot overshoot the end.
    EXPECT_NEAR(Evaluate(e, 1.5f), 1.0f, 1e-6f);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, testing::ValuesIn(AllEases().begin(), AllEases().end()),
                         [](const auto& p) { return std::string(EaseName(p.param)); });

struct Midpoint {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, ShapesBetweenTheEnds) {
    const Midpoint cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(0.25f * 3.14159265f)) / 2.0f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InBack, 0.5f, -0.0876975f}, // pulls back before it goes
        {Ease::OutBack, 0.5f, 1.0876975f}, // overshoots before it settles
        {Ease::OutFlash, 0.5f, std::fabs(std::sin(1.5f * 3.14159265f * 0.75f))},
        {Ease::Flash, 2.0f / 3.0f, 0.0f}, // the flash is back at the start two thirds in
    };
    for (const Midpoint& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, UnknownNameIsNothing) {
    EXPECT_FALSE(EaseFromName("OutWobble").has_value());
    EXPECT_FALSE(EaseFromName("outback").has_value());
}

} // namespace
} // namespace lb
