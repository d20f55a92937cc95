/*
 * Fills a ServiceSettings from two JSON files, the second laid over the first. LoadServiceSettings
 * reads and parses each file through ReadText and Parse, then passes the document to Apply, which
 * copies it field by field with Read. Because Read leaves a target alone when its field is absent
 * or mistyped, the same Apply serves both the complete built-in file and a partial file in the
 * data folder. Faults in the built-in file are returned as errors, while those in the data file
 * are only logged.
 */
#include "services/ServiceSettings.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>

namespace lb {
namespace {

using nlohmann::json;

// Reads `field` of `object` into `out` when present and of the right type; otherwise leaves `out`,
// naming the field (never its value) in `problem`.
template <typename T> void Read(const json& object, const char* field, T& out, std::string& problem) {
    // An absent field is no problem, which is what lets a data file list only the settings it
    // changes.
    if (!object.is_object() || !object.contains(field)) return;
    const json& v = object[field];
    // The bool branch must stand before the integral one, since bool is an integral type too.
    // Integers must be written as such and lie between 0 and the type's maximum: 2 is accepted,
    // while 2.0 and -1 are refused.
    const bool ok = [&] {
        if constexpr (std::is_same_v<T, bool>)
            return v.is_boolean();
        else if constexpr (std::is_same_v<T, std::string>)
            return v.is_string();
        else if constexpr (std::is_integral_v<T>)
            return v.is_number_integer() && v.get<long long>() >= 0 &&
                   v.get<long long>() <= std::numeric_limits<T>::max();
        else
            // Every number here is a float somewhere on its way (seconds, revenue summed in the
            // preferences): beyond a float's range it would become infinite, and be stored as null.
            return v.is_number() && std::isfinite(v.get<double>()) &&
                   std::abs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
    }();
    if (ok)
        out = v.get<T>();
    else if (problem.empty())
        problem = field;
}

// Returns a copy of the section, or an empty object when it is missing, so that the reads that
// follow find nothing and keep their targets.
json Section(const json& doc, const char* name) {
    return doc.is_object() && doc.contains(name) ? doc[name] : json::object();
}

// Overwrites only what doc supplies, so the order of calls sets the precedence: the later document
// wins. The names in quotes are the file's keys, and a renamed key would leave its setting unread
// without a message.
void Apply(const json& doc, ServiceSettings& s, std::string& problem) {
    const json ids = Section(doc, "identifiers");
    ServiceIdentifiers& i = s.identifiers;
    Read(ids, "SdkKey", i.SdkKey, problem);
    Read(ids, "InterstitialAdUnitId", i.InterstitialAdUnitId, problem);
    Read(ids, "RewardedAdUnitId", i.RewardedAdUnitId, problem);
    Read(ids, "BannerAdUnitId", i.BannerAdUnitId, problem);
    Read(ids, "AttributionPurchaseToken", i.AttributionPurchaseToken, problem);
    Read(ids, "EnvironmentName", i.EnvironmentName, problem);
    Read(ids, "ApplicationIdentifier", i.ApplicationIdentifier, problem);
    Read(doc, "ratingPage", s.ratingPage, problem);
    Read(doc, "mediationPlatform", s.mediationPlatform, problem);
    Read(doc, "attributionSource", s.attributionSource, problem);
    Read(doc, "networkReachable", s.networkReachable, problem);

    const json ads = Section(doc, "ads");
    AdsStandInSettings& a = s.ads;
    Read(ads, "loadSeconds", a.loadSeconds, problem);
    Read(ads, "rewardSeconds", a.rewardSeconds, problem);
    Read(ads, "interstitialSeconds", a.interstitialSeconds, problem);
    Read(ads, "rewardedReady", a.rewardedReady, problem);
    Read(ads, "interstitialReady", a.interstitialReady, problem);
    Read(ads, "interstitialLoadFailures", a.interstitialLoadFailures, problem);
    Read(ads, "rewardedLoadFailures", a.rewardedLoadFailures, problem);
    Read(ads, "bannerLoadFailures", a.bannerLoadFailures, problem);
    Read(ads, "interstitialDisplayFailures", a.interstitialDisplayFailures, problem);
    Read(ads, "rewardedDisplayFailures", a.rewardedDisplayFailures, problem);
    Read(ads, "rewardAfterClose", a.rewardAfterClose, problem);
    Read(ads, "impressionRevenue", a.impressionRevenue, problem);
    Read(ads, "impressionNetwork", a.impressionNetwork, problem);
    Read(ads, "impressionNetworkPlacement", a.impressionNetworkPlacement, problem);

    const json store = Section(doc, "store");
    Read(store, "available", s.store.available, problem);
    Read(store, "currency", s.store.currency, problem);
    Read(store, "purchaseFailure", s.store.purchaseFailure, problem);
    Read(store, "failureWithDescription", s.store.failureWithDescription, problem);
    Read(store, "servicesFailure", s.store.servicesFailure, problem);
    const json products = Section(store, "products");
    // The type is checked first because items() would also walk an array, giving its indexes "0",
    // "1" and so on as product ids.
    if (products.is_object())
        for (const auto& [id, product] : products.items()) {
            // Indexing the map finds the product or creates it. A data file that gives only a
            // price for a known id thus keeps the built-in title and price text, and it can add
            // products but not remove them.
            StoreProductSettings& p = s.store.products[id];
            Read(product, "price", p.price, problem);
            Read(product, "priceText", p.priceText, problem);
            Read(product, "title", p.title, problem);
        }
}

// The built-in file is under 2 KB; a settings file a thousand times that was not written for the game.
constexpr size_t MaxFileBytes = size_t{2} << 20;
constexpr JsonLimits FileLimits{.maxDepth = 16, .maxValues = 100'000};

// The text at `path`; `exists` false when there is nothing there, `why` set when it is refused.
std::string ReadText(const std::string& path, bool& exists, std::string& why) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // existing, and LoadServiceSettings does not take the path for a free one to write to.
    exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    if (!exists) return {};
    // A refused file gives an empty text with why set, so callers must test why before they judge
    // the text.
    return ReadRegularFile(path, why, MaxFileBytes).value_or(std::string());
}

// Turns a refusal into a discarded value and drops the reason; callers test is_discarded and word
// their own message.
json Parse(const std::string& text) {
    std::string refused;
    std::optional<json> doc = ParseBoundedJson(text, FileLimits, refused);
    return doc ? std::move(*doc) : json(json::value_t::discarded);
}

} // namespace

std::string LoadServiceSettings(const std::string& defaultsPath, const std::string& dataFolder,
                                ServiceSettings& out) {
    bool exists = false;
    std::string why;
    const std::string builtIn = ReadText(defaultsPath, exists, why);
    const json defaults = Parse(builtIn);
    if (!why.empty()) return why;
    if (!exists || defaults.is_discarded() || !defaults.is_object())
        return fmt::format("{}: not a readable settings object", defaultsPath);
    std::string problem;
    // Fills out directly, so after the error return below it may hold some of the file's values.
    Apply(defaults, out, problem);
    if (!problem.empty()) return fmt::format("{}: field \"{}\" has the wrong type", defaultsPath, problem);
    // Without a data folder the built-in settings are final and no file is written.
    if (dataFolder.empty()) return {};

    const std::string path = (std::filesystem::path(dataFolder) / "services.json").string();
    const std::string text = ReadText(path, exists, why);
    if (!why.empty()) {
        Log::Warning("The service settings {} are refused ({}); using the built-in settings", path, why);
        return {};
    }
    if (!exists) {
        // The raw text is written rather than the parsed values, so the new file matches the
        // built-in one exactly. A failed write costs only a warning, as out already holds these
        // settings.
        if (std::string error; !WriteFileAtomically(path, builtIn, &error))
            Log::Warning("Could not write the service settings {}: {}", path, error);
        return {};
    }
    const json doc = Parse(text);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("The service settings {} are not a JSON object; using the built-in settings", path);
        return {};
    }
    // problem is still empty here, since a fault in the defaults has returned already. A file
    // holding {"ads": {"loadSeconds": 2}} changes that one number and leaves the rest built in.
    Apply(doc, out, problem);
    if (!problem.empty())
        Log::Warning("The service settings {}: field \"{}\" has the wrong type; kept its built-in value",
                     path, problem);
    return {};
}

} // namespace lb
