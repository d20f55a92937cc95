/*
 * Checks how a player record turns into JSON text and back, and how values outside the game's
 * content are brought into range. ToJsonText writes a record, ParseDataGame returns data, an
 * error, or neither when nothing was stored, and RepairDataGame edits a record in place and
 * returns a line of text per change. Parsing accepts a number that fits its type even if the game
 * has no use for it, so the repair is a separate step after it.
 */
#include "save/DataGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace lb {
namespace {

// The pieces join without spaces or line breaks and are compared character for character, so
// adding, renaming or moving a member of the record means changing this text too. Floats keep a
// fraction, as in 8.0, while integers are written bare, as in 1.
constexpr const char* NewPlayerText =
    R"({"Coin":0.0,"Gem":0.0,"CharacterTwoHaveUnlock":false,"CharacterThreeHaveUnlock":false,)"
    R"("CurrentCoinNeedToUpgradeFood":8.0,"CurrentCoinNeedToUpgradeHealthCastle":30.0,)"
    R"("CurrentLevelFood":0.0,"CurrentLevelHealth":0.0,)"
    R"("BaseCoinUpgradeFood":60.0,"BaseCoinUpgradeHealtCastle":100.0,"DataCards":[],)"
    R"("LevelGacha":0,"AmountSummonRoll":0,"CurrentBattle":1,"BattleUnlocked":1,"CurrentAge":0,)"
    R"("CurrentTimeline":0,"CurrentMission":0,"CurrentProgressMission":0.0,"BoostSpeedGameTime":0.0,)"
    R"("BoostSpeedGame":false,"CurrentGemGetByRewardAds":0,"CurrentFoodGetByRewardAds":0})";

TEST(DataGameText, NewPlayerIsWrittenMemberByMemberInOrder) {
    EXPECT_EQ(ToJsonText(DataGame::NewPlayer()), NewPlayerText);
}

TEST(DataGameText, FloatsAreShortestSinglePrecisionAndCardsKeepTheirOrder) {
    DataGame d = DataGame::NewPlayer();
    // Widened to double, 0.18f would print a long tail of digits. The shortest digits that read
    // back as the same float are 0.18, and for 1234567.9f, which is held as 1234567.875, they are
    // 1.2345679e+06.
    d.Coin = 0.18f;
    d.Gem = 1234567.9f;
    d.DataCards = {DataCard(4), DataCard()};
    d.DataCards[1].ID = 7;
    d.DataCards[1].Level = 3;
    d.DataCards[1].Piece = 2;
    const std::string text = ToJsonText(d);
    EXPECT_NE(text.find(R"("Coin":0.18,"Gem":1.2345679e+06,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("DataCards":[{"ID":4,"Level":0,"Piece":0,"New":true},)"
                        R"({"ID":7,"Level":3,"Piece":2,"New":false}],)"),
              std::string::npos)
        << text;
    const ParsedDataGame back = ParseDataGame(text);
    ASSERT_TRUE(back.data);
    EXPECT_EQ(*back.data, d);
}

TEST(DataGameText, MissingMembersReadAsZeroAndUnknownOnesAreIgnored) {
    const struct {
        const char* text;
        size_t cards;
    } cases[] = {
        {R"({"Coin":5})", 0},
        {R"({"Coin":5,"DataCards":null})", 0},
        {R"({"Coin":5,"DataCards":[{"ID":3}],"Extra":[1,2]})", 1},
    };
    for (const auto& c : cases) {
        const ParsedDataGame parsed = ParseDataGame(c.text);
        ASSERT_TRUE(parsed.data) << c.text << ": " << parsed.error;
        EXPECT_EQ(parsed.data->Coin, 5.0f);
        EXPECT_EQ(parsed.data->CurrentBattle, 0) << "not a new player: missing members are zero";
        EXPECT_EQ(parsed.data->DataCards.size(), c.cards);
    }
}

TEST(DataGameText, NothingStoredAndInvalidTextAreToldApart) {
    // Neither text yields data, yet neither is an error: a caller must look at the error as well
    // as the data to tell a first start from a damaged save.
    for (const char* nothing : {"", "null"}) {
        const ParsedDataGame parsed = ParseDataGame(nothing);
        EXPECT_FALSE(parsed.data);
        EXPECT_TRUE(parsed.error.empty()) << nothing;
    }
    // In order: text cut short, a root that is no object, a string for a float, a fraction for an
    // integer, 3000000000 above the 32-bit limit of 2147483647, 1e60 above the largest float of
    // about 3.4e38, a number for a bool, an object for the card list, and a string for a card's
    // bool. One wrong member refuses the whole record.
    for (const char* broken : {"{\"Coin\":", "[1,2]", "{\"Coin\":\"a lot\"}", "{\"LevelGacha\":1.5}",
                               "{\"CurrentBattle\":3000000000}", "{\"Gem\":1e60}", "{\"BoostSpeedGame\":1}",
                               "{\"DataCards\":{\"ID\":1}}", "{\"DataCards\":[{\"New\":\"yes\"}]}"}) {
        const ParsedDataGame parsed = ParseDataGame(broken);
        EXPECT_FALSE(parsed.data) << broken;
        EXPECT_FALSE(parsed.error.empty()) << broken;
    }
}

TEST(DataGameText, HugeTextsAreBoundedAndLinear) {
    // Nested 100,000 deep: refused as a text, not a stack overflow.
    const std::string deep =
        R"({"Coin":1,"X":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // The nesting sits under a member the record does not know, so the depth limit also holds for
    // values that would otherwise be ignored.
    const ParsedDataGame nested = ParseDataGame(deep);
    EXPECT_FALSE(nested.data);
    EXPECT_NE(nested.error.find("nested deeper"), std::string::npos) << nested.error;
    // 200,000 members stay beyond what a record holds and are refused in one pass.
    std::string wide = R"({"Coin":7)";
    for (int i = 0; i < 200'000; ++i)
        wide += ",\"m" + std::to_string(i) + "\":0";
    wide += "}";
    const ParsedDataGame many = ParseDataGame(wide);
    EXPECT_FALSE(many.data);
    EXPECT_NE(many.error.find("more than"), std::string::npos) << many.error;
    // Well inside the bounds, unknown members are still ignored.
    std::string some = R"({"Coin":7)";
    for (int i = 0; i < 5'000; ++i)
        some += ",\"m" + std::to_string(i) + "\":[0]";
    const ParsedDataGame fine = ParseDataGame(some + "}");
    ASSERT_TRUE(fine.data) << fine.error;
    EXPECT_EQ(fine.data->Coin, 7.0f);
}

TEST(DataGameRepair, ValuesTheContentCannotHoldAreBroughtIntoRange) {
    // Counts turn into highest indexes: 2 timelines allow 0 to 1, 6 ages allow 0 to 5, 30 cards
    // allow IDs 0 to 29 and 10 summon levels allow 0 to 9. The card level differs, as 19 is itself
    // allowed.
    const RecordBounds bounds{.timelines = 2,
                              .agesPerTimeline = 6,
                              .battles = 6,
                              .cards = 30,
                              .maxCardLevel = 19,
                              .summonLevels = 10};
    const struct {
        const char* text;
        const char* change; // expected in the one line of the change
        // Runs on the record after the repair. In the battle cases the repaired BattleUnlocked
        // caps CurrentBattle, so -2147483648 becomes 1 and pulls a CurrentBattle of 4 down to 1
        // with it. Upgrade levels lose their fraction, 2.5 becoming 2, and stop at 400.
        std::function<bool(const DataGame&)> repaired;
    } cases[] = {
        {R"({"CurrentTimeline":99})", "CurrentTimeline 99 is outside 0 to 1; set to 1",
         [](const DataGame& d) { return d.CurrentTimeline == 1; }},
        {R"({"CurrentAge":-1})", "CurrentAge -1", [](const DataGame& d) { return d.CurrentAge == 0; }},
        {R"({"CurrentAge":6})", "CurrentAge 6", [](const DataGame& d) { return d.CurrentAge == 5; }},
        {R"({"CurrentAge":2147483647})", "CurrentAge 2147483647",
         [](const DataGame& d) { return d.CurrentAge == 5; }},
        {R"({"BattleUnlocked":-2147483648,"CurrentBattle":4})", "BattleUnlocked -2147483648",
         [](const DataGame& d) { return d.BattleUnlocked == 1 && d.CurrentBattle == 1; }},
        {R"({"BattleUnlocked":3,"CurrentBattle":5})", "CurrentBattle 5 is outside 1 to 3",
         [](const DataGame& d) { return d.CurrentBattle == 3; }},
        {R"({"LevelGacha":10,"AmountSummonRoll":-4})", "LevelGacha 10",
         [](const DataGame& d) { return d.LevelGacha == 9 && d.AmountSummonRoll == 0; }},
        {R"({"CurrentLevelFood":1e30,"CurrentLevelHealth":2.5})", "CurrentLevelFood",
         [](const DataGame& d) { return d.CurrentLevelFood == 400.0f && d.CurrentLevelHealth == 2.0f; }},
        {R"({"Coin":-5,"Gem":12})", "Coin -5 is below 0; set to 0",
         [](const DataGame& d) { return d.Coin == 0.0f && d.Gem == 12.0f; }},
        {R"({"Gem":-0.5})", "Gem -0.5", [](const DataGame& d) { return d.Gem == 0.0f; }},
        {R"({"BoostSpeedGameTime":-3})", "BoostSpeedGameTime -3",
         [](const DataGame& d) { return d.BoostSpeedGameTime == 0; }},
        {R"({"CurrentFoodGetByRewardAds":-2147483648})", "CurrentFoodGetByRewardAds",
         [](const DataGame& d) { return d.CurrentFoodGetByRewardAds == 0; }},
        {R"({"DataCards":[{"ID":30,"Level":1},{"ID":4,"Level":2}]})", "DataCards[0] holds card ID 30",
         [](const DataGame& d) {
             // A card with an unknown ID is dropped, not clamped, since turning 30 into 29 would
             // hand the player a different card. The valid card behind it moves up to index 0 with
             // its level intact.
             return d.DataCards.size() == 1 && d.DataCards[0].ID == 4 && d.DataCards[0].Level == 2;
         }},
        {R"({"DataCards":[{"ID":-1},{"ID":29}]})", "DataCards[0] holds card ID -1",
         [](const DataGame& d) { return d.DataCards.size() == 1 && d.DataCards[0].ID == 29; }},
        {R"({"DataCards":[{"ID":2,"Level":-1}]})", "DataCards[0].Level -1",
         [](const DataGame& d) { return d.DataCards[0].Level == 0; }},
        {R"({"DataCards":[{"ID":2,"Level":2147483647,"Piece":-5}]})", "DataCards[0].Level 2147483647",
         [](const DataGame& d) { return d.DataCards[0].Level == 19 && d.DataCards[0].Piece == 0; }},
    };
    for (const auto& c : cases) {
        std::optional<DataGame> data = ParseDataGame(c.text).data;
        ASSERT_TRUE(data) << c.text;
        // Members missing from the short texts read as zero, but battles start at 1. Filling in 1
        // keeps these two from adding changes of their own, so the changes found belong to the
        // case; a given value such as -2147483648 stays.
        data->BattleUnlocked = data->BattleUnlocked == 0 ? 1 : data->BattleUnlocked;
        data->CurrentBattle = data->CurrentBattle == 0 ? 1 : data->CurrentBattle;
        const std::vector<std::string> changes = RepairDataGame(*data, bounds);
        ASSERT_FALSE(changes.empty()) << c.text;
        EXPECT_TRUE(
            std::any_of(changes.begin(), changes.end(),
                        [&](const std::string& line) { return line.find(c.change) != std::string::npos; }))
            << c.text << " -> " << changes[0];
        EXPECT_TRUE(c.repaired(*data)) << c.text;
        // The repair must settle in one pass, or a record already repaired and stored would be
        // reported again at the next load.
        EXPECT_TRUE(RepairDataGame(*data, bounds).empty())
            << c.text << ": a repaired record needs nothing more";
    }
    DataGame fresh = DataGame::NewPlayer();
    EXPECT_TRUE(RepairDataGame(fresh, bounds).empty()) << "a new player's record is usable as it is";
}

TEST(DataCard, ConstructorsSetTheFourFields) {
    const DataCard fresh(12);
    EXPECT_EQ(fresh.ID, 12);
    EXPECT_EQ(fresh.Level, 0);
    EXPECT_EQ(fresh.Piece, 0);
    EXPECT_TRUE(fresh.New);
    EXPECT_FALSE(DataCard().New);
}

} // namespace
} // namespace lb
