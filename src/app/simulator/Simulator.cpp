/*
 * Plays simulated progressions and turns their battle records into a report: text tables, two CSV
 * files, a chart and a list of broken win bounds. RunSimulation picks one of three paths: play
 * every player and report, play one shard's players and write them to a file, or merge shard files
 * and report them as one run. Played runs come from PlayAll, which forks workers that call PlayOne
 * and pass results back as JSON files; merged runs come from ReadShards. Both give one BotRun per
 * player in player order, and the reporting code relies on that order, since it works out a
 * player's number and seed from the position in the vector. The figures are recomputed from the
 * battle records wherever they are needed, so a merged run and a run played in one go are reported
 * through the same code.
 */
#include "app/simulator/Simulator.h"

#include "platform/core/Log.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlBackend.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

// Sections: figures · one player · players in parallel · the table · the CSV · the chart · shards ·
// the run

namespace lb {
namespace fs = std::filesystem;

// ---------------------------------------------------------------- figures

std::vector<AgeFigures> FiguresByAge(const std::vector<BattleRecord>& battles) {
    // Groups consecutive battles, so they must come in the order played; an age that came up again
    // after another one would open a second entry. gameMinutes is a running total, so each battle
    // adds its difference to the battle before it. Battles ending at minutes 3, 5 and 9, the last
    // one in a new age, give 5 minutes to the first age and 4 to the second.
    std::vector<AgeFigures> ages;
    double previousEnd = 0;
    for (const BattleRecord& b : battles) {
        // The empty test must come first, because back() on an empty vector is undefined.
        if (ages.empty() || ages.back().timeline != b.timeline || ages.back().age != b.age)
            ages.push_back({b.timeline, b.age});
        AgeFigures& a = ages.back();
        a.battles += 1;
        (b.won ? a.won : a.lost) += 1;
        // The time spent between two battles counts toward the age of the later battle, since the
        // difference runs from end to end. The ages' minutes therefore add up to the last battle's
        // gameMinutes.
        a.minutes += b.gameMinutes - previousEnd;
        a.coinsEarned += b.coinsEarned;
        a.coinsSpent += b.coinsSpent;
        // Carried across age changes on purpose: resetting it would charge a new age with all the
        // time played before it.
        previousEnd = b.gameMinutes;
    }
    return ages;
}

namespace {

// One player's tries at each battle number of each age, in the order played.
struct Tries {
    // Plain counts for one player; won goes on counting after the first win, so it can exceed 1
    // when a battle is played again.
    int tries = 0, won = 0;
    int firstWin = 0; // the try of the first win, from 1; 0 while none
};
// The key is timeline, age and battle number, and the map's ordering by it is what later gives the
// tables their row order.
std::map<std::tuple<int, int, int>, Tries> TriesOf(const BotRun& run) {
    std::map<std::tuple<int, int, int>, Tries> tries;
    for (const BattleRecord& b : run.battles) {
        // Dungeon battles are left out here, and so out of the win rates and the bounds, though
        // FiguresByAge still counts their time and coins.
        if (b.dungeon) continue;
        Tries& t = tries[{b.timeline, b.age, b.battle}];
        ++t.tries;
        if (!b.won) continue;
        ++t.won;
        // tries already includes this battle, so lost, lost, won stores 3. Later wins find a
        // nonzero value and leave it alone.
        if (!t.firstWin) t.firstWin = t.tries;
    }
    return tries;
}

} // namespace

// Adds up TriesOf over the players. Each run yields a key at most once, so players counts the
// players who tried that battle, while tries and won are sums over all of them.
std::vector<BattleFigures> FiguresByBattle(const std::vector<BotRun>& runs) {
    std::map<std::tuple<int, int, int>, BattleFigures> figures;
    for (const BotRun& run : runs)
        for (const auto& [key, t] : TriesOf(run)) {
            BattleFigures& f = figures[key];
            // Copies the key into the figures; players after the first write the same values
            // again.
            std::tie(f.timeline, f.age, f.battle) = key;
            ++f.players;
            f.tries += t.tries;
            f.won += t.won;
            // A player who never won adds no value, so firstWinTry can be shorter than players and
            // a median over it speaks for the winners alone.
            if (t.firstWin) f.firstWinTry.push_back(t.firstWin);
        }
    std::vector<BattleFigures> out;
    // Walking the map gives rows sorted by timeline, then age, then battle. WinRateTable depends
    // on this to find where an age ends.
    for (auto& [key, f] : figures)
        out.push_back(std::move(f));
    return out;
}

// Returns one sentence per player and battle that took too many tries. runs must hold the whole
// run from its first player, because the printed player number and seed are taken from the index
// p.
std::vector<std::string> BrokenBounds(const std::vector<BotRun>& runs, const std::string& policy,
                                      uint64_t seed) {
    std::vector<std::string> broken;
    for (size_t p = 0; p < runs.size(); ++p)
        for (const auto& [key, t] : TriesOf(runs[p])) {
            const auto [timeline, age, battle] = key;
            // age counts from 0 and battle from 1, so each later age has one more battle under a
            // bound.
            if (battle > age + BoundedBattlesAhead) continue;
            // With a limit of 3, a first win on try 3 passes and one on try 4 is reported. Without
            // a win, two losses are skipped and three are reported.
            const int limit = battle == 1 ? FirstBattleTries : NextBattleTries;
            // A battle lost fewer times than its bound when the age ended (an evolve came first) is
            // neither kept nor broken.
            if (t.firstWin ? t.firstWin <= limit : t.tries < limit) continue;
            const std::string what = t.firstWin ? fmt::format("first won on try {}", t.firstWin)
                                                : fmt::format("lost all {} tries", t.tries);
            // The bound on a later battle counts from the win of the one before it, and the
            // message says so.
            const std::string after = battle == 1 ? "" : fmt::format(" once battle {} is won", battle - 1);
            // Timeline and age are stored from 0 and printed from 1; the battle number already
            // starts at 1.
            broken.push_back(fmt::format("{} bot, player {} (seed {}), timeline {} age {} battle {}: {}; it "
                                         "should be won within {} tries{}",
                                         policy, p + 1, seed + p, timeline + 1, age + 1, battle, what, limit,
                                         after));
        }
    return broken;
}

// Nearest rank: the result is one of the given values, never a blend of two. For four values and p
// = 50 the rank is ceil(2.0) = 2, the second smallest. The vector is taken by value because it is
// sorted here, so the caller's order stays as it was. An empty input gives 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    // p = 0 gives rank 0, which the clamp lifts to 1 so that subtracting 1 cannot wrap the
    // unsigned index.
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

// For 10 values the chances of 0 and 1 add up to 11/1024, about 1.1 %, and adding 2 makes 56/1024,
// about 5.5 %. So k is 2 and the interval runs from the second smallest to the second largest
// value. No assumption about the values' distribution is needed.
std::optional<std::pair<double, double>> MedianInterval(std::vector<double> values) {
    const size_t n = values.size();
    if (n == 0) return std::nullopt;
    // The widest rank k from the ends with P(Binomial(n, 1/2) < k) <= 2.5 %: the median lies between
    // the k-th smallest and the k-th largest value at least 95 % of the time.
    const double logHalf = static_cast<double>(n) * std::log(0.5);
    // The chance of exactly i out of n, worked out in logarithms: lgamma(n + 1) is ln(n!), and the
    // factorials themselves would overflow a double once n passes 170.
    auto pmf = [&](size_t i) {
        const double c = std::lgamma(static_cast<double>(n) + 1) - std::lgamma(static_cast<double>(i) + 1) -
                         std::lgamma(static_cast<double>(n - i) + 1);
        return std::exp(c + logHalf);
    };
    size_t k = 0;
    double below = 0; // P(X < k + 1) once k has been passed
    // Stopping at n / 2 keeps k within the lower half, so the lower end can't pass the upper one
    // after sorting.
    for (size_t i = 0; i < n / 2; ++i) {
        below += pmf(i);
        // The break comes before k is raised, so k remains the last rank whose tail is still
        // within 2.5 %.
        if (below > 0.025) break;
        k = i + 1;
    }
    // Happens below six values: with five, the chance of 0 alone is 1/32, about 3.1 %. With six it
    // is 1/64, about 1.6 %, and the interval is the smallest to the largest value.
    if (k == 0) return std::nullopt;
    std::sort(values.begin(), values.end());
    // k counts from 1, so the k-th smallest is at k - 1 and the k-th largest at n - k.
    return std::pair{values[k - 1], values[n - k]};
}

// Gives the half-open range of players, counted from 0, for a shard counted from 1. Ten players in
// three shards have edges 0, 3, 6 and 10, so the shards hold 3, 3 and 4 players. Neighbours share
// an edge, so no player is left out or played twice. ReadShard checks files against this same
// split, so changing it makes earlier shard files fail that check.
std::pair<int, int> ShardPlayers(int players, int shard, int shards) {
    // The product is taken in 64 bits because players times k can exceed an int before the
    // division brings it back.
    auto edge = [&](int k) { return static_cast<int>(int64_t{players} * k / shards); };
    return {edge(shard - 1), edge(shard)};
}

namespace {

// ---------------------------------------------------------------- one player

std::string ProgressLine(const BattleRecord& b, int players) {
    // With a single player the name would add nothing, so it is left out.
    const std::string who = players > 1 ? fmt::format("player {} ", b.player + 1) : std::string();
    return fmt::format(
        "{}battle {}: timeline {} age {} battle {} {} in {:.1f} min, +{:.0f} coins, -{:.0f} spent, "
        "wallet {:.0f}, {:.1f} min played\n",
        who, b.index, b.timeline + 1, b.age + 1, b.battle, b.won ? "won" : "lost", b.battleMinutes,
        b.coinsEarned, b.coinsSpent, b.coins, b.gameMinutes);
}

// A new folder of its own; "" and a line in `error` when none can be made. A bot's record needs no
// durability: memory-backed when the machine has it, so saves cost no flushes.
std::string ScratchFolder(const char* prefix, std::string& error) {
    // The error code form of is_directory answers false on a machine without /dev/shm instead of
    // throwing.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string folder = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X in the string itself, so it needs the writable buffer from
    // data(), and afterwards folder holds the real name. It creates the folder as well, so two
    // processes can't end up with the same one.
    if (mkdtemp(folder.data())) return folder;
    error = fmt::format("{}: a temporary folder cannot be made", folder);
    return {};
}

// Plays one player in this process, in a scratch folder that lasts as long as the run. When the
// folder can't be made, the returned run has no battles and carries the reason in error.
BotRun PlayOne(const SimulateOptions& options, int player) {
    BotRun run;
    const std::string folder = ScratchFolder("lanekeep-simulate", run.error);
    if (folder.empty()) return run;
    Log::OpenFile(folder + "/game.log");
    BalanceBotDef def;
    def.player = player;
    // The seed depends on the player's number alone, not on the worker or shard that plays it:
    // base seed 100 gives player 3 the seed 103 in any split.
    def.seed = options.seed + static_cast<uint64_t>(player);
    def.advances = options.ages;
    def.policy = options.policy;
    def.dataFolder = folder;
    def.onBattle = [&](const BattleRecord& b) {
        fmt::print("{}", ProgressLine(b, options.players));
        // Flushed after each battle so that progress shows at once even when the output is piped,
        // where stdout would otherwise hold it back in a large buffer.
        std::fflush(stdout);
    };
    // This assignment replaces the whole run, including its error field, which is still empty at
    // this point.
    run = PlayProgression(def);
    // Comes before the removal because the log file opened above lies in that folder.
    Log::OpenFile({});
    fs::remove_all(folder);
    return run;
}

// The one JSON form of a run, used for the workers' files and for shard files alike. A battle is a
// bare array of 13 values without names, so the order here must match FromJson exactly, and a
// change to it calls for a new ShardFormat.
nlohmann::json ToJson(const BotRun& run) {
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& b : run.battles)
        battles.push_back({b.player, b.seed, b.index, b.timeline, b.age, b.battle, b.dungeon, b.won,
                           b.battleMinutes, b.gameMinutes, b.coinsEarned, b.coinsSpent, b.coins});
    return {{"battles", battles}, {"advances", run.advances}, {"stuck", run.stuck}, {"error", run.error}};
}

// Reads the values back by position in the order ToJson wrote them. at() throws on a missing key
// and get on a wrong type; ReadShard turns those exceptions into its error line.
BotRun FromJson(const nlohmann::json& j) {
    BotRun run;
    for (const auto& b : j.at("battles"))
        run.battles.push_back({b[0].get<int>(), b[1].get<uint64_t>(), b[2].get<int>(), b[3].get<int>(),
                               b[4].get<int>(), b[5].get<int>(), b[6].get<bool>(), b[7].get<bool>(),
                               b[8].get<double>(), b[9].get<double>(), b[10].get<double>(),
                               b[11].get<double>(), b[12].get<double>()});
    run.advances = j.at("advances");
    run.stuck = j.at("stuck");
    run.error = j.at("error");
    return run;
}

// ---------------------------------------------------------------- players in parallel

// Each worker process takes the next unplayed player of [first, end) from a counter they share, so a
// long-playing bot holds up no one queued behind it, and leaves each run in a file of the shared folder,
// read back in player order; the game's battle state lives in statics, so players never share a process.
std::vector<BotRun> PlayAll(const SimulateOptions& options, int first, int end) {
    // A run of one player needs no second process and returns straight from here. A shard that
    // holds one player of a larger run still goes through a worker.
    if (end - first == 1 && options.players == 1) return {PlayOne(options, first)};
    // hardware_concurrency may return 0 when it can't tell, and the clamp makes that one worker.
    // The upper bound avoids idle workers: 16 jobs for 5 players become 5. std::clamp requires its
    // bounds in order, so the range must hold at least one player.
    const int jobs =
        std::clamp(options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency()), 1,
                   end - first);
    // Stands for the whole result when the set-up fails: one run with an error is enough for
    // RunSimulation to stop.
    BotRun failed;
    const std::string folder = ScratchFolder("lanekeep-players", failed.error);
    if (folder.empty()) return {failed};
    // Ordinary memory would be copied at the fork, and each worker would then count alone and play
    // every player. A shared anonymous mapping remains the same memory in parent and children.
    void* shared =
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        failed.error = "the players' shared counter cannot be made";
        fs::remove_all(folder);
        return {failed};
    }
    // An atomic that isn't lock-free may rely on a lock kept in each process's own memory, which
    // would protect nothing between processes.
    static_assert(std::atomic<int>::is_always_lock_free, "the counter is shared between processes");
    // Placement new starts the counter inside the mapping, before the first fork, so that the
    // workers find it ready.
    auto* next = new (shared) std::atomic<int>(first);
    // Text still waiting in the stdout buffer would be copied into each child and printed again by
    // each of them.
    std::fflush(stdout);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            // fetch_add returns the value before the addition, so no two workers get the same
            // player. For players 0 to 2 and two workers, the calls hand out 0, 1 and 2, then 3
            // and 4, which end the loops. The counter may pass end, which does no harm.
            for (int p = next->fetch_add(1); p < end; p = next->fetch_add(1)) {
                const BotRun run = PlayOne(options, p);
                std::string error;
                // The file is named after the player's number, which is all the parent needs to
                // find the run again, whichever worker played it.
                WriteFileAtomically(fmt::format("{}/{}.json", folder, p), ToJson(run).dump(), &error);
            }
            std::fflush(stdout);
            // _exit skips the exit handlers and static destructors inherited from the parent,
            // which are the parent's to run. It doesn't flush stdio either, hence the flush just
            // before.
            _exit(0);
        }
        // A failed fork returns -1 and is passed over: the workers that did start take its share
        // from the counter.
        if (pid > 0) workers.push_back(pid);
    }
    // All workers must have ended before their files are read. The exit status isn't looked at,
    // because a worker that died shows by the result files it did not leave.
    for (const pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    munmap(shared, sizeof(std::atomic<int>));
    std::vector<BotRun> runs;
    // Each player gets an entry, even one whose result is lost, so the position in runs keeps
    // matching the player's number.
    for (int p = first; p < end; ++p) {
        const std::optional<std::string> text = ReadWholeFile(fmt::format("{}/{}.json", folder, p));
        // The false argument makes parse return a discarded value for bad text instead of
        // throwing.
        const auto parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!text || parsed.is_discarded()) {
            BotRun lost;
            lost.error = fmt::format("player {}: its process ended without a result", p + 1);
            runs.push_back(lost);
            continue;
        }
        runs.push_back(FromJson(parsed));
    }
    fs::remove_all(folder);
    return runs;
}

// ---------------------------------------------------------------- the table

// The figures of one age (or of the whole run) over every player who reached it.
struct Spread {
    // Parallel lists: Add appends to all six, so they have the same length and the size of one is
    // the number of players.
    std::vector<double> battles, won, lost, minutes, earned, spent;
    void Add(const AgeFigures& a) {
        battles.push_back(a.battles);
        won.push_back(a.won);
        lost.push_back(a.lost);
        minutes.push_back(a.minutes);
        earned.push_back(a.coinsEarned);
        spent.push_back(a.coinsSpent);
    }
};

// A median's interval wider than this share of it asks for more players.
constexpr double WideInterval = 0.2;

// Writes one row per age and a total. With several players the cells are medians, with 90th
// percentiles and confidence intervals for battles and minutes; a single player gets plain figures
// and no notes below.
std::string Table(const std::vector<BotRun>& runs) {
    std::vector<std::pair<int, int>> order;
    std::map<std::pair<int, int>, Spread> ages;
    Spread total;
    for (const BotRun& run : runs) {
        AgeFigures whole;
        for (const AgeFigures& a : FiguresByAge(run.battles)) {
            const std::pair key{a.timeline, a.age};
            // Must be tested before the next line, where ages[key] creates the missing entry;
            // afterwards the key would always be found.
            if (!ages.contains(key)) order.push_back(key);
            ages[key].Add(a);
            // Summed per player first, so the total row shows the median of the players' totals,
            // which in general differs from the sum of the ages' medians.
            whole.battles += a.battles, whole.won += a.won, whole.lost += a.lost, whole.minutes += a.minutes;
            whole.coinsEarned += a.coinsEarned, whole.coinsSpent += a.coinsSpent;
        }
        total.Add(whole);
    }
    // Keys were collected as they were met; sorting puts them in order of timeline, then age.
    std::sort(order.begin(), order.end());
    const bool many = runs.size() > 1;
    auto med = [](const std::vector<double>& v) { return Percentile(v, 50); };
    // The format arrives as a parameter, so fmt can't check it at compile time and needs
    // fmt::runtime. Fewer than six players give a dash.
    auto interval = [](const std::vector<double>& v, const char* format) {
        const auto i = MedianInterval(v);
        return i ? fmt::format(fmt::runtime(format), i->first, i->second) : std::string("-");
    };
    std::string out;
    if (many) {
        // The group heads span the columns below them, spaces included: 23 is 6 + 9 + 6 plus two
        // spaces, and 29 is 7 + 13 + 7 plus two. A width changed here must also change in the
        // second head line and in the row.
        out += fmt::format("{:>8} {:>4} {:>7} {:>23} {:>29} {:>6} {:>6} {:>13} {:>12}\n", "", "", "players",
                           "battles", "minutes", "won", "lost", "coins earned", "coins spent");
        out +=
            fmt::format("{:>8} {:>4} {:>7} {:>6} {:>9} {:>6} {:>7} {:>13} {:>7} {:>6} {:>6} {:>13} {:>12}\n",
                        "timeline", "age", "", "median", "95% CI", "p90", "median", "95% CI", "p90", "median",
                        "median", "median", "median");
    } else {
        out += fmt::format("{:>8} {:>4} {:>7} {:>6} {:>6} {:>8} {:>13} {:>12}\n", "timeline", "age",
                           "battles", "won", "lost", "minutes", "coins earned", "coins spent");
    }
    // For a single player each list holds one value, whose median is that value, so both forms can
    // read the same Spread.
    auto row = [&](const std::string& timeline, const std::string& age, const Spread& s) {
        if (many)
            out += fmt::format(
                "{:>8} {:>4} {:>7} {:>6.0f} {:>9} {:>6.0f} {:>7.1f} {:>13} {:>7.1f} {:>6.0f} "
                "{:>6.0f} {:>13.0f} {:>12.0f}\n",
                timeline, age, s.battles.size(), med(s.battles), interval(s.battles, "{:.0f}-{:.0f}"),
                Percentile(s.battles, 90), med(s.minutes), interval(s.minutes, "{:.1f}-{:.1f}"),
                Percentile(s.minutes, 90), med(s.won), med(s.lost), med(s.earned), med(s.spent));
        else
            out += fmt::format("{:>8} {:>4} {:>7.0f} {:>6.0f} {:>6.0f} {:>8.1f} {:>13.0f} {:>12.0f}\n",
                               timeline, age, med(s.battles), med(s.won), med(s.lost), med(s.minutes),
                               med(s.earned), med(s.spent));
    };
    for (const auto& key : order)
        row(std::to_string(key.first + 1), std::to_string(key.second + 1), ages[key]);
    row("total", "", total);
    if (!many) return out;
    out += "median and p90: nearest rank; 95% CI: the median's confidence interval, between two order "
           "statistics\nchosen by the binomial law, so it holds whatever the distribution\n";
    // Names the ages whose median minutes are still uncertain. With a median of 30, an interval of
    // 27 to 34 is 7 wide, more than 20 % of 30, which is 6, so the age is listed.
    for (const auto& key : order) {
        const std::vector<double>& minutes = ages[key].minutes;
        const std::string where = fmt::format("timeline {} age {}", key.first + 1, key.second + 1);
        const auto i = MedianInterval(minutes);
        const double median = med(minutes);
        if (!i)
            out += fmt::format("{}: {} players are too few for a 95% interval of the median minutes (6 at "
                               "least): play more players\n",
                               where, minutes.size());
        else if (i->second - i->first > WideInterval * median)
            out +=
                fmt::format("{}: the median minutes' 95% interval ({:.1f}-{:.1f}) is wider than {:.0f}% of "
                            "the median ({:.1f}): play more players\n",
                            where, i->first, i->second, WideInterval * 100, median);
    }
    return out;
}

// The win rate of every battle of every age, and of each age as a whole.
std::string WinRateTable(const std::vector<BotRun>& runs, const std::string& policy) {
    // Shows the same figures as WinRateCsv, with an extra row per age that sums its battles.
    std::string out = fmt::format(
        "\nwin rate by battle ({} bot)\n{:>8} {:>4} {:>6} {:>7} {:>6} {:>6} {:>8} {:>17}\n", policy,
        "timeline", "age", "battle", "players", "tries", "won", "win rate", "first win at try");
    const std::vector<BattleFigures> battles = FiguresByBattle(runs);
    // The battle is passed as text so that the same row can print "all". max(f.tries, 1) keeps the
    // division defined for zero tries.
    auto row = [&](int timeline, int age, const std::string& battle, const BattleFigures& f) {
        const std::string first =
            f.firstWinTry.empty() ? "-" : fmt::format("{:.0f}", Percentile(f.firstWinTry, 50));
        out += fmt::format("{:>8} {:>4} {:>6} {:>7} {:>6} {:>6} {:>7.0f}% {:>17}\n", timeline + 1, age + 1,
                           battle, f.players, f.tries, f.won, 100.0 * f.won / std::max(f.tries, 1), first);
    };
    for (size_t i = 0; i < battles.size(); ++i) {
        const BattleFigures& f = battles[i];
        row(f.timeline, f.age, std::to_string(f.battle), f);
        // Works because the figures are sorted: an age ends where the next entry has another
        // timeline or age, or where the list ends. The size test comes first so that battles[i +
        // 1] is never read past the end.
        const bool lastOfAge =
            i + 1 == battles.size() || battles[i + 1].timeline != f.timeline || battles[i + 1].age != f.age;
        if (!lastOfAge) continue;
        // Its firstWinTry is left empty, so the age's row shows a dash there: a first win belongs
        // to a single battle.
        BattleFigures all;
        for (const BattleFigures& b : battles)
            if (b.timeline == f.timeline && b.age == f.age) {
                // The same players turn up in several battles, so their counts can't be added.
                // Battles tried by 10, 9 and 7 players give 10.
                all.players = std::max(all.players, b.players);
                all.tries += b.tries;
                all.won += b.won;
            }
        row(f.timeline, f.age, "all", all);
    }
    out += "first win at try: the median over the players who won it\n";
    return out;
}

// The rate is a fraction here, 0.750 where the table prints 75%, and a battle that nobody won has
// an empty last field rather than a dash.
std::string WinRateCsv(const std::vector<BotRun>& runs, const std::string& policy) {
    std::string out = "policy,timeline,age,battle,players,tries,won,win_rate,first_win_try_median\n";
    for (const BattleFigures& f : FiguresByBattle(runs))
        out += fmt::format("{},{},{},{},{},{},{},{:.3f},{}\n", policy, f.timeline + 1, f.age + 1, f.battle,
                           f.players, f.tries, f.won, static_cast<double>(f.won) / std::max(f.tries, 1),
                           f.firstWinTry.empty() ? std::string()
                                                 : fmt::format("{:.0f}", Percentile(f.firstWinTry, 50)));
    return out;
}

// ---------------------------------------------------------------- the CSV

std::string Csv(const std::vector<BotRun>& runs) {
    // One line per battle, dungeons included. The order of the heads must follow the order of the
    // arguments below; player, timeline and age are moved to count from 1, and the two flags
    // become 1 or 0.
    std::string out =
        "player,seed,index,timeline,age,battle,dungeon,won,battle_minutes,game_minutes,coins_earned,"
        "coins_spent,coins\n";
    for (const BotRun& run : runs)
        for (const BattleRecord& b : run.battles)
            out += fmt::format("{},{},{},{},{},{},{},{},{:.3f},{:.3f},{:.0f},{:.0f},{:.0f}\n", b.player + 1,
                               b.seed, b.index, b.timeline + 1, b.age + 1, b.battle, b.dungeon ? 1 : 0,
                               b.won ? 1 : 0, b.battleMinutes, b.gameMinutes, b.coinsEarned, b.coinsSpent,
                               b.coins);
    return out;
}

// ---------------------------------------------------------------- the chart

// Past this many players, lines per player would hide one another: the chart shows their spread.
constexpr size_t ChartPlayers = 50;

// Game hours across; the age reached (a step line per player, up the left) and the wallet (up the
// right) over them; each battle a dot at its age, green when won and red when lost.
std::string DrawChart(const std::vector<BotRun>& runs, const std::string& path) {
    // Returns an empty text on success and otherwise what went wrong, which Report prints. The
    // margins leave a plot of 1100 by 590 pixels.
    constexpr int Width = 1280, Height = 720, Left = 90, Right = 90, Top = 60, Bottom = 70;
    std::string error;
    std::unique_ptr<Backend> backend =
        CreateSdlOffscreenBackend({Width, Height, "Lanekeep balance", {}}, error);
    if (!backend) return error;
    Renderer& r = backend->GetRenderer();

    // coins starts at 1 so that a run with empty wallets doesn't divide by zero in yCoins.
    double hours = 0, coins = 1;
    int stages = 6; // a whole timeline at least, so that early progress reads as a slope
    for (const BotRun& run : runs)
        for (const BattleRecord& b : run.battles) {
            hours = std::max(hours, b.gameMinutes / 60);
            coins = std::max(coins, b.coins);
            // Ages are numbered through all timelines, six to each: timeline 1, age 2, both
            // counted from 0, is stage 1 * 6 + 2 + 1 = 9.
            stages = std::max(stages, b.timeline * 6 + b.age + 1);
        }
    // Keeps the division in x() defined when no battle was played.
    hours = std::max(hours, 0.1);
    const float plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    // Takes minutes, while the scale is in hours: with 2 hours across, minute 60 lands at 90 + 0.5
    // * 1100 = 640.
    auto x = [&](double minutes) { return static_cast<float>(Left + minutes / 60 / hours * plotW); };
    // Screen y grows downward, so the value is taken off the bottom edge at 650. With 6 stages,
    // stage 0 sits at 650, stage 3 at 355 and stage 6 at 60.
    auto yStage = [&](double stage) { return static_cast<float>(Top + plotH - stage / stages * plotH); };
    auto yCoins = [&](double c) { return static_cast<float>(Top + plotH - c / coins * plotH); };
    // Draws the line as a thin quad: n is the normal, half the width long, added on one side and
    // taken off on the other. The smallest length of 0.001 avoids dividing by zero when both ends
    // are the same point; the quad then has no area.
    auto line = [&](Vec2 a, Vec2 b, float width, Color color) {
        const Vec2 d{b.x - a.x, b.y - a.y};
        const float length = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.001f);
        const Vec2 n{-d.y / length * width / 2, d.x / length * width / 2};
        r.FillQuad({{Vec2{a.x + n.x, a.y + n.y}, Vec2{b.x + n.x, b.y + n.y}, Vec2{b.x - n.x, b.y - n.y},
                     Vec2{a.x - n.x, a.y - n.y}}},
                   color);
    };
    // The dot is a square, and size is half its side.
    auto dot = [&](Vec2 c, float size, Color color) {
        r.FillQuad({{Vec2{c.x - size, c.y - size}, Vec2{c.x + size, c.y - size}, Vec2{c.x + size, c.y + size},
                     Vec2{c.x - size, c.y + size}}},
                   color);
    };
    const Color ink{0.86f, 0.88f, 0.92f, 1}, grid{1, 1, 1, 0.08f}, ageColour{0.35f, 0.65f, 1, 1},
        coinColour{1, 0.78f, 0.25f, 1};

    r.BeginFrame({0.09f, 0.1f, 0.14f, 1});
    for (int s = 0; s <= stages; ++s) {
        line({Left, yStage(s)}, {Left + plotW, yStage(s)}, 1, grid);
        // Stage 0 is the floor of the plot and stands for no age. The label undoes the numbering:
        // stage 9 gives 8 / 6 + 1 = 2 and 8 % 6 + 1 = 3, printed as 2.3.
        if (s > 0)
            r.DrawText(fmt::format("{}.{}", (s - 1) / 6 + 1, (s - 1) % 6 + 1), 16, {20, yStage(s) - 9},
                       ageColour, Typeface::Sans);
    }
    const int hourTicks = 8;
    // The same nine steps label the hours below and the coins on the right. The horizontal grid
    // lines belong to the stages, so the coin labels needn't fall on them.
    for (int t = 0; t <= hourTicks; ++t) {
        const double h = hours * t / hourTicks;
        line({x(h * 60), Top}, {x(h * 60), Top + plotH}, 1, grid);
        r.DrawText(h < 10 ? fmt::format("{:.1f}", h) : fmt::format("{:.0f}", h), 16,
                   {x(h * 60) - 12, Top + plotH + 10}, ink, Typeface::Sans);
        r.DrawText(fmt::format("{:.0f}", coins * t / hourTicks), 16,
                   {Left + plotW + 10, yCoins(coins * t / hourTicks) - 9}, coinColour, Typeface::Sans);
    }
    r.DrawText("game hours", 20, {Left + plotW / 2 - 50, Height - 34}, ink, Typeface::Sans);
    r.DrawText("age (timeline.age)", 20, {20, 20}, ageColour, Typeface::Sans);
    r.DrawText("coins in the wallet", 20, {Width - 220.0f, 20}, coinColour, Typeface::Sans);
    if (runs.size() > ChartPlayers) {
        // Each age's finish over the players who played it: the median as a step line, the 10th to the
        // 90th percentile as a band where the players' own steps would rise, the median wallet beside.
        std::map<int, std::vector<double>> finish, wallet;
        // An age counts for the players who fought in it, so a late age may rest on fewer of them
        // than an early one.
        for (const BotRun& run : runs)
            for (size_t i = 0; i < run.battles.size(); ++i) {
                const BattleRecord& b = run.battles[i];
                const int stage = b.timeline * 6 + b.age + 1;
                // The last battle a player fought in a stage marks its finish, whether the player
                // moved on afterwards or the run ended there.
                const bool last = i + 1 == run.battles.size() ||
                                  run.battles[i + 1].timeline * 6 + run.battles[i + 1].age + 1 != stage;
                if (!last) continue;
                finish[stage].push_back(b.gameMinutes);
                wallet[stage].push_back(b.coins);
            }
        const Color band{ageColour.r, ageColour.g, ageColour.b, 0.25f};
        // Both lines start at time zero: the age line at the first age, the wallet line at no
        // coins.
        Vec2 lastAge{x(0), yStage(1)}, lastCoins{x(0), yCoins(0)};
        // The map is ordered by stage, so the step line climbs from one age to the next one that
        // was played.
        for (auto it = finish.begin(); it != finish.end(); ++it) {
            const auto& [stage, ends] = *it;
            const auto next = std::next(it);
            // The band spans the rise to the next age played; the last age's rises nowhere, so its
            // band lies just under its line.
            const float at = yStage(stage);
            const float top = next != finish.end() ? yStage(next->first) : at;
            const float bottom = next != finish.end() ? at : yStage(stage - 0.5);
            // At least 2 pixels wide, so the band still shows when all players finished at the
            // same time.
            const float low = x(Percentile(ends, 10)), high = std::max(x(Percentile(ends, 90)), low + 2);
            r.FillQuad({{Vec2{low, top}, Vec2{high, top}, Vec2{high, bottom}, Vec2{low, bottom}}}, band);
            const Vec2 end{x(Percentile(ends, 50)), at};
            // Has a length only when the first stage played isn't stage 1: after each pass lastAge
            // already lies at the height of the next stage.
            line(lastAge, {lastAge.x, at}, 3, ageColour);
            line({lastAge.x, at}, end, 3, ageColour);
            if (next != finish.end()) line(end, {end.x, top}, 3, ageColour);
            // The median wallet is placed at the median finish, though the two may come from
            // different players.
            const Vec2 coinsAt{end.x, yCoins(Percentile(wallet[stage], 50))};
            line(lastCoins, coinsAt, 2, coinColour);
            dot(coinsAt, 3, coinColour);
            lastAge = {end.x, top};
            lastCoins = coinsAt;
        }
        r.DrawText(
            fmt::format("{} players: median and p10 to p90 of each age's finish; median wallet", runs.size()),
            16, {Left + 200.0f, 24}, ink, Typeface::Sans);
    } else {
        for (const BotRun& run : runs) {
            Vec2 lastAge{x(0), yStage(1)}, lastCoins{x(0), yCoins(0)};
            for (const BattleRecord& b : run.battles) {
                // The step runs flat at the previous stage up to the end of this battle, then
                // straight up, so a new age appears to begin when its first battle ends.
                const double stage = b.timeline * 6 + b.age + 1;
                const Vec2 ageAt{x(b.gameMinutes), yStage(stage)};
                line(lastAge, {ageAt.x, lastAge.y}, 2, ageColour);
                line({ageAt.x, lastAge.y}, ageAt, 2, ageColour);
                const Vec2 coinsAt{x(b.gameMinutes), yCoins(b.coins)};
                line(lastCoins, coinsAt, 1.5f, {coinColour.r, coinColour.g, coinColour.b, 0.7f});
                dot(ageAt, 2.5f, b.won ? Color{0.3f, 0.85f, 0.4f, 1} : Color{0.95f, 0.3f, 0.3f, 1});
                lastAge = ageAt;
                lastCoins = coinsAt;
            }
        }
    }
    r.EndFrame();
    return backend->SaveScreenshot(path);
}

// ---------------------------------------------------------------- shards

// Bumped when the file's layout changes: an older file is then refused by name, never misread.
constexpr int ShardFormat = 1;
// ReadShard looks for this text before anything else, to tell a shard file from other JSON.
constexpr const char* ShardMark = "lanekeep simulate shard";

// ReadShards finds the files of a folder by the "shard-" start and the ".json" end, so the name
// must keep both.
std::string ShardFileName(int shard, int shards) {
    return fmt::format("shard-{}-of-{}.json", shard, shards);
}

// The content the bots play, as a hash of every file under assets/data (names and bytes, in name
// order): shards played with other tables would not add up to one run.
std::string ContentHash() {
    // Directory iteration has no fixed order, so the files are sorted before hashing; otherwise
    // equal content could give different hashes on two machines.
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::path root = AssetPath("data");
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    // Unsigned arithmetic wraps at 64 bits, which the hash counts on.
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    auto add = [&](const std::string& bytes) {
        for (const unsigned char c : bytes)
            hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0xff) * 1099511628211ull; // ends each part, so that moving bytes between parts shows
    };
    for (const fs::path& file : files) {
        // The name is taken relative to the data folder and with forward slashes, so the place
        // where the program is installed doesn't change the hash.
        add(fs::relative(file, root, ec).generic_string());
        add(ReadWholeFile(file.string()).value_or(""));
    }
    return fmt::format("{:016x}", hash);
}

// What makes shards parts of one run; every shard of it carries the same.
struct RunIdentity {
    // The defaulted comparison covers each field, so a field added here also becomes something
    // that shards must agree on. IdentityOf and ReadShard fill the struct by position and must
    // follow the order of the fields.
    uint64_t seed = 1;
    std::optional<int> ages;
    std::string policy;
    int players = 0, shards = 0;
    std::string game, content;
    bool operator==(const RunIdentity&) const = default;
    // Leaves out game and content: ReadShards compares those two first and has a message of its
    // own for them.
    std::string Describe() const {
        return fmt::format("seed {}, ages {}, policy {}, {} players in {} shards", seed,
                           ages ? std::to_string(*ages) : "all", policy, players, shards);
    }
};

// The number of shards is a parameter because a merge doesn't know it yet and passes 0, using only
// game and content from the result.
RunIdentity IdentityOf(const SimulateOptions& o, int shards) {
    return {o.seed, o.ages, PolicyName(o.policy), o.players, shards, o.game, ContentHash()};
}

// first is the number of the shard's first player in the whole run, so runs[i] is player first +
// i. The "ages" list of each player isn't read back by ReadShard; a merge works it out again from
// the battles.
std::string ShardText(const RunIdentity& id, int shard, int first, const std::vector<BotRun>& runs) {
    nlohmann::json players = nlohmann::json::array();
    for (size_t i = 0; i < runs.size(); ++i) {
        nlohmann::json ages = nlohmann::json::array();
        for (const AgeFigures& a : FiguresByAge(runs[i].battles))
            ages.push_back(
                {a.timeline, a.age, a.battles, a.won, a.lost, a.minutes, a.coinsEarned, a.coinsSpent});
        nlohmann::json player = ToJson(runs[i]);
        player["player"] = first + static_cast<int>(i);
        player["ages"] = ages;
        players.push_back(player);
    }
    // "ages" is null when the run has no limit on ages, and ReadShard turns null back into an
    // empty optional.
    const nlohmann::json j = {
        {"format", ShardMark}, {"version", ShardFormat},
        {"game", id.game},     {"content", id.content},
        {"seed", id.seed},     {"ages", id.ages ? nlohmann::json(*id.ages) : nlohmann::json()},
        {"policy", id.policy}, {"players", id.players},
        {"shards", id.shards}, {"shard", shard},
        {"runs", players}};
    return j.dump() + "\n";
}

// The path is kept so that a repeated shard can be reported with the file that brought it first.
struct Shard {
    std::string path;
    RunIdentity id;
    int shard = 0;
    std::vector<BotRun> runs;
};

// The shard in `path`, or nullopt and one line in `error`.
std::optional<Shard> ReadShard(const std::string& path, std::string& error) {
    const std::optional<std::string> text = ReadRegularFile(path, error, size_t{8} << 30);
    if (!text) return std::nullopt;
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Mark and layout version are checked before any other field, so that a foreign or older file
    // gets a message of its own instead of one about a missing key.
    if (j.is_discarded() || !j.is_object() || !j.contains("format") || j["format"] != ShardMark) {
        error = fmt::format("{}: not a shard file of lanekeep simulate", path);
        return std::nullopt;
    }
    if (!j.contains("version") || j["version"] != ShardFormat) {
        error = fmt::format("{}: a shard file of another layout (version {}, this program reads {})", path,
                            j.contains("version") ? j["version"].dump() : "none", ShardFormat);
        return std::nullopt;
    }
    Shard s;
    s.path = path;
    // at() and get throw on missing keys and wrong types, and the checks below throw as well, so
    // each problem in the fields ends in the same one-line error.
    try {
        s.id = {j.at("seed").get<uint64_t>(),      std::nullopt,
                j.at("policy").get<std::string>(), j.at("players").get<int>(),
                j.at("shards").get<int>(),         j.at("game").get<std::string>(),
                j.at("content").get<std::string>()};
        if (!j.at("ages").is_null()) s.id.ages = j.at("ages").get<int>();
        s.shard = j.at("shard").get<int>();
        std::vector<int> numbers;
        for (const auto& player : j.at("runs")) {
            numbers.push_back(player.at("player").get<int>());
            s.runs.push_back(FromJson(player));
        }
        // Has to come before ShardPlayers, which divides by the number of shards. At least as many
        // players as shards means that no shard is empty, and the bounds on shard let ReadShards
        // use it as an index.
        if (s.id.shards < 1 || s.id.players < s.id.shards || s.shard < 1 || s.shard > s.id.shards)
            throw std::runtime_error("its shard numbers are out of range");
        const auto [first, end] = ShardPlayers(s.id.players, s.shard, s.id.shards);
        // The numbers must be exactly this shard's range in ascending order. The size is compared
        // before the element is read, so a short list can't be read past its end.
        for (int p = first; p < end; ++p)
            if (static_cast<int>(numbers.size()) != end - first ||
                numbers[static_cast<size_t>(p - first)] != p)
                throw std::runtime_error(fmt::format("it does not hold players {} to {}", first + 1, end));
    } catch (const std::exception& e) {
        error = fmt::format("{}: a broken shard file ({})", path, e.what());
        return std::nullopt;
    }
    return s;
}

// Every shard file the merge was given (a folder stands for the shard files in it) read into the whole
// run's players; empty and one line in `error` when one is broken, foreign, repeated or missing.
std::vector<BotRun> ReadShards(const SimulateOptions& options, RunIdentity& run, std::string& error) {
    // Works in three steps: collect the paths, put each shard into the slot of its number, then
    // join the slots. The first shard read sets run, and the others must equal it.
    std::vector<std::string> paths;
    for (const std::string& from : options.mergeFrom) {
        std::error_code ec;
        // A path that isn't a folder is kept as it is, even if nothing is there; ReadShard then
        // reports it by name.
        if (!fs::is_directory(from, ec)) {
            paths.push_back(from);
            continue;
        }
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(from, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("shard-") && name.ends_with(".json")) found.push_back(entry.path().string());
        }
        if (found.empty()) {
            error = fmt::format("{}: no shard file (shard-K-of-M.json) in this folder", from);
            return {};
        }
        // Makes the order of reading, and so the first error reported, the same each time. It is
        // text order, with shard-10 before shard-2, which doesn't matter because the slots go by
        // number.
        std::sort(found.begin(), found.end());
        paths.insert(paths.end(), found.begin(), found.end());
    }
    const RunIdentity here = IdentityOf(options, 0);
    std::vector<std::optional<Shard>> shards;
    for (const std::string& path : paths) {
        std::optional<Shard> s = ReadShard(path, error);
        if (!s) return {};
        if (s->id.game != here.game || s->id.content != here.content) {
            error = fmt::format("{}: played by {} on content {}, not by this program ({} on content {})",
                                path, s->id.game, s->id.content, here.game, here.content);
            return {};
        }
        if (shards.empty()) {
            run = s->id;
            shards.resize(static_cast<size_t>(run.shards));
        } else if (!(s->id == run)) {
            error = fmt::format("{}: a shard of another run ({}, not {})", path, s->id.Describe(),
                                run.Describe());
            return {};
        }
        // ReadShard has checked that the number lies between 1 and the shard count, and the
        // comparison with run above ensures that this count is the size of the vector.
        std::optional<Shard>& slot = shards[static_cast<size_t>(s->shard - 1)];
        if (slot) {
            error = fmt::format("{}: shard {} of {} again (already read from {})", path, s->shard, run.shards,
                                slot->path);
            return {};
        }
        slot = std::move(s);
    }
    std::vector<std::string> missing;
    // With no path given, shards is empty and nothing is missing, so the function returns no runs
    // and no error; Merge has its own message for that.
    for (size_t k = 0; k < shards.size(); ++k)
        if (!shards[k]) missing.push_back(std::to_string(k + 1));
    if (!missing.empty()) {
        error = fmt::format("shard{} {} of {} {} missing ({})", missing.size() > 1 ? "s" : "",
                            fmt::join(missing, ", "), run.shards, missing.size() > 1 ? "are" : "is",
                            run.Describe());
        return {};
    }
    std::vector<BotRun> runs;
    // Slots in shard order hold consecutive player ranges, so the joined list runs from the first
    // player to the last, as Report and BrokenBounds need.
    for (std::optional<Shard>& s : shards)
        for (BotRun& r : s->runs)
            runs.push_back(std::move(r));
    return runs;
}

} // namespace

// ---------------------------------------------------------------- the run

namespace {

// The tables, battles.csv, winrates.csv, progress.png, the stuck lines and (asked for) the broken
// bounds of the whole run, as its players left it.
int Report(const std::vector<BotRun>& runs, const std::string& out, uint64_t seed, const std::string& policy,
           bool bounds) {
    // Returns the exit status: 1 when something can't be written, 4 for a broken bound, 3 for a
    // stuck bot and 0 otherwise. The tables are printed before any file is touched, so a problem
    // with the folder doesn't lose them.
    const std::string table = Table(runs) + WinRateTable(runs, policy);
    fmt::print("\n{}", table);
    if (!out.empty()) {
        if (const std::string problem = PrepareWritableFolder(out); !problem.empty()) {
            fmt::print(stderr, "lanekeep simulate: {}\n", problem);
            return 1;
        }
        std::string error;
        // The chain stops at the first write that fails, so error describes that one; files
        // written before it stay.
        if (!WriteFileAtomically(out + "/report.txt", table, &error) ||
            !WriteFileAtomically(out + "/battles.csv", Csv(runs), &error) ||
            !WriteFileAtomically(out + "/winrates.csv", WinRateCsv(runs, policy), &error)) {
            fmt::print(stderr, "lanekeep simulate: {}\n", error);
            return 1;
        }
        if (const std::string problem = DrawChart(runs, out + "/progress.png"); !problem.empty()) {
            fmt::print(stderr, "lanekeep simulate: {}\n", problem);
            return 1;
        }
        fmt::print("wrote {0}/report.txt, {0}/battles.csv, {0}/winrates.csv and {0}/progress.png\n", out);
    }
    int stuck = 0;
    // The seed is worked out as in PlayOne, base seed plus player number, so the printed player
    // can be played again alone with it.
    for (size_t p = 0; p < runs.size(); ++p)
        if (!runs[p].stuck.empty()) {
            ++stuck;
            if (runs.size() > 1)
                fmt::print("stuck: player {} (seed {}) {}\n", p + 1, seed + p, runs[p].stuck);
            else
                fmt::print("stuck: {}\n", runs[p].stuck);
        }
    const std::vector<std::string> broken =
        bounds ? BrokenBounds(runs, policy, seed) : std::vector<std::string>();
    for (const std::string& line : broken)
        fmt::print("bound: {}\n", line);
    // A broken bound outranks a stuck bot: a run with both returns 4, though both are printed.
    return !broken.empty() ? 4 : stuck ? 3 : 0;
}

// Seed and policy come from the shard files, not from the command line, because they describe what
// was played. The output folder and the wish for bounds are the merge's own options.
int Merge(const SimulateOptions& options) {
    RunIdentity run;
    std::string error;
    const std::vector<BotRun> runs = ReadShards(options, run, error);
    if (runs.empty()) {
        fmt::print(stderr, "lanekeep simulate merge: {}\n", error.empty() ? "no shard file given" : error);
        return 1;
    }
    return Report(runs, options.out, run.seed, run.policy, options.bounds);
}

} // namespace

int RunSimulation(const SimulateOptions& options) {
    // The game's own lines go to each player's log; the progress lines and the tables are the output.
    Log::SetStderrLevel(std::getenv("LB_BOT_TRACE") ? LogLevel::Debug : LogLevel::Error);
    if (options.merge) return Merge(options);
    // Without shards the range is all players; with them it is this shard's part, still in the
    // numbering of the whole run.
    const auto [first, end] = options.shards ? ShardPlayers(options.players, options.shard, options.shards)
                                             : std::pair{0, options.players};
    const std::vector<BotRun> runs = PlayAll(options, first, end);
    // One failed player ends the run with status 1 before any table or shard file is written, so
    // the figures never cover part of the players unnoticed.
    for (const BotRun& run : runs)
        if (!run.error.empty()) {
            fmt::print(stderr, "lanekeep simulate: {}\n", run.error);
            return 1;
        }
    if (!options.shards)
        return Report(runs, options.out, options.seed, PolicyName(options.policy), options.bounds);

    // A stuck bot is the merge's to report: the shard's own work is done once its file is written.
    const std::string path = options.out + "/" + ShardFileName(options.shard, options.shards);
    // Doubles as the state of the two steps below: the file is written only if the folder could be
    // prepared, and either problem is printed in the same place.
    std::string error;
    if (const std::string problem = PrepareWritableFolder(options.out); !problem.empty()) error = problem;
    if (error.empty())
        WriteFileAtomically(path, ShardText(IdentityOf(options, options.shards), options.shard, first, runs),
                            &error);
    if (!error.empty()) {
        fmt::print(stderr, "lanekeep simulate: {}\n", error);
        return 1;
    }
    // first counts from 0 and end is exclusive, so the range 3 to 6 is printed as players 4 to 6.
    fmt::print("wrote {} (players {} to {} of {})\n", path, first + 1, end, options.players);
    return 0;
}

} // namespace lb
