/*
 * Keeps typed values in memory and mirrors them to one JSON file, which is rewritten whole when
 * they change. Prefs::Open reads the text, ParseFile and ParseEntry sort it into values and
 * rejects, and what cannot be used is put elsewhere before the store may write again. Typed reads
 * and sets go through Claim, which checks the stored type. Changes end in Save, which writes or,
 * while a Batch is open, only marks the store dirty. If something could not be put aside,
 * _writable turns false and the file on disk stays as it was.
 */
#include "platform/files/Prefs.h"

#include "platform/core/Log.h"
#include "platform/files/BoundedJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace lb {
namespace {

using nlohmann::json;

// File layout: {"version": 1, "entries": {"key": {"int": 3}, "other": {"text": "..."}}}.
// The type tag keeps an int an int across a reload, whatever its value.
constexpr int FileVersion = 1;
constexpr JsonLimits FileLimits{.maxDepth = 8, .maxValues = 1'000'000};

// Indexed by Value::index() and by Type alike, so this order, the variant's alternatives and the
// enum must agree: a float has index 1, Type::Float is 1, and TypeNames[1] is "float".
constexpr const char* TypeNames[] = {"int", "float", "text"};

json EntryOf(const Prefs::Value& v) {
    // The tags written here must match the ones ParseEntry tests for, or saved entries would come
    // back as rejected.
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int>)
                return {{"int", x}};
            else if constexpr (std::is_same_v<T, float>)
                return {{"float", x}};
            else
                return {{"text", x}};
        },
        v);
}

// The two texts part ways in Open: the entry goes to the rejected file, the reason only to the
// log.
struct Rejected {
    std::string entry; // the entry's JSON as read
    std::string reason;
};

// The value of one entry, or why it cannot be one.
std::variant<Prefs::Value, std::string> ParseEntry(const json& entry) {
    // The size test also makes begin() below valid, since an empty object has no first member to
    // read.
    if (!entry.is_object() || entry.size() != 1) return std::string("not a tagged value");
    const auto it = entry.begin();
    const std::string& tag = it.key();
    const json& v = it.value();
    if (tag == "int") {
        // 3.0 is held as floating point, so it is refused here although its value is whole.
        if (!v.is_number_integer()) return std::string("not a whole number");
        // Unsigned beyond int64 does not fit either; nlohmann stores it as unsigned.
        if (v.is_number_unsigned() &&
            v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return std::string("out of the integer range");
        // A value held as unsigned is known to fit by now, so the conversion cannot wrap. The test
        // below still has to catch signed ones such as -2147483649.
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::string("out of the integer range");
        return Prefs::Value(static_cast<int>(i));
    }
    if (tag == "float") {
        // Whole numbers pass too, so {"float": 3} loads as 3.0f.
        if (!v.is_number()) return std::string("not a number");
        const auto f = static_cast<float>(v.get<double>());
        // Tested after narrowing: 1e39 is finite as a double but beyond the float range of about
        // 3.4e38.
        if (!std::isfinite(f)) return std::string("not a finite float");
        return Prefs::Value(f);
    }
    if (tag == "text") {
        if (!v.is_string()) return std::string("not a text");
        return Prefs::Value(v.get<std::string>());
    }
    return "unknown type \"" + tag + "\"";
}

struct ParsedFile {
    std::map<std::string, Prefs::Value> values;
    std::map<std::string, Rejected> rejected;
    std::string error; // the file as a whole is not a store
};

// Failure has two levels: a bad frame sets `error` and leaves both maps empty, while a bad entry
// lands in `rejected` and the loop goes on with the next one.
ParsedFile ParseFile(const std::string& text) {
    ParsedFile out;
    std::string refused;
    const std::optional<json> doc = ParseBoundedJson(text, FileLimits, refused);
    if (!doc) {
        out.error = refused;
        return out;
    }
    if (!doc->is_object()) {
        out.error = "not a JSON object";
        return out;
    }
    const auto version = doc->find("version");
    // The integer test stands before get, which throws on a text; a version of "1" in quotes is
    // refused here instead.
    if (version == doc->end() || !version->is_number_integer() || version->get<int64_t>() != FileVersion) {
        out.error = "no \"version\": 1";
        return out;
    }
    const auto entries = doc->find("entries");
    if (entries == doc->end() || !entries->is_object()) {
        out.error = "no \"entries\" object";
        return out;
    }
    for (const auto& [key, entry] : entries->items()) {
        auto parsed = ParseEntry(entry);
        if (auto* value = std::get_if<Prefs::Value>(&parsed))
            out.values.emplace(key, std::move(*value));
        else
            out.rejected[key] = {entry.dump(), std::get<std::string>(parsed)};
    }
    return out;
}

// Whole seconds since the system clock's epoch, fraction cut off, as text.
std::string Stamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

} // namespace

Prefs Prefs::Open(const std::string& path) {
    Prefs prefs;
    prefs._path = path;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present and does not
    // pass for a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return prefs;
    std::string why;
    ParsedFile parsed;
    if (const auto text = ReadRegularFile(path, why)) {
        parsed = ParseFile(*text);
        why = parsed.error;
    }
    // Once the text was read, `why` holds the parse error, otherwise what ReadRegularFile put
    // there. Empty means the values can be taken over.
    if (why.empty()) {
        prefs._values = std::move(parsed.values);
        if (parsed.rejected.empty()) return prefs;
        std::map<std::string, std::string> entries;
        for (const auto& [key, r] : parsed.rejected) {
            entries[key] = r.entry;
            Log::Error("Preference \"{}\" in {} is malformed ({}): {}; moved it to {}", key, path, r.reason,
                       r.entry, prefs.RejectedPath());
        }
        // Rewritten without them only once they are safe elsewhere.
        if (prefs.KeepRejected(entries, "malformed"))
            prefs.Save();
        else
            prefs._writable = false;
        return prefs;
    }
    const std::string aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        // Without the move the only copy would be overwritten by the next save: refuse to write.
        prefs._writable = false;
        // No handler can be set yet during Open, so the reason is stored for SetSaveFailureHandler
        // to deliver.
        prefs._failure =
            fmt::format("{} is unreadable and could not be moved aside ({})", path, ec.message());
        Log::Error(
            "Preferences file {} is unreadable ({}) and could not be moved aside ({}); nothing will be saved",
            path, why, ec.message());
    } else {
        prefs._movedAside = aside;
        Log::Error(
            "Preferences file {} is unreadable ({}); moved it to {} and started with empty preferences", path,
            why, aside);
    }
    return prefs;
}

Prefs Prefs::OpenReadOnly(const std::string& path) {
    Prefs prefs; // no path: nothing is ever saved
    std::string error;
    if (const auto text = ReadRegularFile(path, error)) {
        ParsedFile parsed = ParseFile(*text);
        // Rejected entries are just left out: this store moves nothing, and the file still holds
        // them.
        if (parsed.error.empty()) prefs._values = std::move(parsed.values);
    }
    return prefs;
}

// Builds the full new content, earlier lines first, because the atomic write replaces the file
// instead of appending to it. The entry is stored as a JSON string, whose line breaks are escaped,
// so a record stays on one line.
bool Prefs::KeepRejected(const std::map<std::string, std::string>& entries, const std::string& reason) {
    std::string text;
    std::string error;
    if (auto existing = ReadRegularFile(RejectedPath(), error)) text = std::move(*existing);
    const std::string stamp = Stamp();
    for (const auto& [key, entry] : entries)
        text += json{{"key", key}, {"entry", entry}, {"reason", reason}, {"time", stamp}}.dump() + "\n";
    if (WriteFileAtomically(RejectedPath(), text, &error)) return true;
    Log::Error("Could not keep malformed preferences aside ({}); the preferences file will not be rewritten",
               error);
    return false;
}

// The copy goes to the rejected file before the value leaves the store, so a crash between the two
// steps leaves the entry in both files, not in neither. If the copy cannot be written, the value
// stays in memory and the store stops writing, which keeps the file's own entry.
bool Prefs::Claim(const std::string& key, Type type) {
    const auto it = _values.find(key);
    if (it == _values.end() || it->second.index() == static_cast<size_t>(type)) return true;
    const std::string entry = EntryOf(it->second).dump();
    Log::Error("Preference \"{}\" holds {} where {} belongs: {}; moved it to {}", key,
               TypeNames[it->second.index()], TypeNames[static_cast<size_t>(type)], entry, RejectedPath());
    // A store without a path has no rejected file to write, so there the value is simply dropped.
    if (_path.empty() ||
        KeepRejected({{key, entry}}, fmt::format("not {}", TypeNames[static_cast<size_t>(type)]))) {
        _values.erase(it);
        Save();
    } else {
        _writable = false;
    }
    return false;
}

int Prefs::GetInt(const std::string& key, int fallback) {
    const Value* v = Typed(key, Type::Int);
    return v ? std::get<int>(*v) : fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
    const Value* v = Typed(key, Type::Float);
    return v ? std::get<float>(*v) : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    const Value* v = Typed(key, Type::Text);
    return v ? std::get<std::string>(*v) : fallback;
}

const Prefs::Value* Prefs::Typed(const std::string& key, Type type) {
    // The lookup has to come after this call, which may erase the key. The result can be ignored
    // because the type is compared again below.
    Claim(key, type);
    const auto it = _values.find(key);
    // Still there when it could not be moved aside: then it stays stored, but is still not this type.
    return it != _values.end() && it->second.index() == static_cast<size_t>(type) ? &it->second : nullptr;
}

void Prefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void Prefs::Set(const std::string& key, Value value) {
    const Batch one(*this); // the move aside and the new value in one write
    Claim(key, static_cast<Type>(value.index()));
    _values[key] = std::move(value);
    // The batch is still open here, so this only marks the store dirty. The write comes when `one`
    // is destroyed, or later if an outer batch is still open.
    Save();
}

void Prefs::DeleteKey(const std::string& key) {
    // Deleting a key that is not there costs no write.
    if (_values.erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
    _values.clear();
    Save();
}

Prefs::Batch::Batch(Prefs& prefs, OnFailure onFailure) : _prefs(prefs) {
    // A copy of the whole map, made only for batches that may have to go back to it.
    if (onFailure == OnFailure::Undo) _before = _prefs._values;
    ++_prefs._batches;
}

Prefs::Batch::~Batch() {
    (void)Commit();
}

bool Prefs::Batch::Commit() {
    // Lets the destructor run after an explicit Commit without lowering the batch count a second
    // time.
    if (_committed) return *_committed;
    // The count must drop before Save is called, or Save would see an open batch and only set the
    // dirty flag again. With two nested batches the inner one takes it from 2 to 1 and writes
    // nothing; the outer one takes it to 0 and writes.
    const bool outermost = --_prefs._batches == 0;
    if (outermost && _prefs._dirty) _prefs.Save();
    // A store without a file keeps everything it is given: nothing can be lost there.
    _committed = outermost && (_prefs._path.empty() || _prefs._lastSaveOk);
    if (!*_committed && _before) _prefs._values = std::move(*_before);
    return *_committed;
}

void Prefs::SetSaveFailureHandler(std::function<void(const std::string&)> handler) {
    _onSaveFailure = std::move(handler);
    // Saving may have failed in Open, before a handler could be set, so a stored reason is
    // delivered at once.
    if (_onSaveFailure && !_failure.empty() && !_notified) {
        _notified = true;
        _onSaveFailure(_failure);
    }
}

// Builds the document from all of _values, so a save that succeeds also carries what an earlier
// failed one left only in memory.
bool Prefs::WriteOnce(std::string& error) {
    json entries = json::object();
    for (const auto& [key, v] : _values)
        entries[key] = EntryOf(v);
    const json doc = {{"version", FileVersion}, {"entries", entries}};
    return WriteFileAtomically(_path, doc.dump(2) + "\n", &error, _beforeRename);
}

void Prefs::Save() {
    if (_path.empty()) return;
    if (_batches > 0) {
        _dirty = true;
        return;
    }
    _dirty = false;
    std::string error;
    if (!_writable)
        error = _failure.empty() ? _path + " is kept unwritten so that what it holds is not lost" : _failure;
    // One retry: a passing hiccup is only logged, a failure that repeats is the player's business.
    _lastSaveOk = _writable && (WriteOnce(error) || WriteOnce(error));
    if (_lastSaveOk) return;
    Log::Error("Could not save preferences: {}", error);
    _failure = error;
    if (_onSaveFailure && !_notified) {
        // Set before the call, so a handler that itself changes a preference and fails to save is
        // not called again from within.
        _notified = true;
        _onSaveFailure(error);
    }
}

} // namespace lb
