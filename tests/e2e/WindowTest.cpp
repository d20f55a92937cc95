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

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
    kill(pid, SIGKILL);
    waitpid(pid, &status, WNOHANG);
}

// The average colour of a rectangle of a PNG, as ImageMagick prints it ("srgb(12,34,56)").
std::string RegionColour(const fs::path& png, int x, int y, int w, int h) {
    return Output("convert '" + png.string() + "' -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                  std::to_string(x) + "+" + std::to_string(y) + " -resize 1x1! -format '%[pixel:p{0,0}]' info:");
}

class Window : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "convert"})
            if (!OnPath(tool))
                GTEST_SKIP() << tool << " is not installed; the window test needs Xvfb, xdotool and ImageMagick "
                             << "(scripts/test installs them)";
        const char* exe = std::getenv("LB_GAME_EXE");
        ASSERT_NE(exe, nullptr) << "LB_GAME_EXE is set by CTest";
        _exe = exe;
        _dir = fs::temp_directory_path() / ("lb-window-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        for (int n = 90; n < 120 && _display.empty(); ++n)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                _display = ":" + std::to_string(n);
        ASSERT_FALSE(_display.empty());
        _xvfb = Spawn({"Xvfb", _display, "-screen", "0", "540x960x24", "-nolisten", "tcp"});
        ASSERT_GT(_xvfb, 0);
        const std::string socket = "/tmp/.X11-unix/X" + _display.substr(1);
        for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start";
        setenv("DISPLAY", _display.c_str(), 1);
    }
    void TearDown() override {
        Stop(_game);
        Stop(_xvfb);
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    std::string _exe, _display;
    fs::path _dir;
    pid_t _xvfb = -1, _game = -1;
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
        while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    }
    ASSERT_FALSE(window.empty()) << "the game opened no window";
    std::this_thread::sleep_for(2s); // the loading view and the first frames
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

} // namespace
} // namespace lb
