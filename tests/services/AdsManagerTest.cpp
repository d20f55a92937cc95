/*
 * Drives the ads manager against a local ad SDK and checks what the player, the log, the
 * analytics, the stored preferences and the revenue attribution see of it. The fixture builds the
 * manager and lets start-up run; a test then requests an ad, moves the scene's time on with
 * Seconds or Frames, and reads the results. Settings that matter during start-up have to be in
 * place before the manager is made, so derived fixtures hand a tuning function to the base
 * constructor. The reward callback counts payments, which lets a test show that one came exactly
 * once or not at all.
 */
#include "ServicesFixture.h"

#include "platform/audio/AudioPlayer.h"
#include "platform/ui/Label.h"
#include "services/AdsManager.h"
#include "services/LocalAdsSdk.h"
#include "services/TrackerController.h"
#include "services/TrackingEvent.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lb::test {
namespace {

struct AdsManagerTest : ServicesFixture {
    // Both pointers are set in the constructor and refer to components in the scene.
    AdsManager* ads = nullptr;
    LocalAdsSdk* sdk = nullptr;
    // A member initialiser, so the audio player is in the scene before the constructor body
    // creates the manager that mutes it.
    AudioPlayer& audio = scene.AddSystem<AudioPlayer>(SoundBank{});
    // Shared with the manager's setup, so a test can read what was reported.
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    int paid = 0;

    // The tuning function is a plain pointer and may be null; the lambdas of derived fixtures
    // convert to it because they capture nothing.
    explicit AdsManagerTest(void (*tune)(ServiceSettings&) = nullptr) {
        data->TelemetryIsReady = true;
        Node& tracker = scene.CreateNode("Tracker");
        tracker.AddComponent<Analytics::TrackerController>(analytics);
        tracker.AddComponent<TrackingEvent>();
        AdsManagerSetup setup;
        setup.settings.identifiers = {"key", "inter-unit", "reward-unit", "banner-unit", "", "", ""};
        setup.settings.mediationPlatform = "Local Mediation";
        setup.settings.attributionSource = "local_mediation";
        setup.settings.ads.loadSeconds = 0.0f;
        // Runs after the defaults, so it can override them, and before CreateAdsManager, so
        // start-up already follows the changed values.
        if (tune) tune(setup.settings);
        setup.attribution = attribution;
        ads = &CreateAdsManager(scene, setup);
        sdk = ads->GetNode().GetComponent<LocalAdsSdk>();
        Seconds(1.2f); // initialised, and the first loads answered
    }
    // The request goes through a static function, as in the game, and not through the ads pointer.
    // The position ends up in the ad_status event and in some event names.
    void Watch(const char* position = "Get Gem Reward") {
        AdsManager::ShowRewardVideo([this] { ++paid; }, position);
    }
    // Matches whole names, so an event with the position appended, such as
    // "RewardedVideoAdRewardedEvent_Get Gem Reward", is counted apart from the plain one.
    size_t Count(const std::string& name) const {
        const auto names = analytics->Names();
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // Searches from the newest event back; null when there is none. The pointer leads into the
    // recorded list, so use it before more events are added or the list is cleared.
    const AnalyticsEvent* Last(const std::string& name) const {
        for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
};

TEST_F(AdsManagerTest, ARewardedVideoPaysOnceAfterTheRewardAndMutesTheGameMeanwhile) {
    Watch();
    Seconds(1.0f);
    EXPECT_EQ(audio.MasterVolume(), 0.0f);
    EXPECT_TRUE(ads->IsShowing());
    Watch();       // a second request while one plays is ignored
    // 1.0 + 2.5 = 3.5 s since the request, just past the reward at 3.3 s.
    Seconds(2.5f); // the video ends at 3 s, the reward follows 0.3 s later
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    // Long enough for a second video to play and pay, had the ignored request been queued.
    Seconds(5.0f);
    EXPECT_EQ(paid, 1);
    using P = AnalyticsParameter;
    const AnalyticsEvent* status = Last("ad_status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->parameters, (std::vector<P>{{"status_Ad_position", "Get Gem Reward"},
                                                  {"action_name", "_ads_reward"},
                                                  {"status_result", "_succeed"}}));
    EXPECT_EQ(Count("RewardedVideoAdRewardedEvent_Get Gem Reward"), 1u);
    // A rewarded video also starts the interval that holds back interstitials.
    EXPECT_FALSE(ads->doneAdsInterval);
}

// The countdown rounds up: at 0.5 s a 3 s video has 2.5 s left and shows 3, at 2.5 s it has 0.5 s
// left and shows 1, with the singular noun.
TEST_F(AdsManagerTest, TheCountdownSaysWholeSecondsLeftWithTheRightNoun) {
    Watch("Boost Game Speed");
    auto text = [&](const char* name) {
        return scene.Find(std::string("AdvertisementPanel/") + name)->GetComponent<Label>()->Text();
    };
    const struct {
        float at; // real seconds since the request
        const char* count;
        const char* unit;
    } cases[] = {{0.5f, "3", "seconds"}, {1.5f, "2", "seconds"}, {2.5f, "1", "second"}};
    // Carried over from case to case, so the times must be in rising order.
    float now = 0.0f;
    for (const auto& c : cases) {
        for (; now < c.at; now += Frame)
            Frames(1);
        EXPECT_EQ(text("_textCountdown") + " " + text("_textUnit"), std::string(c.count) + " " + c.unit)
            << c.at;
    }
    EXPECT_EQ(paid, 0);
}

TEST_F(AdsManagerTest, AVideoClosedEarlyNeverRunsItsReward) {
    Watch();
    Seconds(1.0f);
    sdk->CloseAd();
    // Runs well past 3.3 s, when the reward would have come had the video not been closed.
    Seconds(6.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Count("RewardedVideoAdDismissedEvent"), 1u);
    EXPECT_EQ(Count("RewardedVideoAdRewardedEvent"), 0u);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    Watch(); // the next video is loaded again and pays its own reward
    Seconds(3.5f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsManagerTest, NoVideoMeansNoRewardAndAMessage) {
    ads->SetRewardedReady(false);
    Watch("Get more food");
    Seconds(4.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Count("RewardedVideoAdNotReady_InternetReady"), 1u);
    EXPECT_EQ(Count("RewardedVideoAdNotReady"), 1u);
    const AnalyticsEvent* status = Last("ad_status");
    ASSERT_NE(status, nullptr);
    // The fixture's network is reachable, so the missing video is not put down to the connection.
    EXPECT_EQ(status->parameters[1], (AnalyticsParameter{"status_internet", "_yes"}));
    // Find also returns inactive nodes, as the next test relies on, so this shows that the notice
    // exists, not that it is visible.
    EXPECT_TRUE(scene.Find("AdsManager/_textNotReady") != nullptr);
}

TEST_F(AdsManagerTest, AVideoThatCannotBeShownPaysNothingAndSaysSoForAMoment) {
    const struct {
        const char* what;
        std::function<void()> fail;
    } cases[] = {
        {"it fails to display", [this] { sdk->Settings().rewardedDisplayFailures = 1; }},
        {"none is loaded", [this] { ads->SetRewardedReady(false); }},
    };
    const Node* notice = scene.Find("AdsManager/_textNotReady");
    ASSERT_NE(notice, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must start with the notice hidden, or the check after the request would prove
        // nothing.
        ASSERT_FALSE(notice->ActiveInHierarchy());
        c.fail();
        Watch();
        // A single frame: the notice comes up at once, with no wait for a video that will not
        // play.
        Frames(1);
        EXPECT_TRUE(notice->ActiveInHierarchy());
        EXPECT_FALSE(ads->IsShowing());
        Seconds(2.5f);
        EXPECT_FALSE(notice->ActiveInHierarchy()) << "only for a moment";
        EXPECT_EQ(paid, 0);
    }
}

// Offline from the start, because the first load already goes out while the base constructor runs.
struct OfflineAdsTest : AdsManagerTest {
    OfflineAdsTest()
        : AdsManagerTest([](ServiceSettings& s) {
              s.networkReachable = false;
              s.ads.rewardedLoadFailures = 7;
          }) {}
};

TEST_F(OfflineAdsTest, LoadFailuresBackOffTwoToSixtyFourSeconds) {
    // Rewarded loads go out even offline and fail; each failure waits longer before the next load.
    // The first failed a second after start-up, during the fixture's 1.2 s; the second is due 2 s later.
    ASSERT_EQ(Count("RewardedVideoAdLoadFailedEvent"), 1u);
    // Times count from the end of the fixture's 1.2 s, not from start-up.
    std::vector<double> failedAt;
    double t = 0.0;
    // The expected failures end near 1.85 + 188 = 190 s, so the 400 s limit only stops a test
    // whose retries have ceased.
    while (failedAt.size() < 7 && t < 400.0) {
        const size_t before = Count("RewardedVideoAdLoadFailedEvent");
        Frames(1);
        t += Frame;
        if (Count("RewardedVideoAdLoadFailedEvent") > before) failedAt.push_back(t);
    }
    // The indexing below needs all seven entries.
    ASSERT_EQ(failedAt.size(), 7u);
    // The first failure came about 1.05 s after start-up; adding 2 s and taking off the 1.2 s
    // already run gives 1.85.
    EXPECT_NEAR(failedAt[0], 1.85, 0.1);
    // The wait doubles with each failure and stays at 64 s once it gets there. The 2 s wait was
    // covered by the line above.
    const std::vector<double> waits{4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], waits[i], 0.05) << "after failure " << i + 1;
    // One failure during the fixture and seven in the loop.
    EXPECT_EQ(ads->rewardedRetryAttempt, 8);
    // Interstitials are not even asked for without a network.
    EXPECT_EQ(Count("InterstitialAdLoadFailedEvent"), 0u);
}

TEST_F(AdsManagerTest, TheThresholdEventFiresWhenTheCacheCrossesItAndStartsAgain) {
    std::vector<double> values;
    for (int i = 0; i < 6; ++i) {
        Watch();
        // Long enough for the video, its reward and the next load, so every round is a full
        // impression.
        Seconds(4.0f);
        // Last keeps returning an old event, so a value is taken only when the count has grown
        // past those already collected.
        if (const AnalyticsEvent* e = Last("ad_revenue_with_threshold");
            e && Count("ad_revenue_with_threshold") > values.size())
            values.push_back(std::get<double>(e->parameters[1].value));
    }
    // An impression earns 0.004: two make 0.008 and send nothing, the third brings 0.012 and does.
    // The cache then restarts from zero, so the sixth repeats it.
    ASSERT_EQ(values.size(), 2u); // on the third and the sixth impression
    EXPECT_NEAR(values[0], 0.012, 1e-6);
    EXPECT_NEAR(values[1], 0.012, 1e-6);
    EXPECT_EQ(scene.GetPrefs().GetFloat("TaichiTroasCache"), 0.0f);
    // The total is not reset with the cache: 6 * 0.004 = 0.024.
    EXPECT_NEAR(scene.GetPrefs().GetFloat("Total_Revenue"), 0.024f, 1e-6);
    const AnalyticsEvent* paid80 = Last("paid_ad_impression_80");
    ASSERT_NE(paid80, nullptr);
    // 0.8f widened to double is not quite 0.8, so the exact comparison has to use the same widened
    // factor.
    EXPECT_EQ(std::get<double>(paid80->parameters[5].value), 0.004 * static_cast<double>(0.8f));
    ASSERT_EQ(attribution->revenues.size(), 6u);
    EXPECT_EQ(attribution->revenues[0].source, "local_mediation");
    EXPECT_EQ(attribution->revenues[0].unit, "reward-unit");
}

// 1e308 fits in a double but is far above the largest float, about 3.4e38.
struct HugeRevenueTest : AdsManagerTest {
    HugeRevenueTest() : AdsManagerTest([](ServiceSettings& s) { s.ads.impressionRevenue = 1e308; }) {}
};

TEST_F(HugeRevenueTest, ARevenueNoFloatHoldsIsRefusedWithALineAndNothingInfiniteIsStoredOrSent) {
    // Must exist before the request, or the refusal's line would not be captured.
    LogCapture log;
    Watch();
    Seconds(4.0f);
    EXPECT_EQ(paid, 1) << "the player still gets the reward";
    EXPECT_EQ(scene.GetPrefs().GetFloat("Total_Revenue"), 0.0f);
    EXPECT_EQ(scene.GetPrefs().GetFloat("TaichiTroasCache"), 0.0f);
    for (const AnalyticsEvent& e : analytics->events)
        for (const AnalyticsParameter& p : e.parameters)
            if (const double* v = std::get_if<double>(&p.value)) {
                // get_if gives null for parameters of another type, so only the doubles are
                // checked.
                EXPECT_TRUE(std::isfinite(*v)) << e.name << " " << p.name;
            }
    EXPECT_TRUE(attribution->revenues.empty());
    EXPECT_TRUE(log.Contains("out of range")) << "refused with a line";
}

TEST_F(AdsManagerTest, AdImpressionOfAdMobNetworksOnlyForBiddingPlacements) {
    struct Case {
        const char* network;
        const char* placement;
        bool adImpression;
    };
    // A static list that outlives this test, hence the clear at the end; the checks between are
    // EXPECTs, so a failure still gets there.
    AdsManager::IdsAdmobBidding = {"bid-1", "bid-2"};
    // The third case shows that the network's name is matched with its case: "admob" counts as
    // another network and needs no bidding placement.
    for (const Case& c : {Case{"AdMob", "other", false}, Case{"Google AdMob", "bid-2", true},
                          Case{"admob", "other", true}, Case{"Local Test Network", "", true}}) {
        sdk->Settings().impressionNetwork = c.network;
        sdk->Settings().impressionNetworkPlacement = c.placement;
        // Makes the counts below belong to this case alone.
        analytics->events.clear();
        Watch();
        Seconds(4.0f);
        EXPECT_EQ(Count("paid_ad_impression"), 1u) << c.network;
        EXPECT_EQ(Count("paid_ad_impression_120"), 1u) << c.network;
        EXPECT_EQ(Count("ad_impression"), c.adImpression ? 1u : 0u) << c.network << " " << c.placement;
    }
    AdsManager::IdsAdmobBidding.clear();
}

// The caller's callback runs whether or not an ad appears, since the game waits for it to go on.
TEST_F(AdsManagerTest, InterstitialsFollowTheIntervalAndTheirCallbacksAlwaysRun) {
    int done = 0;
    auto ask = [&](bool ignore) { AdsManager::ShowAdUnit([&] { ++done; }, "Between battles", ignore); };
    ask(false); // the interval flag starts true: shows, and runs the callback as it comes on screen
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ads->IsShowing());
    // Enough for the ad to end but not for the interval to pass, so the next request is refused.
    Seconds(5.0f);
    LogCapture log;
    ask(false);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.Contains("miss time"));
    EXPECT_FALSE(ads->IsShowing());
    ask(true); // the interval may be ignored
    EXPECT_TRUE(ads->IsShowing());
    Seconds(4.0f);
    // The refused request is not counted, only the two that were shown.
    EXPECT_EQ(scene.GetPrefs().GetInt("CPA count full ads"), 2);
}

struct FailingInterstitialTest : AdsManagerTest {
    FailingInterstitialTest()
        : AdsManagerTest([](ServiceSettings& s) { s.ads.interstitialDisplayFailures = 1; }) {}
};

// The failure counts as an attempt: the callback runs at once and the interval starts, though
// nothing was on screen.
TEST_F(FailingInterstitialTest, ADisplayFailureCompletesTheCallerAndRestartsTheInterval) {
    int done = 0;
    AdsManager::ShowAdUnit([&] { ++done; }, "Between battles", false);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(ads->doneAdsInterval);
    Seconds(20.1f);
    EXPECT_TRUE(ads->doneAdsInterval); // later requests are not refused for good
    // The single failure is used up, so this request does show an ad.
    AdsManager::ShowAdUnit([&] { ++done; }, "Between battles", false);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(ads->IsShowing());
}

} // namespace
} // namespace lb::test
