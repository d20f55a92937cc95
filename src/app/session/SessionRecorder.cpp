/*
 * Turns a running scene's frames and inputs into script lines, and reads such a script back for a
 * replay. Begin must come first: it snapshots the data folder and writes the header. OnInput then
 * counts plain frames in _pendingFrames and writes that count out before any other line, so the
 * script keeps the order of play, and Finish adds the last count and the end state. For a replay,
 * ReadRecordedSession gives the script with its seed and clock, PrepareReplayFolder copies the
 * snapshot, and FirstDifference compares two end states.
 */
#include "app/session/SessionRecorder.h"

#include "app/session/ScriptRunner.h"
#include "platform/files/AtomicFile.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace lb {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the header

namespace {

// Begin writes these tags and ReadSessionHeader looks for them; the value starts right after the
// trailing space.
constexpr std::string_view SeedTag = "# seed ";
constexpr std::string_view ClockTag = "# clock ";

// Logs and locks belong to the run, not to the player's state.
bool IsRunFile(const std::string& name) {
    // The prefix test also covers longer names such as game.log.1.
    return name.starts_with("game.log") || name.ends_with(".lock");
}

// Copies only the regular files directly inside `from`; subfolders are skipped. Files already in
// `to` are overwritten or left, never removed. Returns "" or one line saying what failed.
std::string CopyFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return fmt::format("{}: cannot be created ({})", to.string(), ec.message());
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file() || IsRunFile(entry.path().filename().string())) continue;
        fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) return fmt::format("{}: cannot be copied ({})", entry.path().string(), ec.message());
    }
    // A folder that cannot be opened gives an empty loop with ec set, so that error shows only
    // here.
    if (ec) return fmt::format("{}: cannot be read ({})", from.string(), ec.message());
    return {};
}

} // namespace

std::optional<SessionHeader> ReadSessionHeader(const std::string& scriptText, std::string& error) {
    std::optional<uint64_t> seed;
    std::optional<WallTime> clock;
    for (size_t start = 0; start < scriptText.size();) {
        // The last line may lack a newline: find then gives npos, which is cut to the size, and
        // start moves past the end to stop the loop.
        const size_t end = std::min(scriptText.find('\n', start), scriptText.size());
        const std::string_view line = std::string_view(scriptText).substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        if (line.front() != '#') break; // the header ends with the first command
        if (line.starts_with(SeedTag)) {
            const std::string_view text = line.substr(SeedTag.size());
            uint64_t value = 0;
            const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The number must fill the rest of the line: "# seed 42" gives 42, while "# seed 42x"
            // stops one character short and is ignored.
            if (ec == std::errc() && p == text.data() + text.size()) seed = value;
        } else if (line.starts_with(ClockTag)) {
            clock = ParseIso8601(line.substr(ClockTag.size()));
        }
    }
    if (!seed || !clock) {
        error = "is not a recorded session (its header lacks \"# seed N\" or \"# clock T\")";
        return std::nullopt;
    }
    return SessionHeader{*seed, *clock};
}

std::optional<RecordedSession> ReadRecordedSession(const std::string& path, std::string& error) {
    std::string why;
    std::optional<std::string> text = ReadRegularFile(path, why);
    if (!text) {
        error = fmt::format("{}: the recorded session cannot be read: {}", path, why);
        return std::nullopt;
    }
    size_t line = 1;
    for (size_t start = 0; start < text->size(); ++line) {
        const size_t end = std::min(text->find('\n', start), text->size());
        // The newline is not counted, so a line of exactly 65536 bytes still passes.
        if (end - start > MaxSessionLineBytes) {
            error = fmt::format("{}:{}: a line of more than {} KB is no recorded session", path, line,
                                MaxSessionLineBytes >> 10);
            return std::nullopt;
        }
        start = end + 1;
    }
    const std::optional<SessionHeader> header = ReadSessionHeader(*text, why);
    if (!header) {
        error = fmt::format("{}: {}", path, why);
        return std::nullopt;
    }
    return RecordedSession{std::move(*text), *header};
}

// Depends on nothing but the start and the scene's time, so equal frame lengths give equal times.
// The cast drops whatever is finer than one tick of WallTime.
WallTime SessionClock::Now() const {
    const auto elapsed = std::chrono::duration<double>(_time.UnscaledNow());
    return _start + std::chrono::duration_cast<WallTime::duration>(elapsed);
}

// ---------------------------------------------------------------- the recorder

std::string SessionRecorder::Begin() {
    // CopyFolder removes nothing, so files of an earlier recording would otherwise mix into this
    // snapshot.
    const fs::path start = _def.path + ".start";
    std::error_code ec;
    fs::remove_all(start, ec);
    // Done before the script is opened: opening truncates it, and a failed snapshot should leave
    // an existing recording as it was.
    if (std::string problem = CopyFolder(_def.dataFolder, start); !problem.empty()) return problem;
    _out.open(_def.path, std::ios::trunc);
    if (!_out) return fmt::format("{}: cannot be written", _def.path);
    const std::string clock = FormatLocalIso8601(_def.header.clockStart);
    _out << "# A recorded Lanekeep session. Replay it with: lanekeep --replay " << _def.path << " --verify\n"
         << SeedTag << _def.header.seed << "\n"
         << ClockTag << clock << "\n"
         << "# The data folder it started from: " << start.string() << "/\n";
    // A buffered write may fail only when it reaches the file, so flush before testing the stream.
    _out.flush();
    return _out ? std::string() : fmt::format("{}: cannot be written", _def.path);
}

// Must run before any other line is written, or the counted frames would replay after it.
void SessionRecorder::FlushFrames() {
    if (_pendingFrames > 0) _out << "frames " << _pendingFrames << "\n";
    _pendingFrames = 0;
}

void SessionRecorder::OnInput(Scene& scene) {
    if (_finished) return;
    const Input* input = scene.GetSystem<Input>();
    std::vector<std::string> inputs;
    if (input) {
        for (const PointerEvent& e : input->PointerEvents()) {
            if (e.action == PointerAction::Down) {
                // As the interface does: what is under the press decides what the release may click.
                _pressed = true;
                _pressedPath = ScriptRunner::ClickPathAt(scene, e.position);
            } else if (e.action == PointerAction::Up && _pressed) {
                _pressed = false;
                const std::string path = ScriptRunner::ClickPathAt(scene, e.position);
                // Two bare taps both have an empty path and would compare equal, so the empty case
                // is ruled out first.
                if (!path.empty() && path == _pressedPath)
                    inputs.push_back("click " + path);
                else
                    inputs.push_back(fmt::format("tap {} {}", e.position.x, e.position.y));
            }
        }
        for (const Input::KeyEvent& k : input->KeyEvents()) {
            // Shift matters only around Tab, and is written with it.
            if (!k.down || k.key == Key::Shift) continue;
            // Gamepad buttons arrive as key events too. A key that neither function can name is
            // left out.
            if (const std::string pad = ScriptRunner::PadName(k.key); !pad.empty())
                inputs.push_back("pad " + pad);
            else if (const std::string name = ScriptRunner::KeyName(k.key); !name.empty())
                inputs.push_back((k.key == Key::Tab && input->GetKey(Key::Shift) ? "key Shift+" : "key ") +
                                 name);
        }
        if (input->StickMovedThisFrame())
            inputs.push_back(fmt::format("stick {} {}", input->Stick().x, input->Stick().y));
        // The window losing the focus pauses a battle: the replay must lose it at the same frame.
        if (input->FocusLostThisFrame()) inputs.push_back("focus off");
        // Covers a loss and return within one frame, written off then on, and a return in a later
        // frame, which _focused remembers.
        if (input->Focused() && (input->FocusLostThisFrame() || !_focused)) inputs.push_back("focus on");
        _focused = input->Focused();
    }

    const float seconds = scene.GetTime().UnscaledDeltaTime();
    // Exact on purpose: a length merely close to 1/60 s must be written out, or the replay's clock
    // would drift from this one.
    const bool standard = seconds == ScriptRunner::FrameSeconds;
    if (inputs.empty() && standard) {
        ++_pendingFrames;
        return;
    }
    FlushFrames();
    // Several inputs need the frame form even at the standard length, to stay in one frame: "frame
    // 0.016666668 key 1; tap 10 20".
    if (standard && inputs.size() == 1) {
        _out << inputs.front() << "\n";
    } else {
        // The shortest text that reads back as the same float, so the replay's clock is this one.
        _out << fmt::format("frame {}", seconds);
        for (size_t i = 0; i < inputs.size(); ++i)
            _out << (i == 0 ? " " : "; ") << inputs[i];
        _out << "\n";
    }
    // If the game dies, the script survives up to this line; only frames still being counted are
    // lost.
    _out.flush();
}

std::string SessionRecorder::Finish(Scene& scene) {
    if (_finished) return {};
    // Set first, so that a later OnInput or a second Finish writes nothing.
    _finished = true;
    FlushFrames();
    _out.flush();
    // Stream errors stick, so this also catches a write that failed earlier in the session.
    const bool scriptOk = static_cast<bool>(_out);
    _out.close();
    if (!scriptOk) return fmt::format("{}: cannot be written", _def.path);
    std::string error;
    const std::string end = _def.path + ".end.json";
    if (!WriteFileAtomically(end, ScriptRunner::RecordState(scene).dump(2) + "\n", &error))
        return fmt::format("{}: {}", end, error);
    return {};
}

// ---------------------------------------------------------------- replaying

std::string FirstDifference(const nlohmann::ordered_json& recorded, const nlohmann::ordered_json& replayed,
                            const std::string& path) {
    const auto name = [&path](const std::string& key) { return path.empty() ? key : path + "." + key; };
    // Goes depth first in the recorded key order; keys found only in the replay are reported after
    // all recorded ones match.
    if (recorded.is_object() && replayed.is_object()) {
        for (const auto& [key, value] : recorded.items()) {
            if (!replayed.contains(key))
                return fmt::format("{}: recorded {}, missing in the replay", name(key), value.dump());
            if (std::string d = FirstDifference(value, replayed.at(key), name(key)); !d.empty()) return d;
        }
        for (const auto& [key, value] : replayed.items())
            if (!recorded.contains(key))
                return fmt::format("{}: not recorded, replayed {}", name(key), value.dump());
        return {};
    }
    if (recorded.is_array() && replayed.is_array()) {
        // Shared entries come before the lengths: [1,2] against [1,3,4] reports entry [1], not the
        // count.
        for (size_t i = 0; i < std::min(recorded.size(), replayed.size()); ++i)
            if (std::string d = FirstDifference(recorded[i], replayed[i], fmt::format("{}[{}]", path, i));
                !d.empty())
                return d;
        if (recorded.size() != replayed.size())
            return fmt::format("{}: recorded {} entries, replayed {}", path, recorded.size(),
                               replayed.size());
        return {};
    }
    // Plain values end here, and so do mismatched kinds such as an object against an array.
    if (recorded != replayed)
        return fmt::format("{}: recorded {}, replayed {}", path.empty() ? "the state" : path, recorded.dump(),
                           replayed.dump());
    return {};
}

std::string PrepareReplayFolder(const std::string& script, std::string& error) {
    std::string pattern = (fs::temp_directory_path() / "lanekeep-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        error = fmt::format("{}: a temporary data folder cannot be made", pattern);
        return {};
    }
    const fs::path start = script + ".start";
    if (!fs::is_directory(start)) {
        error = fmt::format("{}: the recorded data folder is missing", start.string());
        return {};
    }
    // The replay plays on a copy, so the snapshot stays unchanged and the session can be replayed
    // again.
    if (std::string problem = CopyFolder(start, pattern); !problem.empty()) {
        error = problem;
        return {};
    }
    return pattern;
}

} // namespace lb
