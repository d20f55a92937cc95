/*
 * Keeps a label showing the key or gamepad button that stands for another node's button. Each
 * Update picks one of the shortcut's two keys, turns it into text through KeyCapText and writes
 * the label only when that text changed.
 */
#include "platform/ui/KeyCap.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <array>
#include <utility>

namespace lb {

std::string KeyCapText(Key key) {
    static constexpr std::array<std::pair<Key, const char*>, 20> Names{{
        {Key::Escape, "Esc"},
        {Key::Tab, "Tab"},
        {Key::Return, "Enter"},
        {Key::Space, "Space"},
        {Key::Backspace, "Bksp"},
        {Key::Left, "Left"},
        {Key::Right, "Right"},
        {Key::Up, "Up"},
        {Key::Down, "Down"},
        {Key::PadA, "A"},
        {Key::PadB, "B"},
        {Key::PadX, "X"},
        {Key::PadY, "Y"},
        {Key::PadBack, "Back"},
        {Key::PadStart, "Start"},
        {Key::PadLeftShoulder, "LB"},
        {Key::PadRightShoulder, "RB"},
        {Key::PadUp, "Up"},
        {Key::PadDown, "Down"},
        {Key::PadLeft, "Left"},
    }};
    for (const auto& [k, name] : Names)
        if (k == key) return name;
    // Other printable codes show as themselves, with small letters lowered by 32: 'f' is 102 and
    // gives 70, 'F'.
    const int code = static_cast<int>(key);
    if (code > ' ' && code < 127)
        return std::string(1, static_cast<char>(code >= 'a' && code <= 'z' ? code - 32 : code));
    return {};
}

void KeyCap::Update() {
    const auto* button = GetScene().GetComponent<Button>(_button);
    auto* label = GetNode().GetComponent<Label>();
    if (!button || !label) return;
    const Input* input = GetScene().GetSystem<Input>();
    const Shortcut& s = button->GetShortcut();
    // Without an input system, or a gamepad key in the shortcut, the keyboard key stays shown.
    const bool pad = input && input->PadUsedLast() && s.pad != Key::None;
    std::string text = KeyCapText(pad ? s.pad : s.key);
    // _shown starts empty, so without _first an empty first text would not reach the label.
    if (!_first && text == _shown) return;
    _first = false;
    _shown = text;
    label->SetText(std::move(text));
}

} // namespace lb
