/*
 * Forwards the refresh request to Game's static function, holding no state.
 */
#include "battle/BattleStatsRefresh.h"

#include "battle/Game.h"

namespace lb {

void BattleStatsRefresh::UpdateStatFoodAndCastle() {
    Game::UpdateStatFoodAndCastle();
}

} // namespace lb
