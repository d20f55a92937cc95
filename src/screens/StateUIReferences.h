#pragma once
// Where the tabs' screens are found: other parts reach a screen through the machine's StateReferences.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "screens/CurrentUI.h"
#include "screens/Tabs.h"

#include <array>

namespace lb {

class UIStateBase;

/// Scene component; the scene assembly sets a screen a tab once, before the first frame.
class StateUIReferences : public Component {
public:
    /// The screens in the order of the tab table.
    std::array<NodeHandle, TabCount> Screens{};

    /// The handle for a tab (empty for Transition).
    NodeHandle For(CurrentUI screen) const {
        return IsTab(screen) ? Screens[TabIndex(screen)] : NodeHandle{};
    }
    /// The screen component on the node for `screen`, or nullptr when the node is gone or has none.
    UIStateBase* Get(CurrentUI screen) const;
    /// The screen component on the node `handle` names, or nullptr.
    UIStateBase* Get(NodeHandle handle) const;
};

} // namespace lb
