/*
 * Turns an advertisement status record into one analytics event. Properties lists the record's
 * fields as name and text pairs, and LogEvent drops the empty ones, takes the first text left as
 * the event's name and sends the others as parameters. Nothing is sent until telemetryIsReady is
 * set.
 */
#include "services/TrackerController.h"

#include "platform/core/Log.h"

namespace lb::Analytics {
namespace {

// The enum value is the index, so each table must list its texts in the order of the enumerators.
template <typename E, size_t N> std::string Name(E value, const std::string_view (&names)[N]) {
    return std::string(names[static_cast<size_t>(value)]);
}

} // namespace

std::vector<std::pair<std::string_view, std::optional<std::string>>> Feature_AD_STATUS::Properties() const {
    static constexpr std::string_view events[] = {"ad_status"};
    static constexpr std::string_view internet[] = {"NONE", "_yes", "_no"};
    static constexpr std::string_view actions[] = {"NONE", "_force_ads", "_ads_reward"};
    static constexpr std::string_view results[] = {"NONE", "_fail", "_succeed"};
    // eventName must stay first, because LogEvent uses the first value as the event's name.
    return {{"eventName", Name(eventName, events)},
            {"status_Ad_position", status_Ad_position},
            {"status_internet", Name(status_internet, internet)},
            {"action_name", Name(action_name, actions)},
            {"status_result", Name(status_result, results)}};
}

void TrackerController::Awake() {
    if (!_instance) _instance = this;
}

void TrackerController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void TrackerController::Start() {
    _client->CheckAndFixDependenciesAsync([this](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            telemetryIsReady = true;
            return;
        }
        Log::Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
        Log::Error("google rc failed");
    });
}

void TrackerController::LogEvent(const Feature_AD_STATUS& record) {
    if (!telemetryIsReady) return;
    std::vector<std::string> names, values;
    for (auto& [name, value] : record.Properties()) {
        // Names and values are skipped together, so equal indexes still belong to one property.
        if (!value || *value == _null) continue;
        names.emplace_back(name);
        values.push_back(*value);
    }
    if (values.empty()) return;
    std::vector<AnalyticsParameter> parameters;
    // Starts at 1 because value 0 is the event name. With _yes, _force_ads and the rest unset,
    // "ad_status" goes out with two parameters.
    for (size_t i = 1; i < values.size(); ++i)
        parameters.push_back({names[i], values[i]});
    _client->LogEvent(values[0], std::move(parameters));
}

} // namespace lb::Analytics
