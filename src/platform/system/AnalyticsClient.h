#pragma once
// The analytics client the game sends named events to. The local implementation that writes events
// to the data folder comes with the services; until then RecordingAnalyticsClient keeps them in memory.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lb {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    /// Sends one event; main thread only.
    virtual void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) = 0;
};

/// Keeps every event sent, in order.
class RecordingAnalyticsClient final : public AnalyticsClient {
public:
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override {
        _events.push_back({std::string(name), std::move(parameters)});
    }
    const std::vector<AnalyticsEvent>& Events() const { return _events; }

private:
    std::vector<AnalyticsEvent> _events;
};

} // namespace lb
