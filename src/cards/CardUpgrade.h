#pragma once
// What an owned card shows and how it levels up: the upgrade that may climb several levels at once,
// the bonus lines of the card detail, the total boosts of all owned cards and the grid's order.

#include "config/ScriptTableObjectReference.h"
#include "save/DataGame.h"

#include <string>
#include <vector>

namespace lb {

struct CardProgress {
    int Level = 0;
    int Piece = 0;
    bool operator==(const CardProgress&) const = default;
};

/// True when the pieces cover the next level and the card is below the last level.
bool CanUpgrade(const CardUpgradeCountGoogleConfig& counts, int level, int piece);

/// The level and pieces after one press of the upgrade button: as many levels as the pieces pay for,
/// one after another, up to the last level, where the pieces left are kept. Unchanged when the pieces
/// do not cover the next level.
CardProgress UpgradeCard(const CardUpgradeCountGoogleConfig& counts, CardProgress card);

/// The pieces as a card shows them: "have/need" below the last level, "MAX" at it, with the pieces
/// kept beyond it as "MAX (+n)".
std::string PieceText(int level, int piece, int need);

/// The card detail's bonus lines of card `id` at `level`: the main effect, then "\n+" and each
/// additional one; with `withNext` each line also gives the next level's bonus in green.
std::string EffectLines(const AuthoredTables& tables, int id, int level, bool withNext);

/// The total-boost list: one line per statistic that the owned cards raise, in statistic order, each
/// the whole percentage in "n2" form and the statistic's text, ending in a line break; empty without
/// boosts.
std::string TotalBoostsText(const AuthoredTables& tables, const std::vector<DataCard>& cards);

/// Positions in `cards` in grid order: Legendary, Epic, Rare, Common, each in list order.
std::vector<size_t> GridOrder(const CardDataGoogleConfig& rules, const std::vector<DataCard>& cards);

/// "Level " and `level` + 1.
std::string LevelText(int level);

} // namespace lb
