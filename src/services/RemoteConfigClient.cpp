/*
 * Serves configuration values from a local JSON file, with injectable outcomes in place of a real
 * service. Values pass through separate maps: FetchAsync fills the fetched one, ActivateAsync
 * copies it to the active one, and GetValue looks there first and then among the defaults. A fetch
 * therefore changes nothing the game reads until it is activated. All values are held as text and
 * turned into numbers on request.
 */
#include "services/RemoteConfigClient.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>

namespace lb {

// The whole text has to be a number: "30" gives 30, while "30s", " 30" and an empty text give
// nullopt, as does a number too large for a double. from_chars ignores the locale, so the decimal
// separator is always a point.
std::optional<double> ConfigValue::DoubleValue() const {
    const char* begin = StringValue.data();
    const char* end = begin + StringValue.size();
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || begin == end) return std::nullopt;
    return value;
}

LocalRemoteConfigClient::LocalRemoteConfigClient(std::string path, std::shared_ptr<const Clock> clock)
    : _path(std::move(path)), _clock(clock ? std::move(clock) : std::make_shared<SystemClock>()) {}

void LocalRemoteConfigClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (done) done(_dependency);
}

void LocalRemoteConfigClient::SetDefaultsAsync(
    const std::vector<std::pair<std::string, ConfigDefault>>& defaults) {
    for (const auto& [key, value] : defaults)
        _defaults[key] = std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    return v;
                else
                    return fmt::format("{}", v);
            },
            value);
}

namespace {

// Fourteen keys fit in a few hundred bytes: a file far beyond that was not written for the game.
constexpr size_t MaxFileBytes = size_t{1} << 20;
constexpr JsonLimits FileLimits{.maxDepth = 16, .maxValues = 100'000};

// The file's values as texts; nullopt (with the reason) when there is no usable file.
std::optional<std::map<std::string, std::string>> ReadValues(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        // FetchAsync compares against this exact word to tell a missing file from a broken one, so
        // the two have to change together.
        why = "unreachable";
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadRegularFile(path, why, MaxFileBytes);
    if (!text) return std::nullopt;
    std::string refused;
    const std::optional<nlohmann::json> doc = ParseBoundedJson(*text, FileLimits, refused);
    if (!doc || !doc->is_object() || !doc->contains("values") || !(*doc)["values"].is_object()) {
        why = fmt::format("{} is not an object with a \"values\" object", path);
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : (*doc)["values"].items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

} // namespace

// The cache time is ignored: with the FromFile outcome each call reads the file anew. Values
// fetched earlier survive a fetch that does not succeed.
void LocalRemoteConfigClient::FetchAsync(double /*cacheExpirySeconds*/, std::function<void(TaskState)> done) {
    using Kind = FetchOutcome::Kind;
    TaskState state = TaskState::Faulted;
    // Reset on each fetch, so that a reason from an earlier one does not linger.
    _info.LastFetchFailureReason = FetchFailureReason::Invalid;
    switch (_outcome.kind) {
    case Kind::FromFile: {
        std::string why;
        if (auto values = ReadValues(_path, why)) {
            _fetched = std::move(*values);
            _info.LastFetchStatus = FetchStatus::Success;
            _info.FetchTime = _clock->Now();
            state = TaskState::Completed;
        } else {
            // A missing file stands for an unreachable service and is not logged.
            if (why != "unreachable") Log::Warning("Remote configuration stand-in: {}", why);
            _info.LastFetchStatus = FetchStatus::Failure;
            _info.LastFetchFailureReason = FetchFailureReason::Error;
        }
        break;
    }
    case Kind::Failure:
        _info.LastFetchStatus = FetchStatus::Failure;
        _info.LastFetchFailureReason = FetchFailureReason::Error;
        break;
    case Kind::Throttled:
        _info.LastFetchStatus = FetchStatus::Failure;
        _info.LastFetchFailureReason = FetchFailureReason::Throttled;
        _info.ThrottledEndTime = _outcome.throttledUntil;
        break;
    case Kind::Pending:
        _info.LastFetchStatus = FetchStatus::Pending;
        break;
    case Kind::Canceled:
        _info.LastFetchStatus = FetchStatus::Failure;
        state = TaskState::Canceled;
        break;
    }
    // Called last, so the callback already sees this fetch's result in Info().
    if (done) done(state);
}

// Copies, so activating again without a new fetch keeps the same values. The whole map is
// replaced: a key gone from the file falls back to its default.
void LocalRemoteConfigClient::ActivateAsync(std::function<void()> done) {
    _active = _fetched;
    if (done) done();
}

// Presence decides, not content: an active empty text still wins over a default. An unknown key
// gives an empty text, whose DoubleValue is nullopt.
ConfigValue LocalRemoteConfigClient::GetValue(const std::string& key) const {
    if (auto it = _active.find(key); it != _active.end()) return {it->second};
    if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second};
    return {};
}

} // namespace lb
