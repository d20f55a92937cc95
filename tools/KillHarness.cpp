// Kill harness: plays scripted sessions that save at every tap, SIGKILLs each at a random moment (on a
// timer, as a save's temporary file appears, or just after its rename), and after every kill checks
// that the stored record is one the game wrote, that the next start succeeds on it, and that nothing
// was moved aside.
//
//   kill_harness --game build/ci/lanekeep [--kills N] [--jobs J] [--seed S] [--keep]
//
// Every session starts from the same record: ten million coins and a finished tutorial, on the Upgrade
// page, tapping the food and castle upgrades in turn. Each tap is a save, so a stored record is one
// the game wrote exactly when its coins are the start's less the prices of the levels it holds.

#include "platform/core/Log.h"
#include "platform/files/Prefs.h"
#include "save/DataGame.h"
#include "save/DataManager.h"
#include "screens/TutorialManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace lb;

namespace {

// Below 2^24 every coin count is exact in single precision, so the sum of prices needs no rounding.
constexpr float StartCoins = 10'000'000.0f;
constexpr int Taps = 260;

struct Options {
    std::string game;
    int kills = 100;
    int jobs = 4;
    unsigned seed = 1;
    bool keep = false;
    fs::path folder = fs::temp_directory_path() / ("lb-kill-" + std::to_string(::getpid()));
};

enum class Moment { Timer, TempCreated, Renamed };
constexpr const char* MomentNames[] = {"on a timer", "as a save's temporary file appeared",
                                       "just after a save's rename"};

struct Tally {
    std::mutex lock;
    int kills = 0;
    int failures = 0;
    int byMoment[3] = {};
    int finishedBeforeKill = 0;
    long maxLevels = 0;
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string SessionScript() {
    // The loading cover first, then the Upgrade tab and its Upgrades page.
    std::string s = "seconds 8\nclick _upgradeBtn\nseconds 2\nclick _tabUpgrades\nframes 10\n";
    for (int i = 0; i < Taps; ++i)
        s += i % 2 ? "click _upgradeHealthCastle\nframes 1\n" : "click _upgradeRateFood\nframes 1\n";
    return s;
}

void SeedFolder(const fs::path& data) {
    fs::remove_all(data);
    fs::create_directories(data);
    Prefs prefs = Prefs::Open((data / "prefs.json").string());
    for (std::string_view key : TutorialManager::Keys)
        prefs.SetInt(std::string(key), 1);
    prefs.SetInt(std::string(TutorialManager::RatedKey), 1);
    DataGame record = DataGame::NewPlayer();
    record.Coin = StartCoins;
    prefs.SetString(DataManager::StorageKey, ToJsonText(record));
}

pid_t Spawn(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

enum class Outcome { Killed, Ended, Failed };

// Waits for the chosen moment (or the end of the session) and kills.
Outcome KillAt(pid_t pid, const fs::path& data, Moment moment, int delayMs, int nthSave) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch, data.c_str(), IN_CREATE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    int saves = 0;
    bool killed = false;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ::close(watch);
            // The session ended first: fine when it ran to its end, a broken harness when it did not.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Ended : Outcome::Failed;
        }
        if (moment == Moment::Timer && std::chrono::steady_clock::now() >= deadline) break;
        pollfd p{watch, POLLIN, 0};
        if (::poll(&p, 1, 1) > 0) {
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = e->len ? e->name : "";
                const bool hit =
                    (moment == Moment::TempCreated && (e->mask & IN_CREATE) && name == "prefs.json.tmp") ||
                    (moment == Moment::Renamed && (e->mask & IN_MOVED_TO) && name == "prefs.json");
                if (hit && ++saves >= nthSave && !killed) {
                    ::kill(pid, SIGKILL);
                    killed = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
            if (killed) break;
        }
    }
    if (!killed) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(watch);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Outcome::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Ended : Outcome::Failed;
}

// The record's coins are the start's less every price paid for the levels it holds.
std::string CheckRecord(const DataGame& d) {
    const float food = d.CurrentLevelFood, castle = d.CurrentLevelHealth;
    if (food != std::floor(food) || castle != std::floor(castle) || food < 0 || castle < 0)
        return fmt::format("levels {} and {} are not whole", food, castle);
    double coins = StartCoins;
    for (int l = 0; l < static_cast<int>(food); ++l)
        coins -= DataManager::FoodProducePrice(static_cast<float>(l));
    for (int l = 0; l < static_cast<int>(castle); ++l)
        coins -= DataManager::CastleHealthPrice(static_cast<float>(l), 0);
    if (static_cast<double>(d.Coin) != coins)
        return fmt::format("coins {} do not match levels {} and {} (expected {})", d.Coin, food, castle,
                           coins);
    return {};
}

std::string CheckFolder(const fs::path& data) {
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (name.find("unreadable") != std::string::npos || name.ends_with(".rejected"))
            return "moved aside: " + name;
    }
    return {};
}

// One round; an empty string when every check held.
std::string Round(const Options& options, const fs::path& data, std::mt19937& random, Tally& tally,
                  int& levels) {
    SeedFolder(data);
    const fs::path script = data.parent_path() / "session.txt";
    const fs::path output = data.parent_path() / "session.out";
    const auto moment = static_cast<Moment>(std::uniform_int_distribution<int>(0, 2)(random));
    const int delayMs = std::uniform_int_distribution<int>(0, 1500)(random);
    const int nthSave = std::uniform_int_distribution<int>(1, 80)(random);
    const pid_t pid =
        Spawn({options.game, "--headless", "--data-dir", data.string(), "--script", script.string()}, output);
    if (pid < 0) return "cannot start " + options.game;
    const Outcome outcome = KillAt(pid, data, moment, delayMs, nthSave);
    if (outcome == Outcome::Failed) return "the session failed on its own: " + ReadText(output);
    const bool killed = outcome == Outcome::Killed;
    {
        std::lock_guard guard(tally.lock);
        if (killed) {
            ++tally.kills;
            ++tally.byMoment[static_cast<int>(moment)];
        } else {
            ++tally.finishedBeforeKill;
        }
    }

    // What the kill left.
    if (std::string moved = CheckFolder(data); !moved.empty()) return "after the kill, " + moved;
    std::optional<DataGame> stored;
    {
        LogCapture quiet;
        Prefs prefs = Prefs::OpenReadOnly((data / "prefs.json").string());
        const ParsedDataGame parsed = ParseDataGame(prefs.GetString(DataManager::StorageKey));
        if (!parsed.data) return "the stored record does not read: " + parsed.error;
        stored = *parsed.data;
    }
    if (std::string wrong = CheckRecord(*stored); !wrong.empty()) return "the stored record: " + wrong;
    levels = static_cast<int>(stored->CurrentLevelFood + stored->CurrentLevelHealth);

    // The next start, on what the kill left.
    const fs::path dump = data.parent_path() / "after.json";
    fs::remove(dump);
    WriteText(data.parent_path() / "verify.txt", "frames 5\ndump " + dump.string() + "\n");
    const pid_t next = Spawn({options.game, "--headless", "--data-dir", data.string(), "--script",
                              (data.parent_path() / "verify.txt").string()},
                             output);
    int status = 0;
    ::waitpid(next, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the next start failed: " + ReadText(output);
    if (std::string moved = CheckFolder(data); !moved.empty()) return "after the next start, " + moved;
    const std::string log = ReadText(data / "game.log");
    for (const char* bad : {"unreadable", "malformed", "Stored player record", "another instance"})
        if (log.find(bad) != std::string::npos) return fmt::format("the next start logged \"{}\"", bad);
    const ParsedDataGame after = ParseDataGame(nlohmann::json::parse(ReadText(dump))["data"].dump());
    if (!after.data || after.data->Coin != stored->Coin ||
        after.data->CurrentLevelFood != stored->CurrentLevelFood ||
        after.data->CurrentLevelHealth != stored->CurrentLevelHealth)
        return "the next start did not load the stored record";
    return {};
}

int Usage() {
    std::fprintf(stderr, "usage: kill_harness --game PATH [--kills N] [--jobs J] [--seed S] [--keep]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game" && hasValue)
            options.game = argv[++i];
        else if (a == "--kills" && hasValue)
            options.kills = std::atoi(argv[++i]);
        else if (a == "--jobs" && hasValue)
            options.jobs = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--keep")
            options.keep = true;
        else
            return Usage();
    }
    if (options.game.empty() || options.kills < 1 || options.jobs < 1) return Usage();
    options.game = fs::absolute(options.game).string();

    Tally tally;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex print;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&, j] {
            std::mt19937 random(options.seed * 7919u + static_cast<unsigned>(j));
            const fs::path work = options.folder / std::to_string(j);
            fs::create_directories(work);
            WriteText(work / "session.txt", SessionScript());
            while (!failed) {
                {
                    std::lock_guard guard(tally.lock);
                    if (tally.kills >= options.kills) break;
                }
                ++next;
                int levels = 0;
                const std::string problem = Round(options, work / "data", random, tally, levels);
                std::lock_guard guard(print);
                if (!problem.empty()) {
                    std::fprintf(stderr, "round %d (worker %d): %s (folder %s kept)\n", next.load(), j,
                                 problem.c_str(), (work / "data").c_str());
                    failed = true;
                    std::lock_guard t(tally.lock);
                    ++tally.failures;
                } else {
                    std::lock_guard t(tally.lock);
                    tally.maxLevels = std::max<long>(tally.maxLevels, levels);
                }
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "%d kills in %.0f s (%d %s, %d %s, %d %s); %d sessions ended before their kill; up to %ld levels "
        "stored; %d failures\n",
        tally.kills, seconds, tally.byMoment[0], MomentNames[0], tally.byMoment[1], MomentNames[1],
        tally.byMoment[2], MomentNames[2], tally.finishedBeforeKill, tally.maxLevels, tally.failures);
    if (!options.keep && !failed) fs::remove_all(options.folder);
    return failed ? 1 : 0;
}
