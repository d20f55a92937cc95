#pragma once
// Stored preferences: a persistent key-value store of ints, floats and texts in one file. Every set
// rewrites the file atomically, so a crash never loses more than the write in flight. What cannot be
// read is kept, never overwritten: a file that is not a store at all is moved aside whole; a single
// malformed entry (wrong type, a float that is not finite, an integer out of range) is moved alone to
// the file's ".rejected" companion with its key and text, and every other entry loads.

#include "platform/files/AtomicFile.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace lb {

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;
    /// The alternatives of Value, for Claim.
    enum class Type { Int, Float, Text };

    /// An empty store that is never written to disk (for tools and tests that need no file).
    Prefs() = default;
    /// Opens the store kept in `path`, loading what it holds. Never fails and never blocks: a file
    /// that is not a readable store (a FIFO or device included) is moved aside to MovedAsidePath()
    /// and the store starts empty; malformed entries are moved to RejectedPath().
    static Prefs Open(const std::string& path);
    /// The values kept in `path`, in a store that never writes to disk (a trial run on the player's
    /// record). An unreadable file is left where it is and the store starts empty.
    static Prefs OpenReadOnly(const std::string& path);

    /// Typed reads; a missing key gives `fallback`. Each claims its key first (see Claim), so a
    /// value of another type is moved aside and also gives `fallback`.
    int GetInt(const std::string& key, int fallback = 0);
    float GetFloat(const std::string& key, float fallback = 0.0f);
    std::string GetString(const std::string& key, const std::string& fallback = {});

    /// Typed writes, each saved to disk before returning (or when the open Batch ends). A failed
    /// save keeps the value in memory, logs one error line and leaves the previous file intact. A
    /// value of another type under the key is moved aside first, in the same write.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const { return _values.contains(key); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// What every typed read and write does first: a value of another type is moved to the
    /// rejected entries with its key and text (and one log line) instead of being read as a default
    /// and overwritten unseen by the next write. Returns false when it had to move one.
    bool Claim(const std::string& key, Type type);

    /// Changes made while a Batch lives reach the disk in one write when the outermost Batch ends, so
    /// that values that belong together (a reward and the flag that it was paid) are never stored apart.
    /// Only the outermost batch writes: an inner one's Commit answers false.
    class Batch {
    public:
        /// What a Commit that did not reach the disk leaves in memory, chosen by who opens the batch.
        enum class OnFailure {
            Keep, // the values stay set and go out with the next save that succeeds
            Undo  // the values return to what they were when the Batch opened
        };
        /// Opens on the main thread at any time; borrows `prefs`, which outlives it (on the stack).
        explicit Batch(Prefs& prefs, OnFailure onFailure = OnFailure::Keep);
        /// Ends the batch as Commit does, unless Commit already has; batches end in reverse order.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Ends it now, once (again: the same answer); true when the file holds every value set so far.
        [[nodiscard]] bool Commit();

    private:
        Prefs& _prefs;
        std::optional<std::map<std::string, Value>> _before; // for Undo
        std::optional<bool> _committed;
    };

    /// Every stored key and value, sorted by key.
    const std::map<std::string, Value>& All() const { return _values; }
    /// Where an unreadable file was moved at Open, or empty.
    const std::string& MovedAsidePath() const { return _movedAside; }
    /// The file that keeps malformed entries: `path` + ".rejected", one JSON line per entry.
    std::string RejectedPath() const { return _path + ".rejected"; }
    const std::string& Path() const { return _path; }
    /// False when the last save failed.
    bool LastSaveSucceeded() const { return _lastSaveOk; }

    /// Called once per store, with a one-line reason, the first time a save fails again on its
    /// immediate retry: progress is then no longer being kept, and the player must be told.
    void SetSaveFailureHandler(std::function<void(const std::string& reason)> handler);
    /// Test seam: runs between the durable temporary file and the rename of every save.
    void SetBeforeRenameHook(BeforeRenameHook hook) { _beforeRename = std::move(hook); }

private:
    void Set(const std::string& key, Value value);
    /// The value under `key` once claimed for `type`, or null.
    const Value* Typed(const std::string& key, Type type);
    void Save();
    bool WriteOnce(std::string& error);
    /// Appends entries to the rejected file; false (with a log line) when that write failed.
    bool KeepRejected(const std::map<std::string, std::string>& entries, const std::string& reason);

    std::string _path;
    std::string _movedAside;
    std::map<std::string, Value> _values;
    BeforeRenameHook _beforeRename;
    std::function<void(const std::string&)> _onSaveFailure;
    std::string _failure; // set once saving has failed on its retry
    bool _notified = false;
    int _batches = 0;
    bool _dirty = false;
    bool _lastSaveOk = true;
    bool _writable = true;
};

} // namespace lb
