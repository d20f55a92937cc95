/*
 * Translates the card enumerations to and from their written names and supplies the display lines
 * of the statistics. Card types and rarities have values without gaps, so a name's position in its
 * array is the value. Statistic values have gaps and go through a table of rows that is searched
 * from the top. An unknown name gives an empty optional and an unknown value an empty view; the
 * caller has to test for both.
 */
#include "config/CardTypes.h"

#include <array>
#include <string_view>

namespace lb {
namespace {

// The order must follow the enumerators: "Thor" stands at position 7 because CardType::Thor is 7.
// A swapped pair would still compile and exchange two cards in both directions.
constexpr std::array<std::string_view, CardTypeCount> CardNames = {
    "Pope",      "Caveman", "Triceratops", "Philosopher", "Minotaur", "Prince",        "Angel",   "Thor",
    "Sheriff",   "Artist",  "Demon",       "President",   "Composer", "Poet",          "General", "Emperor",
    "Knight",    "Soldier", "King",        "Pharaoh",     "Fighter",  "SpaceExplorer", "Judge",   "Alien",
    "Scientist", "Shinobi", "Android",     "Indian",      "Police",   "Dragon",
};

constexpr std::array<std::string_view, RarityCount> RarityNames = {"Common", "Rare", "Epic", "Legendary"};

struct StatRow {
    StatType stat;
    std::string_view name;
    std::string_view totalBoost;
    std::string_view cardDetail;
};

// Lookups compare the stat field, so a row's position need not equal its value: LifeSteal is row
// 13 with value 21. The row order does set the order of AllStatTypes.
constexpr std::array<StatRow, 14> StatRows = {{
    {StatType::UnitDamageMultiplier, "UnitDamageMultiplier", "% All Units Damage", "% All Unit Damage"},
    {StatType::UnitHealthMultiplier, "UnitHealthMultiplier", "% All Units Health", "% All Unit Health"},
    {StatType::StrongholdHealth, "StrongholdHealth", "% Base Health", "% Base Health"},
    {StatType::FoodProduction, "FoodProduction", "% Food Production", "% Food Production"},
    {StatType::GoldGainedMultiplier, "GoldGainedMultiplier", "% Gold Gained", "% Gold Gained"},
    {StatType::CriticalChance, "CriticalChance", "% Critical Chance", "% Critical Chance"},
    {StatType::CriticalDamage, "CriticalDamage", "% Critical Damage", "% Critical Damage"},
    {StatType::BlockChance, "BlockChance", "% Block Chance", "% Block Chance"},
    {StatType::ExtraGoldChance, "ExtraGoldChance", "% Extra Gold", "% Extra Gold"},
    {StatType::FoodOnDeathChance, "FoodOnDeathChance", "% Food On Death Chance", "% Food On Death Chance"},
    {StatType::AdBoostMultiplier, "AdBoostMultiplier", "% Ad Boost", "% Ad Boost"},
    {StatType::AttackSpeed, "AttackSpeed", "% Attack Speed", "% Attack Speed"},
    {StatType::MovementSpeed, "MovementSpeed", "% Movement Speed", "% Movement Speed"},
    {StatType::LifeSteal, "LifeSteal", "% Life Steal", "% Life Steal"},
}};

// Copied from StatRows at compile time, so the list of values cannot drift from the table.
constexpr std::array<StatType, 14> StatValues = [] {
    std::array<StatType, 14> values{};
    for (size_t i = 0; i < StatRows.size(); ++i)
        values[i] = StatRows[i].stat;
    return values;
}();

// Returns null for a value in a gap, such as 8; the text functions turn that into an empty view.
const StatRow* Row(StatType stat) {
    for (const StatRow& row : StatRows)
        if (row.stat == stat) return &row;
    return nullptr;
}

// The match is exact, including case. E cannot be deduced from the arguments, so callers name it.
template <typename E, size_t N>
std::optional<E> ParseIndexed(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <typename E, size_t N>
std::string_view NameIndexed(const std::array<std::string_view, N>& names, E e) {
    // A negative value wraps to a huge index here, so the single comparison with N covers both
    // ends of the range.
    const auto i = static_cast<size_t>(e);
    return i < N ? names[i] : std::string_view{};
}

} // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const StatType> AllStatTypes() {
    return StatValues;
}

std::string_view ToString(CardType type) {
    return NameIndexed(CardNames, type);
}
std::string_view ToString(Rarity rarity) {
    return NameIndexed(RarityNames, rarity);
}
std::string_view ToString(StatType stat) {
    const StatRow* row = Row(stat);
    return row ? row->name : std::string_view{};
}

std::optional<CardType> ParseCardType(std::string_view name) {
    return ParseIndexed<CardType>(CardNames, name);
}
std::optional<Rarity> ParseRarity(std::string_view name) {
    return ParseIndexed<Rarity>(RarityNames, name);
}
// Compares the member name only, not the two display texts.
std::optional<StatType> ParseStatType(std::string_view name) {
    for (const StatRow& row : StatRows)
        if (row.name == name) return row.stat;
    return std::nullopt;
}

std::string_view TotalBoostText(StatType stat) {
    const StatRow* row = Row(stat);
    return row ? row->totalBoost : std::string_view{};
}

std::string_view CardDetailText(StatType stat) {
    const StatRow* row = Row(stat);
    return row ? row->cardDetail : std::string_view{};
}

} // namespace lb
