/*
 * Sorts card IDs into pools by rarity and draws summons from them. For each draw one random value
 * selects the rarity through the rates of the current summon level, and a second selects a
 * position in that rarity's pool. DrawCards advances its own copies of the level and counter, so
 * the caller's record does not change.
 */
#include "cards/SummonPools.h"

#include "platform/core/Random.h"

#include <algorithm>

namespace lb {

SummonPools SummonPools::Build(const CardDataGoogleConfig& cards) {
    SummonPools pools;
    for (size_t i = 0; i < cards.CardDataList.size(); ++i)
        pools.ids[static_cast<size_t>(cards.CardDataList[i].Rarity)].push_back(static_cast<int>(i));
    return pools;
}

bool SummonPools::Complete() const {
    return std::none_of(ids.begin(), ids.end(), [](const std::vector<int>& pool) { return pool.empty(); });
}

Rarity GetRarity(const SummonCardLevelDetail& level, float r) {
    const float rates[] = {level.DropRateCommon, level.DropRateRare, level.DropRateEpic,
                           level.DropRateLegendary};
    // With rates 70, 20, 8 and 2 the bounds are about 0.7, 0.9, 0.98 and 1, so 0.85 falls on Rare.
    float c = 0.0f;
    for (int i = 0; i < RarityCount; ++i) {
        c += rates[i] / 100.0f;
        if (r <= c) return static_cast<Rarity>(i);
    }
    return Rarity::Common;
}

std::optional<std::vector<SummonDraw>> DrawCards(const SummonPools& pools, const GachaRating& rating,
                                                 int levelGacha, int amountSummonRoll, int count) {
    const auto& levels = rating.SummonCardLevelDetails;
    // An empty pool would leave a draw with no position to pick, so the pools are checked before
    // the first random number is taken.
    if (!pools.Complete() || levelGacha < 0 || static_cast<size_t>(levelGacha) >= levels.size())
        return std::nullopt;
    std::vector<SummonDraw> draws;
    for (int i = 0; i < count; ++i) {
        const Rarity rarity = GetRarity(levels[static_cast<size_t>(levelGacha)], Random::Value());
        const std::vector<int>& pool = pools.Of(rarity);
        draws.push_back({pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))], rarity});
        // Counting after the draw means the card that completes a level is still drawn at the old
        // rates. Cards are counted singly because CountSummons climbs at most one level per call.
        rating.CountSummons(levelGacha, amountSummonRoll, 1);
    }
    return draws;
}

} // namespace lb
