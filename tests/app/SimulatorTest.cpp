// The balance report's arithmetic and the simulate command's line.
#include "app/simulator/Simulator.h"
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

BattleRecord Battle(int timeline, int age, bool won, double endMinutes, double earned, double spent) {
    BattleRecord b;
    b.timeline = timeline;
    b.age = age;
    b.won = won;
    b.gameMinutes = endMinutes;
    b.coinsEarned = earned;
    b.coinsSpent = spent;
    return b;
}

TEST(Simulator, AgesTakeTheTimeFromTheBattleBeforeTheirFirstToTheirLast) {
    // Two battles in age 1, then one in age 2, then one after a travel to the next timeline.
    const std::vector<AgeFigures> ages =
        FiguresByAge({Battle(0, 0, false, 4, 10, 0), Battle(0, 0, true, 9, 30, 35),
                      Battle(0, 1, true, 15, 50, 2000), Battle(1, 0, false, 16, 5, 0)});
    ASSERT_EQ(ages.size(), 3u);
    EXPECT_EQ(ages[0].battles, 2);
    EXPECT_EQ(ages[0].won, 1);
    EXPECT_EQ(ages[0].lost, 1);
    EXPECT_DOUBLE_EQ(ages[0].minutes, 9);
    EXPECT_DOUBLE_EQ(ages[0].coinsEarned, 40);
    EXPECT_DOUBLE_EQ(ages[1].minutes, 6); // from the end of age 1's last battle
    EXPECT_DOUBLE_EQ(ages[1].coinsSpent, 2000);
    EXPECT_EQ(ages[2].timeline, 1);
    EXPECT_DOUBLE_EQ(ages[2].minutes, 1);
    EXPECT_TRUE(FiguresByAge({}).empty());
}

TEST(Simulator, PercentilesAreNearestRank) {
    struct Case {
        std::vector<double> values;
        double p, expected;
    };
    const std::vector<Case> cases = {
        {{}, 50, 0},
        {{7}, 90, 7},
        {{5, 1, 3}, 50, 3},
        {{1, 2, 3, 4}, 50, 2},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 90, 9},
        {{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 100}, 90, 10},
        {{1, 2}, 0, 1},
        {{1, 2}, 100, 2},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Percentile(c.values, c.p), c.expected) << c.values.size() << " " << c.p;
}

TEST(Simulator, TheCommandLineReadsEveryOptionAndNamesABadOne) {
    const ParseResult r = ParseCommandLine({"simulate", "--seed", "9", "--ages", "2", "--out", "report",
                                            "--policy", "idle", "--players", "20", "--jobs", "4"});
    ASSERT_EQ(r.kind, CommandKind::Simulate) << r.error;
    EXPECT_EQ(r.simulate.seed, 9u);
    EXPECT_EQ(r.simulate.ages, 2);
    EXPECT_EQ(r.simulate.out, "report");
    EXPECT_EQ(r.simulate.policy, BotPolicy::Idle);
    EXPECT_EQ(r.simulate.players, 20);
    EXPECT_EQ(r.simulate.jobs, 4);
    const ParseResult plain = ParseCommandLine({"simulate"});
    ASSERT_EQ(plain.kind, CommandKind::Simulate);
    EXPECT_EQ(plain.simulate.ages, std::nullopt);
    EXPECT_EQ(plain.simulate.policy, BotPolicy::Steady);
    EXPECT_EQ(plain.simulate.players, 1);

    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"simulate", "--ages", "0"}, "bad value '0' for option --ages"},
        {{"simulate", "--policy", "greedy"}, "bad value 'greedy' for option --policy"},
        {{"simulate", "--players", "-3"}, "bad value '-3' for option --players"},
        {{"simulate", "--jobs", "many"}, "bad value 'many' for option --jobs"},
        {{"simulate", "--out", ""}, "bad value '' for option --out"},
        {{"simulate", "--fast"}, "bad argument '--fast'"},
    };
    for (const auto& [args, message] : bad) {
        const ParseResult e = ParseCommandLine(args);
        EXPECT_EQ(e.kind, CommandKind::Error) << message;
        EXPECT_EQ(e.program, "lanekeep simulate");
        EXPECT_EQ(e.error, message);
        EXPECT_EQ(e.text.find("usage: lanekeep simulate"), 0u) << e.text;
    }
}

} // namespace
} // namespace lb
