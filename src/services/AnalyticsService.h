#pragma once
// The analytics client with the dependency check of its platform, and the attribution client. Both
// stand-ins append one JSON line per event to a file in the data folder (EventLogFiles.h).

#include "platform/system/AnalyticsClient.h"
#include "services/DependencyStatus.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lb {

class AnalyticsService : public AnalyticsClient {
public:
    /// Reports whether the client can be used; main thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
};

/// Ad revenue as the attribution client takes it.
struct AttributionAdRevenue {
    std::string source; // the mediation platform's source identifier
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

/// A purchase event: built from a token, with revenue, currency, partner parameters and a transaction id.
struct AttributionEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
    std::string transactionId;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void TrackAdRevenue(const AttributionAdRevenue& record) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

} // namespace lb
