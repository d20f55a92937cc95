/*
 * Keeps typed values in a map and mirrors changes to a versioned JSON file. Open parses the file
 * into the map; the setters go through Set, which stores the value and calls Save, and Save writes
 * the whole map again through WriteFileAtomically. ParseEntry and Save must agree on the type
 * tags, or the next Open would reject the file. An empty path turns saving off, and a cleared
 * _writable makes every save fail without touching the disk.
 */
#include "platform/Prefs.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>

namespace lb {
namespace {

using nlohmann::json;

// File layout: {"version": 1, "entries": {"key": {"int": 3}, "other": {"text": "..."}}}.
// The type tag keeps an int an int across a reload, whatever its value.
constexpr int FileVersion = 1;

std::optional<Prefs::Value> ParseEntry(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto it = entry.begin();
    const std::string& tag = it.key();
    const json& v = it.value();
    if (tag == "int" && v.is_number_integer()) return Prefs::Value(v.get<int>());
    // Accepts whole numbers too, so {"float": 2} loads as 2.0, while the int tag above refuses
    // 2.5.
    if (tag == "float" && v.is_number()) return Prefs::Value(v.get<float>());
    if (tag == "text" && v.is_string()) return Prefs::Value(v.get<std::string>());
    return std::nullopt;
}

std::optional<std::map<std::string, Prefs::Value>> ParseFile(const std::string& text) {
    // With exceptions switched off, malformed text gives a discarded value, which the next line
    // turns into nullopt.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || doc.value("version", 0) != FileVersion) return std::nullopt;
    const auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) return std::nullopt;
    std::map<std::string, Prefs::Value> values;
    for (const auto& [key, entry] : entries->items()) {
        auto v = ParseEntry(entry);
        // One bad entry rejects the whole file. Skipping it instead would let the next save drop
        // it for good.
        if (!v) return std::nullopt;
        values.emplace(key, std::move(*v));
    }
    return values;
}

std::string AsideName(const std::string& path) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    std::string candidate = path + ".unreadable-" + std::to_string(stamp);
    // Counts up until the name is free, because a rename may replace an existing file: with stamp
    // 100 taken, the next tries end in -100-1 and -100-2.
    for (int i = 1; std::filesystem::exists(candidate); ++i)
        candidate = path + ".unreadable-" + std::to_string(stamp) + "-" + std::to_string(i);
    return candidate;
}

} // namespace

Prefs Prefs::Open(const std::string& path) {
    Prefs prefs;
    prefs._path = path;
    std::error_code ec;
    // A missing file is the normal first start: the store is empty, keeps its path and creates the
    // file at the first save.
    if (!std::filesystem::exists(path, ec)) return prefs;
    const auto text = ReadWholeFile(path);
    // Failing to read and failing to parse both end as nullopt and take the same way below.
    auto values = text ? ParseFile(*text) : std::nullopt;
    if (values) {
        prefs._values = std::move(*values);
        return prefs;
    }
    const std::string aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        // Without the move the only copy would be overwritten by the next save: refuse to write.
        prefs._writable = false;
        Log::Error("Preferences file {} is unreadable and could not be moved aside ({}); nothing will be saved",
                   path, ec.message());
    } else {
        prefs._movedAside = aside;
        Log::Error("Preferences file {} is unreadable; moved it to {} and started with empty preferences", path,
                   aside);
    }
    return prefs;
}

Prefs Prefs::OpenReadOnly(const std::string& path) {
    Prefs prefs; // no path: nothing is ever saved
    if (const auto text = ReadWholeFile(path))
        if (auto values = ParseFile(*text)) prefs._values = std::move(*values);
    return prefs;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    const auto it = _values.find(key);
    // No conversion between types: a key stored as a float gives the fallback here, even when its
    // value is whole.
    return it != _values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    const auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                             : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : fallback;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void Prefs::Set(const std::string& key, Value value) {
    // Replaces the old value whatever its type was, so SetString on an int key turns it into a
    // text.
    _values[key] = std::move(value);
    Save();
}

void Prefs::DeleteKey(const std::string& key) {
    // Deleting an unknown key changes nothing, so the file is not rewritten.
    if (_values.erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
    _values.clear();
    Save();
}

void Prefs::Save() {
    // Stores without a file leave _lastSaveOk at true, since not saving is no failure for them.
    if (_path.empty()) return;
    if (!_writable) {
        _lastSaveOk = false;
        return;
    }
    json entries = json::object();
    for (const auto& [key, v] : _values) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                // The double braces build an object with one pair: key "hp" with int 3 becomes
                // {"hp": {"int": 3}}, the single-tag shape that ParseEntry demands.
                if constexpr (std::is_same_v<T, int>) entries[key] = {{"int", x}};
                else if constexpr (std::is_same_v<T, float>) entries[key] = {{"float", x}};
                else entries[key] = {{"text", x}};
            },
            v);
    }
    const json doc = {{"version", FileVersion}, {"entries", entries}};
    std::string error;
    _lastSaveOk = WriteFileAtomically(_path, doc.dump(2) + "\n", &error, _beforeRename);
    // The value stays in the map, so the next successful save writes it as well.
    if (!_lastSaveOk) Log::Error("Could not save preferences: {}", error);
}

} // namespace lb
