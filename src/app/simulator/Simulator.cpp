#include "app/simulator/Simulator.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlBackend.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Sections: figures · one player · players in parallel · the table · the CSV · the chart · the run

namespace lb {
namespace fs = std::filesystem;

// ---------------------------------------------------------------- figures

std::vector<AgeFigures> FiguresByAge(const std::vector<BattleRecord>& battles) {
    std::vector<AgeFigures> ages;
    double previousEnd = 0;
    for (const BattleRecord& b : battles) {
        if (ages.empty() || ages.back().timeline != b.timeline || ages.back().age != b.age)
            ages.push_back({b.timeline, b.age});
        AgeFigures& a = ages.back();
        a.battles += 1;
        (b.won ? a.won : a.lost) += 1;
        a.minutes += b.gameMinutes - previousEnd;
        a.coinsEarned += b.coinsEarned;
        a.coinsSpent += b.coinsSpent;
        previousEnd = b.gameMinutes;
    }
    return ages;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

namespace {

// ---------------------------------------------------------------- one player

std::string ProgressLine(const BattleRecord& b, int players) {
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
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string folder = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(folder.data())) return folder;
    error = fmt::format("{}: a temporary folder cannot be made", folder);
    return {};
}

BotRun PlayOne(const SimulateOptions& options, int player) {
    BotRun run;
    const std::string folder = ScratchFolder("lanekeep-simulate", run.error);
    if (folder.empty()) return run;
    Log::OpenFile(folder + "/game.log");
    BalanceBotDef def;
    def.player = player;
    def.seed = options.seed + static_cast<uint64_t>(player);
    def.advances = options.ages;
    def.policy = options.policy;
    def.dataFolder = folder;
    def.onBattle = [&](const BattleRecord& b) {
        fmt::print("{}", ProgressLine(b, options.players));
        std::fflush(stdout);
    };
    run = PlayProgression(def);
    Log::OpenFile({});
    fs::remove_all(folder);
    return run;
}

nlohmann::json ToJson(const BotRun& run) {
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& b : run.battles)
        battles.push_back({b.player, b.seed, b.index, b.timeline, b.age, b.battle, b.dungeon, b.won,
                           b.battleMinutes, b.gameMinutes, b.coinsEarned, b.coinsSpent, b.coins});
    return {{"battles", battles}, {"advances", run.advances}, {"stuck", run.stuck}, {"error", run.error}};
}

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

// Each worker process plays every jobs-th player and leaves its runs in a file of the shared folder;
// the game's battle state lives in statics, so players never share a process.
std::vector<BotRun> PlayAll(const SimulateOptions& options) {
    if (options.players == 1) return {PlayOne(options, 0)};
    const int jobs =
        std::clamp(options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency()), 1,
                   options.players);
    BotRun failed;
    const std::string folder = ScratchFolder("lanekeep-players", failed.error);
    if (folder.empty()) return {failed};
    std::fflush(stdout);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int p = w; p < options.players; p += jobs) {
                const BotRun run = PlayOne(options, p);
                std::string error;
                WriteFileAtomically(fmt::format("{}/{}.json", folder, p), ToJson(run).dump(), &error);
            }
            std::fflush(stdout);
            _exit(0);
        }
        if (pid > 0) workers.push_back(pid);
    }
    for (const pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::vector<BotRun> runs;
    for (int p = 0; p < options.players; ++p) {
        const std::optional<std::string> text = ReadWholeFile(fmt::format("{}/{}.json", folder, p));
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

std::string Table(const std::vector<BotRun>& runs) {
    std::vector<std::pair<int, int>> order;
    std::map<std::pair<int, int>, Spread> ages;
    Spread total;
    for (const BotRun& run : runs) {
        AgeFigures whole;
        for (const AgeFigures& a : FiguresByAge(run.battles)) {
            const std::pair key{a.timeline, a.age};
            if (!ages.contains(key)) order.push_back(key);
            ages[key].Add(a);
            whole.battles += a.battles, whole.won += a.won, whole.lost += a.lost, whole.minutes += a.minutes;
            whole.coinsEarned += a.coinsEarned, whole.coinsSpent += a.coinsSpent;
        }
        total.Add(whole);
    }
    std::sort(order.begin(), order.end());
    const bool many = runs.size() > 1;
    std::string out;
    if (many)
        out += fmt::format("{:>8} {:>4} {:>7} {:>14} {:>14} {:>6} {:>6} {:>13} {:>12}\n", "", "", "players",
                           "battles", "minutes", "won", "lost", "coins earned", "coins spent");
    const std::string head =
        many
            ? fmt::format("{:>8} {:>4} {:>7} {:>6} {:>7} {:>6} {:>7} {:>6} {:>6} {:>13} {:>12}\n", "timeline",
                          "age", "", "median", "p90", "median", "p90", "median", "median", "median", "median")
            : fmt::format("{:>8} {:>4} {:>7} {:>6} {:>6} {:>8} {:>13} {:>12}\n", "timeline", "age", "battles",
                          "won", "lost", "minutes", "coins earned", "coins spent");
    out += head;
    auto row = [&](const std::string& timeline, const std::string& age, const Spread& s) {
        auto med = [](const std::vector<double>& v) { return Percentile(v, 50); };
        if (many)
            out += fmt::format("{:>8} {:>4} {:>7} {:>6.0f} {:>7.0f} {:>6.1f} {:>7.1f} {:>6.0f} {:>6.0f} "
                               "{:>13.0f} {:>12.0f}\n",
                               timeline, age, s.battles.size(), med(s.battles), Percentile(s.battles, 90),
                               med(s.minutes), Percentile(s.minutes, 90), med(s.won), med(s.lost),
                               med(s.earned), med(s.spent));
        else
            out += fmt::format("{:>8} {:>4} {:>7.0f} {:>6.0f} {:>6.0f} {:>8.1f} {:>13.0f} {:>12.0f}\n",
                               timeline, age, med(s.battles), med(s.won), med(s.lost), med(s.minutes),
                               med(s.earned), med(s.spent));
    };
    for (const auto& key : order)
        row(std::to_string(key.first + 1), std::to_string(key.second + 1), ages[key]);
    row("total", "", total);
    return out;
}

// ---------------------------------------------------------------- the CSV

std::string Csv(const std::vector<BotRun>& runs) {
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

// Game hours across; the age reached (a step line per player, up the left) and the wallet (up the
// right) over them; each battle a dot at its age, green when won and red when lost.
std::string DrawChart(const std::vector<BotRun>& runs, const std::string& path) {
    constexpr int Width = 1280, Height = 720, Left = 90, Right = 90, Top = 60, Bottom = 70;
    std::string error;
    std::unique_ptr<Backend> backend =
        CreateSdlOffscreenBackend({Width, Height, "Lanekeep balance", {}}, error);
    if (!backend) return error;
    Renderer& r = backend->GetRenderer();

    double hours = 0, coins = 1;
    int stages = 6; // a whole timeline at least, so that early progress reads as a slope
    for (const BotRun& run : runs)
        for (const BattleRecord& b : run.battles) {
            hours = std::max(hours, b.gameMinutes / 60);
            coins = std::max(coins, b.coins);
            stages = std::max(stages, b.timeline * 6 + b.age + 1);
        }
    hours = std::max(hours, 0.1);
    const float plotW = Width - Left - Right, plotH = Height - Top - Bottom;
    auto x = [&](double minutes) { return static_cast<float>(Left + minutes / 60 / hours * plotW); };
    auto yStage = [&](double stage) { return static_cast<float>(Top + plotH - stage / stages * plotH); };
    auto yCoins = [&](double c) { return static_cast<float>(Top + plotH - c / coins * plotH); };
    auto line = [&](Vec2 a, Vec2 b, float width, Color color) {
        const Vec2 d{b.x - a.x, b.y - a.y};
        const float length = std::max(std::sqrt(d.x * d.x + d.y * d.y), 0.001f);
        const Vec2 n{-d.y / length * width / 2, d.x / length * width / 2};
        r.FillQuad({{Vec2{a.x + n.x, a.y + n.y}, Vec2{b.x + n.x, b.y + n.y}, Vec2{b.x - n.x, b.y - n.y},
                     Vec2{a.x - n.x, a.y - n.y}}},
                   color);
    };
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
        if (s > 0)
            r.DrawText(fmt::format("{}.{}", (s - 1) / 6 + 1, (s - 1) % 6 + 1), 16, {20, yStage(s) - 9},
                       ageColour, Typeface::Sans);
    }
    const int hourTicks = 8;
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
    for (const BotRun& run : runs) {
        Vec2 lastAge{x(0), yStage(1)}, lastCoins{x(0), yCoins(0)};
        for (const BattleRecord& b : run.battles) {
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
    r.EndFrame();
    return backend->SaveScreenshot(path);
}

} // namespace

// ---------------------------------------------------------------- the run

int RunSimulation(const SimulateOptions& options) {
    // The game's own lines go to each player's log; the progress lines and the tables are the output.
    Log::SetStderrLevel(std::getenv("LB_BOT_TRACE") ? LogLevel::Debug : LogLevel::Error);
    const std::vector<BotRun> runs = PlayAll(options);
    for (const BotRun& run : runs)
        if (!run.error.empty()) {
            fmt::print(stderr, "lanekeep simulate: {}\n", run.error);
            return 1;
        }
    fmt::print("\n{}", Table(runs));
    if (!options.out.empty()) {
        if (const std::string problem = PrepareWritableFolder(options.out); !problem.empty()) {
            fmt::print(stderr, "lanekeep simulate: {}\n", problem);
            return 1;
        }
        std::string error;
        if (!WriteFileAtomically(options.out + "/battles.csv", Csv(runs), &error)) {
            fmt::print(stderr, "lanekeep simulate: {}\n", error);
            return 1;
        }
        if (const std::string problem = DrawChart(runs, options.out + "/progress.png"); !problem.empty()) {
            fmt::print(stderr, "lanekeep simulate: {}\n", problem);
            return 1;
        }
        fmt::print("wrote {0}/battles.csv and {0}/progress.png\n", options.out);
    }
    int stuck = 0;
    for (size_t p = 0; p < runs.size(); ++p)
        if (!runs[p].stuck.empty()) {
            ++stuck;
            if (runs.size() > 1)
                fmt::print("stuck: player {} (seed {}) {}\n", p + 1, options.seed + p, runs[p].stuck);
            else
                fmt::print("stuck: {}\n", runs[p].stuck);
        }
    return stuck ? 3 : 0;
}

} // namespace lb
