#include "save/DataGame.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

constexpr const char* NewPlayerText =
    R"({"Coin":0.0,"Gem":0.0,"CharacterTwoHaveUnlock":false,"CharacterThreeHaveUnlock":false,)"
    R"("CurrentCoinNeedToUpgradeFood":8.0,"CurrentCoinNeedToUpgradeHealthCastle":30.0,"CurrentLevelFood":0.0,)"
    R"("CurrentLevelHealth":0.0,"BaseCoinUpgradeFood":60.0,"BaseCoinUpgradeHealtCastle":100.0,"DataCards":[],)"
    R"("LevelGacha":0,"AmountSummonRoll":0,"CurrentBattle":1,"BattleUnlocked":1,"CurrentAge":0,)"
    R"("CurrentTimeline":0,"CurrentMission":0,"CurrentProgressMission":0.0,"BoostSpeedGameTime":0.0,)"
    R"("BoostSpeedGame":false,"CurrentGemGetByRewardAds":0,"CurrentFoodGetByRewardAds":0})";

TEST(DataGameText, NewPlayerIsWrittenMemberByMemberInOrder) {
    EXPECT_EQ(ToJsonText(DataGame::NewPlayer()), NewPlayerText);
}

TEST(DataGameText, FloatsAreShortestSinglePrecisionAndCardsKeepTheirOrder) {
    DataGame d = DataGame::NewPlayer();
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
    for (const char* nothing : {"", "null"}) {
        const ParsedDataGame parsed = ParseDataGame(nothing);
        EXPECT_FALSE(parsed.data);
        EXPECT_TRUE(parsed.error.empty()) << nothing;
    }
    for (const char* broken : {"{\"Coin\":", "[1,2]", "{\"Coin\":\"a lot\"}", "{\"LevelGacha\":1.5}",
                               "{\"CurrentBattle\":3000000000}", "{\"Gem\":1e60}", "{\"BoostSpeedGame\":1}",
                               "{\"DataCards\":{\"ID\":1}}", "{\"DataCards\":[{\"New\":\"yes\"}]}"}) {
        const ParsedDataGame parsed = ParseDataGame(broken);
        EXPECT_FALSE(parsed.data) << broken;
        EXPECT_FALSE(parsed.error.empty()) << broken;
    }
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
