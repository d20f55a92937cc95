/*
 * Builds the game's services in one pass and wires them to each other. Settings load first, and a
 * problem there ends the call before anything is added to the scene. Whether a data folder is
 * given then decides between file-backed clients and ones that write nothing. The analytics client
 * is shared by the save data manager, if there is one, and the tracker; the attribution client is
 * shared by advertising and purchases and also handed back in `out`.
 */
#include "services/GameServices.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"
#include "services/AdsManager.h"
#include "services/EventLogFiles.h"
#include "services/IAPControl.h"
#include "services/LocalStore.h"
#include "services/RemoteConfigControl.h"
#include "services/TrackerController.h"
#include "services/TrackingEvent.h"

#include <filesystem>

namespace lb {
namespace {

// Without a data folder: events stay in memory and the service is always available.
class MemoryAnalyticsClient final : public AnalyticsService {
public:
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override {
        _recorded.LogEvent(name, std::move(parameters));
    }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        if (done) done(DependencyStatus::Available);
    }

private:
    RecordingAnalyticsClient _recorded;
};

// Drops what it is given, so code that reports revenue needs no special case when there is no data
// folder.
class NullAttributionClient final : public AttributionClient {
public:
    void TrackAdRevenue(const AttributionAdRevenue&) override {}
    void TrackEvent(const AttributionEvent&) override {}
};

} // namespace

std::string CreateGameServices(Scene& scene, const GameServicesDef& def, GameServices& out) {
    // Must come first: the ads manager, the store and the purchase settings below all read
    // out.settings.
    if (std::string problem = LoadServiceSettings(def.settingsDefaults, def.dataFolder, out.settings);
        !problem.empty())
        return problem;
    const std::filesystem::path folder = def.dataFolder;
    std::shared_ptr<AnalyticsService> analytics;
    if (def.dataFolder.empty()) {
        analytics = std::make_shared<MemoryAnalyticsClient>();
        out.attribution = std::make_shared<NullAttributionClient>();
    } else {
        analytics = std::make_shared<FileAnalyticsClient>((folder / "events" / "analytics.jsonl").string());
        out.attribution =
            std::make_shared<FileAttributionClient>((folder / "events" / "attribution.jsonl").string());
    }
    SceneReferences& refs = SceneReferences::Instance(scene);
    if (auto* data = refs.Find<DataManager>()) data->SetAnalyticsClient(analytics);

    Node& node = scene.CreateNode("Services");
    node.AddComponent<Analytics::TrackerController>(analytics);
    node.AddComponent<TrackingEvent>();
    // The empty case is kept apart because joining an empty folder with the name would give the
    // relative path "remote_config.json", a file in the working directory. The store's path below
    // follows the same rule.
    const std::string remote =
        def.dataFolder.empty() ? std::string() : (folder / "remote_config.json").string();
    node.AddComponent<RemoteConfigControl>(std::make_shared<LocalRemoteConfigClient>(remote));
    CreateAdsManager(scene, {out.settings, out.attribution});

    const std::string books = def.dataFolder.empty() ? std::string() : (folder / "store.json").string();
    LocalStore& store = CreateLocalStore(scene, out.settings.store, books);
    IAPControlDef iap;
    iap.gemsOfProduct = def.gemsOfProduct;
    iap.environmentName = out.settings.identifiers.EnvironmentName;
    iap.purchaseToken = out.settings.identifiers.AttributionPurchaseToken;
    iap.attribution = out.attribution;
    // IAPControl looks for its StoreClient on its own node, so it has to be added to the store's
    // node and not to "Services".
    store.GetNode().AddComponent<IAPControl>(std::move(iap));
    return {};
}

} // namespace lb
