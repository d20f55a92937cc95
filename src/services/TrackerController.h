#pragma once
// Structured analytics events built from records: each present property whose text is not "NONE"
// becomes a parameter, in declaration order; the first collected value names the event. The one
// record of the game is the advertisement status.

#include "platform/scene/Component.h"
#include "services/AnalyticsService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lb::Analytics {

enum class EVENT_NAME { ad_status };
enum class STATUS_INTERNET { NONE, _yes, _no };
enum class ACTION_NAME { NONE, _force_ads, _ads_reward };
enum class STATUS_RESULT { NONE, _fail, _succeed };

/// The advertisement status record, sent as "ad_status".
struct Feature_AD_STATUS {
    EVENT_NAME eventName = EVENT_NAME::ad_status;
    std::optional<std::string> status_Ad_position; // absent: left out of the event
    STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;
    ACTION_NAME action_name = ACTION_NAME::NONE;
    STATUS_RESULT status_result = STATUS_RESULT::NONE;

    /// Every property's name and text form (enumerations by member name), in declaration order.
    std::vector<std::pair<std::string_view, std::optional<std::string>>> Properties() const;
};

/// Scene component; the first one started is the live instance. Events are dropped until
/// telemetryIsReady (its own dependency check or the remote configuration sets it).
class TrackerController : public Component {
public:
    explicit TrackerController(std::shared_ptr<AnalyticsService> client) : _client(std::move(client)) {}

    static TrackerController* Instance() { return _instance; }

    bool telemetryIsReady = false;
    bool enableLog = true;
    static constexpr std::string_view _null = "NONE";

    /// Sends `record` as one event (nothing while not ready).
    void LogEvent(const Feature_AD_STATUS& record);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline TrackerController* _instance = nullptr;
    std::shared_ptr<AnalyticsService> _client;
};

/// Forwards to the live tracker; nothing happens while there is none.
struct Tracker {
    static void LogEvent(const Feature_AD_STATUS& record) {
        if (TrackerController* tracker = TrackerController::Instance()) tracker->LogEvent(record);
    }
};

} // namespace lb::Analytics
