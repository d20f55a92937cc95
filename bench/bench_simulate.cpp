// How much play the balance simulator gets through: game minutes a bot plays per second of real time,
// from a new player's first battle on.
#include "app/simulator/BalanceBot.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

namespace {

void BM_SimulatorPlays(benchmark::State& state) {
    double minutes = 0;
    for (auto _ : state) {
        std::string folder = (std::filesystem::temp_directory_path() / "lanekeep-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            state.SkipWithError("no temporary folder");
            return;
        }
        lb::BalanceBotDef def;
        def.dataFolder = folder;
        def.battles = static_cast<int>(state.range(0));
        const lb::BotRun run = lb::PlayProgression(def);
        std::filesystem::remove_all(folder);
        if (!run.error.empty() || run.battles.empty()) {
            state.SkipWithError("the bot played no battle");
            return;
        }
        minutes += run.battles.back().gameMinutes;
    }
    state.counters["game_minutes_per_s"] = benchmark::Counter(minutes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatorPlays)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
