/*
 * Checks which analytics events the game sends and how they end up on disk. The milestone and
 * status tests drive a TrackingEvent or the static Tracker::LogEvent, then read back what reached
 * analytics->events; readiness flags in data and in the tracker decide whether an event gets that
 * far. The EventLogFiles tests use no scene: they write through a FileAnalyticsClient into a
 * scratch folder and read the files back, covering the line format and the rotation by size.
 */
#include "ServicesFixture.h"

#include "services/EventLogFiles.h"
#include "services/TrackerController.h"
#include "services/TrackingEvent.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lb::test {
namespace {

using Analytics::ACTION_NAME;
using Analytics::Feature_AD_STATUS;
using Analytics::STATUS_INTERNET;
using Analytics::STATUS_RESULT;

// The flag in data is raised before the frame runs, so both components go through their first
// frame with telemetry on. Readiness is held twice, in data and in the tracker, and a test that
// wants silence has to lower both.
struct AnalyticsTest : ServicesFixture {
    Analytics::TrackerController* tracker = nullptr;
    TrackingEvent* tracking = nullptr;
    AnalyticsTest() {
        Node& node = scene.CreateNode("Tracker");
        tracker = &node.AddComponent<Analytics::TrackerController>(analytics);
        tracking = &node.AddComponent<TrackingEvent>();
        data->TelemetryIsReady = true;
        Frames(1);
    }
};

TEST_F(AnalyticsTest, ClosedInterstitialMilestones) {
    std::vector<std::string> sent;
    for (int n = 1; n <= 14; ++n) {
        // Emptying the record first makes events[0] the event of this very call. An empty string
        // in sent stands for a call that sent nothing.
        analytics->events.clear();
        tracking->CountFullAds();
        sent.push_back(analytics->events.empty() ? "" : analytics->events[0].name);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"", "", "fs_force_ad_success_3", "", "fs_force_ad_success_5",
                                              "", "fs_force_ad_success_7", "fs_force_ad_success_8",
                                              "fs_force_ad_success_9", "fs_force_ad_success_10", "",
                                              "fs_force_ad_success_12", "", ""}));
    // The stored counter takes in the silent calls too: 14 calls gave 7 events, and it still reads
    // 14.
    EXPECT_EQ(scene.GetPrefs().GetInt("CPA count full ads"), 14);
}

// The events are left to pile up here, so Names() fixes their order as well: calls 1, 3, 5 and 7
// of the eight rewards, then the levels.
TEST_F(AnalyticsTest, RewardAndLevelMilestones) {
    std::vector<std::string> sent;
    for (int n = 1; n <= 8; ++n)
        tracking->CountRewad();
    // CountLevel goes by the level handed in, not by how often it is called: the second call, with
    // 5, sends fs_level_win_5, while 4 and 35 send nothing.
    for (int level : {4, 5, 10, 30, 35})
        tracking->CountLevel(level);
    EXPECT_EQ(analytics->Names(),
              (std::vector<std::string>{"fs_reward_ad_success_1", "fs_reward_ad_success_3",
                                        "fs_reward_ad_success_5", "fs_reward_ad_success_7", "fs_level_win_5",
                                        "fs_level_win_10", "fs_level_win_30"}));
}

// A field that was not set is left out of the event, while one set to an empty string is sent as
// an empty string. The records closed and unplaced differ in just this way in status_Ad_position.
TEST_F(AnalyticsTest, StatusRecordsLeaveOutNoneAndAbsentValues) {
    Feature_AD_STATUS offline;
    offline.status_Ad_position = "Get Gem Reward";
    offline.status_internet = STATUS_INTERNET::_no;
    offline.action_name = ACTION_NAME::_ads_reward;
    offline.status_result = STATUS_RESULT::_fail;
    Feature_AD_STATUS closed{.status_Ad_position = "",
                             .action_name = ACTION_NAME::_force_ads,
                             .status_result = STATUS_RESULT::_succeed};
    Feature_AD_STATUS unplaced{.action_name = ACTION_NAME::_force_ads, .status_result = STATUS_RESULT::_fail};
    for (const Feature_AD_STATUS& r : {offline, closed, unplaced})
        Analytics::Tracker::LogEvent(r);
    ASSERT_EQ(analytics->events.size(), 3u);
    using P = AnalyticsParameter;
    EXPECT_EQ(analytics->events[0],
              (AnalyticsEvent{"ad_status",
                              {P{"status_Ad_position", "Get Gem Reward"}, P{"status_internet", "_no"},
                               P{"action_name", "_ads_reward"}, P{"status_result", "_fail"}}}));
    EXPECT_EQ(analytics->events[1].parameters,
              (std::vector<P>{
                  {"status_Ad_position", ""}, {"action_name", "_force_ads"}, {"status_result", "_succeed"}}));
    EXPECT_EQ(analytics->events[2].parameters,
              (std::vector<P>{{"action_name", "_force_ads"}, {"status_result", "_fail"}}));
}

TEST_F(AnalyticsTest, NothingIsSentBeforeTheClientIsReady) {
    // The fixture has already raised both flags. Both go down because the two calls below take
    // different routes, one through the static Tracker and one through data.
    tracker->telemetryIsReady = false;
    data->TelemetryIsReady = false;
    Analytics::Tracker::LogEvent({.action_name = ACTION_NAME::_force_ads});
    data->LogEventTelemetry("InterstitialAdLoadedEvent");
    EXPECT_TRUE(analytics->events.empty());
}

TEST(EventLogFiles, OneOrderedJsonLinePerEvent) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder. The
    // folder is removed first because an earlier process with the same id may have left one
    // behind.
    const fs::path dir = fs::temp_directory_path() / ("lb-events-" + std::to_string(getpid()));
    fs::remove_all(dir);
    FileAnalyticsClient client((dir / "events" / "analytics.jsonl").string());
    client.LogEvent("RewardedVideoAdDisplayedEvent");
    client.LogEvent("paid_ad_impression", {{"ad_format", "REWARDED"}, {"currency", "usd"}, {"value", 0.004}});
    // The client is still alive here, so a line has to be in the file by the time LogEvent
    // returns. The folder "events" was not made by the test either; the client has to create it.
    std::ifstream in(dir / "events" / "analytics.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, R"({"event":"RewardedVideoAdDisplayedEvent","parameters":{}})");
    EXPECT_EQ(second, R"({"event":"paid_ad_impression",)"
                      R"("parameters":{"ad_format":"REWARDED","currency":"usd","value":0.004}})");
    fs::remove_all(dir);
}

// The newline counts towards the size. The line has 57 characters and takes 58 bytes: with 57
// bytes of room the file is rotated, with 58 it is filled to exactly RotateBytes and stays.
TEST(EventLogFiles, AFileAtTheSizeBecomesTheOlderGenerationAndTheNewLineStartsAFreshOne) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lb-rotate-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "events");
    const fs::path path = dir / "events" / "analytics.jsonl";
    const std::string line = R"({"event":"RewardedVideoAdDisplayedEvent","parameters":{}})";
    // Leaves the file exactly room bytes short of RotateBytes. The stream is a temporary, closed
    // at the end of the statement, so the bytes are in the file before the next event is logged.
    auto fill = [&](size_t room) {
        std::ofstream(path, std::ios::trunc) << std::string(JsonLinesFile::RotateBytes - room, 'x');
    };
    std::ofstream(path.string() + ".1") << "the generation before";
    fill(line.size()); // one byte short of the newline
    FileAnalyticsClient client(path.string());
    client.LogEvent("RewardedVideoAdDisplayedEvent");
    EXPECT_EQ(fs::file_size(path.string() + ".1"), JsonLinesFile::RotateBytes - line.size())
        << "the full file, whole, replaced the older one";
    std::ifstream fresh(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fresh), {}), line + "\n");
    // A line that still fits goes on the same file.
    fill(line.size() + 1);
    client.LogEvent("RewardedVideoAdDisplayedEvent");
    EXPECT_EQ(fs::file_size(path), JsonLinesFile::RotateBytes);
    fs::remove_all(dir);
}

} // namespace
} // namespace lb::test
