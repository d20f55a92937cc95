#pragma once
// Where the five screens are found: other parts reach a screen through the machine's StateReferences
// (the battle driver reaches the battle screen as StateReferences.Battle).

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "screens/CurrentUI.h"

namespace lb {

class UIStateBase;

/// Scene component; the scene assembly sets the five handles once.
class StateUIReferences : public Component {
public:
    NodeHandle Battle;
    NodeHandle Upgrade;
    NodeHandle Gacha;
    NodeHandle Shop;
    NodeHandle Dungeon;

    /// The handle for a tab (empty for Transition).
    NodeHandle For(CurrentUI screen) const;
    /// The screen component on the node for `screen`, or nullptr when the node is gone or has none.
    UIStateBase* Get(CurrentUI screen) const;
    /// The screen component on the node `handle` names, or nullptr.
    UIStateBase* Get(NodeHandle handle) const;
};

} // namespace lb
