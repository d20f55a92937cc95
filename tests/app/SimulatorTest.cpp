// The balance report's arithmetic and the simulate command's line.
#include "app/simulator/Simulator.h"
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

// The fourth argument is the game clock when the battle ends, not the battle's length, so the
// minutes of an age come out as differences between records. The battle number and the dungeon
// mark keep their defaults here.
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
    // Timeline and age together make the key: the last record is at age 0 again, but its timeline
    // is 1, so it gets a third entry instead of joining the first.
    ASSERT_EQ(ages.size(), 3u);
    EXPECT_EQ(ages[0].battles, 2);
    EXPECT_EQ(ages[0].won, 1);
    EXPECT_EQ(ages[0].lost, 1);
    // The first age counts from minute 0 to its last battle's end, so this is 9 and not 4 + 9.
    EXPECT_DOUBLE_EQ(ages[0].minutes, 9);
    EXPECT_DOUBLE_EQ(ages[0].coinsEarned, 40);
    EXPECT_DOUBLE_EQ(ages[1].minutes, 6); // from the end of age 1's last battle
    EXPECT_DOUBLE_EQ(ages[1].coinsSpent, 2000);
    EXPECT_EQ(ages[2].timeline, 1);
    // The clock runs on across the travel: 16 - 15 = 1.
    EXPECT_DOUBLE_EQ(ages[2].minutes, 1);
    EXPECT_TRUE(FiguresByAge({}).empty());
}

// Time and coins stay zero and the timeline stays 0, because the tests that use this look at the
// age, the battle number and the outcome.
BattleRecord Try(int age, int battle, bool won) {
    BattleRecord b = Battle(0, age, won, 0, 0, 0);
    b.battle = battle;
    return b;
}

TEST(Simulator, EachBattleOfEachAgeCountsItsTriesWinsAndFirstWin) {
    BotRun one, two;
    one.battles = {Try(0, 1, true), Try(0, 2, false), Try(0, 2, true), Try(0, 2, true), Try(1, 1, true)};
    two.battles = {Try(0, 1, false), Try(0, 1, true), Try(0, 2, false)};
    // The dungeon record carries the same age and battle number as a real try, so only its mark
    // keeps it out. Counted, it would raise the tries at battle 2 from 4 to 5.
    BattleRecord dungeon = Try(0, 2, false);
    dungeon.dungeon = true;
    two.battles.push_back(dungeon);
    // The entries come out by age and then by battle: age 0 battle 1, age 0 battle 2, age 1 battle
    // 1.
    const std::vector<BattleFigures> f = FiguresByBattle({one, two});
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].battle, 1);
    EXPECT_EQ(f[0].players, 2);
    EXPECT_EQ(f[0].tries, 3);
    EXPECT_EQ(f[0].won, 2);
    // Holds one entry per player who won, in the order of the runs: the first player won at once,
    // the second on the second try.
    EXPECT_EQ(f[0].firstWinTry, (std::vector<double>{1, 2}));
    EXPECT_EQ(f[1].battle, 2);
    EXPECT_EQ(f[1].tries, 4) << "a dungeon battle is no try at the battle";
    EXPECT_EQ(f[1].won, 2);
    // The second player never beat battle 2 and adds no entry. The first player's third try is a
    // win as well, but the first win stays at try 2.
    EXPECT_EQ(f[1].firstWinTry, (std::vector<double>{2}));
    EXPECT_EQ(f[2].age, 1);
}

TEST(Simulator, ABoundIsBrokenByALateFirstWinOrByTooManyLossesWithinTheAgesReach) {
    // The age is zero-based here and the battle number starts at 1; the report's lines print the
    // age one higher.
    auto lose = [](int age, int battle, int times) {
        return std::vector<BattleRecord>(times, Try(age, battle, false));
    };
    struct Case {
        const char* what;
        std::vector<BattleRecord> battles;
        std::string broken; // the line's tail; empty: kept
    };
    // The list is taken by value, so the append changes this call's own list; the comma expression
    // appends first and then yields the result.
    auto then = [](std::vector<BattleRecord> v, const BattleRecord& b) { return v.push_back(b), v; };
    // The limits are inclusive: ten tries for battle 1 and three for the later battles shown. A
    // run of losses breaks the bound only when it has used up the limit, so two losses before an
    // evolve prove nothing. Battle 3 is not checked in the first age, even after 8 losses, but it
    // is in the second.
    const std::vector<Case> cases = {
        {"battle 1 on the tenth try", then(lose(0, 1, 9), Try(0, 1, true)), ""},
        {"battle 1 on the eleventh try", then(lose(0, 1, 10), Try(0, 1, true)),
         "timeline 1 age 1 battle 1: first won on try 11; it should be won within 10 tries"},
        {"battle 2 on the third try", then(lose(0, 2, 2), Try(0, 2, true)), ""},
        {"battle 2 on the fourth try", then(lose(0, 2, 3), Try(0, 2, true)),
         "timeline 1 age 1 battle 2: first won on try 4; it should be won within 3 tries once battle 1 is "
         "won"},
        {"battle 2 lost three times", lose(0, 2, 3),
         "timeline 1 age 1 battle 2: lost all 3 tries; it should be won within 3 tries once battle 1 is won"},
        {"battle 2 lost twice, then an evolve", lose(0, 2, 2), ""},
        {"battle 3 is beyond the first age's reach", lose(0, 3, 8), ""},
        {"but within the second age's", lose(1, 3, 3),
         "timeline 1 age 2 battle 3: lost all 3 tries; it should be won within 3 tries once battle 2 is won"},
    };
    for (const Case& c : cases) {
        BotRun run;
        run.battles = c.battles;
        // One run is passed, and the message calls it player 1, so players are counted from 1 in
        // the text.
        const std::vector<std::string> broken = BrokenBounds({run}, "casual", 7);
        if (c.broken.empty()) {
            EXPECT_TRUE(broken.empty()) << c.what << ": " << (broken.empty() ? "" : broken[0]);
            continue;
        }
        // The size must hold before the first line is read; a failed ASSERT leaves the test, so
        // the remaining cases are then not run.
        ASSERT_EQ(broken.size(), 1u) << c.what;
        EXPECT_EQ(broken[0], "casual bot, player 1 (seed 7), " + c.broken) << c.what;
    }
}

TEST(Simulator, PercentilesAreNearestRank) {
    struct Case {
        std::vector<double> values;
        double p, expected;
    };
    // The nearest rank is p percent of the count, rounded up and at least 1, taken in sorted
    // order. For the eleven values 90 % gives 9.9, so the tenth smallest, which is 10. Four values
    // at 50 % give rank 2 and the value 2, with no averaging towards 3. An empty list yields 0.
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

TEST(Simulator, TheMediansIntervalLiesBetweenTheOrderStatisticsOfTheBinomialLaw) {
    // The ranks from either end that a 95 % interval needs: 1 for 6 to 8 values, 2 for 9 to 11, 6 for
    // 20, 40 for 100, 469 for 1000 (the published tables of distribution-free intervals).
    struct Case {
        size_t n;
        size_t rank; // 0: no interval exists
    };
    // With rank 1 the interval misses the median when all values fall on one side of it, a chance
    // of 2 / 2^n. Five values give 6.25 %, too much for a 95 % interval, and six give 3.125 %.
    // Rank 2 adds the cases with one value on the other side: 2 x (1 + 8) / 256 = 7 % for eight
    // values, but 2 x (1 + 9) / 512 = 3.9 % for nine.
    const std::vector<Case> cases = {{0, 0},  {1, 0},  {5, 0},  {6, 1},    {8, 1},     {9, 2},
                                     {11, 2}, {12, 3}, {20, 6}, {100, 40}, {1000, 469}};
    for (const Case& c : cases) {
        std::vector<double> values;
        // The values go in from largest to smallest, so a result that relied on the input's order
        // would have its ends swapped.
        for (size_t i = c.n; i > 0; --i)
            values.push_back(static_cast<double>(i) * 10); // the k-th smallest is 10 k
        const auto interval = MedianInterval(values);
        if (c.rank == 0) {
            EXPECT_FALSE(interval) << c.n;
            continue;
        }
        ASSERT_TRUE(interval) << c.n;
        EXPECT_DOUBLE_EQ(interval->first, static_cast<double>(c.rank) * 10) << c.n;
        // The upper end mirrors the lower one: for 20 values and rank 6 it is the 15th smallest,
        // so the interval runs from 60 to 150.
        EXPECT_DOUBLE_EQ(interval->second, static_cast<double>(c.n + 1 - c.rank) * 10) << c.n;
    }
}

TEST(Simulator, ShardsShareThePlayersOutOnceEachInOrder) {
    for (const auto& [players, shards] :
         std::vector<std::pair<int, int>>{{12, 1}, {12, 5}, {40, 4}, {7, 7}, {10000, 3}, {1000000, 999}}) {
        // Carries the end of one shard to the start of the following one. Equality at each step
        // rules out both gaps and overlaps.
        int next = 0;
        for (int k = 1; k <= shards; ++k) {
            // Shards are numbered from 1, while the players form a half-open range from 0: the end
            // is the next shard's first player.
            const auto [first, end] = ShardPlayers(players, k, shards);
            EXPECT_EQ(first, next) << players << " in " << shards << ", shard " << k;
            EXPECT_GE(end - first, players / shards);
            EXPECT_LE(end - first, players / shards + 1);
            next = end;
        }
        // Together with the lower bound above, this also fixes the even splits: 40 players in 4
        // shards must be 10 each, since one shard of 11 would push the sum past 40.
        EXPECT_EQ(next, players) << players << " in " << shards;
    }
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
    EXPECT_FALSE(r.simulate.bounds);
    const ParseResult casual = ParseCommandLine({"simulate", "--policy", "casual", "--bounds"});
    ASSERT_EQ(casual.kind, CommandKind::Simulate) << casual.error;
    EXPECT_EQ(casual.simulate.policy, BotPolicy::Casual);
    EXPECT_TRUE(casual.simulate.bounds);
    const ParseResult plain = ParseCommandLine({"simulate"});
    ASSERT_EQ(plain.kind, CommandKind::Simulate);
    // An absent --ages stays unset instead of becoming a number, so the caller can tell it from a
    // given one.
    EXPECT_EQ(plain.simulate.ages, std::nullopt);
    EXPECT_EQ(plain.simulate.policy, BotPolicy::Steady);
    EXPECT_EQ(plain.simulate.players, 1);
    // A shard count of 0 means that the run is not split.
    EXPECT_EQ(plain.simulate.shards, 0);
    const ParseResult shard =
        ParseCommandLine({"simulate", "--players", "40", "--shard", "3/4", "--out", "s"});
    ASSERT_EQ(shard.kind, CommandKind::Simulate) << shard.error;
    EXPECT_EQ(shard.simulate.shard, 3);
    EXPECT_EQ(shard.simulate.shards, 4);
    EXPECT_FALSE(shard.simulate.game.empty());
    const ParseResult merge = ParseCommandLine({"simulate", "merge", "a", "b/", "--out", "report"});
    ASSERT_EQ(merge.kind, CommandKind::Simulate) << merge.error;
    EXPECT_TRUE(merge.simulate.merge);
    // The folders are kept as typed and in order, the trailing slash included.
    EXPECT_EQ(merge.simulate.mergeFrom, (std::vector<std::string>{"a", "b/"}));
    EXPECT_EQ(merge.simulate.out, "report");

    // A shard number outside 1 to the count, or one without a slash, is a bad value. 1/4 is well
    // formed and fails only against the 3 players, so it has a message of its own. Merging takes
    // its own options, which is why --players is refused there.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"simulate", "--ages", "0"}, "bad value '0' for option --ages"},
        {{"simulate", "--policy", "greedy"}, "bad value 'greedy' for option --policy"},
        {{"simulate", "--players", "-3"}, "bad value '-3' for option --players"},
        {{"simulate", "--jobs", "many"}, "bad value 'many' for option --jobs"},
        {{"simulate", "--out", ""}, "bad value '' for option --out"},
        {{"simulate", "--fast"}, "bad argument '--fast'"},
        {{"simulate", "--players", "8", "--out", "s", "--shard", "5/4"},
         "bad value '5/4' for option --shard"},
        {{"simulate", "--players", "8", "--out", "s", "--shard", "0/4"},
         "bad value '0/4' for option --shard"},
        {{"simulate", "--players", "8", "--out", "s", "--shard", "2"}, "bad value '2' for option --shard"},
        {{"simulate", "--players", "8", "--shard", "1/2"}, "option --shard needs --out DIR"},
        {{"simulate", "--players", "3", "--out", "s", "--shard", "1/4"},
         "option --shard 1/4: more shards than the 3 players"},
        {{"simulate", "merge", "--out", "r"}, "missing shard folder DIR"},
        {{"simulate", "merge", "shards"}, "option --out DIR is needed"},
        {{"simulate", "merge", "shards", "--out", "r", "--players", "4"}, "bad argument '--players'"},
    };
    for (const auto& [args, message] : bad) {
        const ParseResult e = ParseCommandLine(args);
        // Reading the second argument is in bounds because every row has at least two. The program
        // name decides whose help the user is pointed to.
        const std::string program = args[1] == "merge" ? "lanekeep simulate merge" : "lanekeep simulate";
        EXPECT_EQ(e.kind, CommandKind::Error) << message;
        EXPECT_EQ(e.program, program);
        EXPECT_EQ(e.error, message);
        EXPECT_EQ(e.text, "Run with --help for the options.\n");
    }
}

} // namespace
} // namespace lb
