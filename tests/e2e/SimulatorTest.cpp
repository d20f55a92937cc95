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
    const size_t stuck = run.output.find("\nstuck: at timeline 1 age 1 ");
    EXPECT_NE(stuck, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("battle 1: timeline 1 age 1 battle 1 "), std::string::npos) << run.output;
}

} // namespace
} // namespace lb::test
