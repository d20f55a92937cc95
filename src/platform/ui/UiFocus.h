#pragma once
// The keyboard's and gamepad's share of the input phase, after UiSystem: a focus that moves between
// the buttons that answer (active, interactable, not covered: what a tap at their centre would click),
// its ring, and the buttons' shortcuts.
//
//   arrows, d-pad, left stick    the nearest answering button that way (held: repeats)
//   Tab, Shift+Tab               the next or previous one in reading order
//   Return, Space, PadA          press the focused button, through the path a tap takes
//   a button's Shortcut          press that button while it answers (Escape / PadB: a popup's way back)
//
// The ring shows from the first navigation or press key on, and that first key only shows it; a
// pointer press hides it again. While a text field is edited every key is the field's. A press that
// the focus or a shortcut used is taken from Input, so nothing after it reads it again.

#include "platform/core/Math.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/FocusNavigation.h"

#include <deque>
#include <optional>
#include <vector>

namespace lb {

class Button;
class Scene;
class ScrollView;

/// Whether the ring shows, by the inputs of one frame: a pointer press hides it, then a navigation or
/// press key shows it. `shown` is the state before the frame.
bool FocusRingShown(bool shown, bool pointerPressed, bool navigationPressed);

class UiFocus : public SceneSystem {
public:
    /// Seconds a direction is held before it repeats, and between repeats.
    static constexpr float RepeatDelay = 0.4f;
    static constexpr float RepeatPeriod = 0.12f;
    /// The left stick counts as a direction beyond this share of its reach, and lets go below the second.
    static constexpr float StickEngage = 0.5f;
    static constexpr float StickRelease = 0.3f;
    /// The ring's canvas units outside the button, and its thickness.
    static constexpr float RingMargin = 10.0f;
    static constexpr float RingWidth = 9.0f;

    void OnInput(Scene& scene) override;

    /// The focused node while the ring shows and the node answers; nullptr otherwise.
    Node* Focused(const Scene& scene) const;
    bool RingShown() const { return _shown; }
    /// Where the ring stands this frame, as the input phase found it (no second hit test to draw it).
    Node* RingNode(const Scene& scene) const;
    /// Focuses `node` (it must answer to take effect) and shows the ring; for tests and tools.
    void SetFocus(Scene& scene, Node& node);
    /// The answering button whose rectangle holds `canvasPoint` takes the focus once it answers (the
    /// tutorial's hand points there); nullopt forgets it. The ring is not shown by this.
    void Suggest(std::optional<Vec2> canvasPoint);

    /// The answering buttons, the topmost canvas first, then those scrolled out of a scroll view that
    /// answers; what the focus may stand on.
    struct Candidate {
        Node* node;
        Button* button;
        FocusBox box;
        /// Scrolled out of its scroll view, which answers: the focus may move there and scrolls it into
        /// view; nothing else reaches it.
        ScrollView* hiddenIn = nullptr;
    };
    static std::vector<Candidate> Candidates(const Scene& scene);
    /// `node`'s rectangle on the reference canvas.
    static FocusBox BoxOf(const Node& node);

private:
    bool Shortcuts(Scene& scene, Input& input, const std::vector<Candidate>& candidates);
    std::optional<FocusDirection> Direction(const Scene& scene, Input& input);
    void Focus(Node& node, const FocusBox& box);
    /// Moves `node`'s scroll view, if it has one, so that the whole of `node` shows.
    static void Reveal(Node& node);
    const Candidate* Current(const std::vector<Candidate>& candidates) const;
    const Candidate* Default(const std::vector<Candidate>& candidates) const;
    void EnsureRing(Scene& scene);

    NodeHandle _focused;
    std::deque<NodeHandle> _history; // the last focused buttons, newest first
    std::optional<FocusBox> _lastBox;
    std::optional<Vec2> _suggested;
    bool _suggestionFresh = false;
    bool _shown = false;
    bool _ringOn = false; // the focused node answered in this frame's input phase
    NodeHandle _ring;
    // Held direction: its key (Key::None for the stick) and when it next repeats, in unscaled seconds.
    std::optional<FocusDirection> _held;
    Key _heldKey = Key::None;
    double _repeatAt = 0.0;
    std::optional<FocusDirection> _stick;
};

} // namespace lb
