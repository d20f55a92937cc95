// The header's title as a player reads it: always the title of the screen on top, through battles and
// in the dungeon, whichever screen was open before.

#include "e2e/ScriptedPlayer.h"

namespace lb {
namespace {

using nlohmann::json;
using test::ScriptedPlayer;

class HeaderTitle : public ScriptedPlayer {};

TEST_F(HeaderTitle, FollowsTheScreenOnTopThroughBattlesAndTheDungeon) {
    StorePrefs({"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
                "ClickGacha", "ClickSummon", "GetRewardAfterDoneBattle", "Rated"});
    struct Step {
        std::vector<std::string> taps; // each followed by two seconds, then a dump
        const char* screen;
        const char* title;
    };
    const std::vector<Step> steps = {
        {{}, "BattleUI", "Battle"},
        {{"click _upgradeBtn"}, "UpgradeUI", "Upgrade"},
        {{"click _gachaBtn"}, "GachaUI", "Cards"},
        {{"click _battleUIBtn"}, "BattleUI", "Battle"},
        {{"click _shopBtn", "click _battleUIBtn", "click BattleUI/_battleBtn"}, "BattleUI", "Battle"},
        {{"click _openSurrenderBtn", "click _surrenderBtn", "seconds 2"}, "BattleUI", "Battle"},
        {{"click _backInDefeatBtn", "click _gachaBtn", "click _dungeonBtn"}, "DungeonUI", "Dungeon"},
        {{"click DungeonUI/_openEnterDungeon", "click DungeonUI/_battleDungeon"}, "DungeonUI", "Dungeon"},
    };
    std::vector<std::string> lines = {"seconds 7.5"};
    for (size_t i = 0; i < steps.size(); ++i) {
        for (const std::string& tap : steps[i].taps)
            lines.insert(lines.end(), {tap, "seconds 2"});
        lines.push_back(Dump("step" + std::to_string(i)));
    }
    ASSERT_EQ(Run(lines), 0) << _output;
    for (size_t i = 0; i < steps.size(); ++i) {
        const json dump = Read("step" + std::to_string(i));
        EXPECT_EQ(dump["screen"], std::string(steps[i].screen)) << "step " << i;
        EXPECT_EQ(Node(dump, "_textHeader")["text"], std::string(steps[i].title)) << "step " << i;
    }
}

} // namespace
} // namespace lb
