#pragma once
// Scripted sessions: a text file of commands that drives the running scene, for testers and designers.
//
//   # a comment; blank lines are skipped
//   frames 120                 120 frames of 1/60 s
//   seconds 2.5                as many 1/60 s frames as cover 2.5 s
//   click BattleUI/_battleBtn  press and release at the centre of the node, then one frame
//   tap 540 960                press and release at a canvas point (x right, y up), then one frame
//   key 1                      press and release a key (a character, or Return, Escape, Space, ...;
//                              Shift+Tab holds Shift around it)
//   pad a                      press and release a gamepad button (a, b, x, y, back, start, lb, rb,
//                              dpad-up, dpad-down, dpad-left, dpad-right)
//   stick 1 0                  the gamepad's left stick to X Y (-1 to 1, y up) until moved again
//   focus off                  the window loses (off) or gains (on) the keyboard focus, then one frame
//   frame 0.0172               one frame of that many seconds (a recorded window's clock)
//   frame 0.0172 key 1; tap 10 20   the same frame with inputs (click, tap, key, pad, stick) pushed before it
//   console addingcoin 100     type the line into the developer console and run it, then one frame
//   screenshot idle.png        the last drawn frame as a PNG
//   dump state.json            the state of the session as JSON (see Dump)
//
// Gamepad lines press the backend's virtual controller where it has one (the SDL backends), so that
// they arrive as a plugged-in pad's would; headless they go straight into Input.
//   memory                     logs the process's resident, peak and heap memory (soak runs)
//
// A path is names joined by "/", each step the first node of that name at any depth below the
// previous one. The whole script is read before anything runs, so a bad line fails at once. A click on
// a missing, inactive or covered node, a console line in a scene without the console, a bad line or a
// failed file write ends the run with one line naming the script line ("script.txt:7: ...").

#include "platform/render/Backend.h"
#include "platform/scene/Input.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Scene;

struct ScriptResult {
    bool ok = true;
    /// On failure: "FILE:LINE: what went wrong" (or "FILE: ..." when the file cannot be read).
    std::string message;
};

struct ScriptRunnerDef {
    /// Runs one frame of `seconds`; empty: Scene::RunFrame. The game polls its backend here.
    std::function<void(float seconds)> runFrame;
    /// Saves the last drawn frame to the PNG `path`; returns "" or one line saying what failed.
    /// Empty: every screenshot fails.
    std::function<std::string(const std::string& path)> screenshot;
    /// Class name of the current screen; empty: "".
    std::function<std::string()> currentScreen;
    /// The battle's state ({begin, dungeon, own, enemy, ownCastle, enemyCastle, food, coinCollected});
    /// empty: null.
    std::function<nlohmann::ordered_json()> battle;
    /// Screen class names; nodes named after one are listed in dumps, as are nodes named "_...".
    std::vector<std::string> screenClassNames;
    /// Where `pad` and `stick` lines press; nullptr: into Input. Must outlive the runner.
    VirtualController* controller = nullptr;
};

/// Drives `scene` through `input`; both must outlive the runner. Between frames only.
class ScriptRunner {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    ScriptRunner(Scene& scene, Input& input, ScriptRunnerDef def = {});

    /// Reads and runs the script at `path`; messages name the file as given.
    ScriptResult RunFile(const std::string& path);
    /// Runs script `text`; `source` names it in messages.
    ScriptResult Run(std::string_view text, std::string_view source);
    /// Reads every line of `text` without running any: the first bad line, as Run would report it.
    static ScriptResult Check(std::string_view text, std::string_view source);

    /// {screen, data (the live player record as stored), prefs (every key and value), timeScale,
    /// battle, console: {open, log} (null without one), focus: {shown, node: the focused node's path or
    /// null}, nodes: {path: {active, rect: {x, y, w, h} in
    /// window pixels, y down}}}.
    nlohmann::ordered_json Dump() const;
    /// {data, prefs}: the player record as stored and every stored preference, as Dump gives them.
    static nlohmann::ordered_json RecordState(Scene& scene);
    /// Frames run by scripts so far.
    int64_t FramesRun() const { return _frames; }

    /// The key a script names ("a", "1", "`", "Return", "Escape", "Space", "Left", ...), or Key::None.
    static Key KeyFromName(std::string_view name);
    /// The name a `key` line uses for `key`, or "" when a script cannot name it.
    static std::string KeyName(Key key);
    /// The gamepad button a `pad` line names ("a", "dpad-up", ...), or Key::None.
    static Key PadFromName(std::string_view name);
    /// The name a `pad` line uses for `button`, or "" when it is no gamepad button.
    static std::string PadName(Key button);
    /// The path a `click` line would use to repeat a tap at canvas `point` as the scene stands now, or
    /// "" when only a `tap` line can (nothing named takes it, or the path or the centre finds another).
    static std::string ClickPathAt(Scene& scene, Vec2 point);

private:
    void RunOneFrame(float seconds);
    void Frames(int64_t count);

    Scene& _scene;
    Input& _input;
    ScriptRunnerDef _def;
    int64_t _frames = 0;
};

} // namespace lb
