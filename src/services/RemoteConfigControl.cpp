/*
 * Keeps a set of tunable values in step between the component's fields, the local preferences and
 * the remote client. One table, Keys, ties each remote name to its field, and loading, handing out
 * defaults, saving and applying fetched values all go through it. Once the dependency check
 * succeeds, control runs from LoadData through SetDefaultsAsync and FetchDataAsync to
 * FetchComplete and, if the last fetch succeeded, to RefrectProperties, which saves what it
 * applied. The bidding text is a static string without a field pointer, so each pass handles it
 * apart, and it is split again into the list held by AdsManager after each load or apply.
 */
#include "services/RemoteConfigControl.h"

#include "config/SceneReferences.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"
#include "services/AdsManager.h"
#include "services/TrackerController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <variant>

namespace lb {
namespace {

using Control = RemoteConfigControl;

// Which remote numbers a field accepts; anything else keeps the field as it was. A zero or negative
// gem window or a negative interval would make rewards or interstitials unlimited.
enum class Range { AnyInt, NonNegativeInt, AnyFloat, PositiveFloat };

// The alternative held by field decides which preference type and which conversion a key gets. For
// the monostate entry, fallback and range are ignored: LoadData falls back to the current text
// instead.
struct Key {
    const char* name;
    std::variant<int Control::*, float Control::*, std::monostate> field; // monostate: the bidding text
    double fallback;                                                      // when nothing is stored
    Range range;
};

// In the order of the defaults handed to the client.
const std::array<Key, 14> Keys{{
    {"fullads_enable", &Control::fullads_enable, 1, Range::AnyInt},
    {"banner_enable", &Control::banner_enable, 1, Range::AnyInt},
    {"startapp_enable", &Control::startapp_enable, 1, Range::AnyInt},
    {"level_no_ads", &Control::level_no_ads, 3, Range::AnyInt},
    {"first_startapp_enable", &Control::first_startapp_enable, 0, Range::AnyInt},
    {"time_load_startapp", &Control::time_load_startapp, 6, Range::AnyInt},
    {"ads_interval", &Control::ads_interval, 20, Range::NonNegativeInt},
    {"time_showIconAds", &Control::time_showIconAds, 3, Range::AnyInt},
    {"taichi_threshold", &Control::taichi_threshold, 0.01, Range::AnyFloat},
    {"ios_verion_inreview", &Control::ios_verion_inreview, 5, Range::AnyInt},
    {"time_showPopup", &Control::time_showPopup, 60, Range::AnyInt},
    {"active_button", &Control::active_button, 1, Range::AnyInt},
    {"ID_Admob_Bidding", std::monostate{}, 0, Range::AnyInt},
    {"TimeResetGetGemByAdsReward", &Control::TimeResetGetGemByAdsReward, 12, Range::PositiveFloat},
}};

// The order in which fetched values are read.
constexpr std::array<const char*, 14> ReadOrder{"first_startapp_enable", "fullads_enable",
                                                "banner_enable",         "ads_interval",
                                                "time_showIconAds",      "level_no_ads",
                                                "startapp_enable",       "time_load_startapp",
                                                "taichi_threshold",      "ios_verion_inreview",
                                                "time_showPopup",        "active_button",
                                                "ID_Admob_Bidding",      "TimeResetGetGemByAdsReward"};

// The search result is dereferenced unchecked, so the name must be in Keys. A name added to
// ReadOrder therefore needs its Keys entry too.
const Key& KeyNamed(std::string_view name) {
    return *std::find_if(Keys.begin(), Keys.end(), [name](const Key& k) { return k.name == name; });
}

// Decides whether v survives conversion to the field's type, so that RefrectProperties can cast
// without a further check.
bool Accepts(Range range, double v) {
    if (!std::isfinite(v)) return false;
    // Integers are truncated toward zero; the result must fit.
    const bool fitsInt = v > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
                         v < static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
    switch (range) {
    case Range::AnyInt:
        return fitsInt;
    case Range::NonNegativeInt:
        // The sign is tested after truncation, so -0.5 passes and is stored as 0, while -1.0 is
        // refused.
        return fitsInt && std::trunc(v) >= 0.0;
    case Range::AnyFloat:
        return std::isfinite(static_cast<float>(v));
    case Range::PositiveFloat:
        // The test is made on the float, not the double: 1e-50 is positive as a double but rounds
        // to 0.0f, which would break the rule that the value is above zero.
        return std::isfinite(static_cast<float>(v)) && static_cast<float>(v) > 0.0f;
    }
    return false;
}

} // namespace

void RemoteConfigControl::Awake() {
    instance = this;
    // The text and the id list are static and outlive the component, so each new instance puts
    // them back to a known state. The list then stays empty until LoadData has parsed the stored
    // or built-in text.
    ID_Admob_Bidding = BuiltInIdAdmobBidding;
    AdsManager::IdsAdmobBidding.clear();
}

void RemoteConfigControl::OnDestroy() {
    // Another instance may have replaced this one in its own Awake; the comparison keeps a late
    // destruction from clearing that newer pointer.
    if (instance == this) instance = nullptr;
}

void RemoteConfigControl::Start() {
    // Everything else hangs on this answer. With any status but Available the method stops early:
    // no stored values are loaded, no fetch starts and the ready flags are not set.
    _client->CheckAndFixDependenciesAsync([this](DependencyStatus status) {
        dependencyStatus = status;
        if (status != DependencyStatus::Available) {
            Log::Error("Could not resolve all remote configuration dependencies: {}",
                       DependencyStatusName(status));
            return;
        }
        InitializeTelemetry();
        SceneReferences& refs = SceneReferences::Instance(GetScene());
        if (auto* data = refs.Find<DataManager>()) data->TelemetryIsReady = true;
        if (Analytics::TrackerController* tracker = Analytics::TrackerController::Instance())
            tracker->telemetryIsReady = true;
    });
}

void RemoteConfigControl::InitializeTelemetry() {
    // Loading comes first because the defaults below are read from the fields. A value stored
    // after an earlier fetch is thus handed to the client in place of the table's fallback.
    LoadData();
    std::vector<std::pair<std::string, ConfigDefault>> defaults;
    for (const Key& key : Keys) {
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                // The branches must be chosen at compile time: the lambda is instantiated for each
                // alternative of the variant, and this->*field would not compile for monostate.
                if constexpr (std::is_same_v<F, int Control::*>)
                    defaults.emplace_back(key.name, static_cast<long long>(this->*field));
                else if constexpr (std::is_same_v<F, float Control::*>)
                    defaults.emplace_back(key.name, static_cast<double>(this->*field));
                else
                    defaults.emplace_back(key.name, ID_Admob_Bidding);
            },
            key.field);
    }
    _client->SetDefaultsAsync(defaults);
    Log::Info("RemoteConfig configured and ready!");
    isTelemetryInitialized = true;
    FetchDataAsync();
}

void RemoteConfigControl::LoadData() {
    Prefs& prefs = GetScene().GetPrefs();
    for (const Key& key : Keys) {
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                // Without a stored entry the table's fallback is written, replacing the field's
                // initial value from the class. The double fallback is converted to the field's
                // own type here.
                if constexpr (std::is_same_v<F, int Control::*>)
                    this->*field = prefs.GetInt(key.name, static_cast<int>(key.fallback));
                else if constexpr (std::is_same_v<F, float Control::*>)
                    this->*field = prefs.GetFloat(key.name, static_cast<float>(key.fallback));
                else
                    ID_Admob_Bidding = prefs.GetString(key.name, ID_Admob_Bidding);
            },
            key.field);
    }
    // Must follow the loop, which may have replaced the text that the list is built from.
    ParseIdAdmobBidding();
}

// Writes each key in the table, including those whose remote value was refused; these are stored
// with the value that was kept. LoadData reads the same names and types at the next start.
void RemoteConfigControl::SaveData() {
    Prefs& prefs = GetScene().GetPrefs();
    for (const Key& key : Keys) {
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                if constexpr (std::is_same_v<F, int Control::*>)
                    prefs.SetInt(key.name, this->*field);
                else if constexpr (std::is_same_v<F, float Control::*>)
                    prefs.SetFloat(key.name, this->*field);
                else
                    prefs.SetString(key.name, ID_Admob_Bidding);
            },
            key.field);
    }
}

void RemoteConfigControl::FetchDataAsync() {
    Log::Info("Fetching data...");
    _client->FetchAsync(0.0, [this](TaskState task) { FetchComplete(task); });
}

void RemoteConfigControl::FetchComplete(TaskState task) {
    // The task state only picks the log text. What happens next depends on LastFetchStatus, read
    // from the client below.
    if (task == TaskState::Canceled)
        Log::Info("Fetch canceled.");
    else if (task == TaskState::Faulted)
        Log::Info("Fetch encountered an error.");
    else
        Log::Info("Fetch completed successfully!");

    const ConfigInfo info = _client->Info();
    switch (info.LastFetchStatus) {
    case FetchStatus::Success:
        // Fetched values are read only inside this callback, once activation has been answered,
        // because RefrectProperties asks the client for its current values.
        _client->ActivateAsync([this] {
            Log::Info("Remote data loaded and ready (last fetch time {}).",
                      FormatLocalIso8601(_client->Info().FetchTime));
            RefrectProperties();
        });
        break;
    case FetchStatus::Failure:
        if (info.LastFetchFailureReason == FetchFailureReason::Throttled)
            Log::Info("Fetch throttled until {}", FormatLocalIso8601(info.ThrottledEndTime));
        else if (info.LastFetchFailureReason == FetchFailureReason::Error)
            Log::Info("Fetch failed for unknown reason");
        break;
    case FetchStatus::Pending:
        Log::Info("Latest Fetch call still pending.");
        break;
    }
    // Nothing here waits for the activation callback, so a handler that needs the applied values
    // should look at isDataFetched, which RefrectProperties sets last.
    if (OnFetchDone) OnFetchDone();
}

void RemoteConfigControl::RefrectProperties() {
    for (const char* name : ReadOrder) {
        const Key& key = KeyNamed(name);
        const ConfigValue value = _client->GetValue(name);
        // The text is taken as it comes, with no range check; an empty one leads to an empty id
        // list.
        if (std::holds_alternative<std::monostate>(key.field)) {
            ID_Admob_Bidding = value.StringValue;
            continue;
        }
        const std::optional<double> number = value.DoubleValue();
        // A value that is no number or is out of range affects its own key only: the field keeps
        // what LoadData or an earlier fetch gave it, and the loop goes on.
        if (!number || !Accepts(key.range, *number)) {
            std::visit(
                [&](auto field) {
                    if constexpr (!std::is_same_v<decltype(field), std::monostate>)
                        Log::Warning("Remote value {} = \"{}\" is not usable; kept {}", name,
                                     value.StringValue, this->*field);
                },
                key.field);
            continue;
        }
        std::visit(
            [&](auto field) {
                using F = decltype(field);
                // Truncates the same way as Accepts did, so the cast stays within int: 20.9
                // becomes 20.
                if constexpr (std::is_same_v<F, int Control::*>)
                    this->*field = static_cast<int>(std::trunc(*number));
                else if constexpr (std::is_same_v<F, float Control::*>)
                    this->*field = static_cast<float>(*number);
            },
            key.field);
    }
    ParseIdAdmobBidding();
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (auto* data = refs.Find<DataManager>()) data->LoadRemoveConfigSuccess = true;
    // Saved only after all keys have been handled, so the preferences receive the complete set,
    // and the next start begins from it.
    SaveData();
    isDataFetched = true;
}

void RemoteConfigControl::ParseIdAdmobBidding() {
    std::vector<std::string>& ids = AdsManager::IdsAdmobBidding;
    ids.clear();
    // Without this return the loop would add one empty id for an empty text.
    if (ID_Admob_Bidding.empty()) return;
    std::string text = ID_Admob_Bidding;
    // Spaces are removed from a copy, so the text that SaveData stores stays as received.
    std::erase(text, ' ');
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        // Empty pieces are kept: "a| b||c" gives "a", "b", "" and "c", and a trailing bar adds an
        // empty id at the end.
        ids.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

} // namespace lb
