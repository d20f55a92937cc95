#pragma once
// The balance simulator behind `lanekeep simulate`: bots play the whole progression headless, one
// process per bot at a time, and the run ends with a table per age, a CSV of every battle and a chart.

#include "app/simulator/BalanceBot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

struct SimulateOptions {
    uint64_t seed = 1;       // the first player's seed; player k plays seed + k
    std::optional<int> ages; // stop after this many evolutions and travels
    std::string out;         // non-empty: write battles.csv and progress.png here
    BotPolicy policy = BotPolicy::Steady;
    int players = 1;
    int jobs = 0; // parallel processes; 0: one per core
};

/// What one age took, for one player or as a statistic over players.
struct AgeFigures {
    int timeline = 0, age = 0;
    double battles = 0, won = 0, lost = 0, minutes = 0, coinsEarned = 0, coinsSpent = 0;
};

/// The ages in the order they were played, each with the sums over its battles. An age's minutes run
/// from the end of the battle before its first to the end of its last.
std::vector<AgeFigures> FiguresByAge(const std::vector<BattleRecord>& battles);

/// The nearest-rank percentile `p` (0 to 100) of `values`; 0 when there are none.
double Percentile(std::vector<double> values, double p);

/// Runs the simulation and prints its progress and tables; returns the exit code: 0 done, 1 the game
/// could not start or a file could not be written, 3 a bot got stuck (after a line beginning "stuck:").
int RunSimulation(const SimulateOptions& options);

} // namespace lb
