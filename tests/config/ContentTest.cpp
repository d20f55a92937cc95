/*
 * Loads the game content once as shipped and then many times with a single thing broken. The
 * shipped data must load and satisfy the sizes and ranges that the game rules index into. The
 * broken cases work on a temporary copy: Edit rewrites one JSON file there, Load runs the real
 * loader over the folder, and the test looks for the file and field path in the error. The copy
 * has to be renewed between cases, since edits stay on disk.
 */
#include "config/ContentLoader.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"

#include "ContentFolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include <filesystem>
#include <functional>
#include <numeric>
#include <unistd.h>

namespace lb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(Content, ShippedContentLoadsAndCoversWhatTheRulesReach) {
    const ContentResult result = LoadContent(AssetPath("data"));
    // The loader's error is printed on failure, and the assertion stops the test before the empty
    // result is dereferenced.
    ASSERT_TRUE(result.content) << result.error;
    const AuthoredTables& t = result.content->Tables;
    ASSERT_EQ(t.TimelineEvolveConfig.size(), 3u);
    const AgeConfig& first = t.TimelineEvolveConfig[0].AgeConfigs[0];
    // The first unit's price of 3 food is also the highest the loader accepts; a broken case below
    // raises it to 4 and expects a refusal.
    EXPECT_EQ(first.FoodProduceEntity[0], 3.0f);
    EXPECT_EQ(first.BaseCoinRateAddingFood, 60.0f);
    EXPECT_EQ(first.BaseCoinHealthCastle, 100.0f);
    // Six ages and six evolve entries are required for each timeline, and in each age the first
    // unit may not cost more food than the third.
    for (const EvolveConfig& timeline : t.TimelineEvolveConfig) {
        EXPECT_EQ(timeline.AgeConfigs.size(), 6u);
        EXPECT_EQ(timeline.EvolveCostAndRewards.size(), 6u);
        for (const AgeConfig& age : timeline.AgeConfigs)
            EXPECT_LE(age.FoodProduceEntity[0], age.FoodProduceEntity[2]) << age.AssetName;
    }
    EXPECT_EQ(t.CardCollectionConfig.Cards.size(), 30u);
    EXPECT_EQ(t.CardCollectionConfig.Cards[29].Name, "Dragon");
    // A rarity without cards would leave a draw of that rarity with nothing to pick, so each one
    // needs at least one id.
    for (int r = 0; r < RarityCount; ++r)
        EXPECT_FALSE(t.CardDataGoogleConfig.IdsOfRarity(Rarity(r)).empty());
    ASSERT_EQ(t.GachaRating.SummonCardLevelDetails.size(), 10u);
    // The four rates are percentages of one draw, so they must add up to 100 at each summon level.
    // The comparison allows for float rounding.
    for (const SummonCardLevelDetail& d : t.GachaRating.SummonCardLevelDetails)
        EXPECT_FLOAT_EQ(d.DropRateCommon + d.DropRateRare + d.DropRateEpic + d.DropRateLegendary, 100.0f);
    // A card at the top level reads its rows at start + 19.
    for (int id = 0; id < 30; ++id)
        EXPECT_GT(MainEffectMultiplier(t.CardCollectionConfig, t.CardFactorGoogleConfig, id, MaxCardLevel),
                  1.0);
    // There is no level above the top one, so the count of pieces needed is 0 there.
    EXPECT_EQ(PiecesForNextLevel(t.CardUpgradeCountGoogleConfig, MaxCardLevel), 0);
    EXPECT_EQ(result.content->Colors.WhiteColor, Color::White());
}

TEST(Content, NewUnitAndAgeHaveTheirDefaults) {
    const UnitConfig unit;
    EXPECT_EQ(unit.Hp, 10.0f);
    EXPECT_EQ(unit.Damage, 0.0f);
    EXPECT_EQ(unit.AttackRange, 1.0f);
    EXPECT_EQ(unit.AttackDuration, 0.5f);
    EXPECT_EQ(unit.UnitType, UnitType::Melee);
    EXPECT_EQ(AgeConfig{}.EnemyWeaponColor, Color::White());
}

/// A copy of the shipped content in a fresh folder, to be broken one field at a time.
class BrokenContent : public ::testing::Test {
protected:
    // Runs before each test and is also called by hand inside the case loop. Calling emplace
    // destroys the previous copy before making the next, and the path must be read again because
    // it belongs to the new copy.
    void SetUp() override {
        _copy.emplace("lb_content");
        _folder = _copy->Path();
    }

    // Parses the whole file, lets the caller change the tree and writes it back over the copy. The
    // assertion on writing ends just this helper, not the test that called it.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) {
        const std::string path = (_folder / file).string();
        json doc = json::parse(*ReadWholeFile(path));
        edit(doc);
        ASSERT_TRUE(WriteFileAtomically(path, doc.dump(1), nullptr));
    }
    // Returns the error text, empty on success. It also checks in passing that a result carries
    // either content or an error, not both and not neither.
    std::string Load() {
        const ContentResult result = LoadContent(_folder.string());
        EXPECT_EQ(result.content.has_value(), result.error.empty());
        return result.error;
    }

    std::optional<test::ContentFolder> _copy;
    fs::path _folder;
};

// Each row names a file, one change and a piece of the expected message. Erasing index 5 of six
// ages, for instance, leaves 5 entries where exactly 6 are needed. Some rows aim at numeric
// limits: 1e39 is valid JSON but larger than a float can hold. A wrong sum of drop rates is
// reported at the last of the four fields, although the row changes DropRateEpic.
TEST_F(BrokenContent, ErrorNamesTheFileAndTheField) {
    const struct {
        const char* file;
        std::function<void(json&)> edit;
        const char* expected;
    } cases[] = {
        {"timelines.json", [](json& d) { d["TimelineEvolveConfig"][1]["AgeConfigs"].erase(5); },
         "timelines.json: TimelineEvolveConfig[1].AgeConfigs: has 5 entries, exactly 6 are needed"},
        {"timelines.json", [](json& d) { d["TimelineEvolveConfig"][0]["AgeConfigs"][2]["Units"].erase(1); },
         "TimelineEvolveConfig[0].AgeConfigs[2].Units: has 2 entries"},
        {"timelines.json",
         [](json& d) { d["TimelineEvolveConfig"][2]["AgeConfigs"][4]["Units"][1]["Damage"] = "x"; },
         "TimelineEvolveConfig[2].AgeConfigs[4].Units[1].Damage: expected a number"},
        {"timelines.json",
         [](json& d) { d["TimelineEvolveConfig"][0]["AgeConfigs"][0]["Units"][0]["AttackDuration"] = 0; },
         "Units[0].AttackDuration: must be greater than 0"},
        {"timelines.json",
         [](json& d) { d["TimelineEvolveConfig"][0]["AgeConfigs"][1]["Units"][2]["Dammage"] = 3; },
         "TimelineEvolveConfig[0].AgeConfigs[1].Units[2].Dammage: unknown field"},
        {"timelines.json",
         [](json& d) { d["TimelineEvolveConfig"][0]["AgeConfigs"][0]["FoodProduceEntity"][0] = 4; },
         "TimelineEvolveConfig[0].AgeConfigs[0].FoodProduceEntity[0]: the first unit must cost at most 3 "
         "food"},
        {"timelines.json", [](json& d) { d["TimelineEvolveConfig"][1]["EvolveCostAndRewards"].erase(0); },
         "TimelineEvolveConfig[1].EvolveCostAndRewards: has 5 entries, at least 6 are needed"},
        {"timelines.json", [](json& d) { d["TimelineEvolveConfig"][0].erase("CoinPerKillUnitTwo"); },
         "TimelineEvolveConfig[0].CoinPerKillUnitTwo: missing"},
        {"cards.json", [](json& d) { d["Cards"].erase(29); },
         "cards.json: Cards: has 29 entries, exactly 30"},
        {"cards.json", [](json& d) { d["Cards"][3]["Type"] = "Pope"; },
         "Cards[3].Type: entry 3 must be the card Philosopher"},
        {"cards.json", [](json& d) { d["Cards"][5]["EffectType"] = "Luck"; },
         "Cards[5].EffectType: 'Luck' is not a known value"},
        {"cards.json", [](json& d) { d["Cards"][6]["IndexInUpdateConfig"] = 710; },
         "cards.json: Cards[6].IndexInUpdateConfig: row 710 leaves no multiplier rows for levels 0 to 19"},
        // Near 2^31 a row index once overflowed the sum that checks it.
        {"cards.json", [](json& d) { d["Cards"][6]["IndexInUpdateConfig"] = 2147483647; },
         "cards.json: Cards[6].IndexInUpdateConfig: 2147483647 is beyond the usable range"},
        {"cards.json", [](json& d) { d["Cards"][6]["IndexInUpdateConfigAdditional"][0] = 9999999; },
         "Cards[6].IndexInUpdateConfigAdditional[0]: row 9999999 leaves no multiplier rows"},
        {"timelines.json",
         [](json& d) { d["TimelineEvolveConfig"][0]["AgeConfigs"][0]["Units"][0]["Hp"] = 1e39; },
         "TimelineEvolveConfig[0].AgeConfigs[0].Units[0].Hp: 1e+39 is beyond the usable range"},
        {"cards.json", [](json& d) { d["Cards"][6]["IndexInUpdateConfigAdditional"][1] = 3; },
         "Cards[6].IndexInUpdateConfigAdditional[1]: row 3 is not the level-0 row of a block"},
        {"cards.json",
         [](json& d) {
             // Moving all Legendary cards to Epic keeps the count at 30, so the error comes from
             // the empty rarity and not from the size check.
             for (json& c : d["Cards"])
                 if (c["Rarity"] == "Legendary") c["Rarity"] = "Epic";
         },
         "cards.json: Cards: no card has the rarity Legendary"},
        {"card_factors.json", [](json& d) { d["Blocks"][0]["Multipliers"].erase(19); },
         "card_factors.json: Blocks[0].Multipliers: has 19 entries, at least 20 are needed"},
        {"card_upgrade_counts.json", [](json& d) { d["UpgradeCountPerLevel"].erase(20); },
         "card_upgrade_counts.json: UpgradeCountPerLevel: has 20 entries, at least 21 are needed"},
        {"gacha_rating.json", [](json& d) { d["SummonCardLevelDetails"].erase(9); },
         "gacha_rating.json: SummonCardLevelDetails: has 9 entries, exactly 10 are needed"},
        {"gacha_rating.json", [](json& d) { d["SummonCardLevelDetails"][4]["DropRateEpic"] = 50; },
         "SummonCardLevelDetails[4].DropRateLegendary: the four rates add up to"},
        {"colors.json", [](json& d) { d.erase("GreyColor"); }, "colors.json: GreyColor: missing"},
        {"colors.json", [](json& d) { d["RedColor"][3] = 2; },
         "colors.json: RedColor[3]: must be between 0 and 1"},
    };
    for (const auto& c : cases) {
        // Starts from an unbroken copy again; without this the previous row's damage would still
        // be there and could be reported first.
        SetUp();
        Edit(c.file, c.edit);
        const std::string error = Load();
        // The expected text is searched for, not compared whole, so rows may leave out the start
        // or the end of a message.
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "expected: " << c.expected << "\n   got: " << error;
        // An error must stay on one line even when it wraps text from the JSON.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(BrokenContent, MissingOrUnparsableFileIsNamed) {
    // The same file is first absent and then present with broken syntax, so the two messages must
    // tell these states apart.
    fs::remove(_folder / "colors.json");
    EXPECT_NE(Load().find("colors.json: cannot be read"), std::string::npos);
    ASSERT_TRUE(WriteFileAtomically((_folder / "colors.json").string(), "{ not json", nullptr));
    EXPECT_NE(Load().find("colors.json: is not valid JSON"), std::string::npos);
}

} // namespace
} // namespace lb
