#pragma once
// A virtual X display (Xvfb) of the window's default size for the window's benchmarks, on a display
// number of its own (picked by pid, as the window tests pick theirs); DISPLAY points at it meanwhile.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lb::bench {

/// Starts `args` (found on PATH), its output to /dev/null when `quiet`; -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& args, bool quiet) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (quiet) {
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

class VirtualDisplay {
public:
    /// Name() is empty when Xvfb is missing or did not start.
    VirtualDisplay() {
        namespace fs = std::filesystem;
        using namespace std::chrono_literals;
        for (int i = 0, first = 500 + static_cast<int>(getpid() % 400); i < 40 && _name.empty(); ++i)
            if (const int n = first + i; !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                _name = std::string(":").append(std::to_string(n));
        if (_name.empty()) return;
        _pid = Spawn({"Xvfb", _name, "-screen", "0", "540x960x24", "-nolisten", "tcp"}, true);
        const std::string socket = "/tmp/.X11-unix/X" + _name.substr(1);
        for (int i = 0; i < 100 && _pid > 0 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(50ms);
        if (!fs::exists(socket)) {
            _name.clear();
            return;
        }
        const char* before = std::getenv("DISPLAY");
        _saved = before ? before : "";
        _hadDisplay = before != nullptr;
        setenv("DISPLAY", _name.c_str(), 1);
    }
    ~VirtualDisplay() {
        if (!_name.empty()) {
            if (_hadDisplay)
                setenv("DISPLAY", _saved.c_str(), 1);
            else
                unsetenv("DISPLAY");
        }
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& Name() const { return _name; }

private:
    std::string _name;
    std::string _saved;
    bool _hadDisplay = false;
    pid_t _pid = -1;
};

} // namespace lb::bench
