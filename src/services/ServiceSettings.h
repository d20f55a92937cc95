#pragma once
// The outside services' settings: identifiers (SDK key, ad-unit ids, attribution token, environment
// name, application identifier) and the stand-ins' behaviour. They live in services.json in the data
// folder; the first start writes the built-in values there (from assets/data/services.json), and a
// player or tester edits that file. Identifiers are never logged or shown: messages name fields only.

#include <map>
#include <string>

namespace lb {

struct ServiceIdentifiers {
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string AttributionPurchaseToken;
    std::string EnvironmentName;
    std::string ApplicationIdentifier;
};

/// How the ad SDK stand-in behaves.
struct AdsStandInSettings {
    float loadSeconds = 0.5f;         // real seconds from a load request to its answer
    float rewardSeconds = 3.0f;       // a rewarded video's length
    float interstitialSeconds = 3.0f; // until an interstitial may be closed
    bool rewardedReady = true;        // false: rewarded loads never fill
    bool interstitialReady = true;
    int interstitialLoadFailures = 0; // the next N loads of the format fail
    int rewardedLoadFailures = 0;
    int bannerLoadFailures = 0;
    int interstitialDisplayFailures = 0; // the next N shows of the format fail to display
    int rewardedDisplayFailures = 0;
    bool rewardAfterClose = false; // report the reward after the video has closed, as some networks do
    double impressionRevenue = 0.004;
    std::string impressionNetwork = "Local Test Network";
    std::string impressionNetworkPlacement = "local-placement";
};

struct StoreProductSettings {
    double price = 0.0;    // in the store's currency
    std::string priceText; // the localised price text
    std::string title;     // as the store's confirmation names it
};

struct StoreStandInSettings {
    bool available = true; // false: the store fails to initialise (billing unavailable)
    std::string currency = "USD";
    std::string
        purchaseFailure; // "": purchases succeed; else the failure reason reported ("PaymentDeclined")
    bool failureWithDescription = false; // report failures in the form with a description
    std::string servicesFailure;         // "": the services core starts; else its error message
    std::map<std::string, StoreProductSettings> products;
};

/// What four or five stars open: a phone has its store's page ("" there: the store page of the
/// application identifier); a desktop has no store application to hand a store address to.
#if defined(__ANDROID__)
inline constexpr const char* DefaultRatingPage = "";
#else
inline constexpr const char* DefaultRatingPage = "https://lanekeep.org/";
#endif

struct ServiceSettings {
    ServiceIdentifiers identifiers;
    std::string ratingPage = DefaultRatingPage;
    std::string mediationPlatform; // sent as "ad_platform"
    std::string attributionSource; // the attribution client's source of this mediation platform
    bool networkReachable = true;
    AdsStandInSettings ads;
    StoreStandInSettings store;
};

/// Reads the built-in settings at `defaultsPath` (a broken file is an error naming it: "" or the
/// message) and overlays `dataFolder`/services.json, writing it from the defaults when absent. An
/// unreadable or mistyped data file keeps the built-in values for what it cannot give, with one log
/// line naming the field, and is left as it is.
std::string LoadServiceSettings(const std::string& defaultsPath, const std::string& dataFolder,
                                ServiceSettings& out);

} // namespace lb
