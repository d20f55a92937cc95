// What a player's machine may hold in the data folder, met by the real executable: records and
// preferences that once crashed or hung the start, a second instance, and a medium that refuses every
// save. Each start must succeed (or refuse with one line) and keep what it could not use.

#include "platform/files/InstanceLock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const TutorialSteps[] = {"ClickBattle",       "ClickSpawnUnit",          "ClickUpgrade",
                                     "ClickUpgradeLevel", "ClickCollectReward",      "ClickGacha",
                                     "ClickSummon",       "GetRewardAfterDoneBattle"};

class StoredData : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lb-stored-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(Data());
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path Data() const { return _dir / "data"; }

    /// A player past the tutorial (and the rating) with `entries` added to (or replacing) the stored
    /// preferences.
    void Store(const json& entries) {
        json prefs = {{"version", 1}, {"entries", json::object()}};
        for (const char* step : TutorialSteps)
            prefs["entries"][step] = {{"int", 1}};
        prefs["entries"]["Rated"] = {{"int", 1}}; // no rating prompt over the start button at a second launch
        for (const auto& [key, entry] : entries.items())
            prefs["entries"][key] = entry;
        std::ofstream(Data() / "prefs.json") << prefs.dump();
    }
    static json Record(const std::string& text) { return {{"text", text}}; }

    /// Runs a session (bounded by `timeout`, so that a hang fails instead of stalling the suite).
    int Run(const std::vector<std::string>& lines) {
        std::ofstream script(_dir / "session.txt");
        for (const std::string& line : lines)
            script << line << "\n";
        script.close();
        const char* exe = std::getenv("LB_GAME_EXE");
        const std::string command = "timeout 60 " + std::string(exe ? exe : "lanekeep") +
                                    " --headless --seed 1 --data-dir '" + Data().string() + "' --script '" +
                                    (_dir / "session.txt").string() + "' > '" + (_dir / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream out(_dir / "out.txt");
        _output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// A battle started and fought for a few seconds: the stats, tables, prices and screen all read the
    /// record.
    int Play() {
        return Run(
            {"seconds 7.5", "click BattleUI/_battleBtn", "seconds 4", "dump " + (_dir / "d.json").string()});
    }
    json Prefs() const { return json::parse(std::ifstream(Data() / "prefs.json"))["entries"]; }
    json Dumped() const { return json::parse(std::ifstream(_dir / "d.json")); }
    std::string Log() const {
        std::ifstream in(Data() / "game.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path _dir;
    std::string _output;
};

TEST_F(StoredData, RecordsThatOnceCrashedEveryStartAreRepairedAndKeptAside) {
    const struct {
        const char* record;
        const char* field; // named by the repair's log line
    } cases[] = {
        {R"({"CurrentTimeline":99})", "CurrentTimeline 99"},
        {R"({"CurrentAge":-1})", "CurrentAge -1"},
        {R"({"CurrentAge":6})", "CurrentAge 6"},
        {R"({"CurrentAge":2147483647})", "CurrentAge 2147483647"},
        {R"({"BattleUnlocked":-2147483648})", "BattleUnlocked -2147483648"},
        {R"({"DataCards":[{"ID":30,"Level":0,"Piece":0,"New":true}]})", "card ID 30"},
        {R"({"DataCards":[{"ID":-1,"Level":0,"Piece":0,"New":true}]})", "card ID -1"},
        {R"({"DataCards":[{"ID":3,"Level":-1,"Piece":0,"New":true}]})", "DataCards[0].Level -1"},
        {R"({"DataCards":[{"ID":3,"Level":2147483647,"Piece":0,"New":true}]})",
         "DataCards[0].Level 2147483647"},
    };
    for (const auto& c : cases) {
        json record = json::parse(R"({"Coin":50,"CurrentBattle":1,"BattleUnlocked":1})");
        record.update(json::parse(c.record));
        Store({{"datagame", Record(record.dump())}});
        ASSERT_EQ(Play(), 0) << c.record << "\n" << _output;
        EXPECT_TRUE(Dumped()["battle"]["begin"].get<bool>()) << c.record;
        EXPECT_NE(Log().find(c.field), std::string::npos) << c.record;
        const json prefs = Prefs();
        EXPECT_EQ(prefs["datagame.unreadable"]["text"], record.dump()) << c.record << ": kept verbatim";
        // The next start finds a usable record and keeps no second copy.
        ASSERT_EQ(Play(), 0) << c.record << "\n" << _output;
        EXPECT_FALSE(Prefs().contains("datagame.unreadable.2")) << c.record;
        fs::remove(Data() / "game.log");
    }
}

TEST_F(StoredData, RecordsTooDeepOrTooWideStartANewPlayerAndAreKeptOnce) {
    const std::string deep =
        R"({"Coin":9,"X":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    std::string wide = R"({"Coin":9)";
    for (int i = 0; i < 200'000; ++i)
        wide += ",\"m" + std::to_string(i) + "\":0";
    wide += "}";
    for (const std::string& text : {deep, wide}) {
        Store({{"datagame", Record(text)}});
        // Two starts before any save: one copy.
        ASSERT_EQ(Run({"frames 2"}), 0) << _output;
        ASSERT_EQ(Run({"frames 2"}), 0) << _output;
        const json prefs = Prefs();
        EXPECT_EQ(prefs["datagame.unreadable"]["text"], text);
        EXPECT_FALSE(prefs.contains("datagame.unreadable.2"));
        EXPECT_NE(Log().find("The stored player record is unreadable"), std::string::npos);
        fs::remove(Data() / "game.log");
    }
}

TEST_F(StoredData, APreferenceOfTheWrongKindLosesOnlyItselfAndIsKept) {
    const struct {
        const char* key;
        json entry;
    } cases[] = {
        {"Total_Revenue", {{"float", 1e39}}},
        {"Session", {{"int", 2147483648LL}}},
        {"datagame", {{"int", 5}}},
        {"ClickUpgrade", {{"text", "done"}}},
    };
    for (const auto& c : cases) {
        fs::remove(Data() / "prefs.json.rejected");
        Store({{c.key, c.entry}, {"Rated", {{"int", 1}}}});
        ASSERT_EQ(Run({"seconds 7.5", "click BattleUI/_battleBtn", "frames 30"}), 0) << c.key << "\n"
                                                                                     << _output;
        const json prefs = Prefs();
        EXPECT_EQ(prefs["Rated"]["int"], 1) << c.key << ": every other entry stays";
        std::ifstream rejected(Data() / "prefs.json.rejected");
        const json kept = json::parse(rejected);
        EXPECT_EQ(kept["key"], c.key);
        EXPECT_EQ(json::parse(kept["entry"].get<std::string>()), c.entry) << c.key;
        EXPECT_NE(Log().find(std::string("Preference \"") + c.key + "\""), std::string::npos) << c.key;
    }
}

TEST_F(StoredData, AStoreThatIsNotAFileOrNotAStoreIsMovedAsideAndTheGameStarts) {
    Store({});
    { std::ofstream(Data() / "prefs.json") << R"({"version": "1", "entries": {}})"; }
    ASSERT_EQ(Run({"frames 2"}), 0) << _output;
    fs::remove(Data() / "prefs.json");
    ASSERT_EQ(::mkfifo((Data() / "prefs.json").c_str(), 0600), 0);
    ASSERT_EQ(Run({"frames 2"}), 0) << "a FIFO must neither hang nor stop the start\n" << _output;
    int fifos = 0, moved = 0;
    for (const auto& entry : fs::directory_iterator(Data()))
        if (entry.path().filename().string().starts_with("prefs.json.unreadable-")) {
            ++moved;
            fifos += entry.is_fifo();
        }
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(fifos, 1);
}

TEST_F(StoredData, ASecondInstanceOnTheSameFolderSaysSoAndExits) {
    std::string error;
    {
        const std::optional<InstanceLock> held = InstanceLock::Acquire(Data().string(), error);
        ASSERT_TRUE(held) << error;
        EXPECT_EQ(Run({"frames 2"}), 1);
        EXPECT_NE(
            _output.find("another instance of the game is already using the data folder " + Data().string()),
            std::string::npos)
            << _output;
    }
    // The lock ends with its holder: nothing is left behind to refuse the next start.
    EXPECT_EQ(Run({"frames 2"}), 0) << _output;
}

TEST_F(StoredData, SavesThatKeepFailingAreShownOnScreenOnce) {
    // A new player: the launch count written at start is the first save point.
    // Every write goes through this temporary name; a folder there makes each one fail.
    fs::create_directories(Data() / "prefs.json.tmp");
    const std::string dump = "dump " + (_dir / "d.json").string();
    ASSERT_EQ(Run({"frames 30", dump}), 0) << _output;
    json shown = Dumped();
    bool visible = false;
    for (const auto& [path, node] : shown["nodes"].items())
        if (path.ends_with("/_okBtn")) visible = node["active"].get<bool>();
    EXPECT_TRUE(visible) << "the notice is up after the first save that failed";
    const std::string log = Log();
    const size_t told = log.find("Told the player: Progress cannot be saved: ");
    ASSERT_NE(told, std::string::npos) << log;
    EXPECT_NE(log.find(Data().string(), told), std::string::npos) << "the notice names the folder";
    EXPECT_EQ(log.find("Told the player", told + 1), std::string::npos) << "shown once";
    EXPECT_NE(log.find("Could not save preferences"), std::string::npos) << "the log says why";

    // OK hides it, and the game plays on beneath.
    ASSERT_EQ(
        Run({"frames 30", "click _okBtn", "seconds 7.5", "click BattleUI/_battleBtn", "frames 30", dump}), 0)
        << _output;
    for (const auto& [path, node] : Dumped()["nodes"].items())
        if (path.ends_with("/_okBtn")) {
            EXPECT_FALSE(node["active"].get<bool>());
        }
}

} // namespace
} // namespace lb
