#pragma once
// Pointer targets of the interface: buttons, scroll views and the single-line text field. UiSystem
// routes the pointer to them (see UiSystem.h).

#include "platform/core/Event.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

#include <string>

namespace lb {

class Label;

/// Something a tap can reach. The nearest one above the topmost hit graphic gets the tap.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool Interactable() const = 0;
    /// A press and a release both on this target, with no drag between.
    virtual void Click() = 0;
};

/// A key and a gamepad button that press a button while it answers, as a tap on it would (UiFocus).
struct Shortcut {
    Key key = Key::None;
    Key pad = Key::None; // one of PadButtons
    bool operator==(const Shortcut&) const = default;
};
/// A popup's way back (its close or cancel button): Escape, or B on a gamepad.
inline constexpr Shortcut BackShortcut{Key::Escape, Key::PadB};

class Button : public Component, public Clickable {
public:
    /// Raised once per tap, during the input phase of the frame.
    Event<>& OnClick() { return _onClick; }
    bool Interactable() const override { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    void Click() override { _onClick.Raise(); }
    /// Set by the layout; Escape and PadB make a popup's way back.
    void SetShortcut(Shortcut shortcut) { _shortcut = shortcut; }
    const Shortcut& GetShortcut() const { return _shortcut; }
    /// Set by the layout on a popup's safe choice, where the keyboard's focus lands when the popup comes
    /// up; a button with the back shortcut is one already.
    void SetFocusFirst(bool first) { _focusFirst = first; }
    bool FocusFirst() const { return _focusFirst || _shortcut == BackShortcut; }
    /// False: the keyboard's focus passes the button by (an invisible tap zone); taps still reach it.
    void SetFocusable(bool focusable) { _focusable = focusable; }
    bool Focusable() const { return _focusable; }

private:
    Event<> _onClick;
    bool _interactable = true;
    Shortcut _shortcut;
    bool _focusFirst = false;
    bool _focusable = true;
};

/// A viewport that clips a larger content child (its first child with a rect transform, or SetContent)
/// and lets the pointer drag it. The normalised position runs 0..1 on each axis: 0 shows the content's
/// left / bottom edge, 1 its right / top edge.
class ScrollView : public Component {
public:
    void SetContent(NodeHandle content) { _content = content; }
    Node* Content() const;
    void SetDirections(bool horizontal, bool vertical) {
        _horizontal = horizontal;
        _vertical = vertical;
    }
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    /// Moves the content with the pointer by `delta` canvas units, kept inside its scroll range.
    void Drag(Vec2 delta);

private:
    // Content corners in the viewport's space.
    bool Extents(Vec2& contentMin, Vec2& contentSize, Vec2& viewMin, Vec2& viewSize) const;

    NodeHandle _content;
    bool _horizontal = false;
    bool _vertical = true;
};

/// A single line of text typed by the player. A tap focuses it; typed text and Backspace edit it; Return
/// raises OnSubmit (the field stays focused); a tap elsewhere or Escape ends the editing.
class InputField : public Graphic, public Clickable {
public:
    InputField() { SetRaycastTarget(false); }

    const std::string& Text() const { return _text; }
    /// Sets the text and raises OnValueChanged when it differs.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    /// The labels that show the text and, while it is empty, the placeholder.
    void SetLabels(NodeHandle text, NodeHandle placeholder) {
        _textLabel = text;
        _placeholder = placeholder;
        Refresh();
    }
    /// Longest text in code points (0: no limit).
    void SetCharacterLimit(size_t limit) { _limit = limit; }
    Event<std::string>& OnValueChanged() { return _onValueChanged; }
    Event<std::string>& OnSubmit() { return _onSubmit; }

    bool Interactable() const override { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    void Click() override {}
    bool IsFocused() const { return _focused; }

    /// Editing by UiSystem while focused.
    void SetFocused(bool focused) { _focused = focused; }
    void Type(std::string_view utf8);
    void Backspace();
    void Submit() { _onSubmit.Raise(_text); }

    void DrawGraphic(DrawContext& context, const RectTransform& rect) override;

private:
    void Refresh();

    std::string _text;
    NodeHandle _textLabel;
    NodeHandle _placeholder;
    size_t _limit = 0;
    Event<std::string> _onValueChanged;
    Event<std::string> _onSubmit;
    bool _interactable = true;
    bool _focused = false;
};

} // namespace lb
