// The real window under a virtual X display: the start button is clicked with xdotool where a scripted
// session's dump says it is, and the window's picture shows that the battle began.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace lb {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    kill(pid, SIGKILL);
    waitpid(pid, &status, WNOHANG);
}

// The average colour of a rectangle of a PNG, as ImageMagick prints it ("srgb(12,34,56)").
std::string RegionColour(const fs::path& png, int x, int y, int w, int h) {
    return Output("convert '" + png.string() + "' -crop " + std::to_string(w) + "x" + std::to_string(h) +
                  "+" + std::to_string(x) + "+" + std::to_string(y) +
                  " -resize 1x1! -format '%[pixel:p{0,0}]' info:");
}

class Window : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "convert"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool
                             << " is not installed; the window test needs Xvfb, xdotool and ImageMagick "
                             << "(scripts/test installs them)";
        const char* exe = std::getenv("LB_GAME_EXE");
        ASSERT_NE(exe, nullptr) << "LB_GAME_EXE is set by CTest";
        _exe = exe;
        _dir = fs::temp_directory_path() / ("lb-window-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // CTest runs the window tests side by side: each process starts its search at its own display.
        for (int i = 0, first = 100 + static_cast<int>(getpid() % 400); i < 40 && _display.empty(); ++i)
            if (const int n = first + i; !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                                         !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                _display = ":" + std::to_string(n);
        ASSERT_FALSE(_display.empty());
        _xvfb = Spawn({"Xvfb", _display, "-screen", "0", _screen, "-nolisten", "tcp"});
        ASSERT_GT(_xvfb, 0);
        const std::string socket = "/tmp/.X11-unix/X" + _display.substr(1);
        for (int i = 0; i < 100 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";
        setenv("DISPLAY", _display.c_str(), 1);
    }
    void TearDown() override {
        Stop(_game);
        Stop(_xvfb);
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// Where each named node is in a 540 x 960 window, from a headless session of a new player.
    std::map<std::string, Rect> WhereANewPlayerSees(const std::vector<std::string>& names) {
        const fs::path script = _dir / "where.txt", dump = _dir / "where.json";
        { std::ofstream(script) << "frames 60\ndump " << dump.string() << "\n"; }
        EXPECT_EQ(std::system(("'" + _exe + "' --headless --seed 1 --data-dir '" + (_dir / "probe").string() +
                               "' --script '" + script.string() + "' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        std::map<std::string, Rect> out;
        const nlohmann::json nodes = nlohmann::json::parse(std::ifstream(dump))["nodes"];
        for (const auto& [path, node] : nodes.items())
            for (const std::string& name : names)
                if (path.ends_with("/" + name))
                    out[name] = {node["rect"]["x"], node["rect"]["y"], node["rect"]["w"], node["rect"]["h"]};
        return out;
    }
    /// Starts the game in the window and waits for it; false when no window came.
    bool OpenGame(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{_exe};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        _game = Spawn(argv);
        for (int i = 0; i < 100 && _window.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            _window = Output("xdotool search --pid " + std::to_string(_game) + " 2>/dev/null | head -1");
            while (!_window.empty() && (_window.back() == '\n' || _window.back() == ' '))
                _window.pop_back();
        }
        if (_window.empty()) return false;
        const std::string geometry = Output("xdotool getwindowgeometry --shell " + _window);
        std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &_wx);
        std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &_wy);
        return true;
    }
    /// `nudge` pixels right of the centre: a --sync move to where the pointer already is never returns.
    void ClickCentre(const Rect& r, int nudge = 0) {
        ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(_wx + r.x + r.w / 2 + nudge) +
                               " " + std::to_string(_wy + r.y + r.h / 2) + " click 1")
                                  .c_str()),
                  0);
    }

    std::string _exe, _display, _window, _screen = "540x960x24";
    fs::path _dir;
    pid_t _xvfb = -1, _game = -1;
    int _wx = 0, _wy = 0;
};

TEST_F(Window, TheStartButtonClickedWhereTheDumpSaysStartsTheBattle) {
    // Where the button is, from a scripted session of a new player.
    const fs::path script = _dir / "where.txt", dump = _dir / "where.json";
    { std::ofstream(script) << "frames 60\ndump " << dump.string() << "\n"; }
    ASSERT_EQ(std::system(("'" + _exe + "' --headless --seed 1 --data-dir '" + (_dir / "probe").string() +
                           "' --script '" + script.string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    const nlohmann::json nodes = nlohmann::json::parse(std::ifstream(dump))["nodes"];
    nlohmann::json rect;
    for (const auto& [path, node] : nodes.items())
        if (path.ends_with("/_battleBtn") && node["active"].get<bool>()) rect = node["rect"];
    ASSERT_TRUE(rect.is_object()) << "no active _battleBtn in the dump";
    const int x = rect["x"], y = rect["y"], w = rect["w"], h = rect["h"];

    const fs::path data = _dir / "player";
    _game = Spawn({_exe, "--data-dir", data.string()});
    ASSERT_GT(_game, 0);
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        window = Output("xdotool search --pid " + std::to_string(_game) + " 2>/dev/null | head -1");
        while (!window.empty() && (window.back() == '\n' || window.back() == ' '))
            window.pop_back();
    }
    ASSERT_FALSE(window.empty()) << "the game opened no window";
    std::this_thread::sleep_for(8s); // the loading overlay (about 6.9 s) and the first frames
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + window);
    int wx = 0, wy = 0;
    std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &wx);
    std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &wy);

    const fs::path before = _dir / "before.png", after = _dir / "after.png";
    ASSERT_EQ(std::system(("import -window root '" + before.string() + "'").c_str()), 0);
    const std::string click = "xdotool mousemove --sync " + std::to_string(wx + x + w / 2) + " " +
                              std::to_string(wy + y + h / 2) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    std::this_thread::sleep_for(1500ms); // the press dip, then the battle's first second
    ASSERT_EQ(std::system(("import -window root '" + after.string() + "'").c_str()), 0);

    // The battle began: the driver logged it, and the start button gave way to the battle's view.
    std::ifstream log(data / "game.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[info] Enter"), std::string::npos) << text;
    EXPECT_NE(RegionColour(before, wx + x, wy + y, w, h), RegionColour(after, wx + x, wy + y, w, h))
        << "the start button's area looks the same after the click";
}

TEST_F(Window, ARecordingInTheWindowReplaysHeadlessToTheSameRecord) {
    auto where = WhereANewPlayerSees({"_battleBtn", "_cardOne"});
    ASSERT_EQ(where.size(), 2u);
    const fs::path session = _dir / "session.txt";
    ASSERT_TRUE(OpenGame({"--data-dir", (_dir / "player").string(), "--record", session.string()}))
        << "the game opened no window";
    // A loaded machine may take a while to show the start button: tap it until the battle begins.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(1000ms);
        ClickCentre(where["_battleBtn"], i % 2 * 6);
        std::this_thread::sleep_for(500ms);
        std::ifstream log(_dir / "player" / "game.log");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        if (text.find("[info] Enter") != std::string::npos) break;
    }
    // A person's rhythm: taps on the first unit card at uneven intervals, a key among them.
    int nudge = 1;
    for (const auto pause : {2600ms, 700ms, 1300ms, 400ms, 1900ms}) {
        std::this_thread::sleep_for(pause);
        ClickCentre(where["_cardOne"], nudge++ % 2 * 6);
    }
    ASSERT_EQ(std::system(("xdotool key --window " + _window + " 1").c_str()), 0);
    std::this_thread::sleep_for(800ms);
    // Closing the game ends the recording with its end state.
    kill(_game, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(_game, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(100ms);
    _game = -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game did not close cleanly";

    std::ifstream scriptFile(session);
    const std::string script((std::istreambuf_iterator<char>(scriptFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(script.find("\nframe 0.0"), std::string::npos) << "the window's own frame lengths are kept";
    EXPECT_NE(script.find(" click CanvasUI/BattleUI/_battleBtn\n"), std::string::npos)
        << script.substr(0, 2000);
    const nlohmann::json end = nlohmann::json::parse(std::ifstream(_dir / "session.txt.end.json"));
    EXPECT_EQ(end["prefs"]["ClickBattle"], 1) << "the battle began in the window";

    const std::string replay = "'" + _exe + "' --replay '" + session.string() + "' --verify > '" +
                               (_dir / "replay.txt").string() + "' 2>&1";
    const int replayed = std::system(replay.c_str());
    std::ifstream out(_dir / "replay.txt");
    const std::string said((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(replayed) && WEXITSTATUS(replayed) == 0) << said;
}

TEST_F(Window, EscapeOpensTheMenuAltEnterSwitchesFullscreenAndTheWindowSizeIsKept) {
    const fs::path data = _dir / "player", settingsFile = data / "settings.json";
    auto settings = [&] { return nlohmann::json::parse(std::ifstream(settingsFile), nullptr, false); };
    auto key = [&](const std::string& keys) {
        ASSERT_EQ(std::system(("xdotool key --window " + _window + " " + keys).c_str()), 0);
        std::this_thread::sleep_for(700ms);
    };
    // The renderer may open the window anew: the game's window is the last one it made.
    auto gameWindow = [&] {
        std::string id = Output("xdotool search --pid " + std::to_string(_game) + " | tail -1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        return id;
    };
    ASSERT_TRUE(OpenGame({"--data-dir", data.string()})) << "the game opened no window";
    std::this_thread::sleep_for(2s);
    _window = gameWindow();
    // Desktops match the window to its desktop entry by the class.
    EXPECT_NE(Output("xdotool search --class '^lanekeep$'").find(_window), std::string::npos);

    // The menu's panel comes up over the middle of the screen.
    const fs::path before = _dir / "before.png", menu = _dir / "menu.png";
    ASSERT_EQ(std::system(("import -window root '" + before.string() + "'").c_str()), 0);
    key("Escape");
    ASSERT_EQ(std::system(("import -window root '" + menu.string() + "'").c_str()), 0);
    EXPECT_NE(RegionColour(before, _wx + 170, _wy + 380, 200, 200),
              RegionColour(menu, _wx + 170, _wy + 380, 200, 200))
        << "Escape showed no menu";
    key("Escape");

    // A loaded machine draws slowly in a virtual display: give each switch a few seconds to land.
    auto fullscreenBecomes = [&](bool expected) {
        for (int i = 0; i < 50 && settings().value("fullscreen", !expected) != expected; ++i)
            std::this_thread::sleep_for(100ms);
        return settings().value("fullscreen", !expected) == expected;
    };
    key("alt+Return");
    EXPECT_TRUE(fullscreenBecomes(true));
    key("alt+Return");
    EXPECT_TRUE(fullscreenBecomes(false));

    // A size the player chose comes back at the next start.
    ASSERT_EQ(std::system(("xdotool windowsize --sync " + _window + " 450 800").c_str()), 0);
    std::this_thread::sleep_for(1500ms);
    Stop(_game);
    _game = -1;
    ASSERT_TRUE(settings()["window"].is_object()) << settings().dump();
    EXPECT_EQ(settings()["window"]["width"], 450);
    EXPECT_EQ(settings()["window"]["height"], 800);
    _window.clear();
    ASSERT_TRUE(OpenGame({"--data-dir", data.string()})) << "the game opened no window the second time";
    std::this_thread::sleep_for(2s);
    const std::string geometry = Output("xdotool getwindowgeometry --shell " + gameWindow());
    EXPECT_NE(geometry.find("WIDTH=450"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("HEIGHT=800"), std::string::npos) << geometry;
}

// A desktop with a window manager that frames the windows and gives the focus to the one clicked, on a
// screen wide enough for two games side by side.
class FramedWindow : public Window {
protected:
    void SetUp() override {
        for (const char* tool : {"openbox", "xprop", "xwininfo"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed; these tests need a window manager (openbox) and "
                             << "x11-utils";
        _screen = "1200x1000x24";
        Window::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        _manager = Spawn({"openbox"});
        ASSERT_GT(_manager, 0);
        for (int i = 0;
             i < 100 && Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos;
             ++i)
            std::this_thread::sleep_for(50ms);
    }
    void TearDown() override {
        Stop(_other);
        Stop(_game);
        _game = -1;
        Stop(_manager);
        Window::TearDown();
    }
    /// A player's data folder whose settings keep the window at (x, y), 540 x 960.
    fs::path PlayerAt(const std::string& name, int x, int y) const {
        const fs::path data = _dir / name;
        fs::create_directories(data);
        std::ofstream(data / "settings.json")
            << nlohmann::json{{"version", 1},
                              {"window", {{"x", x}, {"y", y}, {"width", 540}, {"height", 960}}}}
                   .dump();
        return data;
    }
    /// Where the client area of `window` is on the screen.
    static std::pair<int, int> ClientAt(const std::string& window) {
        const std::string info = Output("xwininfo -id " + window);
        int x = -1, y = -1;
        std::sscanf(info.c_str() + info.find("Absolute upper-left X:"), "Absolute upper-left X: %d", &x);
        std::sscanf(info.c_str() + info.find("Absolute upper-left Y:"), "Absolute upper-left Y: %d", &y);
        return {x, y};
    }
    std::string Newest(pid_t pid) const {
        std::string id = Output("xdotool search --pid " + std::to_string(pid) + " | tail -1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        return id;
    }

    pid_t _manager = -1, _other = -1;
};

TEST_F(FramedWindow, TheWindowKeepsItsPlaceExactlyAcrossLaunches) {
    const fs::path data = PlayerAt("player", 40, 30);
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        _window.clear();
        ASSERT_TRUE(OpenGame({"--data-dir", data.string()}));
        std::this_thread::sleep_for(2s);
        EXPECT_EQ(ClientAt(Newest(_game)), std::make_pair(40, 30));
        Stop(_game);
        _game = -1;
        const nlohmann::json kept = nlohmann::json::parse(std::ifstream(data / "settings.json"))["window"];
        EXPECT_EQ(kept["x"], 40);
        EXPECT_EQ(kept["y"], 30);
    }
}

TEST_F(FramedWindow, TheClickThatGivesTheWindowTheFocusAlsoActs) {
    const auto where = WhereANewPlayerSees({"_battleBtn"});
    ASSERT_EQ(where.size(), 1u);
    const fs::path data = PlayerAt("player", 20, 20);
    ASSERT_TRUE(OpenGame({"--data-dir", data.string()}));
    _other = Spawn({_exe, "--data-dir", PlayerAt("other", 620, 20).string()});
    std::this_thread::sleep_for(9s); // both past their loading overlays
    // The other game takes the focus, then one click on the start button of the first.
    ASSERT_EQ(std::system("xdotool mousemove --sync 900 600 click 1"), 0);
    std::this_thread::sleep_for(700ms);
    ASSERT_NE(Output("xdotool getactivewindow"), Output("xdotool search --pid " + std::to_string(_game)));
    const auto [x, y] = ClientAt(Newest(_game));
    const Rect& button = where.at("_battleBtn");
    ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(x + button.x + button.w / 2) + " " +
                           std::to_string(y + button.y + button.h / 2) + " click 1")
                              .c_str()),
              0);
    std::this_thread::sleep_for(1500ms);
    std::ifstream log(data / "game.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[info] Enter"), std::string::npos) << "the first click was lost";
}

} // namespace
} // namespace lb
