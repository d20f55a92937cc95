#pragma once
// The loading overlay shown over the battle screen at launch: a bar that fills in six seconds of real
// time with its percentage, and "Loading" with three dots bouncing one after another. It waits for
// nothing; when the bar is full it punches, hides, and from the second launch on may open the rating
// prompt. It also counts the launch in "Session" (1 on the first, 2 afterwards).

#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

#include <array>
#include <string>
#include <string_view>

namespace lb {

struct LoadingGameDef {
    NodeHandle _textLoading;     // Label: "Loading" and its dots
    NodeHandle _fill;            // Image filled horizontally
    NodeHandle _textPercent;     // Label
    NodeHandle bar;              // what the full bar's punch shakes; empty: `_fill`
    float _heightOffset = 0.35f; // em a dot jumps
    float _timeJump = 0.22f;     // game seconds of one half of a jump
    NodeHandle RateGame;         // carries an IRatePrompt (may be empty)

    using Fields =
        FieldList<&LoadingGameDef::_textLoading, &LoadingGameDef::_fill, &LoadingGameDef::_textPercent,
                  &LoadingGameDef::bar, &LoadingGameDef::_heightOffset, &LoadingGameDef::_timeJump,
                  &LoadingGameDef::RateGame>;
};

/// On the overlay's root, which is shown at creation and hidden for good once the bar is full.
class LoadingGame : public Component {
public:
    static constexpr std::string_view SessionKey = "Session";
    static constexpr float FillSeconds = 6.0f;
    static constexpr float PunchSeconds = 0.6f;
    static constexpr float HideDelaySeconds = 0.3f;
    static constexpr std::array<float, 3> DotDelays{0.0f, 0.2f, 0.4f};

    explicit LoadingGame(LoadingGameDef def) : _def(def) {}
    /// The definition it was built with.
    const LoadingGameDef& Def() const { return _def; }

    /// "Loading<voffset=o1em>.<voffset=o2em>.<voffset=o3em>." with each offset to two decimals.
    static std::string LoadingText(const std::array<float, 3>& offsets);
    /// The percentage of a fill from 0 to 1, whole numbers: "0%" .. "100%".
    static std::string PercentText(float fill);

    const std::array<float, 3>& Offsets() const { return _offset; }

protected:
    void Start() override;
    void Update() override;

private:
    Routine Load();
    Routine HideAfterPunch();
    void StartDotWave();
    void WriteText() const;
    void SetFill(float fill) const;

    LoadingGameDef _def;
    std::array<float, 3> _offset{};
    std::array<bool, 3> _loopDot{};
    bool _waving = false;
};

} // namespace lb
