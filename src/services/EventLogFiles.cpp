/*
 * Turns analytics and attribution events into JSON objects and hands each, as one line of text, to
 * a JsonLinesFile that appends it to disk. The logging and tracking methods share one path: refuse
 * non-finite numbers, fill an ordered_json in the order its keys should appear, dump it, append.
 * Callers get no result, so a lost event shows at most as a log line.
 */
#include "services/EventLogFiles.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace lb {

using nlohmann::ordered_json;

bool JsonLinesFile::Append(const std::string& line) {
    std::error_code ec;
    // Repeated before each append, so a folder deleted during play comes back. ec goes unread
    // because the append below decides whether the line was written.
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    std::string error;
    if (AppendToRegularFile(_path, line + '\n', RotateBytes, error)) return true;
    if (!_warned) Log::Error("Cannot write events to {} ({}); they are dropped", _path, error);
    // Never cleared, so later failures stay silent even if writes worked in between.
    _warned = true;
    return false;
}

bool JsonLinesFile::Writable() const {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    // Asking creates the folder, so a first start without one can still answer true.
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

namespace {

// JSON has no infinity: it would be written as null, which no reader takes for a number.
bool Finite(std::string_view what, std::string_view field, double value) {
    if (std::isfinite(value)) return true;
    Log::Warning("{}: \"{}\" is not a finite number; the event is dropped", what, field);
    return false;
}

} // namespace

void FileAnalyticsClient::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    // Checked before anything is built: one bad double drops the whole event instead of writing it
    // with a parameter gone.
    for (const AnalyticsParameter& p : parameters)
        if (const double* v = std::get_if<double>(&p.value); v && !Finite(name, p.name, *v)) return;
    ordered_json line;
    line["event"] = name;
    ordered_json params = ordered_json::object();
    // Each alternative keeps its own JSON type. A repeated name keeps its first position and takes
    // the last value.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["parameters"] = std::move(params);
    _file.Append(line.dump());
}

void FileAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Answers before returning, so the caller must be ready for done to run inside this call.
    if (done) done(_file.Writable() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
}

void FileAttributionClient::TrackAdRevenue(const AttributionAdRevenue& record) {
    if (!Finite("ad_revenue", "revenue", record.revenue)) return;
    ordered_json line;
    line["kind"] = "ad_revenue";
    line["source"] = record.source;
    line["revenue"] = record.revenue;
    line["currency"] = record.currency;
    line["network"] = record.network;
    line["unit"] = record.unit;
    line["placement"] = record.placement;
    _file.Append(line.dump());
}

void FileAttributionClient::TrackEvent(const AttributionEvent& event) {
    if (event.revenue && !Finite(event.token, "revenue", *event.revenue)) return;
    ordered_json line;
    line["kind"] = "event";
    line["token"] = event.token;
    // Absent revenue is written as an explicit null, so the key is still there. An event with only
    // a token gives "revenue":null and "partnerParameters":{}.
    line["revenue"] = event.revenue ? ordered_json(*event.revenue) : ordered_json();
    line["currency"] = event.currency;
    ordered_json partner = ordered_json::object();
    for (const auto& [key, value] : event.partnerParameters)
        partner[key] = value;
    line["partnerParameters"] = std::move(partner);
    line["transactionId"] = event.transactionId;
    _file.Append(line.dump());
}

} // namespace lb
