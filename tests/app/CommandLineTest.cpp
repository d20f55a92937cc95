#include "RunGame.h"
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace lb {
namespace {

struct BadLine {
    std::vector<std::string> args;
    std::string message;
};

TEST(CommandLine, BadOptionsAndValuesAreNamed) {
    const std::vector<BadLine> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "option --frames needs a value N"},
        {{"--frames", "-1"}, "bad value '-1' for option --frames"},
        {{"--frames", "12x"}, "bad value '12x' for option --frames"},
        {{"--seed", "abc"}, "bad value 'abc' for option --seed"},
        {{"--data-dir", ""}, "bad value '' for option --data-dir"},
    };
    for (const BadLine& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.message) << c.args[0];
}

TEST(CommandLine, GoodOptionsAreRead) {
    const ParseResult r = ParseCommandLine({"--headless", "--frames", "60", "--seed", "7", "--data-dir", "/tmp/x"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 60);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
}

class GameProcess : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("lb-app-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    std::string DataDir() const { return "'" + _dir.string() + "'"; }
    std::filesystem::path _dir;
};

TEST_F(GameProcess, HeadlessRunExitsCleanlyAndCreatesItsDataFolder) {
    const test::GameRun run = test::RunGame("--headless --frames 60 --seed 3 --data-dir " + DataDir());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(_dir / "game.log"));
}

TEST_F(GameProcess, BadCommandLinePrintsUsageAndExitsWith2) {
    const test::GameRun run = test::RunGame("--headless --frames ten");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad value 'ten' for option --frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: lanekeep"), std::string::npos);
}

TEST_F(GameProcess, HelpListsTheOptions) {
    const test::GameRun run = test::RunGame("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--data-dir"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(GameProcess, AnUnwritableDataFolderStopsWithOneLineNamingIt) {
    std::filesystem::create_directories(_dir);
    const auto blocker = _dir / "file";
    { std::ofstream(blocker) << "x"; }
    const test::GameRun run = test::RunGame("--headless --frames 1 --data-dir '" + (blocker / "sub").string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find((blocker / "sub").string()), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

} // namespace
} // namespace lb

namespace lb {
namespace {

class ScriptedSession : public testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("lb-script-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    test::GameRun Run(const std::string& script) {
        { std::ofstream(_dir / "s.txt") << script; }
        return test::RunGame("--headless --seed 1 --data-dir '" + (_dir / "data").string() + "' --script '" +
                             (_dir / "s.txt").string() + "'");
    }
    std::filesystem::path _dir;
};

TEST_F(ScriptedSession, RunsToTheEndAndDumpsTheState) {
    const std::string dump = (_dir / "state.json").string();
    const test::GameRun run = Run("# start\nframes 30\nseconds 0.5\ndump " + dump + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* member : {"\"screen\"", "\"data\"", "\"prefs\"", "\"timeScale\"", "\"battle\"", "\"nodes\""})
        EXPECT_NE(text.find(member), std::string::npos) << member;
}

TEST_F(ScriptedSession, ABadLineEndsTheRunNamingIt) {
    const test::GameRun run = Run("frames 2\nfly away\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("s.txt:2:"), std::string::npos) << run.output;
}

} // namespace
} // namespace lb
