#pragma once
// What a tap says when it does nothing, or when it did something worth a moment: the control shakes,
// its price flashes red, and a one-line toast says why; a success pops what changed and toasts it in
// gold. Every node is held by handle, so a control destroyed mid-shake is skipped. Runs on real time:
// a paused battle still answers.
//
// Taps the tutorial refuses stay silent: the click-here hint is their only guide.

#include "config/SceneReferences.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenSystem.h"

#include <string>
#include <vector>

namespace lb {

class Scene;

struct TapFeedbackDef {
    NodeHandle _toast;          // the pill shown while a line is up (an Image; built inactive)
    NodeHandle _textToast;      // its Label
    float _toastSeconds = 1.8f; // shown fully before it fades
    float _fadeSeconds = 0.3f;
    float _shakeDistance = 22.0f; // canvas units, sideways
    float _shakeSeconds = 0.4f;
    Color _flashColor = Color::FromRgba8(255, 52, 40);
    Color _refusedTextColor = Color::FromRgba8(255, 236, 190);
    Color _cheerTextColor = Color::FromRgba8(255, 214, 90);
    std::string _refusedSound; // played on every refusal; empty: silent

    using Fields = FieldList<&TapFeedbackDef::_toast, &TapFeedbackDef::_textToast,
                             &TapFeedbackDef::_toastSeconds, &TapFeedbackDef::_fadeSeconds,
                             &TapFeedbackDef::_shakeDistance, &TapFeedbackDef::_shakeSeconds,
                             &TapFeedbackDef::_flashColor, &TapFeedbackDef::_refusedTextColor,
                             &TapFeedbackDef::_cheerTextColor, &TapFeedbackDef::_refusedSound>;
};

/// One refused tap; any part may be empty.
struct Refusal {
    NodeHandle control; // shaken
    NodeHandle price;   // a Label flashed red
    std::string line;   // the toast's text
};

/// One success worth a moment; any part may be empty.
struct Celebration {
    NodeHandle node;  // pops
    NodeHandle label; // a Label flashed gold (the new level, say)
    std::string line; // the toast's text, in gold
};

/// One per scene, on the node SceneReferences::TapFeedback names.
class TapFeedback : public Component {
public:
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::TapFeedback;

    explicit TapFeedback(TapFeedbackDef def = {}) : _def(std::move(def)) {}

    /// Answers a refused tap: shake, flash, toast, and the refusal sound.
    void Refuse(const Refusal& refusal);
    /// A success worth a moment: the node pops, the label flashes gold, the line is toasted.
    void Cheer(const Celebration& celebration);
    /// Shows `line` in `color`, replacing the line up, then fades it out.
    void Toast(std::string line, Color color);
    /// A sideways shake that ends where the node rests; a shake still running is settled first.
    void Shake(NodeHandle control);
    /// The label's colour goes to `color` and back twice, with a small pop; nothing without a Label.
    void Flash(NodeHandle label, Color color);

    /// The line up now, "" when none shows.
    std::string ShownLine() const;
    /// Refusals answered since the scene began.
    int RefusalCount() const { return _refusals; }
    const TapFeedbackDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    /// Settles (at rest) the running tween of `target` that `kind` tracks.
    void Settle(std::vector<std::pair<NodeHandle, TweenHandle>>& kind, NodeHandle target);
    /// A scale punch of `amount` that settles one still running on `node` first.
    void Pop(NodeHandle node, float amount, float seconds);

    TapFeedbackDef _def;
    std::vector<std::pair<NodeHandle, TweenHandle>> _shakes, _flashes, _pops;
    int _refusals = 0;
    float _pillAlpha = 1.0f; // the pill's own alpha, restored before each line
};

/// The scene's TapFeedback answers `refusal`; nothing happens in a scene without one.
void RefuseTap(Scene& scene, const Refusal& refusal);
/// The scene's TapFeedback cheers; nothing happens in a scene without one.
void CheerTap(Scene& scene, const Celebration& celebration);

} // namespace lb
