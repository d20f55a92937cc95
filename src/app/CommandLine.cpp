/*
 * Turns the words of a command line into one ParseResult: options for the game, a cards command, a
 * simulate run, a text to print, or an error with the command it belongs to. Callbacks registered
 * with CLI11 write straight into that result while the words are parsed. A callback that meets a
 * bad value does not throw; it notes the value in a shared BadValue, and ParseCommandLine turns
 * the first note into the error. Rules that compare several options are checked once their values
 * are in. The version text and the default data folder are worked out here as well.
 */
#include "app/CommandLine.h"

#include "app/Version.h"
#include "platform/files/Assets.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

// Sections: option table · the cards commands · parsing

namespace lb {
namespace {

// ---------------------------------------------------------------- option table

// Every value reaches its option as text and is checked here, so that a bad value is named the same
// way whatever the option.
struct OptionEntry {
    std::string_view name;
    std::string_view valueName; // empty: a flag
    std::string_view help;
    // Stores the value and returns whether it is acceptable; false makes the caller note it as
    // bad. Some entries store before they check, which is harmless because a noted value keeps the
    // result from being run. Flags receive an empty text and ignore it.
    std::function<bool(GameOptions&, const std::string&)> apply;
};

// The whole text must be a number: "12" gives 12, while "12x" stops at the x and is refused, as
// are "", " 12" and "+12". A number too large for T sets ec. out changes only on success, so a
// refused value leaves the default in place.
template <typename T> bool ParseNumber(const std::string& text, T& out, T min) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min) return false;
    out = value;
    return true;
}

const std::vector<OptionEntry>& Options() {
    // Built on first use and kept until the program ends, which the callbacks in ParseCommandLine
    // rely on: they hold references to these entries.
    static const std::vector<OptionEntry> options = {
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
             // For an unsigned type from_chars reads no minus sign, so "-1" is refused instead of
             // wrapping round to a huge seed.
             if (!ParseNumber<uint64_t>(v, s, 0)) return false;
             o.seed = s;
             return true;
         }},
        {"--screenshot", "FILE",
         "draw offscreen (no display needed), save frame N of --frames (default 1) to the PNG FILE, exit",
         [](GameOptions& o, const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--scene", "NAME", "show the scene NAME: game (the default) or gallery (every interface widget)",
         [](GameOptions& o, const std::string& v) {
             // The match is exact, so "Game" is refused. Checking against SceneNames keeps the
             // accepted names in one place; a new scene needs its name there.
             const auto& names = SceneNames();
             o.scene = v;
             return std::find(names.begin(), names.end(), v) != names.end();
         }},
        {"--data-dir", "D", "keep saves, settings and logs in folder D instead of the user's data folder",
         [](GameOptions& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--battle", "N", "start battle N (1 to 6) of the current timeline at once; keys 1, 2, 3 send units",
         [](GameOptions& o, const std::string& v) {
             int n = 0;
             // ParseNumber holds the lower bound and this line the upper one: 1 and 6 pass, 0 and
             // 7 are refused.
             if (!ParseNumber<int>(v, n, 1) || n > 6) return false;
             o.battle = n;
             return true;
         }},
        {"--dungeon", "", "with --battle: a dungeon battle",
         [](GameOptions& o, const std::string&) { return o.dungeon = true; }},
        {"--script", "FILE",
         "run the scripted session FILE (frames, seconds, click, key, pad, stick, screenshot, dump), then "
         "exit",
         [](GameOptions& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--record", "FILE", "record the session (window or headless) as a script FILE that replays it",
         [](GameOptions& o, const std::string& v) {
             o.record = v;
             return !v.empty();
         }},
        {"--replay", "FILE",
         "replay the recorded session FILE headless, from the data folder it started with",
         [](GameOptions& o, const std::string& v) {
             o.replay = v;
             return !v.empty();
         }},
        {"--verify", "", "with --replay: exit 1 naming the first difference from the recorded end state",
         [](GameOptions& o, const std::string&) { return o.verify = true; }},
        {"--sound-out", "FILE",
         "mix the game's sound frame by frame instead of playing it, and write it to the WAV FILE at the end",
         [](GameOptions& o, const std::string& v) {
             o.soundOut = v;
             return !v.empty();
         }},
        {"--renderer", "R",
         "draw the window with R: auto (the graphics card where there is one, else software), gpu or "
         "software",
         [](GameOptions& o, const std::string& v) {
             // An unknown name gives no driver; the renderer then keeps its earlier value and the
             // name is reported.
             const std::optional<RenderDriver> driver = RenderDriverNamed(v);
             if (driver) o.renderer = *driver;
             return driver.has_value();
         }},
        {"--window-size", "WxH",
         "draw W x H pixels: the picture of --screenshot and --script, or a first window (default 540x960; "
         "at least 360x640)",
         [](GameOptions& o, const std::string& v) {
             // "540x960" splits at index 3 into 540 and 960. The split is at the first x, so
             // "540x960x2" leaves "960x2" for the height and is refused, as is "540x" with its
             // empty height.
             const size_t x = v.find('x');
             int w = 0, h = 0;
             // Each side has its own minimum, so "640x360" is refused: its height is below 640.
             // The upper limit of 8192 is the same for both.
             if (x == std::string::npos || !ParseNumber<int>(v.substr(0, x), w, 360) ||
                 !ParseNumber<int>(v.substr(x + 1), h, 640) || w > 8192 || h > 8192)
                 return false;
             // Both sides are stored together after both have passed, so a bad height cannot leave
             // a new width beside the old height.
             o.windowWidth = w;
             o.windowHeight = h;
             return true;
         }},
    };
    return options;
}

// The first value that failed its check, as the message names it.
struct BadValue {
    std::string message;
    // Later bad values are dropped, so the user gets one message, such as: bad value 'abc' for
    // option --frames.
    void Note(std::string_view option, const std::string& value) {
        if (message.empty()) message = fmt::format("bad value '{}' for option {}", value, option);
    }
};

// Run this on the app and on each subcommand before adding its options: CLI11 copies the option
// defaults into an option when it is created, so a later change would not reach it.
void Configure(CLI::App& app) {
    app.set_help_flag("-h,--help", "show this text and exit");
    app.get_formatter()->label("Usage", "usage");
    app.get_formatter()->column_width(22);
    // As before CLI11: a repeated option takes its last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Unknown words then collect in remaining() instead of making CLI11 throw, and
    // ParseCommandLine words the message to suit the command.
    app.allow_extras();
}

// ---------------------------------------------------------------- the cards commands

struct CardsEntry {
    const char* name;
    CardsAction action;
    const char* help;
};
// ParseCommandLine makes one subcommand of each row, so a new command needs a row here and an
// action to go with it.
constexpr CardsEntry CardsCommands[] = {
    {"export", CardsAction::Export, "append the card, multiplier and piece tables to MyPath.csv"},
    {"import-rating", CardsAction::ImportRating,
     "read the ten summon levels from DataRating.csv into the summon-level table"},
};

// ---------------------------------------------------------------- the balance simulator

CLI::App* AddSimulate(CLI::App& app, ParseResult& result, BadValue& bad) {
    // The callbacks below keep references to result and bad, which must therefore stay alive and
    // in place until the parse is over.
    CLI::App* simulate = app.add_subcommand(
        "simulate", "Bots play the whole progression headless and report the time and coins of every age");
    Configure(*simulate);
    SimulateOptions& o = result.simulate;
    // Wraps a check that returns bool into a CLI11 callback that notes the failure and lets
    // parsing go on. The name is kept as a pointer, so it has to outlive the parse, as a string
    // literal does.
    auto option = [&](const char* name, const char* valueName, const char* help,
                      std::function<bool(const std::string&)> apply) {
        simulate
            ->add_option_function<std::string>(
                name,
                [&bad, name, apply](const std::string& v) {
                    if (!apply(v)) bad.Note(name, v);
                },
                help)
            ->type_name(valueName);
    };
    option("--seed", "S", "the first bot's seed (the next ones play S+1, S+2, ...; default 1)",
           [&o](const std::string& v) { return ParseNumber<uint64_t>(v, o.seed, 0); });
    option("--ages", "N",
           "stop after N evolutions or travels, counted across timelines (default: to the end)",
           [&o](const std::string& v) {
               int n = 0;
               if (!ParseNumber<int>(v, n, 1)) return false;
               o.ages = n;
               return true;
           });
    option("--out", "DIR",
           "write the battles as DIR/battles.csv, the win rates as DIR/winrates.csv and the chart as "
           "DIR/progress.png",
           [&o](const std::string& v) { return !(o.out = v).empty(); });
    option("--policy", "P",
           "steady (a player who upgrades; the default), casual (a unit every 4 to 6 s, the cheapest "
           "upgrade first) or idle (sends units, never upgrades)",
           [&o](const std::string& v) {
               const std::optional<BotPolicy> policy = PolicyNamed(v);
               if (policy) o.policy = *policy;
               return policy.has_value();
           });
    simulate->add_flag_callback(
        "--bounds", [&o] { o.bounds = true; },
        "check that every age wins its battles within the bounds (docs/content.md); exit code 4 and a "
        "line per broken bound when it does not");
    option("--players", "N", "play N bots and report the median and 90th percentile of each age (default 1)",
           [&o](const std::string& v) { return ParseNumber<int>(v, o.players, 1); });
    option("--jobs", "J", "with --players: J processes side by side (default: one per core)",
           [&o](const std::string& v) { return ParseNumber<int>(v, o.jobs, 1); });
    option("--shard", "K/M",
           "with --players and --out: play only the K-th of M shares, write DIR/shard-K-of-M.json",
           [&o](const std::string& v) {
               // M is read first so that K can be compared with it: "2/4" gives shards 4 and shard
               // 2, while "5/4", "0/4" and "2" are refused.
               const size_t slash = v.find('/');
               return slash != std::string::npos && ParseNumber<int>(v.substr(slash + 1), o.shards, 1) &&
                      ParseNumber<int>(v.substr(0, slash), o.shard, 1) && o.shard <= o.shards;
           });
    // merge writes into the same SimulateOptions as its parent, so both --out options fill one
    // field.
    CLI::App* merge = simulate->add_subcommand("merge", "Report the run whose shard files are in DIR...");
    Configure(*merge);
    // TakeAll replaces the take-last rule that Configure sets, because every folder named has to
    // count.
    merge->add_option("DIR", o.mergeFrom, "folders of shard files (or the files)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    merge
        ->add_option_function<std::string>(
            "--out",
            [&o, &bad](const std::string& v) {
                if ((o.out = v).empty()) bad.Note("--out", v);
            },
            "write the report, battles.csv and progress.png in DIR")
        ->type_name("DIR");
    // CLI11 runs this after the options have been read, so their order does not matter. A bad
    // value noted earlier keeps its place, and a missing folder is named before a missing --out.
    merge->callback([&o, &bad] {
        o.merge = true;
        if (o.mergeFrom.empty() && bad.message.empty()) bad.message = "missing shard folder DIR";
        if (o.out.empty() && bad.message.empty()) bad.message = "option --out DIR is needed";
    });
    // This also runs for merge, whose parent is simulate, so both end up with the kind Simulate.
    simulate->callback([&result, &o, &bad] {
        result.kind = CommandKind::Simulate;
        o.game = VersionText();
        // A shard count other than zero means that --shard was given, since its check demands at
        // least 1.
        if (o.shards && bad.message.empty() && o.out.empty()) bad.message = "option --shard needs --out DIR";
        // With 4 shares and 3 players one share would have nobody to play, so "--shard 2/4
        // --players 3" is refused.
        if (o.shards > o.players && bad.message.empty())
            bad.message = fmt::format("option --shard {}/{}: more shards than the {} players", o.shard,
                                      o.shards, o.players);
    });
    return simulate;
}

} // namespace

const std::vector<std::string>& SceneNames() {
    static const std::vector<std::string> names = {"game", "gallery"};
    return names;
}

// ---------------------------------------------------------------- parsing

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    GameOptions& options = result.options;
    BadValue bad;

    CLI::App app("Lanekeep: a lane battle for one player. Without options it opens the game's window.",
                 "lanekeep");
    Configure(app);
    app.set_version_flag("--version", VersionText(), "show the version and exit");
    app.footer(
        "Environment:\n"
        "  LB_ASSETS_DIR       read the art and content from this folder instead of the installed one\n"
        "  LB_FONT             the game's font file (default: DejaVu Sans, found by fontconfig)\n"
        "  LB_MONO_FONT        the console's monospaced font file (default: DejaVu Sans Mono)\n"
        "  LB_FALLBACK_FONT    the font of the letters the game's font lacks (default: Droid Sans Fallback)\n"
        "  LB_LANG_DIR         read the built language catalogues (.mo) from this folder\n"
        "  LC_ALL, LC_MESSAGES, LANG\n"
        "                      the language until one is picked in Settings (de_DE.UTF-8: German)\n"
        "  SDL_RENDER_DRIVER   what draws the window, as SDL names it; wins over --renderer\n"
        "  XDG_DATA_HOME       the saves, settings and logs go to XDG_DATA_HOME/lanekeep\n"
        "                      (default: ~/.local/share/lanekeep)");
    for (const OptionEntry& entry : Options()) {
        const std::string name(entry.name);
        // Capturing entry by reference outlasts the loop because it refers to an element of the
        // static table, not to a loop copy.
        auto apply = [&options, &bad, &entry](const std::string& value) {
            if (!entry.apply(options, value)) bad.Note(entry.name, value);
        };
        // An empty value name makes the option a flag, whose callback passes an empty text to the
        // shared check.
        if (entry.valueName.empty())
            app.add_flag_callback(
                name, [apply] { apply({}); }, std::string(entry.help));
        else
            app.add_option_function<std::string>(name, apply, std::string(entry.help))
                ->type_name(std::string(entry.valueName));
    }

    CLI::App* cards =
        app.add_subcommand("cards", "Authoring commands for the card tables in the content folder");
    Configure(*cards);
    // Zero is allowed so that a bare "cards" gets through the parse and is answered below with
    // "missing command".
    cards->require_subcommand(0, 1);
    // Set before the parse, so that --data-folder can replace it.
    result.cardsFolder = AssetPath("data");
    std::vector<CLI::App*> cardsCommands;
    for (const CardsEntry& entry : CardsCommands) {
        CLI::App* command = cards->add_subcommand(entry.name, entry.help);
        Configure(*command);
        command
            ->add_option_function<std::string>(
                "--data-folder",
                [&result, &bad](const std::string& folder) {
                    if (folder.empty()) bad.Note("--data-folder", folder);
                    result.cardsFolder = folder;
                },
                "the content folder to read and write (default: the game's assets/data)")
            ->type_name("D");
        // Runs only when this command was named; the action is copied into the callback.
        command->callback([&result, action = entry.action] {
            result.kind = CommandKind::Cards;
            result.cardsAction = action;
        });
        cardsCommands.push_back(command);
    }

    CLI::App* simulate = AddSimulate(app, result, bad);

    // The command the words belong to: the deepest one named.
    auto deepest = [&]() -> CLI::App& {
        // The order matters: naming a subcommand marks its parents as parsed too, so merge has to
        // be tested before simulate, and the cards commands before cards.
        for (CLI::App* command : cardsCommands)
            if (command->parsed()) return *command;
        if (simulate->get_subcommand("merge")->parsed()) return *simulate->get_subcommand("merge");
        if (simulate->parsed()) return *simulate;
        return cards->parsed() ? *cards : app;
    };
    auto fail = [&](CLI::App& at, std::string message) {
        result.kind = CommandKind::Error;
        // Commands are told apart by address. Whatever matches none of the first three is cards or
        // one of its commands, and these share one label.
        result.program = &at == &app                                ? "lanekeep"
                         : &at == simulate                          ? "lanekeep simulate"
                         : &at == simulate->get_subcommand("merge") ? "lanekeep simulate merge"
                                                                    : "lanekeep cards";
        result.error = std::move(message);
        // One line: the whole help would push the fault itself off a small terminal.
        result.text = "Run with --help for the options.\n";
        return result;
    };

    // CLI11 takes the words of a vector from its back, so they go in reversed. args must not
    // include the program's name, which would count as an unknown word.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The help, version and mismatch exceptions all derive from ParseError, so its handler has to
    // stay last or it would swallow them.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.kind = CommandKind::Print;
        // CLI11 passes help() on to the subcommand that was named, so "cards --help" describes
        // cards. Bad values noted on the way are ignored here.
        result.text = app.help();
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.kind = CommandKind::Print;
        result.text = std::string(e.what()) + "\n";
        return result;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--frames: 1 required N missing": the option is named before the colon.
        const std::string what = e.what();
        const std::string option = what.substr(0, what.find(':'));
        // The lookup gives null when the option belongs to another command than the deepest one;
        // the message then ends without a value name. For --frames it finds N and reads: option
        // --frames needs a value N.
        const CLI::Option* o = deepest().get_option_no_throw(option);
        return fail(deepest(),
                    fmt::format("option {} needs a value {}", option, o ? o->get_type_name() : ""));
    } catch (const CLI::ParseError& e) {
        // A noted value says more precisely what is wrong than the general error, so it goes
        // first.
        if (!bad.message.empty()) return fail(deepest(), bad.message);
        return fail(deepest(), e.what());
    }

    CLI::App& at = deepest();
    if (!bad.message.empty()) return fail(at, bad.message);
    // Leftovers are checked before the missing command, so "cards foo" reports the unknown command
    // 'foo'.
    if (const std::vector<std::string> extra = at.remaining(); !extra.empty()) {
        if (&at == cards) return fail(at, fmt::format("unknown command '{}'", extra.front()));
        if (&at == &app) return fail(at, fmt::format("unknown option '{}'", extra.front()));
        return fail(at, fmt::format("bad argument '{}'", extra.front()));
    }
    if (&at == cards) return fail(at, "missing command");
    // The rules below concern the game's own options, so the other commands leave here.
    if (result.kind == CommandKind::Cards || result.kind == CommandKind::Simulate) return result;
    if (options.dungeon && !options.battle) return fail(app, "option --dungeon needs --battle N");
    if (options.verify && options.replay.empty()) return fail(app, "option --verify needs --replay FILE");
    if (!options.replay.empty() &&
        (!options.script.empty() || !options.record.empty() || options.battle || !options.dataDir.empty()))
        return fail(app, "option --replay runs alone (it brings its own script and data folder)");
    return result;
}

std::string VersionText() {
    const std::string_view describe = GitDescription();
    if (describe.empty()) return fmt::format("Lanekeep {}", ProjectVersion());
    return fmt::format("Lanekeep {} ({})", ProjectVersion(), describe);
}

std::string DefaultDataFolder() {
    // A relative folder would depend on where the game was started from: the progress would seem lost.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/lanekeep";
    // An empty home after this step means HOME is unset or not absolute, and the user database is
    // asked instead.
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && *variable == '/') home = variable;
    if (home.empty()) {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        // getpwuid_r can return 0 and still find no entry, so found is tested too. pw_dir points
        // into buffer; assigning it to home copies the text before the buffer goes away.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir && *found->pw_dir == '/')
            home = found->pw_dir;
    }
    // An empty result tells the caller that no absolute folder was found. With HOME=/home/player
    // and no usable XDG_DATA_HOME it is /home/player/.local/share/lanekeep.
    return home.empty() ? std::string() : home + "/.local/share/lanekeep";
}

} // namespace lb
