/*
 * Runs the save manager inside a small scene and checks what it does to the record, the
 * preferences and the interfaces it refreshes. Build adds DataManager, which loads the stored
 * text, repairs it and pays owed amounts right then; the first frame afterwards recomputes prices
 * and base values from the tables. Tests then call the manager or edit its live record to set up a
 * state, and read back the record, the stored text or the calls noted by the probes. Time stands
 * still until a test advances the clock.
 */
#include "save/DataManager.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/core/Log.h"
#include "platform/files/Catalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lb {
namespace {

using namespace std::chrono_literals;

struct BattleStatsProbe : Component, IBattleStats {
    int refreshes = 0;
    void UpdateStatFoodAndCastle() override { ++refreshes; }
};

// Both interfaces write to one list, so the order of a label update and the notice after it can be
// compared. The cast to int cuts the fraction, which makes 12.7 read as coin 12.
struct HeaderProbe : Component, IHeaderLabels, INoticeIcons {
    std::vector<std::string> calls;
    void UpdateTextCoin(float coins) override {
        calls.push_back("coin " + std::to_string(static_cast<int>(coins)));
    }
    void UpdateTextGem(float gems) override {
        calls.push_back("gem " + std::to_string(static_cast<int>(gems)));
    }
    void UpdateNoticeIcon() override { calls.push_back("notice"); }
};

/// A scene with the registry, small tables and a save game, built the way the game assembles it:
/// the save game is added last, after whatever is stored has been put in the preferences.
class SaveGame : public ::testing::Test {
protected:
    // Call it once per test, after setting any other preferences that loading should find. Without
    // an argument the datagame key stays unset, which starts a new player.
    void Build(const std::optional<std::string>& stored = std::nullopt) {
        if (stored) scene.GetPrefs().SetString("datagame", *stored);
        refs = &scene.CreateNode("Registry").AddComponent<SceneReferences>();
        Node& tablesNode = scene.CreateNode("Tables");
        tables = &tablesNode.AddComponent<ScriptTableObjectReference>();
        refs->ScriptTableObjectReference = tablesNode.Handle();
        EvolveConfig timeline;
        timeline.AgeConfigs.resize(6);
        // 61 and 101 differ from the 60 and 100 of a new player, so a base value read from the
        // tables can be told from the starting one. The 500 at the second age and the 70 in the
        // second timeline expose a lookup by the wrong age or timeline.
        timeline.AgeConfigs[0].BaseCoinRateAddingFood = 61.0f;
        timeline.AgeConfigs[0].BaseCoinHealthCastle = 101.0f;
        timeline.AgeConfigs[1].BaseCoinRateAddingFood = 500.0f;
        tables->TimelineEvolveConfig = {timeline, timeline};
        tables->CardCollectionConfig.Cards.resize(30);
        tables->TimelineEvolveConfig[1].AgeConfigs[0].BaseCoinRateAddingFood = 70.0f;
        for (int i = 0; i < 10; ++i)
            tables->GachaRating.SummonCardLevelDetails.emplace_back(10 * (i + 1), 100.0f, 0.0f, 0.0f, 0.0f);
        Node& headerNode = scene.CreateNode("Header");
        header = &headerNode.AddComponent<HeaderProbe>();
        refs->HeaderUI = refs->UIManager = headerNode.Handle();
        battle = &scene.CreateNode("Battle").AddComponent<BattleStatsProbe>();
        Node& dataNode = scene.CreateNode("Data");
        data = &dataNode.AddComponent<DataManager>();
        refs->DataManager = dataNode.Handle();
        clock = std::make_shared<ManualClock>();
        data->SetClock(clock);
    }
    // The live record, not a copy. Writing through it skips the manager's own updates, so stored
    // prices do not follow until a call or a frame recomputes them.
    DataGame& Record() { return data->Data; }
    std::string Stored() { return scene.GetPrefs().GetString("datagame"); }

    Scene scene;
    SceneReferences* refs = nullptr;
    ScriptTableObjectReference* tables = nullptr;
    HeaderProbe* header = nullptr;
    BattleStatsProbe* battle = nullptr;
    DataManager* data = nullptr;
    std::shared_ptr<ManualClock> clock;
};

TEST_F(SaveGame, NewPlayerBeforeAndAfterTheFirstFrame) {
    Build();
    EXPECT_EQ(Record(), DataGame::NewPlayer());
    EXPECT_FALSE(scene.GetPrefs().HasKey("datagame")) << "a new record is not saved at loading";
    scene.RunFrame(0.016f);
    // Base values come from the first age of the current timeline; prices are those of level 0.
    DataGame expected = DataGame::NewPlayer();
    expected.BaseCoinUpgradeFood = 61.0f;
    expected.BaseCoinUpgradeHealtCastle = 101.0f;
    EXPECT_EQ(Record(), expected);
    data->SaveData();
    // ordered_json keeps the members as written; the plain json type sorts them by name, which
    // would defeat the checks by position below.
    const auto doc = nlohmann::ordered_json::parse(Stored());
    std::vector<std::string> names;
    for (const auto& [name, _] : doc.items())
        names.push_back(name);
    EXPECT_EQ(names.size(), 23u);
    EXPECT_EQ(names.front(), "Coin");
    EXPECT_EQ(names[9], "BaseCoinUpgradeHealtCastle");
    EXPECT_EQ(names[10], "DataCards");
    EXPECT_EQ(names.back(), "CurrentFoodGetByRewardAds");
    EXPECT_EQ(doc["BaseCoinUpgradeFood"], 61.0);
    EXPECT_TRUE(doc["CurrentBattle"].is_number_integer());
}

TEST_F(SaveGame, StalePricesAreRecomputedFromTheStoredLevelsOnTheFirstFrame) {
    DataGame stored = DataGame::NewPlayer();
    stored.CurrentLevelFood = 5.0f;
    stored.CurrentLevelHealth = 2.0f;
    stored.CurrentAge = 1;
    stored.CurrentTimeline = 1;
    // Both prices are wrong on purpose: they must survive loading, which leaves them alone, and be
    // replaced on the first frame.
    stored.CurrentCoinNeedToUpgradeFood = 9999.0f;
    stored.CurrentCoinNeedToUpgradeHealthCastle = 1.0f;
    Build(ToJsonText(stored));
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeFood, 9999.0f);
    scene.RunFrame(0.016f);
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeFood, 18.0f);
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeHealthCastle, 345.0f); // 1.2^2 x 30 x 8
    EXPECT_EQ(Record().BaseCoinUpgradeFood, 70.0f) << "always the timeline's first age";
}

TEST_F(SaveGame, PricesAtTheListedLevelsAndAges) {
    Build();
    // The food prices fit 8 x 1.18^level with the fraction dropped: level 3 gives 13.14, so 13.
    // The castle prices fit 30 x 1.2^level, where level 3 gives 51.84, so 51, and each age
    // multiplies that by 8.
    const int food[] = {8, 9, 11, 13, 15, 18, 21, 25};
    const int castle[] = {30, 36, 43, 51, 62, 74, 89, 107};
    for (int level = 0; level < 8; ++level) {
        Record().CurrentLevelFood = static_cast<float>(level);
        Record().CurrentLevelHealth = static_cast<float>(level);
        EXPECT_EQ(data->GetPriceUpdateFoodProduce(), food[level]) << level;
        EXPECT_EQ(data->GetPriceUpdateCastleHealth(), castle[level]) << level;
    }
    Record().CurrentLevelHealth = 0.0f;
    const int byAge[] = {30, 240, 1920, 15360};
    for (int age = 0; age < 4; ++age) {
        Record().CurrentAge = age;
        Record().CurrentLevelFood = 0.0f;
        EXPECT_EQ(data->GetPriceUpdateCastleHealth(), byAge[age]) << age;
        EXPECT_EQ(data->GetPriceUpdateFoodProduce(), 8) << "the food price ignores the age";
    }
    // Beyond the 32-bit range the price is capped rather than wrapped.
    Record().CurrentLevelFood = 118.0f;
    EXPECT_EQ(data->GetPriceUpdateFoodProduce(), 2147483647);
    Record().CurrentLevelFood = 117.0f;
    EXPECT_LT(data->GetPriceUpdateFoodProduce(), 2147483647);
    EXPECT_GT(data->GetPriceUpdateFoodProduce(), 1000000000);
    // At age 5 the castle price starts at 30 x 8^5 = 983040, and 1.2^43 is about 2540, which gives
    // some 2.5 billion and so the cap.
    Record().CurrentAge = 5;
    Record().CurrentLevelHealth = 43.0f;
    EXPECT_EQ(data->GetPriceUpdateCastleHealth(), 2147483647);
}

TEST_F(SaveGame, LevelChangesUpdatePricesAndRefreshTheBattleOnlyWhenTheySay) {
    Build();
    data->UpdateLevelFood();
    data->UpdateLevelCastle();
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeFood, 9.0f);
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeHealthCastle, 36.0f);
    // Sets the level outright instead of adding to it: 30 x 1.2^4 is 62.2, stored as 62. This is
    // the third refresh, after one for each step up.
    data->SetLevelCastle(4);
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeHealthCastle, 62.0f);
    EXPECT_EQ(battle->refreshes, 3);
    Record().CurrentAge = 2;
    // Resets recompute the prices but do not refresh the battle, so the count stays at 3. At age 2
    // a castle at level 0 costs 30 x 64 = 1920.
    data->ResetLevelFood();
    data->ResetLevelCastle();
    EXPECT_EQ(Record().CurrentLevelFood, 0.0f);
    EXPECT_EQ(Record().CurrentLevelHealth, 0.0f);
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeFood, 8.0f);
    EXPECT_EQ(Record().CurrentCoinNeedToUpgradeHealthCastle, 1920.0f);
    EXPECT_EQ(Record().BaseCoinUpgradeFood, 61.0f);
    EXPECT_EQ(battle->refreshes, 3);
}

TEST_F(SaveGame, WalletRefreshesTheHeaderWithFlooredAmounts) {
    Build();
    data->IncreaseCoin(12.7f);
    data->DecreaseCoin(0.5f);
    data->IncreaseGem(3.9f);
    data->DecreaseGem(1.0f);
    data->SetCoin(0.0f);
    // Coins go to 12.7, then 12.2, and gems to 3.9, then 2.9. A coin change also refreshes the
    // notice icon after the label; a gem change does not.
    EXPECT_EQ(header->calls, (std::vector<std::string>{"coin 12", "notice", "coin 12", "notice", "gem 3",
                                                       "gem 2", "coin 0", "notice"}));
    EXPECT_FLOAT_EQ(Record().Gem, 2.9f);
}

TEST_F(SaveGame, AddingNewCardAppendsOnceThenAddsPieces) {
    Build();
    bool isNew = false;
    // The first copy appends a card without pieces and reports it through isNew; the two later
    // copies add one piece each and set isNew to false.
    data->AddingNewCard(7, isNew);
    EXPECT_TRUE(isNew);
    data->UpdateCardLevel(7, 19);
    data->AddingNewCard(7, isNew);
    EXPECT_FALSE(isNew);
    data->AddingNewCard(7, isNew);
    ASSERT_EQ(Record().DataCards.size(), 1u);
    EXPECT_EQ(Record().DataCards[0].Level, 19);
    EXPECT_EQ(Record().DataCards[0].Piece, 2) << "one piece per copy, also at the highest level";
    EXPECT_TRUE(Record().DataCards[0].New);
}

TEST_F(SaveGame, DuplicateRecordsAreReducedToTheFirstWithTheLastMovingIn) {
    Build();
    auto card = [](int id, int piece) {
        DataCard c(id);
        c.Piece = piece;
        return c;
    };
    // Reducing ID 5: slot 2 takes the last record (itself a 5), slot 4 takes the 9, and the 5 that
    // moved into slot 2 is still found there and takes the 9 in turn.
    Record().DataCards = {card(1, 0),  card(5, 10), card(5, 20), card(3, 0),
                          card(5, 30), card(9, 0),  card(5, 40)};
    // This lookup also changes the record: extra cards with the ID go, each replaced by the last
    // card. The first card's 10 pieces stand, while the 20, 30 and 40 are lost, not added. Card
    // order can change, so do not keep an index or reference into DataCards across the call.
    const std::optional<DataCard> got = data->GetDataCard(5);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Piece, 10);
    std::vector<std::pair<int, int>> left;
    for (const DataCard& c : Record().DataCards)
        left.emplace_back(c.ID, c.Piece);
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{1, 0}, {5, 10}, {9, 0}, {3, 0}}));

    Record().DataCards = {card(2, 1), card(4, 0), card(2, 7), card(8, 0)};
    // An update reduces duplicates too, then sets the piece count to 3 rather than adding to the 1
    // already there.
    data->UpdateCardPiece(2, 3);
    ASSERT_EQ(Record().DataCards.size(), 3u);
    EXPECT_EQ(Record().DataCards[0].Piece, 3);
    EXPECT_EQ(Record().DataCards[2].ID, 8) << "the last record moved into the freed slot";
}

TEST_F(SaveGame, GetDataCardReturnsACopyAndNothingForAnUnownedId) {
    Build();
    bool isNew = false;
    data->AddingNewCard(3, isNew);
    std::optional<DataCard> copy = data->GetDataCard(3);
    ASSERT_TRUE(copy);
    copy->Level = 5;
    EXPECT_EQ(Record().DataCards[0].Level, 0);
    EXPECT_FALSE(data->GetDataCard(4));
    // Updating a card the player does not own must not create one.
    data->UpdateCardLevel(4, 2);
    data->UpdateCardPiece(4, 2);
    EXPECT_EQ(Record().DataCards.size(), 1u);
}

TEST_F(SaveGame, SummonProgressCarriesOverOneLevelPerCallAndStopsAtTheLast) {
    Build();
    const struct {
        int level, roll, amount, levelAfter, rollAfter;
    } cases[] = {
        {0, 9, 1, 1, 0},                                      // needs 10, 20, 30, ... per level
        {0, 0, 35, 1, 25},                                    // one level per call, the excess carries over
        {1, 5, 3, 1, 8},   {8, 89, 1, 9, 0}, {9, 4, 1, 9, 4}, // the last level counts nothing
    };
    for (const auto& c : cases) {
        // The old roll plus the amount is compared with 10 x (level + 1): 89 + 1 just reaches the
        // 90 of level 8 and leaves 0. A roll of 25 left at level 1 is already above its 20, but
        // waits for the next call.
        Record().LevelGacha = c.level;
        Record().AmountSummonRoll = c.roll;
        data->UpdateAmountSummon(c.amount);
        EXPECT_EQ(Record().LevelGacha, c.levelAfter) << c.level << "/" << c.roll << "+" << c.amount;
        EXPECT_EQ(Record().AmountSummonRoll, c.rollAfter) << c.level << "/" << c.roll << "+" << c.amount;
    }
}

TEST_F(SaveGame, FoodWindowRestartsFirstTimeAndAfter24Hours) {
    Build();
    Record().CurrentFoodGetByRewardAds = 3;
    // No start time is stored yet, which counts as a window that has run out, so the 3 becomes 0.
    data->AbleGetFoodByRewardAds();
    EXPECT_EQ(Record().CurrentFoodGetByRewardAds, 0);
    EXPECT_EQ(scene.GetPrefs().GetString("LastTimeGetFoodReward"), FormatLocalIso8601(clock->Now()));
    EXPECT_NE(Stored().find("\"CurrentFoodGetByRewardAds\":0"), std::string::npos) << "the restart saves";

    // The first three steps add up to 23 h 59 min 58 s; the next 2 s make exactly 24 h, which
    // already restarts. The last hour counts from that restart. A call inside a window must leave
    // its start time alone, or asking often would keep the window from ending.
    const struct {
        std::chrono::seconds after;
        bool restarts;
    } steps[] = {{1h, false}, {22h, false}, {59min + 58s, false}, {2s, true}, {1h, false}};
    for (const auto& step : steps) {
        Record().CurrentFoodGetByRewardAds = 4;
        clock->Advance(step.after);
        data->AbleGetFoodByRewardAds();
        EXPECT_EQ(Record().CurrentFoodGetByRewardAds, step.restarts ? 0 : 4) << step.after.count();
    }
}

TEST_F(SaveGame, GemWindowUsesTwelveHoursAndAnUnreadableTimeCountsAsRunOut) {
    Build();
    data->AbleGetGemByRewardAds();
    Record().CurrentGemGetByRewardAds = 2;
    clock->Advance(11h);
    data->AbleGetGemByRewardAds();
    EXPECT_EQ(Record().CurrentGemGetByRewardAds, 2);
    clock->Advance(1h);
    data->AbleGetGemByRewardAds();
    EXPECT_EQ(Record().CurrentGemGetByRewardAds, 0);

    Record().CurrentGemGetByRewardAds = 2;
    // An unreadable time must not lock the player out of rewards: it is logged, the count is
    // zeroed and a readable time takes its place.
    scene.GetPrefs().SetString("LastTimeGetGemReward", "yesterday-ish");
    LogCapture log;
    data->AbleGetGemByRewardAds();
    EXPECT_EQ(Record().CurrentGemGetByRewardAds, 0);
    EXPECT_TRUE(log.Contains("yesterday-ish"));
    EXPECT_TRUE(ParseIso8601(scene.GetPrefs().GetString("LastTimeGetGemReward")));
}

TEST_F(SaveGame, ARestartedRewardWindowReachesTheDiskWithItsCountZeroed) {
    Build();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lb-windows-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Preferences opened on a file replace the scene's own, since the hook below needs real
    // writes.
    scene.GetPrefs() = Prefs::Open((folder / "prefs.json").string());
    const struct {
        const char* key;
        int DataGame::*count;
        const char* countKey;
        void (DataManager::*restart)();
    } windows[] = {
        {"LastTimeGetGemReward", &DataGame::CurrentGemGetByRewardAds, "CurrentGemGetByRewardAds",
         &DataManager::AbleGetGemByRewardAds},
        {"LastTimeGetFoodReward", &DataGame::CurrentFoodGetByRewardAds, "CurrentFoodGetByRewardAds",
         &DataManager::AbleGetFoodByRewardAds},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.key);
        (data->*w.restart)();
        // The first restart opened a window; a saved count of 2 makes the old state, and 25 h
        // later both the 12 h and the 24 h window have run out.
        Record().*w.count = 2;
        data->SaveData();
        clock->Advance(25h);
        // Every write as a kill right after it leaves it: a new window with the old count would refuse
        // the window's rewards until it runs out.
        const std::string now = FormatLocalIso8601(clock->Now());
        std::vector<std::pair<bool, int>> writes; // the new time stored, the count stored
        // The hook reads the temporary file before it is renamed over the real one, so it sees
        // what each write is about to leave on disk.
        scene.GetPrefs().SetBeforeRenameHook([&](const std::string& temp) {
            const auto entries = nlohmann::json::parse(std::ifstream(temp))["entries"];
            const auto record = nlohmann::json::parse(entries["datagame"]["text"].get<std::string>());
            writes.emplace_back(entries[w.key]["text"] == now, record[w.countKey].get<int>());
            return true;
        });
        (data->*w.restart)();
        // The hook refers to locals of this round, so it must be cleared before they go out of
        // scope.
        scene.GetPrefs().SetBeforeRenameHook({});
        ASSERT_FALSE(writes.empty());
        // Two states are allowed: the old time with a count of 2, or the new time with 0. The time
        // and the zeroed count therefore have to go out in the same write.
        for (const auto& [started, count] : writes)
            EXPECT_EQ(count, started ? 0 : 2) << (started ? "the new window with the old count" : "");
        EXPECT_TRUE(writes.back().first);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SaveGame, UnreadableStoredRecordIsKeptAndANewPlayerStarts) {
    LogCapture log;
    // This name is already taken by a different text, so the new copy goes under the next one,
    // ending in .2, and the older backup stays.
    scene.GetPrefs().SetString("datagame.unreadable", "an older backup");
    Build(std::string(R"({"Coin": 120, "Gem": "many")"));
    EXPECT_EQ(Record(), DataGame::NewPlayer());
    EXPECT_EQ(scene.GetPrefs().GetString("datagame.unreadable"), "an older backup");
    EXPECT_EQ(scene.GetPrefs().GetString("datagame.unreadable.2"), R"({"Coin": 120, "Gem": "many")");
    EXPECT_TRUE(log.Contains("datagame.unreadable.2"));
    data->SaveData();
    EXPECT_EQ(scene.GetPrefs().GetString("datagame.unreadable.2"), R"({"Coin": 120, "Gem": "many")");
}

TEST_F(SaveGame, StoredRecordIsLoadedAsIs) {
    DataGame stored = DataGame::NewPlayer();
    stored.Coin = 41.5f;
    stored.DataCards = {DataCard(2)};
    Build(ToJsonText(stored));
    EXPECT_EQ(Record(), stored);
}

TEST_F(SaveGame, TelemetryIsDroppedUntilTheClientIsReady) {
    Build();
    auto analytics = std::make_shared<RecordingAnalyticsClient>();
    data->SetAnalyticsClient(analytics);
    // Events sent too early are thrown away, not queued: once the flag is set, the list holds just
    // the second one.
    refs->LogEventTelemetry("dropped");
    data->TelemetryIsReady = true;
    refs->LogEventTelemetry("sent");
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0], (AnalyticsEvent{"sent", {}}));
}

TEST_F(SaveGame, ARecordOutsideTheContentIsRepairedKeptAsideOnceAndSaved) {
    const std::string stored = R"({"Coin":5,"CurrentBattle":1,"BattleUnlocked":1,"CurrentAge":6,)"
                               R"("DataCards":[{"ID":30},{"ID":3,"Level":-1}]})";
    // A copy kept by an earlier start: the same text is not kept twice.
    scene.GetPrefs().SetString("datagame.unreadable", stored);
    LogCapture log;
    Build(stored);
    EXPECT_EQ(Record().CurrentAge, 5);
    ASSERT_EQ(Record().DataCards.size(), 1u);
    EXPECT_EQ(Record().DataCards[0].ID, 3);
    EXPECT_EQ(Record().DataCards[0].Level, 0);
    EXPECT_EQ(Record().Coin, 5.0f) << "what is in range stays as it was";
    EXPECT_TRUE(log.Contains("Stored player record: CurrentAge 6 is outside 0 to 5; set to 5"));
    EXPECT_TRUE(log.Contains("DataCards[0] holds card ID 30, which the tables do not hold; dropped"));
    // The index is the card's place in the stored text. Card 3 stood at 1 there and ends up at 0
    // once card 30 is gone.
    EXPECT_TRUE(log.Contains("DataCards[1].Level -1"));
    EXPECT_FALSE(scene.GetPrefs().HasKey("datagame.unreadable.2"));
    EXPECT_EQ(ParseDataGame(Stored()).data->CurrentAge, 5) << "the repair is stored at once";
}

TEST_F(SaveGame, AnUnreadableRecordSeenAgainIsNotKeptAgain) {
    const std::string broken = R"({"Coin": 120, "Gem": "many")";
    scene.GetPrefs().SetString("datagame.unreadable", broken); // kept by the start before
    LogCapture log;
    Build(broken);
    EXPECT_TRUE(log.Contains("kept it under \"datagame.unreadable\""));
    EXPECT_FALSE(scene.GetPrefs().HasKey("datagame.unreadable.2"));
}

TEST_F(SaveGame, OwedCoinsAreStoredWithTheRecordAndPaidOnceAtTheNextStart) {
    DataGame stored = DataGame::NewPlayer();
    stored.Coin = 10.0f;
    // Amounts still owed from an earlier run: 10 + 30 coins make 40, and 0 + 2 gems make 2.
    // Removing the keys in the write that stores the new balance keeps them from being paid twice.
    scene.GetPrefs().SetFloat("CoinOwed", 30.0f);
    scene.GetPrefs().SetFloat("GemOwed", 2.0f);
    Build(ToJsonText(stored));
    EXPECT_EQ(Record().Coin, 40.0f);
    EXPECT_EQ(Record().Gem, 2.0f);
    EXPECT_FALSE(scene.GetPrefs().HasKey("CoinOwed"));
    EXPECT_FALSE(scene.GetPrefs().HasKey("GemOwed"));
    EXPECT_EQ(ParseDataGame(Stored()).data->Coin, 40.0f) << "paid and stored in the same write";

    // A burst of three shares: owed from the save before it until the save after it.
    data->Owe(30.0f, false);
    data->SaveData();
    EXPECT_EQ(scene.GetPrefs().GetFloat("CoinOwed"), 30.0f);
    for (int i = 0; i < 3; ++i)
        data->PayOwed(10.0f, false);
    EXPECT_EQ(data->Owed(false), 0.0f);
    EXPECT_EQ(Record().Coin, 70.0f);
    data->SaveData();
    EXPECT_FALSE(scene.GetPrefs().HasKey("CoinOwed"));
    // A gem burst that nothing promised pays as before and owes nothing afterwards.
    data->PayOwed(5.0f, true);
    EXPECT_EQ(Record().Gem, 7.0f);
    EXPECT_EQ(data->Owed(true), 0.0f);
}

} // namespace
} // namespace lb

namespace lb {
namespace {

// A language changes what is shown, never what is stored: a save written in one loads in every other.
TEST_F(SaveGame, TheRecordAndItsTimesAreStoredAlikeInEveryLanguage) {
    Build();
    // Amounts with thousands or a fraction, where a language's digit grouping or decimal mark
    // would show up in the text.
    Record().Coin = 1234567.5f;
    Record().Gem = 9500.0f;
    Record().CurrentCoinNeedToUpgradeFood = 0.24f;
    // The clock stands still, so the first call opens the gem window and the later ones find it
    // still open under the language just set.
    auto store = [&](std::string_view language) {
        SetLanguage(language);
        data->AbleGetGemByRewardAds();
        data->SaveData();
        return std::make_pair(Stored(), scene.GetPrefs().GetString("LastTimeGetGemReward"));
    };
    const auto english = store("en");
    for (const LanguageInfo& language : Languages()) {
        SCOPED_TRACE(language.code);
        EXPECT_EQ(store(language.code), english);
        const ParsedDataGame loaded = ParseDataGame(english.first);
        ASSERT_TRUE(loaded.data) << loaded.error;
        EXPECT_EQ(*loaded.data, Record());
        EXPECT_TRUE(ParseIso8601(english.second));
    }
    // The language setting outlives this test, so English is put back for those that run later.
    SetLanguage("en");
}

} // namespace
} // namespace lb
