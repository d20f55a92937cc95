#pragma once
// Local stand-ins of the analytics and attribution services: each event becomes one JSON line
// appended to a file (events/analytics.jsonl, events/attribution.jsonl in the data folder), written
// and flushed before the call returns. A file that reaches RotateBytes becomes FILE.1, replacing the
// older one. A file that cannot be written loses its events with one log line, once; the game goes on.

#include "services/AnalyticsService.h"

#include <cstddef>
#include <string>

namespace lb {

/// Appends lines to one file, creating its folder.
class JsonLinesFile {
public:
    /// A file never grows past this; what was before is kept one generation.
    static constexpr size_t RotateBytes = size_t{1} << 20;

    explicit JsonLinesFile(std::string path) : _path(std::move(path)) {}
    /// False (and one log line the first time) when the line could not be written.
    bool Append(const std::string& line);
    bool Writable() const;
    const std::string& Path() const { return _path; }

private:
    std::string _path;
    bool _warned = false;
};

/// {"event": NAME, "parameters": {NAME: VALUE, ...}} per event, parameters in their order.
class FileAnalyticsClient final : public AnalyticsService {
public:
    explicit FileAnalyticsClient(std::string path) : _file(std::move(path)) {}
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters = {}) override;
    /// Available while the file's folder can be written.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

private:
    JsonLinesFile _file;
};

/// {"kind": "ad_revenue", ...} and {"kind": "event", ...} lines.
class FileAttributionClient final : public AttributionClient {
public:
    explicit FileAttributionClient(std::string path) : _file(std::move(path)) {}
    void TrackAdRevenue(const AttributionAdRevenue& record) override;
    void TrackEvent(const AttributionEvent& event) override;

private:
    JsonLinesFile _file;
};

} // namespace lb
