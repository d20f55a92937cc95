// The game's start as a player's machine sees it: the real program started afresh each time (loading
// its libraries included), timed by the CPU time it used and weighed by its peak resident memory.
// A headless start runs to its first frame; a screenshot run draws and saves one; the window opens on
// a virtual display (Xvfb, skipped where it is missing) and runs its first frame, input polled and the
// frame presented, then closes. Each run starts on an empty data folder, as a newcomer does.
// $LB_GAME_EXE runs another build of the program instead (an older one, to compare).

#include "VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// One start of the game with `args` on a fresh data folder.
Run RunGame(std::vector<std::string> args) {
    const fs::path data = fs::temp_directory_path() / ("lb-bench-startup-" + std::to_string(getpid()));
    fs::remove_all(data);
    const char* exe = std::getenv("LB_GAME_EXE");
    args.insert(args.begin(), exe && *exe ? exe : LB_GAME_EXE);
    args.insert(args.end(), {"--data-dir", data.string()});
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = lb::bench::Spawn(args, true);
    if (pid <= 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    fs::remove_all(data);
    return run;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
    double peak = 0, wall = 0, fastest = 1e9;
    for (auto _ : state) {
        const Run run = RunGame(args);
        if (!run.ok) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        fastest = std::min(fastest, run.cpuSeconds);
        peak = std::max(peak, run.peakMegabytes);
        wall += run.wallSeconds;
    }
    // The fastest run is the steadier figure on a machine that other work shares.
    state.counters["min_ms"] = fastest * 1e3;
    state.counters["peak_MB"] = peak;
    state.counters["wall_ms"] = benchmark::Counter(wall * 1e3 / static_cast<double>(state.iterations()));
}

void BM_HeadlessStart(benchmark::State& state) {
    Measure(state, {"--headless", "--frames", "1"});
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Screenshot(benchmark::State& state) {
    const fs::path png =
        fs::temp_directory_path() / ("lb-bench-startup-" + std::to_string(getpid()) + ".png");
    Measure(state, {"--screenshot", png.string()});
    fs::remove(png);
}
BENCHMARK(BM_Screenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A trial battle of 600 frames: the units sent on a timer, fighting, dying, paying coins.
void BM_HeadlessBattle600(benchmark::State& state) {
    Measure(state, {"--headless", "--battle", "1", "--frames", "600", "--seed", "1"});
}
BENCHMARK(BM_HeadlessBattle600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole game scene for 600 frames (its loading bar), headless.
void BM_HeadlessGame600(benchmark::State& state) {
    Measure(state, {"--headless", "--frames", "600", "--seed", "1"});
}
BENCHMARK(BM_HeadlessGame600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The window's start to its first frame (input polled, the frame presented), then its close.
void BM_WindowFirstFrame(benchmark::State& state) {
    lb::bench::VirtualDisplay display;
    if (display.Name().empty()) {
        state.SkipWithError("no virtual display (Xvfb is not installed or did not start)");
        return;
    }
    Measure(state, {"--frames", "1"});
}
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
