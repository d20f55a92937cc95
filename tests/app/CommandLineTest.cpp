/*
 * Tests the command line from two sides. ParseCommandLine is called directly to check which lines
 * are accepted, what they set and how errors are worded. The fixtures then start the game through
 * RunGame and judge it from outside, by exit code, printed output and the files it leaves: 0 for
 * success, 1 for a run that fails, 2 for a line that can't be parsed. Those runs write below a
 * temporary folder of their own where they need files. The last test checks how the default data
 * folder follows from the environment.
 */
#include "app/CommandLine.h"
#include "RunGame.h"
#include "app/Version.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <regex>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace lb {
namespace {

// The arguments leave out the program's own name. The error is expected in parts: the program part
// names the command whose help applies, and it becomes "lanekeep cards" once the first word is
// "cards".
struct BadLine {
    std::vector<std::string> args;
    std::string program;
    std::string message;
};

TEST(CommandLine, BadLinesNameTheirFaultInOneLine) {
    // A value must be valid as a whole, so "12x" is refused rather than read as 12. The word after
    // an option is taken as its value even when it starts with a dash, which is why "-1" is a bad
    // value and not an unknown option.
    const std::vector<BadLine> cases = {
        {{"--bogus"}, "lanekeep", "unknown option '--bogus'"},
        {{"--frames"}, "lanekeep", "option --frames needs a value N"},
        {{"--frames", "-1"}, "lanekeep", "bad value '-1' for option --frames"},
        {{"--frames", "12x"}, "lanekeep", "bad value '12x' for option --frames"},
        {{"--seed", "abc"}, "lanekeep", "bad value 'abc' for option --seed"},
        {{"--data-dir", ""}, "lanekeep", "bad value '' for option --data-dir"},
        {{"--battle", "7"}, "lanekeep", "bad value '7' for option --battle"},
        {{"--scene", "menu"}, "lanekeep", "bad value 'menu' for option --scene"},
        {{"--renderer", "opengl"}, "lanekeep", "bad value 'opengl' for option --renderer"},
        {{"--sound-out", ""}, "lanekeep", "bad value '' for option --sound-out"},
        {{"--window-size", "300x640"}, "lanekeep", "bad value '300x640' for option --window-size"},
        {{"--window-size", "540"}, "lanekeep", "bad value '540' for option --window-size"},
        {{"--dungeon"}, "lanekeep", "option --dungeon needs --battle N"},
        {{"cards"}, "lanekeep cards", "missing command"},
        {{"cards", "exprot"}, "lanekeep cards", "unknown command 'exprot'"},
        {{"cards", "export", "--data-folder"}, "lanekeep cards", "option --data-folder needs a value D"},
        {{"cards", "import-rating", "--verbose"}, "lanekeep cards", "bad argument '--verbose'"},
    };
    for (const BadLine& c : cases) {
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_EQ(r.kind, CommandKind::Error) << c.args[0];
        EXPECT_EQ(r.program, c.program) << c.message;
        EXPECT_EQ(r.error, c.message);
        // The hint is the same for both programs and kept apart from the message; the process
        // tests below see the two joined into one line.
        EXPECT_EQ(r.text, "Run with --help for the options.\n") << c.message;
    }
}

TEST(CommandLine, GoodLinesAreRead) {
    // The line gives no renderer, so the check for Auto below covers the default, and --frames
    // comes twice to show which value counts.
    const ParseResult game = ParseCommandLine(
        {"--headless", "--frames", "60", "--seed", "7", "--data-dir", "/tmp/x", "--frames", "90"});
    ASSERT_EQ(game.kind, CommandKind::Game) << game.error;
    EXPECT_EQ(game.options.renderer, RenderDriver::Auto);
    EXPECT_EQ(ParseCommandLine({"--renderer", "software"}).options.renderer, RenderDriver::Software);
    EXPECT_EQ(ParseCommandLine({"--renderer", "gpu"}).options.renderer, RenderDriver::Gpu);
    EXPECT_EQ(ParseCommandLine({"--sound-out", "run.wav"}).options.soundOut, "run.wav");
    const GameOptions small = ParseCommandLine({"--window-size", "360x640"}).options;
    EXPECT_EQ(std::pair(small.windowWidth, small.windowHeight), std::pair(360, 640));
    EXPECT_TRUE(game.options.headless);
    EXPECT_EQ(game.options.frames, 90); // a repeated option takes its last value
    EXPECT_EQ(game.options.seed, 7u);
    EXPECT_EQ(game.options.dataDir, "/tmp/x");

    const ParseResult exportTables = ParseCommandLine({"cards", "export"});
    ASSERT_EQ(exportTables.kind, CommandKind::Cards) << exportTables.error;
    EXPECT_EQ(exportTables.cardsAction, CardsAction::Export);
    // Without --data-folder the cards commands work on the shipped tables; the path in front
    // depends on the machine, so just its end is compared.
    EXPECT_TRUE(exportTables.cardsFolder.ends_with("assets/data")) << exportTables.cardsFolder;
    const ParseResult import = ParseCommandLine({"cards", "import-rating", "--data-folder", "/tmp/d"});
    ASSERT_EQ(import.kind, CommandKind::Cards) << import.error;
    EXPECT_EQ(import.cardsAction, CardsAction::ImportRating);
    EXPECT_EQ(import.cardsFolder, "/tmp/d");
}

TEST(CommandLine, HelpAndVersionArePrinted) {
    const ParseResult help = ParseCommandLine({"--help"});
    ASSERT_EQ(help.kind, CommandKind::Print);
    for (const char* word :
         {"usage: lanekeep", "--headless", "--frames N", "--seed S", "--data-dir D", "--screenshot FILE",
          "--scene NAME", "--battle N", "--dungeon", "--script FILE", "--version", "cards",
          // What the environment changes is found where the options are.
          "LB_ASSETS_DIR", "LB_FONT", "LB_MONO_FONT", "SDL_RENDER_DRIVER", "XDG_DATA_HOME"})
        EXPECT_NE(help.text.find(word), std::string::npos) << word;
    // Each command has its own help.
    const ParseResult cards = ParseCommandLine({"cards", "-h"});
    ASSERT_EQ(cards.kind, CommandKind::Print);
    for (const char* word : {"usage: lanekeep cards", "export", "import-rating"})
        EXPECT_NE(cards.text.find(word), std::string::npos) << word;
    // The cards help must stay free of the game's own options, which would be refused after
    // "cards".
    EXPECT_EQ(cards.text.find("--headless"), std::string::npos) << cards.text;
    const ParseResult exportHelp = ParseCommandLine({"cards", "export", "--help"});
    EXPECT_NE(exportHelp.text.find("--data-folder D"), std::string::npos) << exportHelp.text;

    const ParseResult version = ParseCommandLine({"--version"});
    ASSERT_EQ(version.kind, CommandKind::Print);
    EXPECT_EQ(version.text, VersionText() + "\n");
    // Searching backwards from position 0 can match at the very start or not at all, so this is a
    // test for a prefix.
    EXPECT_EQ(version.text.rfind("Lanekeep " + std::string(ProjectVersion()), 0), 0u) << version.text;
}

// Runs the game with a data folder of its own. The folder's name holds the test's name and the
// process ID, so tests running side by side don't share one.
class GameProcess : public testing::Test {
protected:
    // Clears what an earlier process with the same ID may have left, but doesn't create the
    // folder: the game has to do that itself, and a test that writes files there first must create
    // it.
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("lb-app-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // Quoted for the shell, so that a temporary path with spaces stays one argument.
    std::string DataDir() const { return fmt::format("'{}'", _dir.string()); }
    std::filesystem::path _dir;
};

// A file that can't be opened reads as an empty string, so callers see a missing file as missing
// text.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(GameProcess, EachRunStartsItsLogWithAHeaderAndKeepsThePreviousOne) {
    // Both runs share one folder, and their frame counts differ so that each log can be told from
    // the other.
    for (const char* frames : {"7", "9"}) {
        const test::GameRun run =
            test::RunGame(std::string("--headless --frames ") + frames + " --data-dir " + DataDir());
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const std::string latest = FileText(_dir / "game.log"), previous = FileText(_dir / "game.log.1");
    EXPECT_NE(latest.find("Ran 9 frames"), std::string::npos) << latest;
    EXPECT_EQ(latest.find("Ran 7 frames"), std::string::npos) << latest;
    EXPECT_NE(previous.find("Ran 7 frames"), std::string::npos) << previous;
    // A headless run has neither video nor audio, so those fields are fixed. The group captures
    // the data folder, which is compared as plain text afterwards because a path may hold
    // characters that are special in a regex.
    const std::regex header(
        R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] Lanekeep \d+\.\d+\.\d+.*; )"
        R"(video driver: none; renderer: null; audio device: none; data folder: (.*); assets: .*)");
    std::smatch match;
    const std::string first = latest.substr(0, latest.find('\n'));
    ASSERT_TRUE(std::regex_match(first, match, header)) << first;
    EXPECT_EQ(match[1], _dir.string());
    // Every line needs its own stamp, so a message that broke over two lines would fail here.
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[\w+\] .*)");
    std::istringstream lines(latest);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
}

TEST_F(GameProcess, AScreenshotIsAsBigAsTheWindowSizeAsked) {
    struct Case {
        const char* option;
        uint32_t width, height;
    };
    // The first case passes no size and so checks the default of 540x960. All three write the same
    // file, which makes the exit code check before reading matter: a failed run could leave the
    // previous picture in place.
    for (const Case c : {Case{"", 540, 960}, Case{"--window-size 360x640", 360, 640},
                         Case{"--window-size 720x1600", 720, 1600}}) {
        const std::filesystem::path shot = _dir / "shot.png";
        const test::GameRun run = test::RunGame(
            fmt::format("--screenshot '{}' {} --data-dir {}", shot.string(), c.option, DataDir()));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The PNG header's width and height, big-endian after the signature and the chunk's head.
        const std::string png = FileText(shot);
        // Width starts at byte 16, after 8 bytes of signature, 4 of chunk length and 4 of chunk
        // type; height follows at 20 and ends at 24. A missing file is empty and stops here,
        // before any byte is indexed.
        ASSERT_GE(png.size(), 24u) << c.option;
        // Puts the most significant byte first: 00 00 02 1C gives 2 * 256 + 28 = 540. The cast to
        // an unsigned byte is needed because a plain char may be negative and would then set all
        // the higher bits.
        auto word = [&png](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i)
                v = v << 8 | static_cast<uint8_t>(png[at + i]);
            return v;
        };
        EXPECT_EQ(word(16), c.width) << c.option;
        EXPECT_EQ(word(20), c.height) << c.option;
    }
}

TEST_F(GameProcess, BadCommandLinePrintsOneLineAndExitsWith2) {
    const test::GameRun run = test::RunGame("--headless --frames ten");
    EXPECT_EQ(run.exitCode, 2);
    // The whole output is compared, so this also fixes how program, message and hint are joined
    // and that nothing else is printed.
    EXPECT_EQ(run.output,
              "lanekeep: bad value 'ten' for option --frames. Run with --help for the options.\n");
}

TEST_F(GameProcess, AHelpThatCannotBeWrittenFails) {
    // What it says goes to /dev/full too: the exit code is all there is to see.
    const test::GameRun run = test::RunGame("--help >/dev/full");
    EXPECT_EQ(run.exitCode, 1) << run.output;
}

TEST_F(GameProcess, HelpAndVersionExitWith0) {
    // The colon tells the help's first words from the version line, which starts with the same
    // name.
    for (const auto& [line, start] : {std::pair{"--help", "Lanekeep: "},
                                      {"--version", "Lanekeep "},
                                      {"cards --help", "Authoring commands"}}) {
        const test::GameRun run = test::RunGame(line);
        EXPECT_EQ(run.exitCode, 0) << line;
        EXPECT_EQ(run.output.rfind(start, 0), 0u) << run.output;
    }
}

TEST_F(GameProcess, ABadCardsLineExitsWith2WithTheCardsUsage) {
    const test::GameRun run = test::RunGame("cards exprot");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, "lanekeep cards: unknown command 'exprot'. Run with --help for the options.\n");
}

TEST_F(GameProcess, ATrialBattleLeavesTheStoredPreferencesAsTheyWere) {
    // The battle ends well within the frames, so its record would be saved if it ever were.
    const std::string trial = "--headless --battle 3 --seed 1 --frames 3000";
    // Compared byte for byte after the run, so even rewriting the same entries in another layout
    // would count as a change.
    const std::string kept = R"({"version": 1, "entries": {"ClickBattle": {"int": 1}}})";
    // Creates the parent folder too, which SetUp left absent.
    std::filesystem::create_directories(_dir / "given");
    { std::ofstream(_dir / "given" / "prefs.json") << kept; }
    test::GameRun run = test::RunGame(trial + " --data-dir '" + (_dir / "given").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(_dir / "given" / "prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);

    // Without --data-dir: the player's own folder.
    const char* home = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, because setenv may invalidate the text getenv pointed
    // to. Afterwards the pointer serves just to tell whether the variable was set.
    const std::string saved = home ? home : "";
    // Set in this process because the game inherits its environment; this sends the player's own
    // folder into the test's folder.
    setenv("XDG_DATA_HOME", (_dir / "home").c_str(), 1);
    run = test::RunGame(trial);
    // Restored before the assertion below, which would leave the test at once on failure and keep
    // the changed variable for later tests.
    home ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(_dir / "home" / "lanekeep" / "prefs.json"));
}

TEST_F(GameProcess, AMissingFontStopsEveryModeWithOneLineNamingIt) {
    std::filesystem::create_directories(_dir);
    { std::ofstream(_dir / "s.txt") << "frames 2\n"; }
    const std::string data = " --frames 2 --data-dir " + DataDir();
    // Plain, battle, script and screenshot runs are each tried, since any of them could start
    // without noticing the font. The script file must exist, or its absence would be the error
    // reported.
    const std::string modes[] = {"--headless", "--headless --battle 1",
                                 "--headless --script '" + (_dir / "s.txt").string() + "'",
                                 "--screenshot '" + (_dir / "shot.png").string() + "'"};
    const std::string font = (_dir / "no-such-font.ttf").string();
    setenv("LB_FONT", font.c_str(), 1);
    // The checks in this loop are EXPECTs, so a failing mode doesn't return early and skip the
    // unsetenv after the loop.
    for (const std::string& mode : modes) {
        const test::GameRun run = test::RunGame(mode + data);
        EXPECT_EQ(run.exitCode, 1) << mode << ": " << run.output;
        EXPECT_NE(run.output.find(font), std::string::npos) << mode << ": " << run.output;
        // Exactly one line break means one message: the failure is not reported again by a later
        // step.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << mode << ": " << run.output;
    }
    unsetenv("LB_FONT");
}

TEST_F(GameProcess, AnUnwritableDataFolderStopsWithOneLineNamingIt) {
    std::filesystem::create_directories(_dir);
    // A regular file stands where a parent folder is needed, so creating "sub" below it fails even
    // for root, whom missing write permission would not stop.
    const auto blocker = _dir / "file";
    { std::ofstream(blocker) << "x"; }
    const test::GameRun run =
        test::RunGame("--headless --frames 1 --data-dir '" + (blocker / "sub").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find((blocker / "sub").string()), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

} // namespace
} // namespace lb

namespace lb {
namespace {

// Runs the game on a script text. Unlike GameProcess it creates its folder up front, because the
// script is written there before the game starts; the game's data goes into a subfolder, apart
// from the script and the dump.
class ScriptedSession : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("lb-script-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    // The inner block closes the script file, and so flushes it, before the game reads it. No
    // frame count is passed, so the script decides how long the run lasts.
    test::GameRun Run(const std::string& script) {
        { std::ofstream(_dir / "s.txt") << script; }
        return test::RunGame("--headless --seed 1 --data-dir '" + (_dir / "data").string() + "' --script '" +
                             (_dir / "s.txt").string() + "'");
    }
    std::filesystem::path _dir;
};

TEST_F(ScriptedSession, RunsToTheEndAndDumpsTheState) {
    const std::string dump = (_dir / "state.json").string();
    // The first line is a comment the script reader must skip, and the dump comes last, after the
    // frames and the half second have run.
    const test::GameRun run = Run("# start\nframes 30\nseconds 0.5\ndump " + dump + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The names are searched with their quotes, as JSON keys are written, so the same word inside
    // a longer name doesn't match.
    for (const char* member :
         {"\"screen\"", "\"data\"", "\"prefs\"", "\"timeScale\"", "\"battle\"", "\"nodes\""})
        EXPECT_NE(text.find(member), std::string::npos) << member;
}

TEST_F(ScriptedSession, ABadLineEndsTheRunNamingIt) {
    // The first line is valid, so the reported number 2 shows that lines are counted from 1. A bad
    // script exits with 1, unlike a bad command line, which exits with 2.
    const test::GameRun run = Run("frames 2\nfly away\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("s.txt:2:"), std::string::npos) << run.output;
}

TEST(DataFolder, FollowsTheXdgRulesAndFallsBackOnThePasswordDatabase) {
    // Restored whatever happens, so that no other test sees the environment of a case.
    struct Saved {
        std::string name;
        std::optional<std::string> value;
        // An empty optional stands for a variable that was not set, which must be removed again
        // rather than set to an empty text.
        ~Saved() { value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str()); }
    };
    // The object is returned as a temporary and built directly in the caller's variable, so its
    // destructor runs once, at the end of the test, and also when an assertion returns early.
    auto save = [](const char* name) {
        const char* v = std::getenv(name);
        return Saved{name, v ? std::optional<std::string>(v) : std::nullopt};
    };
    const Saved home = save("HOME"), xdg = save("XDG_DATA_HOME");
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Taken from the password database, not from HOME, because the cases below remove or spoil
    // HOME. The text is copied, as getpwuid's record may be overwritten by a later call.
    const std::string own = std::string(user->pw_dir) + "/.local/share/lanekeep";
    // An absolute XDG_DATA_HOME wins. One that is relative, empty or unset is ignored, and HOME is
    // used if it is absolute; otherwise the password database decides. A null pointer means unset,
    // which is kept distinct from set but empty.
    const struct {
        const char* home;
        const char* xdg;
        std::string folder;
    } cases[] = {
        {"/h", "/x", "/x/lanekeep"},
        {"/h", "relative", "/h/.local/share/lanekeep"},
        {"/h", "", "/h/.local/share/lanekeep"},
        {nullptr, nullptr, own},
        {"", "relative", own},
        {"relative", nullptr, own},
    };
    for (const auto& c : cases) {
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DefaultDataFolder(), c.folder)
            << (c.home ? c.home : "(unset)") << " " << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace lb
