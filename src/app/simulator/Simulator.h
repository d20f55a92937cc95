#pragma once
// The balance simulator behind `lanekeep simulate`: bots play the whole progression headless, one
// process per bot at a time, and the run ends with a table per age and one of win rates per battle, a
// CSV of each, and a chart.
// A run can be cut into shards (on a cluster, say), each written to a file; merging them gives the
// report the whole run would have given.

#include "app/simulator/BalanceBot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lb {

struct SimulateOptions {
    uint64_t seed = 1;       // the first player's seed; player k plays seed + k
    std::optional<int> ages; // stop after this many evolutions and travels
    std::string out;         // non-empty: write battles.csv and progress.png here
    BotPolicy policy = BotPolicy::Steady;
    int players = 1;
    int jobs = 0; // parallel processes; 0: one per core
    // With shards > 0: play only shard `shard` (1 to shards) of the players and write it to out.
    int shard = 0, shards = 0;
    // With merge: read the shard files in these folders (or these files) and report the whole run.
    bool merge = false;
    std::vector<std::string> mergeFrom;
    std::string game;    // the program's version, written in shard files so that a foreign one is known
    bool bounds = false; // check every player's ages against the balance bounds
};

/// What one age took, for one player or as a statistic over players.
struct AgeFigures {
    int timeline = 0, age = 0;
    double battles = 0, won = 0, lost = 0, minutes = 0, coinsEarned = 0, coinsSpent = 0;
};

/// The ages in the order they were played, each with the sums over its battles. An age's minutes run
/// from the end of the battle before its first to the end of its last.
std::vector<AgeFigures> FiguresByAge(const std::vector<BattleRecord>& battles);

/// One battle number of one age, over every player who played it there (dungeon battles apart).
struct BattleFigures {
    int timeline = 0, age = 0, battle = 0;
    int players = 0, tries = 0, won = 0;
    std::vector<double> firstWinTry; // per player who won it: the try of the first win, from 1
};

/// Every battle number each age played, in (timeline, age, battle) order.
std::vector<BattleFigures> FiguresByBattle(const std::vector<BotRun>& runs);

/// The tries a bot may need to win a battle it has unlocked: the first battle of an age within 10 once
/// its upgrades are bought, each next one within 3 once the one before is won. They hold for battles up
/// to the age's index from 0 plus 2 (battles 1 and 2 in the first age); later battles wait for an evolve.
constexpr int FirstBattleTries = 10, NextBattleTries = 3, BoundedBattlesAhead = 2;

/// One line per broken bound, naming the policy, the player, the timeline, age and battle (numbered from
/// 1 as the game shows them) and the tries; empty when every player's every age keeps them.
std::vector<std::string> BrokenBounds(const std::vector<BotRun>& runs, const std::string& policy,
                                      uint64_t seed);

/// The nearest-rank percentile `p` (0 to 100) of `values`; 0 when there are none.
double Percentile(std::vector<double> values, double p);

/// The 95 % confidence interval of the median of `values`: two order statistics whose ranks are chosen
/// by the binomial law, so it holds whatever the distribution. nullopt below 6 values (none exists).
std::optional<std::pair<double, double>> MedianInterval(std::vector<double> values);

/// The players shard `shard` of `shards` plays, numbered from 0: [first, end).
std::pair<int, int> ShardPlayers(int players, int shard, int shards);

/// Runs the simulation and prints its progress and tables; returns the exit code: 0 done, 1 the game
/// could not start, a file could not be written or a shard is refused, 3 a bot got stuck (after a line
/// beginning "stuck:"; a shard leaves that to its merge and exits 0), 4 with `bounds`: a bound is broken
/// (after lines beginning "bound:").
int RunSimulation(const SimulateOptions& options);

} // namespace lb
