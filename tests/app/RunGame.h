#pragma once
// Runs the built game executable (path from LB_GAME_EXE, set by CTest) and captures what it printed.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace lb::test {

struct GameRun {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

inline std::string GameExe() {
    const char* exe = std::getenv("LB_GAME_EXE");
    return exe ? exe : "lanekeep";
}

/// `arguments` is passed to the shell as it stands: quote paths in it.
inline GameRun RunGame(const std::string& arguments) {
    GameRun run;
    const std::string command = GameExe() + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.output += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace lb::test
