/*
 * Plays a text script against a running scene: it advances frames, feeds clicks, keys and pad
 * input, submits console lines, and writes screenshots and JSON dumps of the state. Run parses the
 * whole text into commands first, so a typo on the last line is reported before the first frame
 * runs. Inputs are pushed ahead of the frame that is to read them, and a click is first checked
 * against the interface's hit test, so a covered button fails the script. Problems travel as
 * strings, empty for none, and gain the source and line before the script stops.
 */
#include "app/session/ScriptRunner.h"

#include "config/SceneReferences.h"
#include "config/Singleton.h"
#include "console/CheatingConsole.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessMemory.h"
#include "platform/files/AtomicFile.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <variant>

// Sections: parsing · clicks · the dump · running

namespace lb {

// ---------------------------------------------------------------- parsing

namespace {

/// One input a frame line carries.
struct Stimulus {
    // The kind decides which fields below count; the others keep their defaults.
    enum class Kind { Click, Tap, Key, Focus, Pad, Stick };
    Kind kind = Kind::Click;
    bool focused = true; // Focus
    bool shift = false;  // Key: Shift held around it
    std::string path;    // Click
    Vec2 point;          // Tap, in canvas units; Stick: where it stands
    // Key and Pad: the button, never None once the line has parsed.
    lb::Key key = lb::Key::None;
    std::string text; // as written, for messages
};

struct Command {
    // Frames serves both "frames" and "seconds"; Frame serves "frame" and the lines that consist
    // of a single input.
    enum class Kind { Frames, Frame, Screenshot, Dump, Console, Memory };
    Kind kind = Kind::Frames;
    // Counted from 1, for messages.
    int line = 0;
    int64_t frames = 0;            // Frames: how many frames of 1/60 s
    float seconds = 0.0f;          // Frame: its length
    std::vector<Stimulus> stimuli; // Frame: pushed before it runs
    std::string argument;          // Screenshot, Dump: the file; Console: the command line
};

// The carriage return is a blank because scripts are split at the newline alone; with CRLF line
// ends it would otherwise stick to the last word.
constexpr std::string_view Blanks = " \t\r";

// A line never asks for more than a day of game time: anything longer is a typo that would never end.
constexpr double MaxSeconds = 24.0 * 60.0 * 60.0;
// 86400 s at 60 frames each, which is 5184000 frames.
constexpr int64_t MaxFrames = static_cast<int64_t>(MaxSeconds * 60.0);

// The result is a view into `s`, so it lives no longer than the text behind it. A string of blanks
// gives an empty view.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// from_chars stops at the first character it cannot use, so the comparison with the end is what
// refuses "12x". An empty text and a number too large for int64_t come back as errors.
std::optional<int64_t> WholeNumber(std::string_view s) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

// from_chars also reads "inf" and "nan", hence the isfinite test: neither could be turned into a
// frame count.
std::optional<double> Seconds(std::string_view s) {
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// One row of a table that is searched in both directions, name to key and key to name. Names are
// compared exactly, case included.
struct NamedKey {
    std::string_view name;
    Key key;
};
// The size must match the rows: a leftover slot would have an empty name, and a bare "pad" would
// match it.
constexpr std::array<NamedKey, 12> PadNames{{
    {"a", Key::PadA},
    {"b", Key::PadB},
    {"x", Key::PadX},
    {"y", Key::PadY},
    {"back", Key::PadBack},
    {"start", Key::PadStart},
    {"lb", Key::PadLeftShoulder},
    {"rb", Key::PadRightShoulder},
    {"dpad-up", Key::PadUp},
    {"dpad-down", Key::PadDown},
    {"dpad-left", Key::PadLeft},
    {"dpad-right", Key::PadRight},
}};

// Return stands before Enter so that KeyName gives "Return" for the key they share; "Enter" is
// understood when reading but not written back.
constexpr std::array<NamedKey, 17> KeyNames{{
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Return", Key::Return},
    {"Enter", Key::Return},
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Delete", Key::Delete},
    {"Left", Key::Left},
    {"Right", Key::Right},
    {"Up", Key::Up},
    {"Down", Key::Down},
    {"Home", Key::Home},
    {"End", Key::End},
    {"F11", Key::F11},
    {"Alt", Key::Alt},
    {"Shift", Key::Shift},
    {"Backquote", KeyOf('`')},
}};

} // namespace

// A single character from '!' to '~' stands for its own key and does not reach the table, whose
// names are all longer. A space has to be written as "Space", since blanks are trimmed from the
// line.
Key ScriptRunner::KeyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] > ' ' && name[0] < 127) return KeyOf(name[0]);
    for (const NamedKey& k : KeyNames)
        if (k.name == name) return k.key;
    return Key::None;
}

Key ScriptRunner::PadFromName(std::string_view name) {
    for (const NamedKey& k : PadNames)
        if (k.name == name) return k.key;
    return Key::None;
}

std::string ScriptRunner::PadName(Key button) {
    for (const NamedKey& k : PadNames)
        if (k.key == button) return std::string(k.name);
    return {};
}

// The table goes first, so the backquote key is written as "Backquote" and not as the bare
// character; KeyFromName accepts both. A key with neither a name here nor a printable code gives
// an empty string.
std::string ScriptRunner::KeyName(Key key) {
    for (const NamedKey& k : KeyNames)
        if (k.key == key) return std::string(k.name);
    const int code = static_cast<int>(key);
    if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
    return {};
}

namespace {

// Like Seconds, but lets negative values through, which the stick needs; callers check the range
// themselves.
std::optional<float> Number(std::string_view s) {
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "tap 10 20" gives "tap" and "10 20", and a second call on the rest gives "10" and "20". With a
// third number the second part would be "20 5", which Number refuses, so surplus words are caught
// without a check of their own.
std::pair<std::string_view, std::string_view> SplitVerb(std::string_view text) {
    const size_t split = text.find_first_of(Blanks);
    const std::string_view verb = text.substr(0, split);
    return {verb, split == std::string_view::npos ? std::string_view{} : Trim(text.substr(split))};
}

// One input of a click, tap or key line; "" or what is wrong with it.
std::string ParseStimulus(std::string_view text, Stimulus& out) {
    using Kind = Stimulus::Kind;
    const auto [verb, rest] = SplitVerb(text);
    out.text = std::string(text);
    if (verb == "click") {
        if (rest.empty()) return "click needs a node path";
        out.kind = Kind::Click;
        // The whole rest is the path, so node names may contain blanks. Inside a "frame" line they
        // cannot contain a semicolon, because the inputs are split there first.
        out.path = std::string(rest);
        return {};
    }
    if (verb == "key") {
        if (rest.empty()) return "key needs a key";
        out.kind = Kind::Key;
        std::string_view name = rest;
        // The prefix is 6 characters long. A bare "Shift+" is not taken as a modifier and fails as
        // an unknown key, while "Shift+a" becomes the key a with `shift` set.
        out.shift = name.size() > 6 && name.starts_with("Shift+");
        if (out.shift) name.remove_prefix(6);
        out.key = ScriptRunner::KeyFromName(name);
        if (out.key == Key::None) return fmt::format("key does not know the key \"{}\"", rest);
        return {};
    }
    if (verb == "pad") {
        out.kind = Kind::Pad;
        out.key = ScriptRunner::PadFromName(rest);
        if (out.key == Key::None)
            return fmt::format("pad does not know the button \"{}\" (a, b, x, y, back, start, lb, rb, "
                               "dpad-up, dpad-down, dpad-left, dpad-right)",
                               rest);
        return {};
    }
    if (verb == "stick") {
        const auto [xText, yText] = SplitVerb(rest);
        const auto x = Number(xText), y = Number(yText);
        if (!x || !y || std::fabs(*x) > 1 || std::fabs(*y) > 1)
            return fmt::format("stick needs X Y, each -1 to 1, not \"{}\"", rest);
        out.kind = Kind::Stick;
        out.point = {*x, *y};
        return {};
    }
    if (verb == "tap") {
        const auto [xText, yText] = SplitVerb(rest);
        const auto x = Number(xText), y = Number(yText);
        // The edges of the canvas belong to it, so 0 and the full width or height are accepted.
        if (!x || !y || *x < 0 || *x > ReferenceWidth || *y < 0 || *y > ReferenceHeight)
            return fmt::format("tap needs a canvas point X Y (0 to {}, 0 to {}), not \"{}\"", ReferenceWidth,
                               ReferenceHeight, rest);
        out.kind = Kind::Tap;
        out.point = {*x, *y};
        return {};
    }
    if (verb == "focus") {
        if (rest != "on" && rest != "off") return fmt::format("focus needs on or off, not \"{}\"", rest);
        out.kind = Kind::Focus;
        out.focused = rest == "on";
        return {};
    }
    return fmt::format("unknown input \"{}\" (click, tap, key, pad, stick, focus)", verb);
}

// Fills `out` from one line; "" or a message saying what is wrong with the line.
std::string ParseLine(std::string_view text, Command& out) {
    using Kind = Command::Kind;
    const auto [verb, rest] = SplitVerb(text);
    // Stored before the verb is known; screenshot, dump and console use it later, and the other
    // verbs leave it unread.
    out.argument = std::string(rest);
    if (verb == "frames" || verb == "seconds") {
        out.kind = Kind::Frames;
        if (verb == "frames") {
            const auto n = WholeNumber(rest);
            if (!n) return fmt::format("frames needs a whole number of frames, not \"{}\"", rest);
            if (*n > MaxFrames)
                return fmt::format("frames {} is more than a day of game time ({} frames)", rest, MaxFrames);
            out.frames = *n;
        } else {
            // A part of a frame counts as a whole one: 0.02 s is 1.2 frames and runs 2. Zero
            // seconds gives the ceiling of -0.0001, which is 0 frames.
            const auto s = Seconds(rest);
            if (!s) return fmt::format("seconds needs a number of seconds, not \"{}\"", rest);
            if (*s > MaxSeconds)
                return fmt::format("seconds {} is more than a day of game time ({} s)", rest, MaxSeconds);
            // Whole frames covering the time; the tolerance keeps 0.5 s at 30 frames despite rounding.
            out.frames = static_cast<int64_t>(std::ceil(*s / ScriptRunner::FrameSeconds - 1e-4));
        }
        return {};
    }
    // An input on a line of its own is shorthand for a frame of normal length carrying that input.
    // The full text is passed on because ParseStimulus splits off the verb itself.
    if (verb == "click" || verb == "tap" || verb == "key" || verb == "pad" || verb == "stick" ||
        verb == "focus") {
        out.kind = Kind::Frame;
        out.seconds = ScriptRunner::FrameSeconds;
        out.stimuli.emplace_back();
        return ParseStimulus(text, out.stimuli.back());
    }
    if (verb == "frame") {
        // "frame S" or "frame S input; input; ...": one frame of S seconds with those inputs.
        out.kind = Kind::Frame;
        const auto [length, inputs] = SplitVerb(rest);
        const auto s = Number(length);
        if (!s || *s < 0 || *s > 1)
            return fmt::format("frame needs a frame length in seconds (0 to 1), not \"{}\"", length);
        out.seconds = *s;
        // With no semicolon left, find returns npos and min cuts it to the end of the text;
        // `start` then lands past the end and the loop stops. For the same reason "a; b;" is
        // accepted, while "a;; b" is refused for its empty middle.
        for (size_t start = 0; start < inputs.size();) {
            const size_t end = std::min(inputs.find(';', start), inputs.size());
            const std::string_view one = Trim(inputs.substr(start, end - start));
            start = end + 1;
            if (one.empty()) return "frame has an empty input between semicolons";
            out.stimuli.emplace_back();
            if (std::string problem = ParseStimulus(one, out.stimuli.back()); !problem.empty())
                return problem;
        }
        return {};
    }
    if (verb == "memory") {
        out.kind = Kind::Memory;
        return rest.empty() ? std::string() : fmt::format("memory takes nothing after it, not \"{}\"", rest);
    }
    // These verbs share one rule, that something must follow them, so the table carries just the
    // name and the kind.
    static constexpr std::array<std::pair<std::string_view, Kind>, 3> WithArgument{
        {{"screenshot", Kind::Screenshot}, {"dump", Kind::Dump}, {"console", Kind::Console}}};
    for (const auto& [name, kind] : WithArgument) {
        if (verb != name) continue;
        out.kind = kind;
        if (rest.empty())
            return fmt::format("{} needs {}", name, kind == Kind::Console ? "a command line" : "a file name");
        return {};
    }
    return fmt::format(
        "unknown command \"{}\" (frames, seconds, frame, click, tap, key, pad, stick, console, screenshot, "
        "dump, memory)",
        verb);
}

// ---------------------------------------------------------------- clicks

// The node of the nearest Clickable at or above `node` (as the interface routes a tap), or nullptr.
Node* ClickOwner(Node* node) {
    // A disabled Clickable is passed over and the search goes on upwards. A null `node` gives
    // nullptr, so a hit test that found nothing can be passed straight in.
    for (Node* n = node; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (dynamic_cast<const Clickable*>(c.get()) && c->IsEnabled()) return n;
    return nullptr;
}

// Returns why a click on `path` would not reach its node, or an empty string with `point` set to
// where the tap goes. The cheap checks come first so that the message names the most basic cause.
std::string ClickCheck(Scene& scene, const std::string& path, Vec2& point) {
    Node* node = scene.Find(path);
    if (!node) return "no such node";
    if (!node->ActiveInHierarchy()) return "the node is inactive";
    Node* owner = ClickOwner(node);
    if (!owner) return "the node takes no taps";
    point = UiSystem::TapPoint(*node);
    Node* hit = UiSystem::HitTest(scene, point);
    if (!hit) return fmt::format("nothing takes a tap at its centre ({}, {})", point.x, point.y);
    // Owners are compared, not nodes: the hit may be a child of the button, such as its label, and
    // still click the button.
    if (ClickOwner(hit) != owner)
        return fmt::format("covered by {} at ({}, {})", hit->Path(), point.x, point.y);
    return {};
}

// Hands one input over without running a frame; the caller does that once all inputs of the line
// are in.
std::string Push(Scene& scene, Input& input, VirtualController* controller, const Stimulus& stimulus) {
    switch (stimulus.kind) {
    case Stimulus::Kind::Click: {
        Vec2 point;
        if (std::string why = ClickCheck(scene, stimulus.path, point); !why.empty())
            return fmt::format("click {}: {}", stimulus.path, why);
        input.PushTap(point);
        return {};
    }
    case Stimulus::Kind::Tap:
        input.PushTap(stimulus.point);
        return {};
    case Stimulus::Kind::Key:
        // Shift goes down before the key and up after it, so it is held at the moment the key is
        // pressed.
        if (stimulus.shift) input.PushKeyDown(Key::Shift);
        input.PushKeyDown(stimulus.key);
        input.PushKeyUp(stimulus.key);
        if (stimulus.shift) input.PushKeyUp(Key::Shift);
        return {};
    case Stimulus::Kind::Pad:
        // Without a virtual controller the button is pushed directly as a key. With one, press and
        // release go through the controller, and either can fail with a message.
        if (!controller) {
            input.PushKeyDown(stimulus.key);
            input.PushKeyUp(stimulus.key);
            return {};
        }
        if (std::string problem = controller->Press(stimulus.key, true); !problem.empty())
            return fmt::format("{}: {}", stimulus.text, problem);
        if (std::string problem = controller->Press(stimulus.key, false); !problem.empty())
            return fmt::format("{}: {}", stimulus.text, problem);
        return {};
    // Sends one position and no return to the centre; a script that wants the stick released
    // writes "stick 0 0".
    case Stimulus::Kind::Stick:
        if (!controller) {
            input.PushStick(stimulus.point);
            return {};
        }
        if (std::string problem = controller->Tilt(stimulus.point); !problem.empty())
            return fmt::format("{}: {}", stimulus.text, problem);
        return {};
    case Stimulus::Kind::Focus:
        input.PushFocus(stimulus.focused);
        return {};
    }
    return {};
}

// ---------------------------------------------------------------- the dump

// The shortest text of a float read back as a double, so 0.1f dumps as 0.1.
double Shortest(float value) {
    // A plain cast to double would show the float's rounding error as 0.10000000149011612.
    double out = 0;
    const std::string text = fmt::format("{}", value);
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// Rounds to hundredths, so 12.3456 becomes 12.35. The work is done in double because a float
// result would bring its own tail of digits into the JSON.
double Pixels(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// Where a world point of `node` lands on the reference canvas.
Vec2 CanvasPoint(const Scene& scene, const Node& node, Vec2 world) {
    // Anything below a screen-space canvas is already in canvas units. Other nodes live in the
    // world and go through the main camera; with no camera the point is returned unchanged.
    for (const Node* n = &node; n; n = n->Parent())
        if (const auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->IsScreenSpace()) return world;
    const Camera* camera = RenderSystem::MainCamera(scene);
    return camera ? camera->WorldToScreenPoint(world) : world;
}

nlohmann::ordered_json WindowRect(const Scene& scene, const Node& node, const Letterbox& box) {
    std::vector<Vec2> corners;
    // All four corners are needed, since under a rotated node the lower left and upper right alone
    // do not bound the rectangle.
    if (const auto* rt = node.GetComponent<RectTransform>()) {
        const Vec2 lo = rt->RectMin(), hi = rt->RectMax();
        for (Vec2 local : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}})
            corners.push_back(node.TransformPoint(local));
    } else {
        // A node without a rectangle counts as a point, so its w and h come out as 0.
        corners.push_back(node.Position());
    }
    // Starting from the infinities lets the first corner set both ends. There is at least one
    // corner, so they do not reach the output.
    Vec2 min{INFINITY, INFINITY}, max{-INFINITY, -INFINITY};
    for (Vec2 world : corners) {
        // The extremes are taken after the conversion to pixels, so x and y remain the smaller
        // values even if an axis is flipped on the way.
        const Vec2 p = box.ToPixels(CanvasPoint(scene, node, world));
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return {{"x", Pixels(min.x)},
            {"y", Pixels(min.y)},
            {"w", Pixels(max.x - min.x)},
            {"h", Pixels(max.y - min.y)}};
}

// Lays out each canvas it meets before going down to the children, and skips nodes about to be
// destroyed, just as ListNodes does.
void LayOutCanvases(Node& node) {
    if (node.IsDestroyPending()) return;
    if (auto* canvas = node.GetComponent<Canvas>()) canvas->LayoutTree();
    for (Node* child : node.Children())
        LayOutCanvases(*child);
}

// Adds an entry for each node whose name starts with an underscore or is one of `screens`. Other
// nodes get no entry, but their children are still searched.
void ListNodes(const Scene& scene, const Node& node, const std::vector<std::string>& screens,
               const Letterbox& box, nlohmann::ordered_json& out) {
    if (node.IsDestroyPending()) return;
    const std::string& name = node.Name();
    if (name.starts_with('_') || std::find(screens.begin(), screens.end(), name) != screens.end()) {
        std::string key = node.Path();
        // Siblings may share a path, and a JSON object would keep only one of them. The second
        // becomes "path [2]", the third "path [3]", in the order of the tree.
        for (int i = 2; out.contains(key); ++i)
            key = fmt::format("{} [{}]", node.Path(), i);
        out[key] = {{"active", node.ActiveInHierarchy()}, {"rect", WindowRect(scene, node, box)}};
        if (const auto* label = node.GetComponent<Label>()) out[key]["text"] = label->Text();
    }
    for (const Node* child : node.Children())
        ListNodes(scene, *child, screens, box, out);
}

} // namespace

// The saved side of the game: the player's record and the preferences. "data" stays null when the
// scene has no registered references or they hold no DataManager.
nlohmann::ordered_json ScriptRunner::RecordState(Scene& scene) {
    nlohmann::ordered_json state;
    state["data"] = nullptr;
    if (const SceneReferences* refs = SceneReferences::Registered(scene))
        if (const auto* data = refs->Find<DataManager>())
            state["data"] = nlohmann::ordered_json::parse(ToJsonText(data->Data));

    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    // A value is an int, a float or a string, so after the first two tests the string is what
    // remains.
    for (const auto& [key, value] : scene.GetPrefs().All()) {
        if (const int* i = std::get_if<int>(&value))
            prefs[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            prefs[key] = Shortest(*f);
        else
            prefs[key] = std::get<std::string>(value);
    }
    state["prefs"] = std::move(prefs);
    return state;
}

// Builds the snapshot a dump line writes. Parts the scene lacks are written as null, so the
// top-level keys are the same in every dump and two dumps compare line by line. No frame runs, so
// game time stands still.
nlohmann::ordered_json ScriptRunner::Dump() const {
    nlohmann::ordered_json dump;
    dump["screen"] = _def.currentScreen ? _def.currentScreen() : std::string();
    nlohmann::ordered_json state = RecordState(_scene);
    dump["data"] = std::move(state["data"]);
    dump["prefs"] = std::move(state["prefs"]);
    dump["timeScale"] = Shortest(_scene.GetTime().TimeScale());
    dump["battle"] = _def.battle ? _def.battle() : nlohmann::ordered_json();
    dump["console"] = nullptr;
    if (const auto* console = FindComponentInScene<CheatingConsole>(_scene))
        dump["console"] = {{"open", console->IsPanelShown()}, {"log", console->CurrentLogPost()}};
    dump["focus"] = nullptr;
    if (const auto* focus = _scene.GetSystem<UiFocus>()) {
        const Node* focused = focus->Focused(_scene);
        dump["focus"] = {
            {"shown", focus->RingShown()},
            {"node", focused ? nlohmann::ordered_json(focused->Path()) : nlohmann::ordered_json()}};
    }

    const auto* render = _scene.GetSystem<RenderSystem>();
    // With no renderer there is no window to measure; a box fitted to the reference size gives
    // rectangles in canvas-sized pixels.
    const Letterbox box =
        render ? render->CurrentLetterbox()
               : Letterbox::Fit(static_cast<int>(ReferenceWidth), static_cast<int>(ReferenceHeight));
    nlohmann::ordered_json nodes = nlohmann::ordered_json::object();
    // A pass of its own before the listing, because a rectangle read ahead of its canvas's layout
    // could still hold old values.
    for (Node* root : _scene.Roots())
        LayOutCanvases(*root);
    for (const Node* root : _scene.Roots())
        ListNodes(_scene, *root, _def.screenClassNames, box, nodes);
    dump["nodes"] = std::move(nodes);
    return dump;
}

// ---------------------------------------------------------------- running

ScriptRunner::ScriptRunner(Scene& scene, Input& input, ScriptRunnerDef def)
    : _scene(scene), _input(input), _def(std::move(def)) {}

// All frames of a script pass through here, so `_frames` is right for the memory line whether the
// caller's hook or the scene runs them.
void ScriptRunner::RunOneFrame(float seconds) {
    if (_def.runFrame)
        _def.runFrame(seconds);
    else
        _scene.RunFrame(seconds);
    ++_frames;
}

void ScriptRunner::Frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i)
        RunOneFrame(FrameSeconds);
}

// The reverse of a click line: gives the path that would click what lies under `point`, or an
// empty string when no path does so reliably.
std::string ScriptRunner::ClickPathAt(Scene& scene, Vec2 point) {
    Node* owner = ClickOwner(UiSystem::HitTest(scene, point));
    if (!owner || owner->Name().empty()) return {};
    const std::string path = owner->Path();
    // The line must find the same node again, and its centre must reach it.
    Node* found = scene.Find(path);
    // Two nodes can have the same path, and Find may return the other one.
    if (found != owner) return {};
    if (ClickOwner(UiSystem::HitTest(scene, UiSystem::TapPoint(*owner))) != owner) return {};
    return path;
}

// The path also serves as the source name in front of each message.
ScriptResult ScriptRunner::RunFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = ReadRegularFile(path, error);
    if (!text) return {false, fmt::format("{}: the script cannot be read: {}", path, error)};
    return Run(*text, path);
}

namespace {

// Fills `commands` up to the first bad line and reports that one.
ScriptResult ParseScript(std::string_view text, std::string_view source, std::vector<Command>& commands) {
    int line = 0;
    // The line is counted in the loop header so that `continue` counts blank and comment lines
    // too. A text ending in a newline yields one more empty line, which is skipped.
    for (size_t start = 0; start <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = Trim(text.substr(start, end - start));
        start = end + 1;
        // A # starts a comment only at the front of a line; further on it belongs to the command's
        // argument.
        if (content.empty() || content.front() == '#') continue;
        Command command;
        command.line = line + 1;
        if (const std::string problem = ParseLine(content, command); !problem.empty())
            return {false, fmt::format("{}:{}: {}", source, line + 1, problem)};
        commands.push_back(std::move(command));
    }
    return {};
}

} // namespace

// Parses without running, so it needs no scene. Mistakes in form are found, but not a click path
// that leads nowhere.
ScriptResult ScriptRunner::Check(std::string_view text, std::string_view source) {
    std::vector<Command> commands;
    return ParseScript(text, source, commands);
}

ScriptResult ScriptRunner::Run(std::string_view text, std::string_view source) {
    std::vector<Command> commands;
    if (ScriptResult parsed = ParseScript(text, source, commands); !parsed.ok) return parsed;

    using Kind = Command::Kind;
    for (const Command& c : commands) {
        std::string problem;
        switch (c.kind) {
        case Kind::Frames:
            Frames(c.frames);
            break;
        case Kind::Frame:
            // The break leaves just this inner loop, and the frame below runs only if no input
            // failed. The inputs share one frame, so a click cannot rely on what an earlier input
            // of the same line opens.
            for (const Stimulus& stimulus : c.stimuli)
                if (problem = Push(_scene, _input, _def.controller, stimulus); !problem.empty()) break;
            if (problem.empty()) RunOneFrame(c.seconds);
            break;
        case Kind::Screenshot:
            // A run without a renderer fails here instead of passing over the line, so a missing
            // picture is noticed.
            problem = _def.screenshot ? _def.screenshot(c.argument)
                                      : fmt::format("screenshot {}: this run draws nothing", c.argument);
            break;
        case Kind::Console:
            if (auto* console = FindComponentInScene<CheatingConsole>(_scene)) {
                console->Submit(c.argument);
                // One frame lets the command take effect before the next line looks at the scene;
                // it counts as game time.
                Frames(1);
            } else {
                problem = fmt::format("console {}: this scene has no console", c.argument);
            }
            break;
        case Kind::Memory:
            // One line a soak run reads back; game time is what the frames covered.
            if (const std::optional<ProcessMemory> m = ReadProcessMemory())
                Log::Info(
                    "Memory after {} frames ({:.0f} s of game time): resident {} kB, peak {} kB, heap {} kB",
                    _frames, _scene.GetTime().UnscaledNow(), m->residentKb, m->peakResidentKb, m->heapKb);
            else
                problem = "memory: this system does not report the process's memory";
            break;
        case Kind::Dump: {
            std::string error;
            // The indent of 2 puts each value on its own line, and the final newline ends the file
            // as text tools expect.
            if (!WriteFileAtomically(c.argument, Dump().dump(2) + "\n", &error))
                problem = fmt::format("dump {}: {}", c.argument, error);
            break;
        }
        }
        if (!problem.empty()) return {false, fmt::format("{}:{}: {}", source, c.line, problem)};
        // The player quit, as a window would close: the rest of the script has no game to drive.
        if (_scene.QuitRequested()) {
            Log::Info("The game quit at {}:{}", source, c.line);
            break;
        }
    }
    // A quit ends here as well and counts as success.
    return {};
}

} // namespace lb
