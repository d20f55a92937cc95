/*
 * Runs a text script against a scene. The whole text is parsed into commands before the first one
 * is carried out, so a mistyped line stops the script while the scene is still untouched. Clicks
 * and keys go in through Input and take effect in the frame that follows; a dump writes the
 * scene's state as JSON without running a frame. The first problem ends the run with a message
 * that starts with the source and line.
 */
#include "app/ScriptRunner.h"

#include "config/SceneReferences.h"
#include "platform/AtomicFile.h"
#include "platform/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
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

// One parsed line. Only Frames uses `frames` and only Key uses `key`; `line` counts from 1, for
// messages about failures while running.
struct Command {
    enum class Kind { Frames, Click, Key, Screenshot, Dump };
    Kind kind = Kind::Frames;
    int line = 0;
    int64_t frames = 0;
    std::string argument; // the path or file, or the key as written
    lb::Key key = lb::Key::None;
};

// The carriage return is here so that scripts with Windows line ends parse alike.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// Takes the text only if all of it is a number: for "12x" from_chars stops at the x, short of the
// end, and the result is nullopt. Empty text, "-1" and values too large for int64_t are refused
// too.
std::optional<int64_t> WholeNumber(std::string_view s) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<double> Seconds(std::string_view s) {
    double value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars accepts "inf" and "nan" as doubles, so they have to be turned away here.
    if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

struct KeyName {
    std::string_view name;
    Key key;
};
constexpr std::array<KeyName, 14> KeyNames{{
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
    {"Backquote", KeyOf('`')},
}};

} // namespace

// A single printable ASCII character names its own key. The space and characters outside ASCII
// fail that test, so the space bar needs its name from the table. Names match with exact case, and
// Key::None means the name is unknown.
Key ScriptRunner::KeyFromName(std::string_view name) {
    if (name.size() == 1 && name[0] > ' ' && name[0] < 127) return KeyOf(name[0]);
    for (const KeyName& k : KeyNames)
        if (k.name == name) return k.key;
    return Key::None;
}

namespace {

// Fills `out` from one line; "" or a message saying what is wrong with the line.
std::string ParseLine(std::string_view text, Command& out) {
    using Kind = Command::Kind;
    // Only the first run of blanks separates, so an argument may contain blanks itself: "click
    // Shop Panel/Buy" gives the path "Shop Panel/Buy".
    const size_t split = text.find_first_of(Blanks);
    const std::string_view verb = text.substr(0, split);
    const std::string_view rest =
        split == std::string_view::npos ? std::string_view{} : Trim(text.substr(split));
    out.argument = std::string(rest);
    if (verb == "frames" || verb == "seconds") {
        out.kind = Kind::Frames;
        if (verb == "frames") {
            const auto n = WholeNumber(rest);
            if (!n) return fmt::format("frames needs a whole number of frames, not \"{}\"", rest);
            out.frames = *n;
        } else {
            const auto s = Seconds(rest);
            if (!s) return fmt::format("seconds needs a number of seconds, not \"{}\"", rest);
            // Whole frames covering the time; the tolerance keeps 0.5 s at 30 frames despite rounding.
            out.frames = static_cast<int64_t>(std::ceil(*s / ScriptRunner::FrameSeconds - 1e-4));
        }
        return {};
    }
    static constexpr std::array<std::pair<std::string_view, Kind>, 4> WithArgument{
        {{"click", Kind::Click}, {"key", Kind::Key}, {"screenshot", Kind::Screenshot}, {"dump", Kind::Dump}}};
    for (const auto& [name, kind] : WithArgument) {
        if (verb != name) continue;
        out.kind = kind;
        if (rest.empty()) {
            const char* what = kind == Kind::Click ? "a node path"
                               : kind == Kind::Key ? "a key"
                                                   : "a file name";
            return fmt::format("{} needs {}", name, what);
        }
        if (kind == Kind::Key) {
            out.key = ScriptRunner::KeyFromName(rest);
            if (out.key == Key::None) return fmt::format("key does not know the key \"{}\"", rest);
        }
        return {};
    }
    return fmt::format("unknown command \"{}\" (frames, seconds, click, key, screenshot, dump)", verb);
}

// ---------------------------------------------------------------- clicks

// The node of the nearest Clickable at or above `node` (as the interface routes a tap), or nullptr.
Node* ClickOwner(Node* node) {
    // A disabled Clickable does not end the search; the walk goes on to its parents.
    for (Node* n = node; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (dynamic_cast<const Clickable*>(c.get()) && c->IsEnabled()) return n;
    return nullptr;
}

// ---------------------------------------------------------------- the dump

// The shortest text of a float read back as a double, so 0.1f dumps as 0.1.
double Shortest(float value) {
    // Going through text matters: a plain cast of 0.1f to double would be written as
    // 0.10000000149011612.
    double out = 0;
    const std::string text = fmt::format("{}", value);
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

double Pixels(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// Where a world point of `node` lands on the reference canvas.
Vec2 CanvasPoint(const Scene& scene, const Node& node, Vec2 world) {
    // A screen-space canvas anywhere above the node means its world points are canvas points
    // already. Other nodes go through the main camera, or stay as they are when there is none.
    for (const Node* n = &node; n; n = n->Parent())
        if (const auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->IsScreenSpace()) return world;
    const Camera* camera = RenderSystem::MainCamera(scene);
    return camera ? camera->WorldToScreenPoint(world) : world;
}

// The upright box, in window pixels, around the node. All four corners are converted, since a
// rotated or mirrored node's extremes need not be its own min and max corners. A node without a
// RectTransform is a single point, with width and height 0.
nlohmann::ordered_json WindowRect(const Scene& scene, const Node& node, const Letterbox& box) {
    std::vector<Vec2> corners;
    if (const auto* rt = node.GetComponent<RectTransform>()) {
        const Vec2 lo = rt->RectMin(), hi = rt->RectMax();
        for (Vec2 local : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}})
            corners.push_back(node.TransformPoint(local));
    } else {
        corners.push_back(node.Position());
    }
    // Starts inside out, so that the first corner sets both ends.
    Vec2 min{INFINITY, INFINITY}, max{-INFINITY, -INFINITY};
    for (Vec2 world : corners) {
        const Vec2 p = box.ToPixels(CanvasPoint(scene, node, world));
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return {{"x", Pixels(min.x)},
            {"y", Pixels(min.y)},
            {"w", Pixels(max.x - min.x)},
            {"h", Pixels(max.y - min.y)}};
}

// Lays out a canvas before going down to its children, so nested canvases come after the one that
// holds them.
void LayOutCanvases(Node& node) {
    if (node.IsDestroyPending()) return;
    if (auto* canvas = node.GetComponent<Canvas>()) canvas->LayoutTree();
    for (Node* child : node.Children())
        LayOutCanvases(*child);
}

void ListNodes(const Scene& scene, const Node& node, const std::vector<std::string>& screens,
               const Letterbox& box, nlohmann::ordered_json& out) {
    if (node.IsDestroyPending()) return;
    const std::string& name = node.Name();
    // Only names with a leading underscore or in `screens` are listed, but the walk continues
    // below unlisted nodes as well.
    if (name.starts_with('_') || std::find(screens.begin(), screens.end(), name) != screens.end()) {
        std::string key = node.Path();
        // Siblings may share a path, and a plain assignment would overwrite the earlier one. The
        // second node is listed as "path [2]", the third as "path [3]", in walking order.
        for (int i = 2; out.contains(key); ++i)
            key = fmt::format("{} [{}]", node.Path(), i);
        out[key] = {{"active", node.ActiveInHierarchy()}, {"rect", WindowRect(scene, node, box)}};
    }
    for (const Node* child : node.Children())
        ListNodes(scene, *child, screens, box, out);
}

} // namespace

nlohmann::ordered_json ScriptRunner::Dump() const {
    nlohmann::ordered_json dump;
    dump["screen"] = _def.currentScreen ? _def.currentScreen() : std::string();

    // Stays null when the scene has no registered references or they lead to no DataManager.
    dump["data"] = nullptr;
    if (const SceneReferences* refs = SceneReferences::Registered(_scene))
        if (const auto* data = refs->Get<DataManager>(refs->DataManager))
            dump["data"] = nlohmann::ordered_json::parse(ToJsonText(data->Data));

    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _scene.GetPrefs().All()) {
        if (const int* i = std::get_if<int>(&value))
            prefs[key] = *i;
        else if (const float* f = std::get_if<float>(&value))
            prefs[key] = Shortest(*f);
        else
            prefs[key] = std::get<std::string>(value);
    }
    dump["prefs"] = std::move(prefs);
    dump["timeScale"] = Shortest(_scene.GetTime().TimeScale());
    dump["battle"] = _def.battle ? _def.battle() : nlohmann::ordered_json();

    const auto* render = _scene.GetSystem<RenderSystem>();
    // Without a render system the rects are measured as if the window had the reference size.
    const Letterbox box =
        render ? render->CurrentLetterbox()
               : Letterbox::Fit(static_cast<int>(ReferenceWidth), static_cast<int>(ReferenceHeight));
    nlohmann::ordered_json nodes = nlohmann::ordered_json::object();
    // A pass of its own before the listing: rects are read from the layout, so every root's
    // canvases are laid out before the first node is measured.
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

// The caller's runFrame takes the place of the scene's own step, so it must run the scene itself.
// Either way the frame is counted.
void ScriptRunner::Frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        if (_def.runFrame)
            _def.runFrame(FrameSeconds);
        else
            _scene.RunFrame(FrameSeconds);
        ++_frames;
    }
}

// Taps only if the tap would reach the node named by the path; otherwise returns the reason, and
// no input is sent and no frame runs.
std::string ScriptRunner::Click(const std::string& path) {
    Node* node = _scene.Find(path);
    if (!node) return "no such node";
    if (!node->ActiveInHierarchy()) return "the node is inactive";
    Node* owner = ClickOwner(node);
    if (!owner) return "the node takes no taps";
    const Vec2 point = UiSystem::TapPoint(*node);
    Node* hit = UiSystem::HitTest(_scene, point);
    if (!hit) return fmt::format("nothing takes a tap at its centre ({}, {})", point.x, point.y);
    // Compares owners and not nodes: if the path names a button and the hit is the label on it,
    // both lead to the same button and the click goes ahead.
    if (ClickOwner(hit) != owner)
        return fmt::format("covered by {} at ({}, {})", hit->Path(), point.x, point.y);
    _input.PushTap(point);
    // The tap is only queued until a frame runs, so each successful click takes one frame.
    Frames(1);
    return {};
}

ScriptResult ScriptRunner::RunFile(const std::string& path) {
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return {false, fmt::format("{}: the script cannot be read", path)};
    return Run(*text, path);
}

ScriptResult ScriptRunner::Run(std::string_view text, std::string_view source) {
    std::vector<Command> commands;
    int line = 0;
    // The bound includes text.size() so that a last line without a newline is read. For "a\nb", of
    // size 3, start goes 0, 2, 4 and the loop ends. Blank lines and # comments still advance
    // `line`, which keeps the numbers in messages right.
    for (size_t start = 0; start <= text.size(); ++line) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view content = Trim(text.substr(start, end - start));
        start = end + 1;
        if (content.empty() || content.front() == '#') continue;
        Command command;
        command.line = line + 1;
        if (const std::string problem = ParseLine(content, command); !problem.empty())
            return {false, fmt::format("{}:{}: {}", source, line + 1, problem)};
        commands.push_back(std::move(command));
    }

    using Kind = Command::Kind;
    for (const Command& c : commands) {
        std::string problem;
        switch (c.kind) {
        case Kind::Frames:
            Frames(c.frames);
            break;
        case Kind::Click:
            if (std::string why = Click(c.argument); !why.empty())
                problem = fmt::format("click {}: {}", c.argument, why);
            break;
        case Kind::Key:
            _input.PushKeyDown(c.key);
            // Press and release are both queued ahead of the one frame, so no key is left held for
            // the next command.
            _input.PushKeyUp(c.key);
            Frames(1);
            break;
        case Kind::Screenshot:
            problem = _def.screenshot ? _def.screenshot(c.argument)
                                      : fmt::format("screenshot {}: this run draws nothing", c.argument);
            break;
        case Kind::Dump: {
            std::string error;
            if (!WriteFileAtomically(c.argument, Dump().dump(2) + "\n", &error))
                problem = fmt::format("dump {}: {}", c.argument, error);
            break;
        }
        }
        // Stops at the first failure; what earlier commands did to the scene, and the files they
        // wrote, remain.
        if (!problem.empty()) return {false, fmt::format("{}:{}: {}", source, c.line, problem)};
    }
    return {};
}

} // namespace lb
