// Recorded sessions replay to the same player record and preferences, and a replay that does not
// (here: the content changed under it) names the first difference.
#include "app/RunGame.h"
#include "platform/files/Assets.h"

#include "ContentFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the game executable in recording and replay mode and judges it by exit code, printed output
// and the files it leaves. A test first plays a script with --record, which leaves session.txt and
// an end-state JSON beside it, then starts a second run with --replay and --verify on that
// recording. The recording has to succeed before anything else is read, so its exit code is
// asserted first. Scripts, the data folder and recordings live in a temporary folder per test; the
// option test records nothing and feeds files that must be refused.
class Replay : public testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run in parallel processes out of each
        // other's folder.
        _dir = fs::temp_directory_path() /
               ("lb-replay-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        // A killed run skips TearDown, and a later process can get the same id, so leftovers go
        // first.
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
    }
    void TearDown() override { fs::remove_all(_dir); }

    // RunGame takes one command string, so the quotes keep a path with spaces together as a single
    // argument; the path itself must hold no single quote.
    std::string Quoted(const fs::path& p) const { return std::string("'").append(p.string()).append("'"); }

    /// A newcomer's first battle: start it, send units by a tap on the first card (as a person taps,
    /// by canvas point) and by its path, press a key, leave the window and come back, win and collect.
    GameRun RecordFirstBattle() {
        // The 20 seconds let the newcomer's battle reach its pause for the first unit, which the
        // tap on the first card then ends.
        std::vector<std::string> lines = {"seconds 7.5", "click BattleUI/_battleBtn", "seconds 20",
                                          "click BattleUI/_cardOne", "key 1", "tap 540 1000",
                                          // The window loses the focus, which pauses the battle.
                                          "focus off", "seconds 1", "focus on", "click PauseMenu/_resumeBtn"};
        // 33 rounds of 3 seconds keep units coming for 99 seconds of game time.
        for (int i = 0; i < 33; ++i)
            lines.insert(lines.end(), {"seconds 3", "tap 190 140"});
        // The victory button can be clicked only once the battle is won, hence the long wait; the
        // last 4 seconds let the coins arrive before the end state is written.
        lines.insert(lines.end(), {"seconds 60", "click BattleUI/_backInVictoryBtn", "seconds 4"});
        std::ofstream script(_dir / "play.txt");
        for (const std::string& line : lines)
            script << line << "\n";
        // Closing flushes the buffered lines; the game is another process and would otherwise read
        // a partial script.
        script.close();
        return RunGame("--headless --seed 7 --data-dir " + Quoted(_dir / "data") + " --script " +
                       Quoted(_dir / "play.txt") + " --record " + Quoted(_dir / "session.txt"));
    }

    fs::path _dir;
};

TEST_F(Replay, AHeadlessSessionWithTapsKeysAndABattleReplaysToTheSameRecord) {
    const GameRun recorded = RecordFirstBattle();
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;

    // The recording is itself a script, so its lines are searched as text; a newline on both sides
    // of a pattern makes it match a whole line.
    std::ifstream scriptFile(_dir / "session.txt");
    const std::string script((std::istreambuf_iterator<char>(scriptFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(script.find("# seed 7\n"), std::string::npos) << script;
    // The script gave a shortened path, while the recording holds the full one from the canvas
    // down.
    EXPECT_NE(script.find("\nclick CanvasUI/BattleUI/_battleBtn\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nclick CanvasUI/BattleUI/_toolBar/_cards0/_cardOne\n"), std::string::npos)
        << "a tap on a named control is written as a click on its path";
    EXPECT_NE(script.find("\nkey 1\n"), std::string::npos);
    EXPECT_NE(script.find("\ntap 540 1000\n"), std::string::npos) << "a tap on no control keeps its point";
    EXPECT_NE(script.find("\nfocus off\n"), std::string::npos);
    EXPECT_NE(script.find("\nfocus on\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(_dir / "session.txt.start"));

    // A missing or cut file makes the parse throw, which fails the test here.
    const json end = json::parse(std::ifstream(_dir / "session.txt.end.json"));
    EXPECT_GT(end["data"]["Coin"].get<float>(), 400.0f) << "the battle was won and its coins collected";
    EXPECT_EQ(end["prefs"]["ClickSpawnUnit"], 1);

    // Replayed elsewhere: the player's own folder is left alone and the end state is the recorded one.
    fs::remove_all(_dir / "data");
    // No data folder is passed and the original is gone, so a matching end state can come only
    // from what the recording holds.
    const GameRun replayed = RunGame("--replay " + Quoted(_dir / "session.txt") + " --verify");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("the replay ends with the recorded player record and preferences"),
              std::string::npos)
        << replayed.output;
    // The replay must not have created the player's folder again either.
    EXPECT_FALSE(fs::exists(_dir / "data"));
}

TEST_F(Replay, GamepadButtonsTheStickAndShiftTabAreRecordedAsTheyWerePressed) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts. The stick is held for two frames and then returned to rest, which gives two
    // recorded lines.
    std::ofstream(_dir / "play.txt") << "seconds 7.5\nkey Shift+Tab\npad a\nseconds 20\npad dpad-right\n"
                                        "stick 0 -1\nframes 2\nstick 0 0\npad x\nseconds 2\n";
    const GameRun recorded =
        RunGame("--headless --seed 7 --data-dir " + Quoted(_dir / "data") + " --script " +
                Quoted(_dir / "play.txt") + " --record " + Quoted(_dir / "session.txt"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    std::ifstream scriptFile(_dir / "session.txt");
    const std::string script((std::istreambuf_iterator<char>(scriptFile)), std::istreambuf_iterator<char>());
    for (const char* line : {"\nkey Shift+Tab\n", "\npad dpad-right\n", "\nstick 0 -1\n", "\nstick 0 0\n",
                             "\npad a\n", "\npad x\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
    // The combination must stay one line; a separate Shift line would replay as a different input.
    EXPECT_EQ(script.find("key Shift\n"), std::string::npos) << "Shift goes with the Tab it changes";
    const json end = json::parse(std::ifstream(_dir / "session.txt.end.json"));
    EXPECT_EQ(end["prefs"]["ClickBattle"], 1) << "A started the battle";
    fs::remove_all(_dir / "data");
    const GameRun replayed = RunGame("--replay " + Quoted(_dir / "session.txt") + " --verify");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
}

TEST_F(Replay, AReplayWhoseContentChangedNamesTheFirstDifference) {
    ASSERT_EQ(RecordFirstBattle().exitCode, 0);

    // The same session on content whose kills pay twice.
    ContentFolder content("lb_replay_content");
    const fs::path timelines = content.Path() / "timelines.json";
    json doc = json::parse(std::ifstream(timelines));
    // Doubling the coins per kill leaves the inputs valid but changes what they earn, so the end
    // state differs in the wallet.
    for (auto& timeline : doc["TimelineEvolveConfig"])
        for (auto& coins : timeline["CoinPerKillUnitOne"])
            coins = coins.get<double>() * 2;
    std::ofstream(timelines) << doc.dump(2);
    const fs::path assets = _dir / "assets";
    fs::create_directories(assets);
    // The assets folder is put together from links: the changed data beside the usual art.
    fs::create_directory_symlink(content.Path(), assets / "data");
    fs::create_directory_symlink(AssetPath("art"), assets / "art");

    ::setenv("LB_ASSETS_DIR", assets.c_str(), 1);
    // The child process inherits the variable; it is unset right after so that later tests in this
    // process see the usual assets.
    const GameRun replayed = RunGame("--replay " + Quoted(_dir / "session.txt") + " --verify");
    ::unsetenv("LB_ASSETS_DIR");
    EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
    // Only the start of the message is compared, as the two amounts depend on the content.
    EXPECT_NE(replayed.output.find("the replay differs from the recording at data.Coin: recorded "),
              std::string::npos)
        << replayed.output;
}

TEST_F(Replay, ReplayOptionsAndHeadersAreChecked) {
    { std::ofstream(_dir / "plain.txt") << "frames 10\n"; }
    // Read as every outside file is: never blocking on a FIFO, never a folder, nothing beyond the bounds.
    ASSERT_EQ(::mkfifo((_dir / "fifo.txt").c_str(), 0600), 0);
    fs::create_directories(_dir / "folder.txt");
    { std::ofstream(_dir / "huge.txt") << "# seed 1\n# clock 2026-01-01T00:00:00Z\n"; }
    // 64 << 20 is 67108864 bytes, and one more puts the file just over the bound. Its header lines
    // are well formed, so the size alone is the reason to refuse it.
    fs::resize_file(_dir / "huge.txt", (size_t{64} << 20) + 1); // sparse: nothing written
    {
        // 65 * 1024 is 66560 characters, above the 65536 of 64 KB, and they stand on the fourth
        // line, which the message must name.
        std::ofstream(_dir / "wide.txt")
            << "# seed 1\n# clock 2026-01-01T00:00:00Z\nframes 1\n# " << std::string(65 * 1024, 'x') << "\n";
    }
    // Exit code 2 stands for a wrong combination of options, 1 for a session that cannot be used.
    // The files x.txt and y.txt are not created, so the options have to be judged before a file is
    // opened.
    const struct {
        std::string arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {"--verify", 2, "option --verify needs --replay FILE"},
        {"--replay x.txt --script y.txt", 2, "option --replay runs alone"},
        {"--replay " + Quoted(_dir / "plain.txt"), 1, "is not a recorded session"},
        {"--replay " + Quoted(_dir / "absent.txt"), 1, "the recorded session cannot be read"},
        {"--replay " + Quoted(_dir / "fifo.txt"), 1, "fifo.txt is not a regular file"},
        {"--replay " + Quoted(_dir / "folder.txt"), 1, "folder.txt is not a regular file"},
        {"--replay " + Quoted(_dir / "huge.txt"), 1, "huge.txt is larger than 64 MB"},
        {"--replay " + Quoted(_dir / "wide.txt"), 1,
         "wide.txt:4: a line of more than 64 KB is no recorded session"},
    };
    // Expectations rather than assertions, so one failing case does not hide the others.
    for (const auto& c : cases) {
        const GameRun run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
} // namespace lb::test
