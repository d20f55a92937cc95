/*
 * Loads and saves one Settings value as a JSON file. Tables pair JSON names with members, and
 * Parse and Text walk the same tables, so reading and writing use the same names. Open takes a
 * file whole or not at all: the first bad field makes it move the file aside and keep the
 * defaults. Later, Set replaces the value in memory and Save writes it through Text, unless there
 * is no path or an unreadable file could not be moved away.
 */
#include "platform/files/SettingsFile.h"

#include "platform/core/Log.h"
#include "platform/files/Catalogue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace lb {
namespace {

using nlohmann::ordered_json;

// Parse refuses any other number, so raising this sends existing files aside unless Parse also
// learns to read them.
constexpr int FileVersion = 1;

// The pointer to member lets one loop serve several fields: with &Settings::musicVolume,
// out.*f.member is out.musicVolume.
struct VolumeField {
    const char* name;
    float Settings::*member;
};
constexpr VolumeField VolumeFields[] = {
    {"masterVolume", &Settings::masterVolume},
    {"musicVolume", &Settings::musicVolume},
    {"soundVolume", &Settings::soundVolume},
};
struct SwitchField {
    const char* name;
    bool Settings::*member;
};
constexpr SwitchField SwitchFields[] = {
    {"mute", &Settings::mute},
    {"muteWhenUnfocused", &Settings::muteWhenUnfocused},
    {"fullscreen", &Settings::fullscreen},
    {"reducedMotion", &Settings::reducedMotion},
};
// A number passes when it lies in low..high or equals `also`. For frameCap 0, 20 and 1000 pass and
// 10 does not; interfaceScale's 100 already lies in 50..200, so there it adds nothing.
struct WholeField {
    const char* name;
    int Settings::*member;
    int low, high;
    int also; // below `low`: one more value of its own meaning (the frame cap's 0: the display's pace)
};
constexpr WholeField WholeFields[] = {
    {"interfaceScale", &Settings::interfaceScale, 50, 200, 100},
    {"frameCap", &Settings::frameCap, 20, 1000, 0},
};
struct PlacementField {
    const char* name;
    int WindowPlacement::*member;
    int low, high;
};
// Wide enough for any desktop of several screens; beyond it the file was not written by the game.
constexpr PlacementField PlacementFields[] = {
    {"x", &WindowPlacement::x, -100000, 100000},
    {"y", &WindowPlacement::y, -100000, 100000},
    {"width", &WindowPlacement::width, 1, 100000},
    {"height", &WindowPlacement::height, 1, 100000},
};

// A missing field keeps its default (files of older versions); a present one must be right.
std::string Parse(const std::string& text, Settings& out) {
    // The last argument turns exceptions off: broken text comes back as a discarded value.
    const ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "not JSON";
    if (!doc.is_object()) return "not a JSON object";
    // contains has to come first, because operator[] on a const object requires the key to exist.
    if (!doc.contains("version") || doc["version"] != FileVersion) return "no \"version\": 1";
    // Fields go into `out` as they pass, so after an error it may be half filled and the caller
    // must drop it.
    for (const VolumeField& f : VolumeFields) {
        if (!doc.contains(f.name)) continue;
        const ordered_json& v = doc[f.name];
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
            return fmt::format("\"{}\" is not a number from 0 to 1", f.name);
        out.*f.member = v.get<float>();
    }
    for (const SwitchField& f : SwitchFields) {
        if (!doc.contains(f.name)) continue;
        if (!doc[f.name].is_boolean()) return fmt::format("\"{}\" is not true or false", f.name);
        out.*f.member = doc[f.name].get<bool>();
    }
    if (doc.contains("language")) {
        const ordered_json& v = doc["language"];
        // An empty text is accepted and means the same as a missing field: no language picked.
        if (!v.is_string() || (!v.get<std::string>().empty() && !FindLanguage(v.get<std::string>())))
            return "\"language\" is not one of the game's languages";
        out.language = v.get<std::string>();
    }
    for (const WholeField& f : WholeFields) {
        if (!doc.contains(f.name)) continue;
        const ordered_json& v = doc[f.name];
        if (!v.is_number_integer() ||
            ((v.get<int64_t>() < f.low || v.get<int64_t>() > f.high) && v.get<int64_t>() != f.also))
            return fmt::format("\"{}\" is not {}a whole number from {} to {}", f.name,
                               f.also < f.low ? fmt::format("{} or ", f.also) : "", f.low, f.high);
        out.*f.member = v.get<int>();
    }
    if (doc.contains("window") && !doc["window"].is_null()) {
        const ordered_json& w = doc["window"];
        if (!w.is_object()) return "\"window\" is not an object";
        // Filled apart from `out`, so the window is set only once all four numbers have passed.
        WindowPlacement placement;
        for (const PlacementField& f : PlacementFields) {
            const auto it = w.find(f.name);
            // A missing number is refused here, where a missing top-level field would keep its
            // default; the default width of 0 would be below `low` anyway.
            if (it == w.end() || !it->is_number_integer() || it->get<int64_t>() < f.low ||
                it->get<int64_t>() > f.high)
                return fmt::format("\"window.{}\" is not a whole number from {} to {}", f.name, f.low,
                                   f.high);
            placement.*f.member = it->get<int>();
        }
        out.window = placement;
    }
    return {};
}

// Keys keep the order they are added in. Volumes are rounded to thousandths: 0.8f widens to
// 0.800000011920929, times 1000 rounds to 800, and divided by 1000 gives 0.8.
std::string Text(const Settings& s) {
    ordered_json doc;
    doc["version"] = FileVersion;
    // As the player reads them (0.8, not 0.800000011920929); a float keeps no more than that anyway.
    for (const VolumeField& f : VolumeFields)
        doc[f.name] = std::round(static_cast<double>(s.*f.member) * 1000.0) / 1000.0;
    for (const SwitchField& f : SwitchFields)
        doc[f.name] = s.*f.member;
    // Left out when unset, as the window is below; Parse then keeps the default, so an unset value
    // comes back unset.
    if (!s.language.empty()) doc["language"] = s.language;
    for (const WholeField& f : WholeFields)
        doc[f.name] = s.*f.member;
    if (s.window) {
        ordered_json w;
        for (const PlacementField& f : PlacementFields)
            w[f.name] = (*s.window).*f.member;
        doc["window"] = w;
    }
    return doc.dump(2) + "\n";
}

} // namespace

SettingsFile SettingsFile::Open(const std::string& path) {
    SettingsFile file;
    file._path = path;
    std::error_code ec;
    // Asks about the path itself and not a link's target, so a dangling link is not taken for a
    // first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return file;
    std::string why;
    // Starts as the defaults, which is what fields missing from the file fall back to.
    Settings loaded;
    if (const auto text = ReadRegularFile(path, why)) why = Parse(*text, loaded);
    if (why.empty()) {
        file._settings = loaded;
        return file;
    }
    const std::string aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        // Without the move the only copy would be overwritten by the next save: refuse to write.
        file._writable = false;
        Log::Error("Settings file {} is unreadable ({}) and could not be moved aside ({}); using the default "
                   "settings, and changes will not be saved",
                   path, why, ec.message());
    } else {
        file._movedAside = aside;
        Log::Error(
            "Settings file {} is unreadable ({}); moved it to {} and started with the default settings", path,
            why, aside);
    }
    return file;
}

// Values must already lie within the tables' ranges, since Parse holds them to those at the next
// Open. A change writes the whole of _settings, so it also carries what an earlier failed save
// left in memory.
void SettingsFile::Set(const Settings& settings) {
    if (settings == _settings) return;
    _settings = settings;
    Save();
}

void SettingsFile::Save() {
    if (_path.empty()) return;
    // Open has already logged the reason, so this only records the result. Writing would replace
    // the file that could not be moved.
    if (!_writable) {
        _lastSaveOk = false;
        return;
    }
    std::string error;
    _lastSaveOk = WriteFileAtomically(_path, Text(_settings), &error, _beforeRename);
    if (!_lastSaveOk) Log::Error("Could not save the settings: {}", error);
}

} // namespace lb
