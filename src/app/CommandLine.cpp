#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fmt/format.h>
#include <functional>
#include <string_view>

namespace lb {
namespace {

struct OptionEntry {
    std::string_view name;
    std::string_view valueName; // empty: a flag
    std::string_view help;
    std::function<bool(GameOptions&, const std::string&)> apply;
};

template <typename T> bool ParseNumber(const std::string& text, T& out, T min) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return false;
    out = value;
    return true;
}

const std::vector<OptionEntry>& Options() {
    static const std::vector<OptionEntry> options = {
        {"--help", "", "show this text and exit", [](GameOptions& o, const std::string&) { return o.help = true; }},
        {"--headless", "", "run without a window or sound, with a fixed 1/60 s frame time",
         [](GameOptions& o, const std::string&) { return o.headless = true; }},
        {"--frames", "N", "run N frames, then exit (N >= 0)",
         [](GameOptions& o, const std::string& v) {
             int64_t n = 0;
             if (!ParseNumber<int64_t>(v, n, 0)) return false;
             o.frames = n;
             return true;
         }},
        {"--seed", "S", "seed the random draws with the unsigned integer S",
         [](GameOptions& o, const std::string& v) {
             uint64_t s = 0;
             if (!ParseNumber<uint64_t>(v, s, 0)) return false;
             o.seed = s;
             return true;
         }},
        {"--screenshot", "FILE", "draw offscreen (no display needed), save frame N of --frames (default 1) to the PNG FILE, exit",
         [](GameOptions& o, const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--scene", "NAME", "show the scene NAME: game (the default) or gallery (every interface widget)",
         [](GameOptions& o, const std::string& v) {
             const auto& names = SceneNames();
             o.scene = v;
             return std::find(names.begin(), names.end(), v) != names.end();
         }},
        {"--data-dir", "D", "keep saves and logs in folder D instead of the user's data folder",
         [](GameOptions& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--battle", "N", "start battle N (1 to 6) of the current timeline at once; keys 1, 2, 3 send units",
         [](GameOptions& o, const std::string& v) {
             int n = 0;
             if (!ParseNumber<int>(v, n, 1) || n > 6) return false;
             o.battle = n;
             return true;
         }},
        {"--dungeon", "", "with --battle: a dungeon battle",
         [](GameOptions& o, const std::string&) { return o.dungeon = true; }},
        {"--script", "FILE", "run the scripted session FILE (frames, seconds, click, key, screenshot, dump), then exit",
         [](GameOptions& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
    };
    return options;
}

} // namespace

const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names = {"game", "gallery"};
    return names;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionEntry* option = nullptr;
        for (const OptionEntry& o : Options())
            if (o.name == arg) option = &o;
        if (!option) {
            result.error = fmt::format("unknown option '{}'", arg);
            return result;
        }
        std::string value;
        if (!option->valueName.empty()) {
            if (i + 1 >= args.size()) {
                result.error = fmt::format("option {} needs a value {}", arg, option->valueName);
                return result;
            }
            value = args[++i];
        }
        if (!option->apply(result.options, value)) {
            result.error = fmt::format("bad value '{}' for option {}", value, arg);
            return result;
        }
    }
    if (result.options.dungeon && !result.options.battle) result.error = "option --dungeon needs --battle N";
    return result;
}

std::string UsageText() {
    std::string text = "usage: lanekeep [options]\n\noptions:\n";
    for (const OptionEntry& o : Options()) {
        const std::string left = o.valueName.empty() ? std::string(o.name) : fmt::format("{} {}", o.name, o.valueName);
        text += fmt::format("  {:<18} {}\n", left, o.help);
    }
    return text;
}

std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lanekeep";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/lanekeep";
    return "lanekeep-data";
}

} // namespace lb
