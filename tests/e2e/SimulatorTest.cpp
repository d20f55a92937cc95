// The balance simulator plays the real game: the idle player (who never upgrades) must get stuck in
// the first age, and the steady player's first two ages must keep the curve a player would enjoy.
// A run cut into shards and merged again reports exactly what the whole run does.
#include "app/RunGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace lb::test {
namespace {

namespace fs = std::filesystem;

// Runs the executable's simulate command and judges the game's balance by its exit code, output
// and report files. The pace tests turn battles.csv into minutes per timeline and age and hold
// them against limits. The shard tests play one fixed set of players whole and in parts, merge the
// parts and compare the reports, then damage a shard in different ways and expect the merge to
// refuse it. Output goes to temporary folders named by process id, which are cleared before use.
TEST(Simulator, APlayerWhoNeverUpgradesIsStuckInTheFirstAge) {
    const GameRun run = RunGame("simulate --policy idle --seed 1");
    // Getting stuck has an exit code of its own, apart from the 0 of a finished run and the 1 of a
    // refused merge.
    EXPECT_EQ(run.exitCode, 3) << run.output;
    // The leading newline ties the text to the start of a line, and the space after the age keeps
    // age 10 from matching.
    EXPECT_NE(run.output.find("\nstuck: at timeline 1 age 1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("battle 1: timeline 1 age 1 battle 1 "), std::string::npos) << run.output;
}

// Minutes of game time per age, from the CSV: an age runs from the end of the battle before its
// first to the end of its last.
std::map<std::pair<int, int>, double> MinutesByAge(const fs::path& csv) {
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    // The code below picks columns by position, so a changed header must fail here: field 3 is the
    // timeline, 4 the age and 9 the game minutes.
    EXPECT_EQ(line,
              "player,seed,index,timeline,age,battle,dungeon,won,battle_minutes,game_minutes,coins_earned,"
              "coins_spent,coins");
    std::map<std::pair<int, int>, double> minutes;
    // The clock runs on through the whole file, which therefore must hold a single player. Rows
    // ending at 2, 5 and 9 minutes, the last in age 2, give 5 minutes for age 1 and 4 for age 2.
    double previous = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        // The header has 13 columns; stopping at any other count keeps the fixed positions below
        // within the row.
        if (f.size() != 13) {
            ADD_FAILURE() << "a short row: " << line;
            break;
        }
        const double end = std::stod(f[9]);
        minutes[{std::stoi(f[3]), std::stoi(f[4])}] += end - previous;
        previous = end;
    }
    return minutes;
}

TEST(Simulator, TheFirstTwoAgesKeepTheirPace) {
    const fs::path out = fs::temp_directory_path() / ("lb-simulate-" + std::to_string(getpid()));
    fs::remove_all(out);
    const GameRun run = RunGame("simulate --ages 2 --seed 1 --out '" + out.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto minutes = MinutesByAge(out / "battles.csv");
    // Asserted because at() below throws when an age is missing.
    ASSERT_EQ(minutes.size(), 2u) << run.output;
    const double first = minutes.at({1, 1}), second = minutes.at({1, 2});
    EXPECT_GE(first, 5.0) << run.output;
    EXPECT_LE(first, 20.0) << run.output;
    // The limit is relative: a first age of 12 minutes allows the second up to 24.
    EXPECT_LE(second, 2 * first) << run.output;
    std::ifstream chart(out / "progress.png", std::ios::binary);
    // A PNG file starts with one non-text byte and then the letters PNG, so the comparison skips
    // the first. The zeroed buffer makes a missing or short file fail cleanly.
    char magic[4] = {};
    chart.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    fs::remove_all(out);
}

// Each player's minutes per age, from the CSV (the rows of a player come together, in order).
std::map<std::pair<int, int>, std::vector<double>> PlayerMinutesByAge(const fs::path& csv) {
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    std::map<std::pair<int, int>, std::map<int, double>> byPlayer;
    // Each player's clock starts at zero, so the end of the previous battle is kept per player;
    // one shared value would subtract one player's time from another's.
    std::map<int, double> previous;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        if (f.size() < 13) {
            ADD_FAILURE() << "a short row: " << line;
            break;
        }
        const int player = std::stoi(f[0]);
        const double end = std::stod(f[9]);
        // Both maps create a missing entry as zero, so a player's first battle counts from the
        // start of the game.
        byPlayer[{std::stoi(f[3]), std::stoi(f[4])}][player] += end - previous[player];
        previous[player] = end;
    }
    std::map<std::pair<int, int>, std::vector<double>> minutes;
    // The player numbers are dropped here: an age keeps just one total per player, which is what
    // the median needs.
    for (const auto& [age, players] : byPlayer)
        for (const auto& [player, m] : players)
            minutes[age].push_back(m);
    return minutes;
}

// Takes a copy, so sorting leaves the caller's list alone. With an even count it returns the lower
// middle value: four values give index (4 - 1) / 2 = 1. The empty check also keeps size() - 1 from
// wrapping around.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[(v.size() - 1) / 2];
}

// The road a newcomer walks: in each of the first two ages, both bots win every battle within its
// reach within the tries the bounds allow (the simulator names a broken one), and the casual player
// takes at most three times the steady player's time.
TEST(Simulator, BothBotsWinTheFirstTwoAgesWithinTheBounds) {
    const fs::path root = fs::temp_directory_path() / ("lb-bounds-" + std::to_string(getpid()));
    fs::remove_all(root);
    std::map<std::string, std::map<std::pair<int, int>, std::vector<double>>> minutes;
    // Both policies use the same seed and number of players, so their times can be compared; each
    // writes to its own folder.
    for (const char* policy : {"steady", "casual"}) {
        const fs::path out = root / policy;
        const GameRun run = RunGame(fmt::format("simulate --ages 2 --seed 1 --players 3 --policy {} --bounds "
                                                "--out '{}'",
                                                policy, out.string()));
        EXPECT_EQ(run.exitCode, 0) << policy << " bot:\n" << run.output;
        // A broken bound is printed with this word, so its absence is checked along with the exit
        // code.
        EXPECT_EQ(run.output.find("bound:"), std::string::npos) << run.output;
        std::ifstream rates(out / "winrates.csv");
        std::string header;
        std::getline(rates, header);
        EXPECT_EQ(header, "policy,timeline,age,battle,players,tries,won,win_rate,first_win_try_median");
        minutes[policy] = PlayerMinutesByAge(out / "battles.csv");
    }
    // An empty map would skip the loop below and pass, so both ages have to be there first.
    ASSERT_EQ(minutes["steady"].size(), 2u);
    for (const auto& [age, steady] : minutes["steady"]) {
        const double s = Median(steady), c = Median(minutes["casual"][age]);
        // With a steady median of 10 minutes the casual bot may take up to 30.
        EXPECT_LE(c, 3 * s) << "timeline " << age.first << " age " << age.second << ": the casual bot takes "
                            << c << " minutes, the steady one " << s;
    }
    fs::remove_all(root);
}

// Binary mode keeps the bytes as they are, which the byte-for-byte comparison needs. A file that
// cannot be opened reads as an empty string.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites the file; the temporary stream closes it before the next command runs.
void Spit(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Changes only the first occurrence. If the text is not found the test is marked as failed and the
// input comes back unchanged, so a renamed field cannot turn a damage case into an undamaged one
// unnoticed.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The folder depends on the process id alone, so tests of one process share its path one after
// another and rely on SetUp and TearDown to clear it.
struct ShardsTest : ::testing::Test {
    const fs::path root = fs::temp_directory_path() / ("lb-shards-" + std::to_string(getpid()));
    void SetUp() override { fs::remove_all(root), fs::create_directories(root); }
    void TearDown() override { fs::remove_all(root); }
    // Returns the path already quoted for the command line; file access in the tests uses root
    // directly.
    std::string At(const std::string& name) const { return fmt::format("'{}'", (root / name).string()); }
};

// Whole and sharded runs must use these same arguments. Twelve players split into shards of 12, 4
// or 3.
const char* const TwelvePlayers = "simulate --ages 1 --players 12 --seed 3";

TEST_F(ShardsTest, AnyShardingMergesIntoTheWholeRunsReportByteForByte) {
    const GameRun whole = RunGame(std::string(TwelvePlayers) + " --out " + At("whole"));
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    for (const int shards : {1, 3, 4}) {
        const std::string folder = "shards" + std::to_string(shards);
        // The shards are played from last to first, so the merge cannot depend on the order in
        // which they were written.
        for (int k = shards; k >= 1; --k) {
            const GameRun shard =
                RunGame(fmt::format("{} --shard {}/{} --out {}", TwelvePlayers, k, shards, At(folder)));
            ASSERT_EQ(shard.exitCode, 0) << shard.output;
        }
        const std::string merged = "merged" + std::to_string(shards);
        const GameRun merge = RunGame("simulate merge " + At(folder) + " --out " + At(merged));
        ASSERT_EQ(merge.exitCode, 0) << merge.output;
        for (const char* file : {"report.txt", "battles.csv", "progress.png"})
            EXPECT_EQ(Slurp(root / merged / file), Slurp(root / "whole" / file))
                << shards << " shards: " << file;
        // The merge prints the table the whole run printed after its battles.
        EXPECT_NE(whole.output.find(merge.output.substr(0, merge.output.find("wrote "))), std::string::npos)
            << merge.output;
    }
    // Two missing files would both read as empty and compare equal, so the report is also checked
    // for content.
    EXPECT_NE(Slurp(root / "whole" / "report.txt").find("95% CI"), std::string::npos);
}

TEST_F(ShardsTest, ABrokenForeignRepeatedOrMissingShardIsNamedAndNothingIsWritten) {
    for (int k = 1; k <= 3; ++k)
        ASSERT_EQ(RunGame(fmt::format("{} --shard {}/3 --out {}", TwelvePlayers, k, At("good"))).exitCode, 0);
    // The good shards are played once and left untouched; each case damages a copy.
    const fs::path good = root / "good";
    const std::string second = Slurp(good / "shard-2-of-3.json");
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> spoil; // given a copy of the three good shards
        std::string message;                        // the line's start after the folder's path
    };
    // In the repeated case the added file sorts before the original, since '-' comes before '.',
    // so the original is the one reported as the second copy.
    const std::vector<Case> cases = {
        {"missing", [](const fs::path& d) { fs::remove(d / "shard-2-of-3.json"); },
         "shard 2 of 3 is missing"},
        {"repeated", [&](const fs::path& d) { Spit(d / "shard-2-of-3-again.json", second); },
         "/shard-2-of-3.json: shard 2 of 3 again"},
        {"another seed",
         [&](const fs::path& d) {
             // Still a readable shard, but its seed no longer agrees with the other two.
             Spit(d / "shard-2-of-3.json", Replaced(second, "\"seed\":3", "\"seed\":4"));
         },
         "/shard-2-of-3.json: a shard of another run (seed 4"},
        {"another build",
         [&](const fs::path& d) {
             Spit(d / "shard-2-of-3.json", Replaced(second, "\"game\":\"", "\"game\":\"x"));
         },
         "/shard-2-of-3.json: played by x"},
        {"cut short",
         [&](const fs::path& d) { Spit(d / "shard-2-of-3.json", second.substr(0, second.size() / 2)); },
         "/shard-2-of-3.json: not a shard file"},
        {"other players",
         [&](const fs::path& d) {
             // Players count from zero in the file and from one in the message: shard 2 of 3 holds
             // 4 to 7, printed as 5 to 8.
             Spit(d / "shard-2-of-3.json", Replaced(second, "\"player\":4", "\"player\":0"));
         },
         "/shard-2-of-3.json: a broken shard file (it does not hold players 5 to 8)"},
        {"not json", [](const fs::path& d) { Spit(d / "shard-1-of-3.json", "report\n"); },
         "/shard-1-of-3.json: not a shard file"},
        {"another mark", [](const fs::path& d) { Spit(d / "shard-1-of-3.json", "{\"format\":5}"); },
         "/shard-1-of-3.json: not a shard file"},
        {"another layout",
         [&](const fs::path& d) {
             // The version becomes a string here, so the message must be able to print a value
             // that is not a number.
             Spit(d / "shard-2-of-3.json", Replaced(second, "\"version\":1", "\"version\":\"2\""));
         },
         "/shard-2-of-3.json: a shard file of another layout (version \"2\""},
        {"a field of another kind",
         [&](const fs::path& d) {
             Spit(d / "shard-2-of-3.json", Replaced(second, "\"shard\":2", "\"shard\":\"2\""));
         },
         "/shard-2-of-3.json: a broken shard file ("},
    };
    for (const Case& c : cases) {
        const fs::path shards = root / c.name;
        // Copies the folder's files into a new folder named after the case; some names contain
        // spaces, which the quotes from At allow for.
        fs::copy(good, shards);
        c.spoil(shards);
        // A report already there is kept as it was.
        fs::create_directories(root / "out");
        // Written anew for each case, so a report overwritten in one does not affect the next.
        Spit(root / "out" / "report.txt", "kept\n");
        const GameRun merge = RunGame("simulate merge " + At(c.name) + " --out " + At("out"));
        EXPECT_EQ(merge.exitCode, 1) << c.name << ": " << merge.output;
        // One newline means one message: the merge stops at a single named reason.
        EXPECT_EQ(std::count(merge.output.begin(), merge.output.end(), '\n'), 1)
            << c.name << ": " << merge.output;
        EXPECT_NE(merge.output.find(c.message), std::string::npos) << c.name << ": " << merge.output;
        EXPECT_EQ(merge.output.find("lanekeep simulate merge: "), 0u) << merge.output;
        EXPECT_EQ(Slurp(root / "out" / "report.txt"), "kept\n") << c.name;
        // Together with the kept report this shows that a refused merge leaves no partial result.
        EXPECT_FALSE(fs::exists(root / "out" / "battles.csv")) << c.name;
    }
}

} // namespace
} // namespace lb::test
