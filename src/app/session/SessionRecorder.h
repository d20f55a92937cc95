#pragma once
// Recording a play session as a scripted session that replays it frame for frame: every frame's
// length and every tap and key, written as the script lines that repeat them (ScriptRunner.h), so a bug
// report carries its own reproduction.
//
//   FILE             the script: a header naming the seed and the clock, then the frames and inputs
//   FILE.start/      the data folder as it was before the game opened it
//   FILE.end.json    the player record and the stored preferences when the session ended
//
// A tap becomes `click PATH` when a click on that path would land on the same control, otherwise
// `tap X Y`; a key press becomes `key K`. Frames of exactly 1/60 s (headless, scripts) are counted into
// `frames N` lines, any other length is written as `frame S`. Drags, scroll wheels and typed text are
// not recorded.
//
// Sections: the header · the recorder · replaying

#include "platform/core/Clock.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneSystem.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace lb {

// ---------------------------------------------------------------- the header

/// What a recorded script's header comments say; the replay reads them back.
struct SessionHeader {
    uint64_t seed = 0;
    WallTime clockStart;
};

/// Reads "# seed N" and "# clock T" from the comments before the script's first command; nullopt and
/// one line in `error` when either is missing or malformed.
std::optional<SessionHeader> ReadSessionHeader(const std::string& scriptText, std::string& error);

/// The recorder never writes a line near this long (a frame line with its inputs is a few dozen bytes).
inline constexpr size_t MaxSessionLineBytes = size_t{64} << 10;

struct RecordedSession {
    std::string script;
    SessionHeader header;
};

/// Reads the recorded session at `path` for a replay as every outside file is read: a regular file
/// only (a FIFO, device or folder is refused without blocking), of at most MaxReadBytes, with no line
/// beyond MaxSessionLineBytes and a header. nullopt with one line in `error` naming the file otherwise.
std::optional<RecordedSession> ReadRecordedSession(const std::string& path, std::string& error);

/// The wall clock of a recorded or replayed session: the recorded start plus the scene's unscaled time,
/// so stored times come out the same on every replay.
class SessionClock final : public Clock {
public:
    SessionClock(const Time& time, WallTime start) : _time(time), _start(start) {}
    WallTime Now() const override;

private:
    const Time& _time;
    WallTime _start;
};

// ---------------------------------------------------------------- the recorder

struct SessionRecorderDef {
    std::string path;       // the script to write
    std::string dataFolder; // snapshotted into path + ".start/"
    SessionHeader header;
};

/// A scene system added right after Input and before UiSystem, so it sees each frame's input before any
/// control reacts to it. Begin before the game opens the data folder; Finish once, after the last frame.
class SessionRecorder : public SceneSystem {
public:
    explicit SessionRecorder(SessionRecorderDef def) : _def(std::move(def)) {}

    /// Snapshots the data folder and opens the script; "" or one line saying what failed.
    std::string Begin();
    void OnInput(Scene& scene) override;
    /// Writes the frames still counted and FILE.end.json; "" or one line saying what failed.
    std::string Finish(Scene& scene);

private:
    void FlushFrames();

    SessionRecorderDef _def;
    std::ofstream _out;
    int64_t _pendingFrames = 0; // frames of 1/60 s not written yet
    std::string _pressedPath;   // what the current press would click ("" for a bare tap)
    bool _pressed = false;
    bool _focused = true;
    bool _finished = false;
};

// ---------------------------------------------------------------- replaying

/// The first difference between a recorded end state and a replayed one ("data.Coin: recorded 120,
/// replayed 140"), or "" when they are equal.
std::string FirstDifference(const nlohmann::ordered_json& recorded, const nlohmann::ordered_json& replayed,
                            const std::string& path = {});

/// Makes a fresh temporary data folder holding a copy of `script` + ".start/"; "" on failure with
/// `error` set.
std::string PrepareReplayFolder(const std::string& script, std::string& error);

} // namespace lb
