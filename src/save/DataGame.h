#pragma once
// The persisted player record and its JSON text (stored under "datagame"). Members are written in
// declaration order with these exact names; integers as integers, booleans as literals, floats in
// their shortest single-precision form.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

/// One owned card.
struct DataCard {
    int ID = 0;
    int Level = 0;
    int Piece = 0;
    bool New = false;

    DataCard() = default;
    /// A card just obtained: level 0, no pieces, new.
    explicit DataCard(int id) : ID(id), New(true) {}
    DataCard(const DataCard&) = default;
    DataCard& operator=(const DataCard&) = default;
    bool operator==(const DataCard&) const = default;
};

struct DataGame {
    float Coin = 0.0f;
    float Gem = 0.0f;
    bool CharacterTwoHaveUnlock = false;
    bool CharacterThreeHaveUnlock = false;
    float CurrentCoinNeedToUpgradeFood = 0.0f;
    float CurrentCoinNeedToUpgradeHealthCastle = 0.0f;
    float CurrentLevelFood = 0.0f;
    float CurrentLevelHealth = 0.0f;
    float BaseCoinUpgradeFood = 0.0f;
    float BaseCoinUpgradeHealtCastle = 0.0f;
    std::vector<DataCard> DataCards;
    int LevelGacha = 0;
    int AmountSummonRoll = 0;
    int CurrentBattle = 0;
    int BattleUnlocked = 0;
    int CurrentAge = 0;
    int CurrentTimeline = 0;
    int CurrentMission = 0;
    float CurrentProgressMission = 0.0f;
    float BoostSpeedGameTime = 0.0f;
    bool BoostSpeedGame = false;
    int CurrentGemGetByRewardAds = 0;
    int CurrentFoodGetByRewardAds = 0;

    /// The record of a player with nothing stored.
    static DataGame NewPlayer();
    bool operator==(const DataGame&) const = default;
};

/// The compact JSON text of `data`, all 23 members every time.
std::string ToJsonText(const DataGame& data);

struct ParsedDataGame {
    /// The record; nullopt for an empty text or the literal null (nothing stored).
    std::optional<DataGame> data;
    /// Set when the text is not a valid record: one line saying why.
    std::string error;
};

/// Reads a stored text. Members map to fields by name; a missing member leaves its field at zero (a
/// missing or null DataCards is an empty list); unknown members are ignored. A member of the wrong
/// type or range makes the whole text invalid.
ParsedDataGame ParseDataGame(std::string_view text);

/// Highest upgrade level whose price and castle health stay finite in single precision.
inline constexpr int MaxUpgradeLevel = 400;

/// What the loaded content can hold: every stored index must fall inside these sizes.
struct RecordBounds {
    int timelines = 1;
    int agesPerTimeline = 6;
    int battles = 6;
    int cards = 30;
    int maxCardLevel = 19;
    int summonLevels = 10;
};

/// Brings a stored record into the ranges the content and the rules can use: cards the tables cannot
/// hold are dropped, other values are moved to the nearest usable one. One line per change; none
/// when the record was usable as it is.
std::vector<std::string> RepairDataGame(DataGame& data, const RecordBounds& bounds);

} // namespace lb
