/*
 * Sends a stat refresh on to the live battle driver.
 */
#include "battle/step/BattleStatsRefresh.h"

#include "battle/step/Game.h"

namespace lb {

void BattleStatsRefresh::UpdateStatFoodAndCastle() {
    Game::UpdateStatFoodAndCastle();
}

} // namespace lb
