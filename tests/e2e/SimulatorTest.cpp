// The balance simulator plays the real game: the idle player (who never upgrades) must get stuck in
// the first age, and the steady player's first two ages must keep the curve a player would enjoy.
#include "app/RunGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace lb::test {
namespace {

namespace fs = std::filesystem;

TEST(Simulator, APlayerWhoNeverUpgradesIsStuckInTheFirstAge) {
    const GameRun run = RunGame("simulate --policy idle --seed 1");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find("\nstuck: at timeline 1 age 1 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("battle 1: timeline 1 age 1 battle 1 "), std::string::npos) << run.output;
}

// Minutes of game time per age, from the CSV: an age runs from the end of the battle before its
// first to the end of its last.
std::map<std::pair<int, int>, double> MinutesByAge(const fs::path& csv) {
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "player,seed,index,timeline,age,battle,dungeon,won,battle_minutes,game_minutes,coins_earned,"
              "coins_spent,coins");
    std::map<std::pair<int, int>, double> minutes;
    double previous = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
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
    ASSERT_EQ(minutes.size(), 2u) << run.output;
    const double first = minutes.at({1, 1}), second = minutes.at({1, 2});
    EXPECT_GE(first, 5.0) << run.output;
    EXPECT_LE(first, 20.0) << run.output;
    EXPECT_LE(second, 2 * first) << run.output;
    std::ifstream chart(out / "progress.png", std::ios::binary);
    char magic[4] = {};
    chart.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    fs::remove_all(out);
}

} // namespace
} // namespace lb::test
