/*
 * Looks up card data, multipliers and piece counts by position and advances the summon level. The
 * multiplier lookups do not check their indices, so card, effect and level must already fit the
 * tables.
 */
#include "config/CardTables.h"

#include "platform/core/Log.h"

namespace lb {

const CardDataConfig* CardCollectionConfig::GetCardDataConfig(int id) const {
    if (id >= 0 && id < static_cast<int>(Cards.size())) return &Cards[id];
    Log::Error("Wrong ID Card");
    return nullptr;
}

std::vector<int> CardDataGoogleConfig::IdsOfRarity(lb::Rarity rarity) const {
    std::vector<int> ids;
    for (size_t i = 0; i < CardDataList.size(); ++i)
        if (CardDataList[i].Rarity == rarity) ids.push_back(static_cast<int>(i));
    return ids;
}

double MainEffectMultiplier(const CardCollectionConfig& cards, const CardFactorGoogleConfig& factors, int id,
                            int level) {
    // A block starting at row 40 holds level 3 in row 43. A level beyond the block would read a
    // row of another statistic or rarity.
    return factors.UpgradeFactorDataPerStatTypeAndLevel[cards.Cards[id].IndexInUpdateConfig + level]
        .Multiplier;
}

double AdditionalEffectMultiplier(const CardCollectionConfig& cards, const CardFactorGoogleConfig& factors,
                                  int id, int k, int level) {
    const int row = cards.Cards[id].IndexInUpdateConfigAdditional[k] + level;
    return factors.UpgradeFactorDataPerStatTypeAndLevel[row].Multiplier;
}

void GachaRating::CountSummons(int& levelGacha, int& amountSummonRoll, int amount) const {
    const int n = static_cast<int>(SummonCardLevelDetails.size());
    // An empty table also returns here, since n - 1 is then -1.
    if (levelGacha < 0 || levelGacha >= n - 1) return;
    amountSummonRoll += amount;
    const int need = SummonCardLevelDetails[static_cast<size_t>(levelGacha)].NeedAmountSummon;
    // With 8 counted, 5 added and 10 needed, the level rises and 3 carry over.
    if (amountSummonRoll >= need) {
        levelGacha += 1;
        amountSummonRoll -= need;
    }
}

int PiecesForNextLevel(const CardUpgradeCountGoogleConfig& counts, int level) {
    // The last level has no next price, so its count is 0 and no row is read.
    if (level >= MaxCardLevel) return 0;
    return counts.UpgradeCountPerLevel[level + 1].Count;
}

} // namespace lb
