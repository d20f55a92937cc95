#pragma once
// The card enumerations with their stored integer values (the gaps are part of the encoding), their
// names as written in the content and authoring files, and the display texts of the statistics.

#include <optional>
#include <span>
#include <string_view>

namespace lb {

enum class CardType {
    Pope = 0,
    Caveman = 1,
    Triceratops = 2,
    Philosopher = 3,
    Minotaur = 4,
    Prince = 5,
    Angel = 6,
    Thor = 7,
    Sheriff = 8,
    Artist = 9,
    Demon = 10,
    President = 11,
    Composer = 12,
    Poet = 13,
    General = 14,
    Emperor = 15,
    Knight = 16,
    Soldier = 17,
    King = 18,
    Pharaoh = 19,
    Fighter = 20,
    SpaceExplorer = 21,
    Judge = 22,
    Alien = 23,
    Scientist = 24,
    Shinobi = 25,
    Android = 26,
    Indian = 27,
    Police = 28,
    Dragon = 29,
};
inline constexpr int CardTypeCount = 30;

enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
inline constexpr int RarityCount = 4;

/// The battle statistic an effect raises. 8, 9 and 13 to 18 name no statistic.
enum class StatType {
    UnitDamageMultiplier = 0,
    UnitHealthMultiplier = 1,
    StrongholdHealth = 2,
    FoodProduction = 3,
    GoldGainedMultiplier = 4,
    CriticalChance = 5,
    CriticalDamage = 6,
    BlockChance = 7,
    ExtraGoldChance = 10,
    FoodOnDeathChance = 11,
    AdBoostMultiplier = 12,
    AttackSpeed = 19,
    MovementSpeed = 20,
    LifeSteal = 21,
};

/// The fourteen statistics in value order.
std::span<const StatType> AllStatTypes();

/// Member names ("Pope", "Legendary", "UnitDamageMultiplier"); empty for a value that names nothing.
std::string_view ToString(CardType type);
std::string_view ToString(Rarity rarity);
std::string_view ToString(StatType stat);

std::optional<CardType> ParseCardType(std::string_view name);
std::optional<Rarity> ParseRarity(std::string_view name);
std::optional<StatType> ParseStatType(std::string_view name);

/// "% All Units Damage" and the like: the line of the total-boost list.
std::string_view TotalBoostText(StatType stat);
/// "% All Unit Damage" and the like: the line of the card detail.
std::string_view CardDetailText(StatType stat);

} // namespace lb
