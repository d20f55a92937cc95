#pragma once
// Stored preferences: a persistent key-value store of ints, floats and texts in one file. Every set
// rewrites the file atomically, so a crash never loses more than the write in flight. A file that
// cannot be read is moved aside (never overwritten) and the store starts empty, saying so in the log.

#include "platform/AtomicFile.h"

#include <map>
#include <string>
#include <variant>

namespace lb {

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    /// An empty store that is never written to disk (for tools and tests that need no file).
    Prefs() = default;
    /// Opens the store kept in `path`, loading what it holds. Never fails: an unreadable file is moved
    /// aside to a name reported by MovedAsidePath() and the store starts empty.
    static Prefs Open(const std::string& path);
    /// The values kept in `path`, in a store that never writes to disk (a trial run on the player's
    /// record). An unreadable file is left where it is and the store starts empty.
    static Prefs OpenReadOnly(const std::string& path);

    /// Typed reads; a missing key or a key of another type gives `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;

    /// Typed writes, each saved to disk before returning. A failed save keeps the value in memory,
    /// logs one error line and leaves the previous file intact.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const { return _values.contains(key); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Every stored key and value, sorted by key.
    const std::map<std::string, Value>& All() const { return _values; }
    /// Where an unreadable file was moved at Open, or empty.
    const std::string& MovedAsidePath() const { return _movedAside; }
    const std::string& Path() const { return _path; }
    /// False when the last save failed.
    bool LastSaveSucceeded() const { return _lastSaveOk; }
    /// Test seam: runs between the durable temporary file and the rename of every save.
    void SetBeforeRenameHook(BeforeRenameHook hook) { _beforeRename = std::move(hook); }

private:
    void Set(const std::string& key, Value value);
    void Save();

    std::string _path;
    std::string _movedAside;
    std::map<std::string, Value> _values;
    BeforeRenameHook _beforeRename;
    bool _lastSaveOk = true;
    bool _writable = true;
};

} // namespace lb
