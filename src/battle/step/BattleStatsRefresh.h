#pragma once
// Lets the save game refresh the battle's food rate and castle health without knowing the driver.
// The driver adds it to its own node.

#include "config/SceneServices.h"
#include "platform/scene/Component.h"

namespace lb {

class BattleStatsRefresh : public Component, public IBattleStats {
public:
    void UpdateStatFoodAndCastle() override;
};

} // namespace lb
