#include "services/EventLogFiles.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace lb {

using nlohmann::ordered_json;

bool JsonLinesFile::Append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), ec);
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    out << line << '\n';
    out.flush();
    if (out) return true;
    if (!_warned) Log::Error("Cannot write events to {}; they are dropped", _path);
    _warned = true;
    return false;
}

bool JsonLinesFile::Writable() const {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

void FileAnalyticsClient::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    ordered_json line;
    line["event"] = name;
    ordered_json params = ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["parameters"] = std::move(params);
    _file.Append(line.dump());
}

void FileAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (done) done(_file.Writable() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
}

void FileAttributionClient::TrackAdRevenue(const AttributionAdRevenue& record) {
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
    ordered_json line;
    line["kind"] = "event";
    line["token"] = event.token;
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
