#pragma once
// Named easings: each maps the time fraction t in [0, 1] to a progress that starts at 0 and ends at 1
// (Back and Elastic overshoot in between).

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace lb {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    // One flash: the progress runs to the end, back to the start and to the end again; In and Out
    // bunch the flash toward the start or the end.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

/// An authored easing curve: progress for a time fraction, expected to map 0 to 0 and 1 to 1.
using EaseCurve = std::function<float(float)>;

/// Progress of `ease` at time fraction `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
/// The easing named `name` ("Linear", "InOutSine", "OutBack", ...); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);
/// The easing that goes the same way without swinging past its end or bouncing (InBack: InCubic,
/// OutBounce: OutQuad); any other is itself.
Ease WithoutOvershoot(Ease ease);
/// Every easing, in declaration order (for tools and tests).
std::span<const Ease> AllEases();

} // namespace lb
