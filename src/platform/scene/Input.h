#pragma once
// Player input as the frame sees it: one pointer (mouse or the first finger) in reference-canvas
// coordinates (origin bottom-left, y up, 1080 x 1920), the keys, the gamepad that drives and the typed
// text. The gamepad's buttons are keys of their own (Key::PadA ...); its left stick is a direction.
//
// Backends and test harnesses push raw events at any time between frames; OnInput (phase 1 of the
// frame) turns everything pushed since the previous frame into this frame's state. Systems added after
// Input read it in their own OnInput; components read it in Update.

#include "platform/core/Math.h"
#include "platform/scene/SceneSystem.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

/// Keys by code: printable keys are their lower-case ASCII character ('a', '1', ' ', '`'); the gamepad's
/// buttons follow PadA, in the order of PadButtons.
enum class Key : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Left = 0x1000,
    Right,
    Up,
    Down,
    Home,
    End,
    F11,
    Alt,   // either Alt key
    Shift, // either Shift key
    PadA = 0x2000,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp, // the d-pad
    PadDown,
    PadLeft,
    PadRight,
};
/// Every gamepad button the game reads, in code order.
inline constexpr Key PadButtons[] = {Key::PadA,
                                     Key::PadB,
                                     Key::PadX,
                                     Key::PadY,
                                     Key::PadBack,
                                     Key::PadStart,
                                     Key::PadLeftShoulder,
                                     Key::PadRightShoulder,
                                     Key::PadUp,
                                     Key::PadDown,
                                     Key::PadLeft,
                                     Key::PadRight};
constexpr bool IsPadKey(Key key) {
    return key >= Key::PadA && key <= Key::PadRight;
}
constexpr Key KeyOf(char c) {
    return static_cast<Key>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

enum class PointerAction { Down, Move, Up, Wheel };

struct PointerEvent {
    PointerAction action = PointerAction::Move;
    Vec2 position;      // reference-canvas coordinates
    float wheel = 0.0f; // Wheel only: steps, positive away from the player
};

class Input : public SceneSystem {
public:
    // --- feeding (backends, harnesses; between frames)
    /// Queues a pointer event for the next frame.
    void PushPointer(PointerAction action, Vec2 canvasPoint, float wheel = 0.0f);
    void PushKeyDown(Key key);
    void PushKeyUp(Key key);
    /// Queues typed text (UTF-8), as a text field receives it.
    void PushText(std::string_view utf8);
    /// Queues a press and a release at one point: a tap.
    void PushTap(Vec2 canvasPoint);
    /// Queues the window gaining (true) or losing (false) the keyboard focus.
    void PushFocus(bool focused);
    /// Queues where the driving gamepad's left stick stands: -1..1 on each axis, y up.
    void PushStick(Vec2 stick);

    // --- reading (during a frame)
    /// Every pointer event of this frame, in the order they happened.
    const std::vector<PointerEvent>& PointerEvents() const { return _frameEvents; }
    Vec2 PointerPosition() const { return _pointer; }
    bool PointerHeld() const { return _pointerHeld; }
    /// Held now, or pressed during this frame.
    bool GetKey(Key key) const { return _held.count(key) || _downThisFrame.count(key); }
    /// Pressed during this frame.
    bool GetKeyDown(Key key) const { return _downThisFrame.count(key) != 0; }
    bool GetKeyUp(Key key) const { return _upThisFrame.count(key) != 0; }
    const std::string& TypedText() const { return _frameText; }
    /// The driving gamepad's left stick at the end of this frame (zero without one).
    Vec2 Stick() const { return _stick; }
    /// Whether the gamepad was what the player used last (a press or the stick), rather than a key or
    /// the pointer: what key caps show.
    bool PadUsedLast() const { return _padUsedLast; }
    /// Whether the stick moved during this frame (a recorder's view).
    bool StickMovedThisFrame() const { return _stickMoved; }
    /// Marks this frame's press of `key` as used up (a text field ending its editing on Escape), so
    /// that GetKeyDown no longer reports it to anything after the caller.
    void Take(Key key) { _downThisFrame.erase(key); }
    /// Whether the window has the keyboard focus (always, where there is no window).
    bool Focused() const { return _focused; }
    /// The window lost the focus during this frame (and may have it back by its end).
    bool FocusLostThisFrame() const { return _focusLost; }

    struct KeyEvent {
        Key key;
        bool down;
    };
    /// Every key press and release of this frame, in the order they happened (a recorder's view).
    const std::vector<KeyEvent>& KeyEvents() const { return _frameKeys; }

    void OnInput(Scene&) override;

private:
    std::vector<PointerEvent> _queuedPointer;
    std::vector<KeyEvent> _queuedKeys;
    std::string _queuedText;

    std::vector<PointerEvent> _frameEvents;
    std::vector<KeyEvent> _frameKeys;
    std::set<Key> _held;
    std::set<Key> _downThisFrame;
    std::set<Key> _upThisFrame;
    std::string _frameText;
    Vec2 _pointer;
    bool _pointerHeld = false;
    std::vector<bool> _queuedFocus;
    bool _focused = true;
    bool _focusLost = false;
    std::vector<Vec2> _queuedStick;
    Vec2 _stick;
    bool _stickMoved = false;
    bool _padUsedLast = false;
};

} // namespace lb
