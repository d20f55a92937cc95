/*
 * Collects raw input in queues and, once per frame, turns it into the state that the frame reads.
 * The Push methods touch nothing but the queues, so events arriving later wait for the next
 * OnInput.
 */
#include "platform/scene/Input.h"

namespace lb {

void Input::PushPointer(PointerAction action, Vec2 canvasPoint, float wheel) {
    _queuedPointer.push_back({action, canvasPoint, wheel});
}

void Input::PushKeyDown(Key key) {
    _queuedKeys.push_back({key, true});
}
void Input::PushKeyUp(Key key) {
    _queuedKeys.push_back({key, false});
}
void Input::PushText(std::string_view utf8) {
    _queuedText += utf8;
}

void Input::PushFocus(bool focused) {
    _queuedFocus.push_back(focused);
}

void Input::PushStick(Vec2 stick) {
    _queuedStick.push_back(stick);
}

void Input::PushTap(Vec2 canvasPoint) {
    PushPointer(PointerAction::Down, canvasPoint);
    PushPointer(PointerAction::Up, canvasPoint);
}

void Input::OnInput(Scene&) {
    _frameEvents = std::move(_queuedPointer);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    _queuedPointer.clear();
    for (const PointerEvent& e : _frameEvents) {
        // Wheel events stay in the frame's list but neither move the pointer nor change which
        // device was used last.
        if (e.action == PointerAction::Wheel) continue;
        _pointer = e.position;
        if (e.action == PointerAction::Down) {
            _pointerHeld = true;
            _padUsedLast = false;
        }
        if (e.action == PointerAction::Up) _pointerHeld = false;
    }
    _downThisFrame.clear();
    _upThisFrame.clear();
    for (const KeyEvent& k : _queuedKeys) {
        // A press and release inside one frame still counts as a press of that frame.
        if (k.down) {
            _padUsedLast = IsPadKey(k.key);
            // A repeated down of a held key is no new press, but up followed by down within one
            // frame is, because the up has removed it from the held set.
            if (!_held.count(k.key)) _downThisFrame.insert(k.key);
            _held.insert(k.key);
        } else {
            _held.erase(k.key);
            _upThisFrame.insert(k.key);
        }
    }
    _frameKeys = std::move(_queuedKeys);
    _queuedKeys.clear();
    _frameText = std::move(_queuedText);
    _queuedText.clear();
    _focusLost = false;
    for (const bool focused : _queuedFocus) {
        // Losing and regaining the focus in one frame leaves both the loss and the focus reported.
        _focusLost = _focusLost || !focused;
        _focused = focused;
    }
    _queuedFocus.clear();
    _stickMoved = !_queuedStick.empty();
    if (_stickMoved) _stick = _queuedStick.back();
    // A stick returning to the centre does not count as using the gamepad.
    if (_stickMoved && _stick != Vec2{}) _padUsedLast = true;
    _queuedStick.clear();
}

} // namespace lb
