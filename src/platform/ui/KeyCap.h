#pragma once
// A small key cap on a control: the Label on its node names the key of a button's Shortcut, or its
// gamepad button once the gamepad was used last (Input::PadUsedLast).

#include "platform/scene/Component.h"
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"

#include <string>

namespace lb {

/// What a cap shows for `key`: "1", "F", "Esc"; "X", "RB" for gamepad buttons; "" for none.
std::string KeyCapText(Key key);

/// On a node with a Label; `button` carries the Button whose shortcut it shows.
class KeyCap : public Component {
public:
    explicit KeyCap(NodeHandle button) : _button(button) {}

protected:
    void Update() override;

private:
    NodeHandle _button;
    std::string _shown;
    bool _first = true;
};

} // namespace lb
