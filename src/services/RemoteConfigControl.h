#pragma once
// Tunable values, mostly advertising pacing switches, that the remote-configuration service can change
// without a release. At start: the client's dependency check, the last stored values handed to the
// client as defaults, one fetch; fetched values are applied and stored, and take effect from then on.
// Readers read the fields when they need them; there is no change notification.

#include "config/SceneServices.h"
#include "platform/scene/Component.h"
#include "services/RemoteConfigClient.h"

#include <functional>
#include <memory>
#include <string>

namespace lb {

/// Scene component, one per scene. Lifecycle: created (built-in values) → Start: dependency check →
/// stopped (client unavailable; built-in values until restart) or loaded (stored values) → one fetch →
/// applied and stored, or kept as loaded.
class RemoteConfigControl : public Component, public IRemoteValues {
public:
    explicit RemoteConfigControl(std::shared_ptr<RemoteConfigClient> client) : _client(std::move(client)) {}

    /// The live instance, or nullptr.
    static inline RemoteConfigControl* instance = nullptr;
    /// "|"-separated bidding placement ids; ParseIdAdmobBidding turns it into AdsManager::IdsAdmobBidding.
    static inline std::string ID_Admob_Bidding = "ca-app-pub-0000000/000";
    static constexpr const char* BuiltInIdAdmobBidding = "ca-app-pub-0000000/000";

    /// Run at the end of every fetch completion, whatever its outcome.
    std::function<void()> OnFetchDone;
    bool isDataFetched = false;
    bool isTelemetryInitialized = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    int fullads_enable = 1;
    int banner_enable = 1;
    int startapp_enable = 1;
    int level_no_ads = 3;
    int first_startapp_enable = 0;
    int time_load_startapp = 7;
    int ads_interval = 20;
    int time_showIconAds = 3;
    float taichi_threshold = 0.01f;
    int ios_verion_inreview = 5;
    int time_showPopup = 60;
    int active_button = 1;
    float TimeResetGetGemByAdsReward = 12.0f;

    /// Rebuilds AdsManager::IdsAdmobBidding from ID_Admob_Bidding (spaces removed, split at "|").
    static void ParseIdAdmobBidding();

    float GemRewardWindowHours() const override { return TimeResetGetGemByAdsReward; }

    // The start-up steps, in their order; public for tests, no other part calls them.
    void InitializeTelemetry();
    void LoadData();
    void SaveData();
    void FetchDataAsync();
    void FetchComplete(TaskState task);
    void RefrectProperties();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RemoteConfigClient> _client;
};

} // namespace lb
