#pragma once
// Lets the save game refresh the battle's food rate and castle health without knowing the driver.
// The driver adds it to its own node, with the refresh to run.

#include "config/SceneServices.h"
#include "platform/scene/Component.h"

#include <functional>

namespace lb {

class BattleStatsRefresh : public Component, public IBattleStats {
public:
    explicit BattleStatsRefresh(std::function<void()> refresh) : _refresh(std::move(refresh)) {}

    void UpdateStatFoodAndCastle() override { _refresh(); }

private:
    std::function<void()> _refresh;
};

} // namespace lb
