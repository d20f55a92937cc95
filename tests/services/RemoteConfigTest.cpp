/*
 * Checks where RemoteConfigControl takes its values from when a fetch succeeds, fails, is
 * throttled or can't be tried. Serve writes the file that the local client reads as the service,
 * and Start creates the control and runs the frame in which it fetches; served values, injected
 * outcomes and stored preferences therefore come before Start. Results are read from the control,
 * the preferences, the flags in data and the static list in AdsManager.
 */
#include "ServicesFixture.h"

#include "services/AdsManager.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;

struct RemoteConfigTest : ServicesFixture {
    // Declared before client, whose initializer uses this path. The file doesn't exist until Serve
    // is called, and a fetch without it fails.
    fs::path file = fs::temp_directory_path() / ("lb-remote-" + std::to_string(getpid()) + ".json");
    std::shared_ptr<LocalRemoteConfigClient> client =
        std::make_shared<LocalRemoteConfigClient>(file.string());
    RemoteConfigControl* remote = nullptr;
    LogCapture log;

    ~RemoteConfigTest() override { fs::remove(file); }
    // Takes the text of a JSON object and wraps it as the service's "values". Opening the stream
    // empties the file, so a second call replaces the earlier values.
    void Serve(const std::string& values) { std::ofstream(file) << R"({"values": )" << values << "}"; }
    // Adds a new control each time. A test that starts more than once destroys the old node and
    // runs a frame in between.
    void Start() {
        remote = &scene.CreateNode("Remote").AddComponent<RemoteConfigControl>(client);
        Frames(1);
    }
};

// The value 6 tells the sources apart: 7 would mean the fallbacks were never applied. Telemetry is
// on although the fetch failed, since it depends on the client being available, not on the values.
TEST_F(RemoteConfigTest, FirstLaunchWithoutTheServiceUsesTheFallbacksAndStoresNothing) {
    Start();
    EXPECT_EQ(remote->time_load_startapp, 6); // the fallback, not the built-in 7
    EXPECT_EQ(remote->ads_interval, 20);
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    EXPECT_FALSE(scene.GetPrefs().HasKey("ads_interval"));
    EXPECT_TRUE(data->TelemetryIsReady);
    EXPECT_FALSE(data->LoadRemoveConfigSuccess);
}

// Values are converted to the type of their field: 30.9 becomes 30, cut and not rounded, and the
// text "6" becomes 6.0. The bidding ids are stored as the raw text, while the split list goes to
// AdsManager.
TEST_F(RemoteConfigTest, FetchedValuesAreTypedAppliedAndAllFourteenStored) {
    Serve(R"({"taichi_threshold": 0.05, "ads_interval": 30.9, "ID_Admob_Bidding": "a | b||c",
              "TimeResetGetGemByAdsReward": "6"})");
    Start();
    EXPECT_EQ(remote->taichi_threshold, 0.05f);
    EXPECT_EQ(remote->ads_interval, 30);
    EXPECT_EQ(remote->TimeResetGetGemByAdsReward, 6.0f);
    EXPECT_EQ(remote->time_load_startapp, 6); // not on the service: the default handed over
    EXPECT_EQ(AdsManager::IdsAdmobBidding, (std::vector<std::string>{"a", "b", "", "c"}));
    Prefs& prefs = scene.GetPrefs();
    EXPECT_EQ(prefs.GetFloat("taichi_threshold"), 0.05f);
    EXPECT_EQ(prefs.GetInt("ads_interval"), 30);
    EXPECT_EQ(prefs.GetString("ID_Admob_Bidding"), "a | b||c");
    // With the three checked above these make fourteen keys. Four were served; the other ten are
    // stored with their defaults.
    for (const char* key :
         {"fullads_enable", "banner_enable", "startapp_enable", "level_no_ads", "first_startapp_enable",
          "time_load_startapp", "time_showIconAds", "ios_verion_inreview", "time_showPopup", "active_button",
          "TimeResetGetGemByAdsReward"})
        EXPECT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(data->LoadRemoveConfigSuccess);
    EXPECT_TRUE(remote->isDataFetched);
}

TEST_F(RemoteConfigTest, FailedAndThrottledFetchesKeepTheStoredValues) {
    scene.GetPrefs().SetInt("ads_interval", 45);
    scene.GetPrefs().SetFloat("TimeResetGetGemByAdsReward", 3.0f);
    // The served 5 must not show up anywhere: the fetch is made to fail although the file could be
    // read.
    Serve(R"({"ads_interval": 5})");
    using Kind = LocalRemoteConfigClient::FetchOutcome::Kind;
    for (Kind kind : {Kind::Failure, Kind::Throttled}) {
        client->InjectFetchOutcome({kind, WallTime(std::chrono::hours(24 * 20000))});
        Start();
        EXPECT_EQ(remote->ads_interval, 45);
        EXPECT_EQ(remote->TimeResetGetGemByAdsReward, 3.0f);
        EXPECT_EQ(scene.GetPrefs().GetInt("ads_interval"), 45);
        scene.Destroy(remote->GetNode());
        Frames(1);
    }
    // The injected time is 20000 whole days after the epoch. The last digit of the day is left
    // open, so a local time some hours off still matches.
    EXPECT_TRUE(log.Contains("Fetch throttled until 2024-10-0"));
}

// Here not even the stored 45 is read: 20 and 7 are the values built into the control, where a
// failed fetch would have given 45 and 6.
TEST_F(RemoteConfigTest, AnUnavailableClientLeavesTheBuiltInValuesAndAnalyticsOff) {
    scene.GetPrefs().SetInt("ads_interval", 45);
    client->InjectDependencyStatus(DependencyStatus::UnavailableMissing);
    Start();
    EXPECT_EQ(remote->ads_interval, 20);
    EXPECT_EQ(remote->time_load_startapp, 7);
    EXPECT_EQ(RemoteConfigControl::ID_Admob_Bidding, "ca-app-pub-0000000/000");
    EXPECT_TRUE(AdsManager::IdsAdmobBidding.empty());
    EXPECT_FALSE(data->TelemetryIsReady);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
}

// Values that would make gem ads or interstitials unlimited, or overflow an integer, keep the old one.
TEST_F(RemoteConfigTest, UnusableRemoteNumbersKeepThePreviousValue) {
    struct Case {
        const char* served;
        const char* key;
    };
    // Zero and negative periods, text that is no number, "nan", which parses but isn't finite, and
    // 1e12, far above the 2147483647 a 32-bit integer holds.
    for (const Case& c : {Case{R"({"TimeResetGetGemByAdsReward": 0})", "TimeResetGetGemByAdsReward"},
                          Case{R"({"TimeResetGetGemByAdsReward": -4})", "TimeResetGetGemByAdsReward"},
                          Case{R"({"TimeResetGetGemByAdsReward": "soon"})", "TimeResetGetGemByAdsReward"},
                          Case{R"({"TimeResetGetGemByAdsReward": "nan"})", "TimeResetGetGemByAdsReward"},
                          Case{R"({"ads_interval": -1})", "ads_interval"},
                          Case{R"({"ads_interval": 1e12})", "ads_interval"}}) {
        // 25 differs from the built-in 20, so the checks can tell a kept value from a reset one.
        scene.GetPrefs().SetInt("ads_interval", 25);
        scene.GetPrefs().SetFloat("TimeResetGetGemByAdsReward", 8.0f);
        Serve(c.served);
        // The log lives as long as the fixture; without this, a line from an earlier case with the
        // same key would satisfy the check.
        log.Clear();
        Start();
        EXPECT_EQ(remote->ads_interval, 25) << c.served;
        EXPECT_EQ(remote->TimeResetGetGemByAdsReward, 8.0f) << c.served;
        EXPECT_EQ(scene.GetPrefs().GetInt("ads_interval"), 25) << c.served;
        EXPECT_TRUE(log.Contains(std::string("Remote value ") + c.key)) << c.served;
        scene.Destroy(remote->GetNode());
        Frames(1);
    }
}

// Every bar separates, so three bars give four entries, empty ones included, and "|x|" gives an
// empty entry on either side. Empty text is the exception: it gives no entries, not one empty one.
TEST(ParseIdAdmobBidding, SplitsAtBarsAndDropsSpaces) {
    for (const auto& [text, ids] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"a | b||c", {"a", "b", "", "c"}}, {"", {}}, {"|x|", {"", "x", ""}}, {" one ", {"one"}}}) {
        // Input and result are both static, so no control is needed. Each parse has to replace the
        // list, or entries of the previous case would remain.
        RemoteConfigControl::ID_Admob_Bidding = text;
        RemoteConfigControl::ParseIdAdmobBidding();
        EXPECT_EQ(AdsManager::IdsAdmobBidding, ids) << text;
    }
}

} // namespace
} // namespace lb::test
