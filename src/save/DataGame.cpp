#include "save/DataGame.h"

#include "config/FloatJson.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <variant>

namespace lb {
namespace {

// One row per member, in storage order: the name and where the value lives.
using Member =
    std::variant<float DataGame::*, int DataGame::*, bool DataGame::*, std::vector<DataCard> DataGame::*>;

struct MemberRow {
    const char* name;
    Member member;
};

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

struct Invalid {
    std::string reason;
};

int ReadInt(const FloatJson& v, const std::string& where) {
    if (!v.is_number_integer()) throw Invalid{where + " is not a whole number"};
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

float ReadFloat(const FloatJson& v, const std::string& where) {
    if (!v.is_number()) throw Invalid{where + " is not a number"};
    const float f = v.get<float>();
    if (!std::isfinite(f)) throw Invalid{where + " is out of range"};
    return f;
}

bool ReadBool(const FloatJson& v, const std::string& where) {
    if (!v.is_boolean()) throw Invalid{where + " is not true or false"};
    return v.get<bool>();
}

std::vector<DataCard> ReadCards(const FloatJson& v) {
    std::vector<DataCard> cards;
    if (v.is_null()) return cards;
    if (!v.is_array()) throw Invalid{"DataCards is not a list"};
    for (size_t i = 0; i < v.size(); ++i) {
        const FloatJson& c = v[i];
        const std::string where = fmt::format("DataCards[{}]", i);
        if (!c.is_object()) throw Invalid{where + " is not an object"};
        DataCard card;
        if (auto it = c.find("ID"); it != c.end()) card.ID = ReadInt(*it, where + ".ID");
        if (auto it = c.find("Level"); it != c.end()) card.Level = ReadInt(*it, where + ".Level");
        if (auto it = c.find("Piece"); it != c.end()) card.Piece = ReadInt(*it, where + ".Piece");
        if (auto it = c.find("New"); it != c.end()) card.New = ReadBool(*it, where + ".New");
        cards.push_back(card);
    }
    return cards;
}

} // namespace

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

ParsedDataGame ParseDataGame(std::string_view text) {
    ParsedDataGame result;
    if (text.empty()) return result;
    const FloatJson doc = FloatJson::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = "the text is not valid JSON";
        return result;
    }
    if (doc.is_null()) return result;
    if (!doc.is_object()) {
        result.error = "the text is not a JSON object";
        return result;
    }
    DataGame data;
    try {
        for (const MemberRow& row : Members) {
            const auto it = doc.find(row.name);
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

} // namespace lb
