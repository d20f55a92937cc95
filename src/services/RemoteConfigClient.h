#pragma once
// The remote-configuration service as the game sees it, and its local stand-in. The stand-in serves
// the values of a JSON file in the data folder ({"values": {"ads_interval": 30, ...}}); no file means
// the service cannot be reached. Tests inject the dependency status and the next fetch's outcome.
// Completions arrive on the main thread (the stand-in calls them before returning).

#include "platform/core/Clock.h"
#include "services/DependencyStatus.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lb {

/// How a finished asynchronous task ended.
enum class TaskState { Canceled, Faulted, Completed };
enum class FetchStatus { Success, Failure, Pending };
/// Why the last fetch failed; Invalid: no reason given.
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    WallTime ThrottledEndTime{};
    WallTime FetchTime{};
};

/// One value as the service holds it: a text, read as a number where it reads as one.
struct ConfigValue {
    std::string StringValue;
    /// The value as a number; nullopt when the text is not one.
    std::optional<double> DoubleValue() const;
};

using ConfigDefault = std::variant<long long, double, std::string>;

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    /// In-app defaults, served for keys the service does not hold.
    virtual void SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) = 0;
    /// Fetches from the service; values cached for less than `cacheExpirySeconds` are reused.
    virtual void FetchAsync(double cacheExpirySeconds, std::function<void(TaskState)> done) = 0;
    virtual ConfigInfo Info() const = 0;
    /// Makes the last fetched values the ones GetValue serves.
    virtual void ActivateAsync(std::function<void()> done) = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

/// Serves the file at `path`. Malformed files count as a failed fetch (one log line).
class LocalRemoteConfigClient final : public RemoteConfigClient {
public:
    struct FetchOutcome {
        /// Success: the file's values (none when there is no file, which fails instead).
        enum class Kind { FromFile, Failure, Throttled, Pending, Canceled } kind = Kind::FromFile;
        WallTime throttledUntil{};
    };

    explicit LocalRemoteConfigClient(std::string path, std::shared_ptr<const Clock> clock = nullptr);

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaultsAsync(const std::vector<std::pair<std::string, ConfigDefault>>& defaults) override;
    void FetchAsync(double cacheExpirySeconds, std::function<void(TaskState)> done) override;
    ConfigInfo Info() const override { return _info; }
    void ActivateAsync(std::function<void()> done) override;
    ConfigValue GetValue(const std::string& key) const override;

    /// Test seams: what the next dependency check and the next fetches report.
    void InjectDependencyStatus(DependencyStatus status) { _dependency = status; }
    void InjectFetchOutcome(FetchOutcome outcome) { _outcome = outcome; }

private:
    std::string _path;
    std::shared_ptr<const Clock> _clock;
    DependencyStatus _dependency = DependencyStatus::Available;
    FetchOutcome _outcome;
    ConfigInfo _info;
    std::map<std::string, std::string> _defaults, _fetched, _active;
};

} // namespace lb
