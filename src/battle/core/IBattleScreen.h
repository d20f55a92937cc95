#pragma once
// What the battle driver asks of the battle screen, which lives in a later folder. The screen
// implements it on its component; the driver finds it through the node named in its GameDef.

#include "battle/core/TypeCastle.h"
#include "platform/core/Math.h"
#include "platform/scene/Node.h"

#include <array>

namespace lb {

class IBattleScreen {
public:
    virtual ~IBattleScreen() = default;
    /// The battle ended: `typeCastle` is the castle that fell (EnemyCastle: victory).
    virtual void DoneGame(TypeCastle typeCastle) = 0;
    /// The environment of each age of the timeline, instantiated under the environment placeholder;
    /// slots past the timeline's ages are empty handles.
    virtual void UpdateEnvironmentData(const std::array<NodeHandle, 6>& environments) = 0;
    /// World position (canvas units) of the coin counter that coin drops fly to.
    virtual Vec2 CoinCollectPlaceHolderPosition() const = 0;
};

} // namespace lb
