#pragma once
// The authored card tables: presentation and rules of the thirty cards, the multiplier rows per
// statistic, rarity and level, the pieces per level and the summon levels. All lookups are
// positional; the content loader has checked that every position the rules compute exists.

#include "config/CardTypes.h"

#include <string>
#include <vector>

namespace lb {

/// Presentation of one card; entry i of CardCollectionConfig::Cards is card ID i.
struct CardDataConfig {
    CardType Type = CardType::Pope;
    std::string Name;
    std::string Description;
    std::string Icon; // sprite name
    /// Row of the multiplier table holding level 0 of the main effect.
    int IndexInUpdateConfig = 0;
    /// The same for each additional effect, in the order of CardData::AdditionalEffects.
    std::vector<int> IndexInUpdateConfigAdditional;
};

struct CardCollectionConfig {
    std::vector<CardDataConfig> Cards;
    /// Entry `id`, or nullptr after logging "Wrong ID Card".
    const CardDataConfig* GetCardDataConfig(int id) const;
};

/// Rules of one card.
struct CardData {
    CardType Type = CardType::Pope;
    lb::Rarity Rarity = lb::Rarity::Common;
    StatType EffectType = StatType::UnitDamageMultiplier;
    std::vector<StatType> AdditionalEffects;
};

struct CardDataGoogleConfig {
    std::vector<CardData> CardDataList; // entry i = card ID i
    /// The IDs of the cards of `rarity`, in list order (a summon pool).
    std::vector<int> IdsOfRarity(lb::Rarity rarity) const;
};

struct UpgradeFactorData {
    lb::StatType StatType = lb::StatType::UnitDamageMultiplier;
    lb::Rarity Rarity = lb::Rarity::Common;
    int Level = 0;
    double Multiplier = 1.0; // 1 means no bonus
};

/// Rows in blocks: for one statistic and rarity, consecutive rows hold levels 0, 1, 2, ...
struct CardFactorGoogleConfig {
    std::vector<UpgradeFactorData> UpgradeFactorDataPerStatTypeAndLevel;
};

struct UpgradeCountData {
    int Level = 0;
    int Count = 0;
};

/// Row L holds the pieces needed to reach level L; row 0 is never used for an upgrade.
struct CardUpgradeCountGoogleConfig {
    std::vector<UpgradeCountData> UpgradeCountPerLevel;
};

struct SummonCardLevelDetail {
    SummonCardLevelDetail() = default;
    SummonCardLevelDetail(int needAmountSummon, float dropRateCommon, float dropRateRare, float dropRateEpic,
                          float dropRateLegendary)
        : NeedAmountSummon(needAmountSummon), DropRateCommon(dropRateCommon), DropRateRare(dropRateRare),
          DropRateEpic(dropRateEpic), DropRateLegendary(dropRateLegendary) {}

    int NeedAmountSummon = 0;    // cards to summon at this level to reach the next
    float DropRateCommon = 0.0f; // percent; a total below 100 leaves the rest to Common
    float DropRateRare = 0.0f;
    float DropRateEpic = 0.0f;
    float DropRateLegendary = 0.0f;
};

struct GachaRating {
    std::vector<SummonCardLevelDetail> SummonCardLevelDetails; // one per summon level

    /// Counts `amount` summoned cards toward the next summon level: at most one level per call, the
    /// excess carries over; nothing is counted at the last level or at a level outside the table.
    void CountSummons(int& levelGacha, int& amountSummonRoll, int amount) const;
};

/// Highest card level (0-based).
inline constexpr int MaxCardLevel = 19;
/// Number of summon levels the game relies on.
inline constexpr int SummonLevelCount = 10;

/// Multiplier of the main effect of card `id` at `level`.
double MainEffectMultiplier(const CardCollectionConfig& cards, const CardFactorGoogleConfig& factors, int id,
                            int level);
/// Multiplier of additional effect `k` of card `id` at `level`.
double AdditionalEffectMultiplier(const CardCollectionConfig& cards, const CardFactorGoogleConfig& factors,
                                  int id, int k, int level);
/// Pieces needed to go from `level` to the next; 0 at the highest level.
int PiecesForNextLevel(const CardUpgradeCountGoogleConfig& counts, int level);

} // namespace lb
