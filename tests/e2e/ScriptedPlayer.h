#pragma once
// A player's sessions through the real executable: each test gets a data folder of its own, runs
// scripted sessions against it (one launch each) and reads the dumps and the stored preferences.

#include "save/DataGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace lb::test {

namespace fs = std::filesystem;
using nlohmann::json;

class ScriptedPlayer : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("lb-player-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "data");
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string Dump(const std::string& name) const { return "dump " + (_dir / (name + ".json")).string(); }
    json Read(const std::string& name) const { return json::parse(std::ifstream(_dir / (name + ".json"))); }

    /// Runs the lines as one session; returns the exit code and keeps the output for messages. Not
    /// `headless`: on the SDL offscreen target, whose virtual controller the `pad` lines press.
    int Run(const std::vector<std::string>& lines, bool headless = true) {
        std::ofstream script(_dir / "session.txt");
        for (const std::string& line : lines)
            script << line << "\n";
        script.close();
        const char* exe = std::getenv("LB_GAME_EXE");
        const std::string command = std::string(exe ? exe : "lanekeep") + (headless ? " --headless" : "") +
                                    " --seed 1 --data-dir '" + (_dir / "data").string() + "' --script '" +
                                    (_dir / "session.txt").string() + "' > '" + (_dir / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream out(_dir / "out.txt");
        _output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// The node whose path ends with "/name" (or is "name").
    static const json& Node(const json& dump, const std::string& name) {
        for (const auto& [path, node] : dump["nodes"].items())
            if (path == name || path.ends_with("/" + name)) return node;
        static const json none;
        return none;
    }

    /// The stored record on disk, as the next start would read it.
    json StoredRecord() const {
        const json prefs = json::parse(std::ifstream(_dir / "data" / "prefs.json"));
        return json::parse(prefs["entries"]["datagame"]["text"].get<std::string>());
    }

    /// Sets stored integer preferences in the data folder, as steps taken elsewhere would have.
    void StorePrefs(std::initializer_list<const char*> keys) const {
        const fs::path file = _dir / "data" / "prefs.json";
        json prefs = fs::exists(file) ? json::parse(std::ifstream(file)) : json{{"version", 1}};
        for (const char* key : keys)
            prefs["entries"][key] = {{"int", 1}};
        std::ofstream(file) << prefs.dump();
    }

    /// Stores `record` as the player record in the data folder.
    void StoreRecord(const DataGame& record) const {
        const fs::path file = _dir / "data" / "prefs.json";
        json prefs = fs::exists(file) ? json::parse(std::ifstream(file)) : json{{"version", 1}};
        prefs["entries"]["datagame"] = {{"text", ToJsonText(record)}};
        std::ofstream(file) << prefs.dump();
    }

    /// A newcomer taps the first unit whenever food allows (taps on an unaffordable button do nothing);
    /// this wins battle 1 within three minutes.
    static void AddFirstUnitTaps(std::vector<std::string>& lines) {
        for (int i = 0; i < 24; ++i)
            lines.insert(lines.end(), {"seconds 3", "click BattleUI/_cardOne"});
    }

    fs::path _dir;
    std::string _output;
};

} // namespace lb::test
