/*
 * Turns an easing value into its curve or its name, and a name back into its value. One constant
 * table holds both, and its row number is the enumeration's value, so a curve or name is found by
 * a plain index; a compile-time check keeps the two in step. The time fraction is clamped once on
 * the way in, so the curves need only hold for t in [0, 1]. A second, shorter list pairs the
 * swinging and bouncing easings with calmer ones for reduced motion.
 */
#include "platform/tween/Ease.h"

#include "platform/core/Math.h"

#include <array>
#include <cmath>

namespace lb {
namespace {

constexpr float Pi = math::Pi;
// How far the Back easings swing out: with this value InBack dips to about -0.1 near t = 0.42.
constexpr float BackOvershoot = 1.70158f;

float InPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
// InPow turned around in both directions: 1 - InPow(1 - t).
float OutPow(float t, int n) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(n));
}
// The factor 2^(n-1) makes the halves meet at 0.5: for n = 3 the first gives 4 * 0.125 at t = 0.5.
float InOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Since d * d equals n, this first fall reaches exactly 1 at t = 1/d, about 0.36.
    if (t < 1.0f / d) return n * t * t;
    // Each later bounce is a smaller parabola: (start of the bounce, height left below 1).
    constexpr std::array<std::array<float, 3>, 3> Bounces{
        {{2.0f, 1.5f, 0.75f}, {2.5f, 2.25f, 0.9375f}, {1e9f, 2.625f, 0.984375f}}};
    // A row is read as end, centre and base, in units of 1/d. The second runs from 1.0 to 2.0
    // around 1.5: at its edges n * u * u is 0.25, which with the base 0.75 touches 1 again. The
    // huge end of the last row lets it take everything that is left.
    for (const auto& [end, centre, base] : Bounces) {
        if (t < end / d) {
            const float u = t - centre / d;
            return n * u * u + base;
        }
    }
    return 1.0f;
}

float InElastic(float t) {
    // The formula alone gives about -0.0005 at t = 0, so the ends are returned as they are.
    if (t <= 0.0f || t >= 1.0f) return t;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * Pi / 3.0f));
}

float OutElastic(float t) {
    // Here it is the far end that would miss, by about 0.0005 above 1.
    if (t <= 0.0f || t >= 1.0f) return t;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * Pi / 3.0f)) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t;
    // This period puts the sine at -1 for t = 0.5, so both halves meet at 0.5.
    constexpr float c = 2.0f * Pi / 4.5f;
    const float s = std::sin((20.0f * t - 11.125f) * c);
    return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                    : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
}

// |sin| over one and a half half-waves: up, down and up again, ending exactly at 1.
float FlashOf(float w) {
    // Peaks at w = 1/3, is back at 0 at 2/3 and climbs to 1 again; the test keeps rounding out of
    // the end value.
    return w >= 1.0f ? 1.0f : std::fabs(std::sin(1.5f * Pi * w));
}

// `fn` is a plain function pointer, which lambdas without captures convert to, so the table can be
// a compile-time constant.
struct EaseEntry {
    Ease ease;
    std::string_view name;
    float (*fn)(float);
};

// Rows must stand in the order of the enumeration, because lookups index by its value. A new
// easing needs its row at the same position and a larger array size.
constexpr std::array<EaseEntry, 35> Table{{
    {Ease::Linear, "Linear", [](float t) { return t; }},
    {Ease::InSine, "InSine", [](float t) { return 1.0f - std::cos(t * Pi / 2.0f); }},
    {Ease::OutSine, "OutSine", [](float t) { return std::sin(t * Pi / 2.0f); }},
    {Ease::InOutSine, "InOutSine", [](float t) { return -(std::cos(Pi * t) - 1.0f) / 2.0f; }},
    {Ease::InQuad, "InQuad", [](float t) { return InPow(t, 2); }},
    {Ease::OutQuad, "OutQuad", [](float t) { return OutPow(t, 2); }},
    {Ease::InOutQuad, "InOutQuad", [](float t) { return InOutPow(t, 2); }},
    {Ease::InCubic, "InCubic", [](float t) { return InPow(t, 3); }},
    {Ease::OutCubic, "OutCubic", [](float t) { return OutPow(t, 3); }},
    {Ease::InOutCubic, "InOutCubic", [](float t) { return InOutPow(t, 3); }},
    {Ease::InQuart, "InQuart", [](float t) { return InPow(t, 4); }},
    {Ease::OutQuart, "OutQuart", [](float t) { return OutPow(t, 4); }},
    {Ease::InOutQuart, "InOutQuart", [](float t) { return InOutPow(t, 4); }},
    {Ease::InQuint, "InQuint", [](float t) { return InPow(t, 5); }},
    {Ease::OutQuint, "OutQuint", [](float t) { return OutPow(t, 5); }},
    {Ease::InOutQuint, "InOutQuint", [](float t) { return InOutPow(t, 5); }},
    {Ease::InExpo, "InExpo", [](float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }},
    {Ease::OutExpo, "OutExpo", [](float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }},
    {Ease::InOutExpo, "InOutExpo",
     [](float t) {
         // Without this the ends would be off by 2^-10 / 2, about 0.0005.
         if (t <= 0.0f || t >= 1.0f) return t;
         return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                         : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
     }},
    {Ease::InCirc, "InCirc", [](float t) { return 1.0f - std::sqrt(1.0f - t * t); }},
    {Ease::OutCirc, "OutCirc", [](float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }},
    {Ease::InOutCirc, "InOutCirc",
     [](float t) {
         return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                         : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
     }},
    {Ease::InBack, "InBack", [](float t) { return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot); }},
    {Ease::OutBack, "OutBack",
     [](float t) {
         // u runs from -1 to 0, which makes this InBack turned around: it rises above 1 before it
         // settles.
         const float u = t - 1.0f;
         return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
     }},
    {Ease::InOutBack, "InOutBack",
     [](float t) {
         constexpr float c = BackOvershoot * 1.525f;
         return t < 0.5f
                    ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                    : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
     }},
    {Ease::InElastic, "InElastic", InElastic},
    {Ease::OutElastic, "OutElastic", OutElastic},
    {Ease::InOutElastic, "InOutElastic", InOutElastic},
    {Ease::InBounce, "InBounce", [](float t) { return 1.0f - OutBounce(1.0f - t); }},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce",
     [](float t) {
         // Two half-size bounces: the first is OutBounce played backward and upside down, the
         // second is OutBounce lifted by a half.
         return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                         : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
     }},
    {Ease::Flash, "Flash", [](float t) { return FlashOf(t); }},
    {Ease::InFlash, "InFlash", [](float t) { return FlashOf(InPow(t, 2)); }},
    {Ease::OutFlash, "OutFlash", [](float t) { return FlashOf(OutPow(t, 2)); }},
    {Ease::InOutFlash, "InOutFlash", [](float t) { return FlashOf(InOutPow(t, 2)); }},
}};

// Searched by value, so the order of the pairs is free. The Flash easings are not listed and thus
// stay as they are under reduced motion.
constexpr std::pair<Ease, Ease> Overshooting[] = {
    {Ease::InBack, Ease::InCubic},        {Ease::OutBack, Ease::OutCubic},
    {Ease::InOutBack, Ease::InOutCubic},  {Ease::InElastic, Ease::InCubic},
    {Ease::OutElastic, Ease::OutCubic},   {Ease::InOutElastic, Ease::InOutCubic},
    {Ease::InBounce, Ease::InQuad},       {Ease::OutBounce, Ease::OutQuad},
    {Ease::InOutBounce, Ease::InOutQuad},
};

// Copied from the table at compile time, so a new row shows up here by itself.
constexpr std::array<Ease, Table.size()> AllEaseValues = [] {
    std::array<Ease, Table.size()> all{};
    for (size_t i = 0; i < Table.size(); ++i)
        all[i] = Table[i].ease;
    return all;
}();

// Breaks the build when a row is out of place or the count differs. It takes InOutFlash for the
// last value, so an easing declared after that one must be named here instead.
static_assert(
    [] {
        for (size_t i = 0; i < Table.size(); ++i)
            if (static_cast<size_t>(Table[i].ease) != i) return false;
        return static_cast<size_t>(Ease::InOutFlash) + 1 == Table.size();
    }(),
    "the easing table follows the enumeration");

} // namespace

// `ease` must be one of the declared values: it is used as an index without a range check.
float Evaluate(Ease ease, float t) {
    return Table[static_cast<size_t>(ease)].fn(math::Clamp01(t));
}

// Compares whole names, case included: "inQuad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const EaseEntry& e : Table)
        if (e.name == name) return e.ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    return Table[static_cast<size_t>(ease)].name;
}

// The span points at a constant array, so it stays valid for the whole run.
std::span<const Ease> AllEases() {
    return AllEaseValues;
}

Ease WithoutOvershoot(Ease ease) {
    for (const auto& [wild, calm] : Overshooting)
        if (wild == ease) return calm;
    return ease;
}

} // namespace lb
