// The battle content files: a broken file stops the start with one line naming the file and the field;
// the command line refuses bad battle options.
#include "battle/waves/BattleContent.h"
#include "app/RunGame.h"
#include "config/ContentLoader.h"
#include "platform/files/Assets.h"

#include "ContentFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include <stdlib.h>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// A copy of the shipped content folder that a case may break.
class ContentCopy {
public:
    // The members are initialised in declaration order, so the folder exists before its path is
    // read.
    ContentCopy() : _copy("lb_battle_content"), _dir(_copy.Path()) {}
    // Both streams are temporaries that close at the end of their statements. The file is
    // therefore closed before it is reopened for writing, and the new text is on disk before a
    // loader reads it.
    void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
        json doc = json::parse(std::ifstream(_dir / file));
        edit(doc);
        std::ofstream(_dir / file) << doc.dump(2);
    }
    std::string Folder() const { return _dir.string(); }

private:
    test::ContentFolder _copy;
    fs::path _dir;
};

// Loads in two stages, because the battle loader checks its files against the tables of the game
// content. If the first stage fails, the prefix shows that the battle files were not reached. An
// empty result means that both stages passed.
std::string LoadError(const ContentCopy& copy, const std::string& artFolder = AssetPath("art")) {
    const ContentResult game = LoadContent(copy.Folder());
    if (!game.content) return "game content: " + game.error;
    return LoadBattleContent(copy.Folder(), artFolder, game.content->Tables).error;
}

struct BrokenCase {
    const char* file;
    std::function<void(json&)> edit;
    // LoadError's message starts with the folder of the copy, which differs between cases, so the
    // table holds just the part after it.
    const char* expected; // after "<folder>/"
};

// The rows cover references between files as well as single fields. Removing the first unit
// template, for example, is reported together with the timeline entry that asks for it.
TEST(BattleContent, EachBrokenFieldIsNamedInOneLine) {
    const BrokenCase cases[] = {
        {"unit_templates.json", [](json& d) { d["Units"].erase(0); },
         "unit_templates.json: Units: no entry for 'unit_clubber' "
         "(TimelineEvolveConfig[0].AgeConfigs[0].Units[0]"},
        {"unit_templates.json", [](json& d) { d["Units"][1].erase("Projectile"); },
         "unit_templates.json: the entry of 'unit_stone_slinger': a ranged unit needs a Projectile"},
        {"unit_templates.json", [](json& d) { d["Units"][0]["Projectile"] = 99; },
         "unit_templates.json: Units[0].Projectile: is not an index of Artifacts"},
        {"unit_templates.json",
         [](json& d) {
             // Hit at 2.45 stays before the end of the animation at 2.6, so the complaint is about
             // the unit's own attack time and not about the order of the two timings.
             d["Units"][0]["Timing"]["Hit"] = 2.45;
             d["Units"][0]["Timing"]["Attack"] = 2.6;
         },
         "unit_templates.json: the entry of 'unit_clubber'.Timing.Hit: must come before the unit's shortest "
         "attack time"},
        {"battlefield.json",
         [](json& d) {
             d["WaypointsOwn"][0] = {2.0, 0.0};
         },
         "battlefield.json: WaypointsOwn[0]: must lie inside PassArea"},
        {"battlefield.json", [](json& d) { d["Camra"] = 1; }, "battlefield.json: Camra: unknown field"},
        // A huge castle once broke the physics shapes and the draw order.
        {"battlefield.json", [](json& d) { d["CastleScale"] = 9e18; },
         "battlefield.json: CastleScale: must be at most 100"},
        {"battlefield.json",
         [](json& d) {
             // Layer 8 is within the range of 0 to 31 and layer 40 is not, so one bad half is
             // enough to refuse the pair.
             d["CollisionMatrix"]["ignore"] = {{8, 40}};
         },
         "battlefield.json: CollisionMatrix: \"ignore\"[0] must be two layers from 0 to 31"},
        {"scenarios.json", [](json& d) { d["Normal"][0]["Waves"][0]["Sequences"][0]["Factory"] = "Nope"; },
         "scenarios.json: Normal[0].Waves[0].Sequences[0].Factory: 'Nope' is not a factory"},
        {"scenarios.json", [](json& d) { d["Normal"][1]["Waves"][0]["Sequences"][0]["Cooldown"] = 0; },
         "scenarios.json: Normal[1].Waves[0].Sequences[0].Cooldown: must be greater than 0"},
        {"scenarios.json", [](json& d) { d["Normal"][2]["Waves"] = json::array(); },
         "scenarios.json: Normal[2].Waves: has 0 entries, at least 1 are needed"},
        {"scenarios.json", [](json& d) { d["Dungeon"].erase(2); },
         "scenarios.json: Dungeon: has 2 entries, at least 3 are needed"},
        {"battle_objects.json", [](json& d) { d["Artifacts"][0]["MoveType"] = "Spiral"; },
         "battle_objects.json: Artifacts[0].MoveType: 'Spiral' is not a known value"},
        {"castle_looks.json", [](json& d) { d["CastleLooks"].erase(0); },
         "castle_looks.json: CastleLooks: no look for 'castle_stoneage'"},
        {"factories.json", [](json& d) { d["OwnFactory"] = "Elsewhere"; },
         "factories.json: OwnFactory: 'Elsewhere' is not one of Factories"},
    };
    for (const BrokenCase& c : cases) {
        // Names the row in any failure, since the checks below are the same for all of them.
        SCOPED_TRACE(c.expected);
        // A new copy for each row keeps one row's damage out of the next.
        ContentCopy copy;
        copy.Edit(c.file, c.edit);
        const std::string error = LoadError(copy);
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // Requiring the folder as well proves that the message gives the full path of the broken
        // file.
        EXPECT_NE(error.find(copy.Folder() + "/" + c.expected), std::string::npos) << error;
    }
}

TEST(BattleContent, MissingArtNamesTheFileAndTheTemplateField) {
    ContentCopy copy;
    // The untouched copy must load first; otherwise the error below could come from something
    // other than the missing art.
    EXPECT_EQ(LoadError(copy), "");
    const fs::path emptyArt = fs::path(copy.Folder()) / "no_art";
    // The folder exists but is empty, so the loader has to complain about a particular art file
    // and not about the folder.
    fs::create_directories(emptyArt);
    const std::string error = LoadError(copy, emptyArt.string());
    // The blame goes to the timeline field that names the art, which is the place a content author
    // would have to edit.
    EXPECT_NE(error.find("timelines.json: TimelineEvolveConfig[0].AgeConfigs[0].BasePrefab: the art file"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("castles/castle_stoneage_back.svg does not exist"), std::string::npos) << error;
}

TEST(BattleCommandLine, BadBattleOptionsAreRefusedAndBadContentStopsTheStart) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's data.
    const fs::path dataDir =
        fs::temp_directory_path() / fs::path("lb_battle_cli_" + std::to_string(::getpid()));
    // Starts with a space so that it can be appended to a list of options, and quotes the path in
    // case it contains spaces.
    const std::string data = " --data-dir '" + dataDir.string() + "'";
    // Bad options end with exit code 2. The last row is a valid dungeon run limited to 30 frames,
    // which shows that the options are accepted together and exit with 0.
    const struct {
        std::string arguments;
        int exitCode;
        const char* says;
    } cases[] = {
        {"--battle 7", 2, "bad value '7' for option --battle"},
        {"--battle 0", 2, "bad value '0' for option --battle"},
        {"--headless --dungeon", 2, "option --dungeon needs --battle N"},
        {"--headless --battle 2 --dungeon --frames 30" + data, 0, "Enter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const GameRun run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }

    // A broken content file: exit 1 with the loader's one line.
    ContentCopy copy;
    // The value is valid JSON of the wrong type, so the failure comes from reading the field and
    // not from parsing the file.
    copy.Edit("scenarios.json", [](json& d) { d["Normal"][0]["SpawnTime"] = "soon"; });
    const fs::path assets = fs::path(copy.Folder()) / "assets";
    // The new tree lies inside the folder that is copied from. The loop takes regular files and
    // does not descend, so it skips this directory instead of copying it into itself.
    fs::create_directories(assets / "data");
    for (const auto& entry : fs::directory_iterator(copy.Folder()))
        if (entry.is_regular_file()) fs::copy(entry.path(), assets / "data" / entry.path().filename());
    // The program looks for data and art under one root, so the real art is linked in beside the
    // broken data.
    fs::create_directory_symlink(AssetPath("art"), assets / "art");
    ::setenv("LB_ASSETS_DIR", assets.c_str(), 1);
    // The variable is set just before this run and removed right after it, so later tests find the
    // normal assets again.
    const GameRun run = RunGame("--headless --battle 1" + data);
    ::unsetenv("LB_ASSETS_DIR");
    // Broken content gives 1, which keeps it apart from the 2 of a bad command line.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("scenarios.json: Normal[0].SpawnTime: expected a number"), std::string::npos)
        << run.output;
    fs::remove_all(dataDir);
}

} // namespace
} // namespace lb::test
