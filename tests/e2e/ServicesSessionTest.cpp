// The outside services as one session meets them: a battle won, its coins doubled by a rewarded video,
// a gem pack bought through the store's sheet; what the event files and the log hold afterwards.

#include "e2e/ScriptedPlayer.h"

namespace lb {
namespace {

using nlohmann::json;
using test::ScriptedPlayer;
namespace fs = std::filesystem;

// Reads one JSON value per line, in file order. A file that isn't there gives an empty list, so
// the size checks in the test fail plainly; a line that isn't JSON, even a blank one, throws.
std::vector<json> Lines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

// A missing file reads as an empty string, in which a search for some text finds nothing, so a
// caller checking that a text is absent must first make sure the file had content.
std::string Whole(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One launch, with the tutorial already done, earns coins, doubles them and buys gems. The checks
// then follow the money through the wallet, the analytics events and the attribution events, and
// end with the texts in which no identifier may appear.
TEST_F(ScriptedPlayer, ABattleADoubledRewardAndAGemPackLeaveTheirEventsAndNoSecretInTheLog) {
    StorePrefs({"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
                "ClickGacha", "ClickSummon", "GetRewardAfterDoneBattle"});
    std::vector<std::string> lines = {"seconds 8", "click BattleUI/_battleBtn", "seconds 5"};
    AddFirstUnitTaps(lines);
    lines.insert(lines.end(), {"seconds 60", Dump("result"), "click BattleUI/_collectMoreInVictoryBtn",
                               "seconds 5", Dump("doubled"), "click NavigationBar/_shopBtn", "seconds 2",
                               "click ShopUI/_cardPurchaseShops[2]/_purchaseBtn", "seconds 1",
                               "click IAPControl/_buyBtn", "seconds 3", Dump("bought")});
    ASSERT_EQ(Run(lines), 0) << _output;

    // Taken from the dump before the video, so the wallet can be held against it: 450 collected
    // must have become at least 900.
    const float collected = Read("result")["battle"]["coinCollected"];
    ASSERT_GT(collected, 0.0f);
    EXPECT_GE(Read("doubled")["data"]["Coin"].get<float>(), 2 * collected);
    EXPECT_EQ(StoredRecord()["Gem"], 1000.0);

    const fs::path data = _dir / "data";
    const json impression = {{"ad_platform", "Local Mediation"},
                             {"ad_unit", "8dbc74254770f589"},
                             {"ad_format", "REWARDED"},
                             {"ad_network", "Local Test Network"},
                             {"currency", "usd"},
                             {"value", 0.004}};
    json scaled80 = impression, scaled120 = impression;
    // The factor is a float widened to double, not a plain 0.8: 0.8f is about 0.8000000119, which
    // shifts the product by about 4.8e-11, more than the 1e-12 allowed further down.
    scaled80["value"] = 0.004 * static_cast<double>(0.8f);
    scaled120["value"] = 0.004 * static_cast<double>(1.2f);
    auto named = [](const char* name, json parameters = json::object()) {
        return json{{"event", name}, {"parameters", parameters}};
    };
    // The order counts, since the lists are compared entry by entry: an event added to this path
    // through the game needs its place here.
    const std::vector<json> expected = {
        named("InterstitialAdLoadedEvent"),
        named("RewardedVideoAdLoadSuccessEvent"),
        named("RewardedVideoAdDisplayedEvent"),
        named("paid_ad_impression", impression),
        named("paid_ad_impression_80", scaled80),
        named("paid_ad_impression_120", scaled120),
        named("ad_impression", impression),
        named("RewardedVideoAdLoadSuccessEvent"), // the next video loads while this one plays
        named("RewardedVideoAdRewardedEvent"),
        named("RewardedVideoAdRewardedEvent_Collect x2 Victory"),
        named("RewardedVideoAdDismissedEvent"),
        named("ad_status", {{"status_Ad_position", "Collect x2 Victory"},
                            {"action_name", "_ads_reward"},
                            {"status_result", "_succeed"}}),
    };
    const std::vector<json> analytics = Lines(data / "events" / "analytics.jsonl");
    ASSERT_EQ(analytics.size(), expected.size()) << json(analytics).dump(1);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(analytics[i]["event"], expected[i]["event"]) << i;
        const json& got = analytics[i]["parameters"];
        // With equal sizes and each expected name checked, an extra parameter can't slip through.
        ASSERT_EQ(got.size(), expected[i]["parameters"].size()) << i;
        for (const auto& [name, value] : expected[i]["parameters"].items())
            if (value.is_number())
                EXPECT_NEAR(got[name].get<double>(), value.get<double>(), 1e-12) << i << " " << name;
            else
                EXPECT_EQ(got[name], value) << i << " " << name;
    }

    const std::vector<json> attribution = Lines(data / "events" / "attribution.jsonl");
    ASSERT_EQ(attribution.size(), 3u);
    // This is the same impression as in the analytics, but with other field names and the currency
    // in capitals. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(attribution[0], (json{{"kind", "ad_revenue"},
                                    {"source", "local_mediation"},
                                    {"revenue", 0.004},
                                    {"currency", "USD"},
                                    {"network", "Local Test Network"},
                                    {"unit", "8dbc74254770f589"},
                                    {"placement", ""}}));
    EXPECT_EQ(attribution[1]["revenue"], nullptr); // the purchase starting
    EXPECT_EQ(attribution[2], (json{{"kind", "event"},
                                    {"token", "lk7q2p"},
                                    {"revenue", 4.99},
                                    {"currency", "USD"},
                                    {"partnerParameters", {{"product_id", "gem1000"}}},
                                    {"transactionId", "local-1"}}));

    // The identifiers were written to the settings file at the first start, and to nothing a reader sees.
    const json settings = json::parse(std::ifstream(data / "services.json"));
    const std::string log = _output + Whole(data / "game.log");
    // This has to hold before the loop, which would prove nothing about a log that was never
    // written.
    ASSERT_NE(Whole(data / "game.log").find("Initializing IAP!"), std::string::npos);
    for (const auto& [field, value] : settings["identifiers"].items()) {
        if (field == "EnvironmentName") continue; // "production" is no secret
        // A failure names only the field, so the identifier itself doesn't end up in the test's
        // output.
        EXPECT_EQ(log.find(value.get<std::string>()), std::string::npos) << field;
    }
}

} // namespace
} // namespace lb
