#pragma once
// The rules of a summon: the four rarity pools, the rarity a random number falls on at a summon level,
// and the cards a summon of n draws, planned before anything is paid or stored.

#include "config/CardTables.h"

#include <array>
#include <optional>
#include <vector>

namespace lb {

/// Gems one summon costs, and ten at once.
inline constexpr float SummonOneCost = 100.0f;
inline constexpr float SummonTenCost = 950.0f;

/// The card IDs of each rarity, in the order of the card list.
struct SummonPools {
    std::array<std::vector<int>, RarityCount> ids;

    static SummonPools Build(const CardDataGoogleConfig& cards);
    const std::vector<int>& Of(Rarity rarity) const { return ids[static_cast<size_t>(rarity)]; }
    /// True when every rarity has a card, so that every draw can be answered.
    bool Complete() const;
};

/// The rarity that `r` (0 to 1) falls on: running single-precision sums of the rates in percent, each
/// bound included; above the last sum (rates adding up to less than 100) the draw is Common.
Rarity GetRarity(const SummonCardLevelDetail& level, float r);

struct SummonDraw {
    int id = 0;
    lb::Rarity rarity = lb::Rarity::Common;
};

/// Draws `count` cards from the game's random source, each at the summon level it is made at (a level
/// reached by the earlier draws of the same summon applies to the later ones), starting from the
/// record's `levelGacha` and `amountSummonRoll`. Nothing for pools that are not complete; nothing is
/// drawn then.
std::optional<std::vector<SummonDraw>> DrawCards(const SummonPools& pools, const GachaRating& rating,
                                                 int levelGacha, int amountSummonRoll, int count);

} // namespace lb
