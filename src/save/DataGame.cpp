/*
 * Converts the player's record to and from JSON text and brings its values back into range. One
 * table of names and member pointers drives both directions, so writing and reading cannot
 * disagree on a name. Parsing checks types and numeric limits only and refuses the whole text at
 * the first bad value. RepairDataGame then applies the game's own bounds to a record that parsed,
 * changing values in place and reporting each change instead of refusing.
 */
#include "save/DataGame.h"

#include "config/FloatJson.h"
#include "platform/files/BoundedJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace lb {
namespace {

// One row per member, in storage order: the name and where the value lives.
using Member =
    std::variant<float DataGame::*, int DataGame::*, bool DataGame::*, std::vector<DataCard> DataGame::*>;

// The variant keeps the member's type, so std::visit can pick the matching reader or writer at
// compile time.
struct MemberRow {
    const char* name;
    Member member;
};

// A member added here is both saved and loaded; one left out is silently lost on the next save.
// The strings are the keys in stored records: after a rename, the value under the old key is
// ignored and the member keeps its default.
const MemberRow Members[] = {
    {"Coin", &DataGame::Coin},
    {"Gem", &DataGame::Gem},
    {"CharacterTwoHaveUnlock", &DataGame::CharacterTwoHaveUnlock},
    {"CharacterThreeHaveUnlock", &DataGame::CharacterThreeHaveUnlock},
    {"CurrentCoinNeedToUpgradeFood", &DataGame::CurrentCoinNeedToUpgradeFood},
    {"CurrentCoinNeedToUpgradeHealthCastle", &DataGame::CurrentCoinNeedToUpgradeHealthCastle},
    {"CurrentLevelFood", &DataGame::CurrentLevelFood},
    {"CurrentLevelHealth", &DataGame::CurrentLevelHealth},
    {"BaseCoinUpgradeFood", &DataGame::BaseCoinUpgradeFood},
    {"BaseCoinUpgradeHealtCastle", &DataGame::BaseCoinUpgradeHealtCastle},
    {"DataCards", &DataGame::DataCards},
    {"LevelGacha", &DataGame::LevelGacha},
    {"AmountSummonRoll", &DataGame::AmountSummonRoll},
    {"CurrentBattle", &DataGame::CurrentBattle},
    {"BattleUnlocked", &DataGame::BattleUnlocked},
    {"CurrentAge", &DataGame::CurrentAge},
    {"CurrentTimeline", &DataGame::CurrentTimeline},
    {"CurrentMission", &DataGame::CurrentMission},
    {"CurrentProgressMission", &DataGame::CurrentProgressMission},
    {"BoostSpeedGameTime", &DataGame::BoostSpeedGameTime},
    {"BoostSpeedGame", &DataGame::BoostSpeedGame},
    {"CurrentGemGetByRewardAds", &DataGame::CurrentGemGetByRewardAds},
    {"CurrentFoodGetByRewardAds", &DataGame::CurrentFoodGetByRewardAds},
};

// Thrown by the Read functions and caught in ParseDataGame, which turns the reason into the
// result's error.
struct Invalid {
    std::string reason;
};

// Reading does not need member order; the plain document keeps loading linear in the text's size.
using Json = nlohmann::json;

// A record is 23 members and one card per card kind; this leaves room for edited and future ones.
constexpr JsonLimits RecordLimits{.maxDepth = 8, .maxValues = 100'000};

// Takes only numbers written as integers: 3 passes, while 3.0 is refused because the parser stores
// it as a floating-point value.
int ReadInt(const Json& v, const std::string& where) {
    if (!v.is_number_integer()) throw Invalid{where + " is not a whole number"};
    // The parser holds non-negative integers as unsigned. They are compared in that type because a
    // value above the int64_t range would turn negative if it were read as signed. For example,
    // 2147483648 is one above the largest 32-bit int and is refused here.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            throw Invalid{where + " is out of range"};
        return static_cast<int>(u);
    }
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        throw Invalid{where + " is out of range"};
    return static_cast<int>(i);
}

float ReadFloat(const Json& v, const std::string& where) {
    if (!v.is_number()) throw Invalid{where + " is not a number"};
    // The finite check has to follow the narrowing: 1e39 is an ordinary double but becomes
    // infinity as a float.
    const auto f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) throw Invalid{where + " is out of range"};
    return f;
}

bool ReadBool(const Json& v, const std::string& where) {
    if (!v.is_boolean()) throw Invalid{where + " is not true or false"};
    return v.get<bool>();
}

// Null gives an empty list, as a missing DataCards does. A single bad card throws and so refuses
// the whole record; the index in the message tells which one.
std::vector<DataCard> ReadCards(const Json& v) {
    std::vector<DataCard> cards;
    if (v.is_null()) return cards;
    if (!v.is_array()) throw Invalid{"DataCards is not a list"};
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& c = v[i];
        const std::string where = fmt::format("DataCards[{}]", i);
        if (!c.is_object()) throw Invalid{where + " is not an object"};
        DataCard card;
        // Each field is optional and keeps DataCard's default when absent, but one that is present
        // must have the right type.
        if (auto it = c.find("ID"); it != c.end()) card.ID = ReadInt(*it, where + ".ID");
        if (auto it = c.find("Level"); it != c.end()) card.Level = ReadInt(*it, where + ".Level");
        if (auto it = c.find("Piece"); it != c.end()) card.Piece = ReadInt(*it, where + ".Piece");
        if (auto it = c.find("New"); it != c.end()) card.New = ReadBool(*it, where + ".New");
        cards.push_back(card);
    }
    return cards;
}

} // namespace

// Members not set here keep their DataGame defaults. Battles count from 1, the lowest value
// RepairDataGame accepts for both battle members.
DataGame DataGame::NewPlayer() {
    DataGame d;
    d.CurrentCoinNeedToUpgradeFood = 8.0f;
    d.CurrentCoinNeedToUpgradeHealthCastle = 30.0f;
    d.BaseCoinUpgradeFood = 60.0f;
    d.BaseCoinUpgradeHealtCastle = 100.0f;
    d.CurrentBattle = 1;
    d.BattleUnlocked = 1;
    return d;
}

std::string ToJsonText(const DataGame& data) {
    FloatJson doc = FloatJson::object();
    for (const MemberRow& row : Members) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(data.*member)>;
                // The card list has to be built object by object; the other member types are
                // assigned to the document directly.
                if constexpr (std::is_same_v<T, std::vector<DataCard>>) {
                    FloatJson cards = FloatJson::array();
                    for (const DataCard& c : data.*member) {
                        FloatJson card = FloatJson::object();
                        card["ID"] = c.ID;
                        card["Level"] = c.Level;
                        card["Piece"] = c.Piece;
                        card["New"] = c.New;
                        cards.push_back(std::move(card));
                    }
                    doc[row.name] = std::move(cards);
                } else {
                    doc[row.name] = data.*member;
                }
            },
            row.member);
    }
    return doc.dump();
}

// Has three outcomes: a good record fills data, a bad one fills only error, and an empty text or a
// JSON null leaves both as they were constructed. A caller can therefore tell a record that is
// absent from one that is broken.
ParsedDataGame ParseDataGame(std::string_view text) {
    ParsedDataGame result;
    if (text.empty()) return result;
    std::string refused;
    const std::optional<Json> parsed = ParseBoundedJson(text, RecordLimits, refused);
    if (!parsed) {
        // The refusal text completes this sentence, so it has to read on from "the text is".
        result.error = "the text is " + refused;
        return result;
    }
    const Json& doc = *parsed;
    if (doc.is_null()) return result;
    if (!doc.is_object()) {
        result.error = "the text is not a JSON object";
        return result;
    }
    // Filled apart from the result, so a value refused halfway through never leaves a partly read
    // record in result.data.
    DataGame data;
    try {
        for (const MemberRow& row : Members) {
            const auto it = doc.find(row.name);
            // A missing name keeps the member's default, so a record written before the member
            // existed still loads. Names that the table does not hold are ignored.
            if (it == doc.end()) continue;
            std::visit(
                [&](auto member) {
                    using T = std::remove_cvref_t<decltype(data.*member)>;
                    if constexpr (std::is_same_v<T, float>)
                        data.*member = ReadFloat(*it, row.name);
                    else if constexpr (std::is_same_v<T, int>)
                        data.*member = ReadInt(*it, row.name);
                    else if constexpr (std::is_same_v<T, bool>)
                        data.*member = ReadBool(*it, row.name);
                    else
                        data.*member = ReadCards(*it);
                },
                row.member);
        }
    } catch (const Invalid& invalid) {
        result.error = invalid.reason;
        return result;
    }
    result.data = std::move(data);
    return result;
}

namespace {

// Counters far beyond play that still leave room to count on without overflowing.
constexpr int MaxCount = 1'000'000'000;

struct IntRange {
    const char* name;
    int DataGame::*member;
    int lo;
    int hi;
};

// Carries no limits: the loops that use it, for upgrade levels and for the wallet, each apply
// their own.
struct LevelRange {
    const char* name;
    float DataGame::*member;
};

// Needs lo <= hi, as std::clamp does. A value of 9 with limits 0 to 4 becomes 4 and adds one
// message; a value already in range adds nothing.
void Clamp(const char* name, int& value, int lo, int hi, std::vector<std::string>& changes) {
    const int fixed = std::clamp(value, lo, hi);
    if (fixed == value) return;
    // Built before the assignment, because the message quotes the old value.
    changes.push_back(fmt::format("{} {} is outside {} to {}; set to {}", name, value, lo, hi, fixed));
    value = fixed;
}

} // namespace

// Returns one message per change, so an empty list means that the record was already within
// bounds.
std::vector<std::string> RepairDataGame(DataGame& data, const RecordBounds& bounds) {
    std::vector<std::string> changes;
    // BattleUnlocked before CurrentBattle, which may not pass it.
    const IntRange ranges[] = {
        {"CurrentTimeline", &DataGame::CurrentTimeline, 0, bounds.timelines - 1},
        {"CurrentAge", &DataGame::CurrentAge, 0, bounds.agesPerTimeline - 1},
        {"BattleUnlocked", &DataGame::BattleUnlocked, 1, bounds.battles},
        {"CurrentBattle", &DataGame::CurrentBattle, 1, bounds.battles},
        {"LevelGacha", &DataGame::LevelGacha, 0, bounds.summonLevels - 1},
        {"AmountSummonRoll", &DataGame::AmountSummonRoll, 0, MaxCount},
        {"CurrentMission", &DataGame::CurrentMission, 0, MaxCount},
        {"CurrentGemGetByRewardAds", &DataGame::CurrentGemGetByRewardAds, 0, MaxCount},
        {"CurrentFoodGetByRewardAds", &DataGame::CurrentFoodGetByRewardAds, 0, MaxCount},
    };
    // With 6 battles, a record with BattleUnlocked 9 and CurrentBattle 8 ends with both at 6. With
    // BattleUnlocked 3, a CurrentBattle of 5 becomes 3.
    for (const IntRange& r : ranges) {
        // CurrentBattle's upper bound follows the repaired BattleUnlocked.
        const int hi =
            r.member == &DataGame::CurrentBattle ? std::min(bounds.battles, data.BattleUnlocked) : r.hi;
        // The inner std::max keeps the limits in order when a table is empty: 0 timelines give an
        // upper bound of -1, which is raised to 0.
        Clamp(r.name, data.*r.member, r.lo, std::max(r.lo, hi), changes);
    }
    for (const LevelRange& r : {LevelRange{"CurrentLevelFood", &DataGame::CurrentLevelFood},
                                LevelRange{"CurrentLevelHealth", &DataGame::CurrentLevelHealth}}) {
        float& level = data.*r.member;
        // Levels are stored as floats but must be whole. Rounding down comes first: 3.7 becomes 3,
        // and -0.5 becomes -1 and is then raised to 0.
        const float fixed = std::clamp(std::floor(level), 0.0f, static_cast<float>(MaxUpgradeLevel));
        if (fixed == level) continue;
        changes.push_back(fmt::format("{} {} is not a level from 0 to {}; set to {}", r.name, level,
                                      MaxUpgradeLevel, fixed));
        level = fixed;
    }
    // The wallet is never a debt.
    for (const LevelRange& r : {LevelRange{"Coin", &DataGame::Coin}, LevelRange{"Gem", &DataGame::Gem}}) {
        float& amount = data.*r.member;
        // Only the sign is checked; fractions and large amounts stay as they are.
        if (amount >= 0.0f) continue;
        changes.push_back(fmt::format("{} {} is below 0; set to 0", r.name, amount));
        amount = 0.0f;
    }
    if (data.BoostSpeedGameTime < 0.0f || data.BoostSpeedGameTime > 300.0f) {
        const float fixed = std::clamp(data.BoostSpeedGameTime, 0.0f, 300.0f);
        changes.push_back(fmt::format("BoostSpeedGameTime {} is outside 0 to 300; set to {}",
                                      data.BoostSpeedGameTime, fixed));
        data.BoostSpeedGameTime = fixed;
    }

    // Collected in a new list rather than erased in place, so the index in each message stays the
    // card's position in the original record even after earlier drops.
    std::vector<DataCard> kept;
    for (size_t i = 0; i < data.DataCards.size(); ++i) {
        DataCard card = data.DataCards[i];
        const std::string where = fmt::format("DataCards[{}]", i);
        // Valid IDs run from 0 to bounds.cards - 1: with 20 cards, 19 stays and 20 goes. The card
        // is dropped rather than clamped, since a nearby ID would be a different card.
        if (card.ID < 0 || card.ID >= bounds.cards) {
            changes.push_back(
                fmt::format("{} holds card ID {}, which the tables do not hold; dropped", where, card.ID));
            continue;
        }
        Clamp((where + ".Level").c_str(), card.Level, 0, bounds.maxCardLevel, changes);
        Clamp((where + ".Piece").c_str(), card.Piece, 0, MaxCount, changes);
        kept.push_back(card);
    }
    data.DataCards = std::move(kept);
    return changes;
}

} // namespace lb
