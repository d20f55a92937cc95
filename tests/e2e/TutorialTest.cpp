// The tutorial as a newcomer meets it through the real executable: where the hand points, what answers
// meanwhile, and where a restart after each step picks it up again.

#include "e2e/ScriptedPlayer.h"

namespace lb {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using test::ScriptedPlayer;

// Plays scripts of waits, taps and state dumps through the executable, then checks the JSON those
// dumps left behind. A test builds its script lines, requires Run to return 0, and only then opens
// the dumps by name with Read, so each expectation looks at a moment already past. Where the hand
// points is judged by geometry, comparing its rectangle with that of the control. Saved progress
// carries over from one Run to the next within a test: one test relies on that, another wipes the
// data directory to prevent it.
class NewcomerSession : public ScriptedPlayer {
protected:
    /// True when the tutorial's hand is shown and touches the control named `name` in `dump`.
    static ::testing::AssertionResult HandOn(const json& dump, const std::string& name) {
        const json& hand = Node(dump, "ClickHereAnimation");
        const json& control = Node(dump, name);
        // Checked before any field is read, so a name absent from the dump gives a readable
        // failure instead of a json error.
        if (hand.is_null() || control.is_null())
            return ::testing::AssertionFailure() << "no hand or no " << name;
        // The rectangle alone does not tell whether the hand is shown, so a hidden hand fails here
        // wherever it lies.
        if (!hand["active"].get<bool>())
            return ::testing::AssertionFailure() << "the hand is hidden, not on " << name;
        const json& h = hand["rect"];
        const json& c = control["rect"];
        // The centre of the hand has to lie within the control, edges included; a mere overlap is
        // not enough. A hand with x 100 and w 40 has its centre at 120, which is inside a control
        // with x 90 and w 60 (90 to 150).
        const float x = h["x"].get<float>() + h["w"].get<float>() / 2,
                    y = h["y"].get<float>() + h["h"].get<float>() / 2;
        const bool inside = x >= c["x"].get<float>() && x <= c["x"].get<float>() + c["w"].get<float>() &&
                            y >= c["y"].get<float>() && y <= c["y"].get<float>() + c["h"].get<float>();
        if (inside) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the hand at (" << x << ", " << y << ") is not on " << name << " " << c.dump();
    }

    // Unlike HandOn, this needs the hand's node to be in the dump: a null node throws instead of
    // counting as hidden.
    static bool HandShown(const json& dump) { return Node(dump, "ClickHereAnimation")["active"].get<bool>(); }
};

TEST_F(NewcomerSession, ANewcomerFollowsTheHandThroughTheWholeTutorial) {
    // Each step: where the hand should be, then the tap a newcomer makes there. A few taps off the path
    // check that nothing else answers meanwhile.
    std::vector<std::string> lines = {"seconds 7.5", Dump("start"),   "click _upgradeBtn",
                                      "seconds 2",   Dump("refused"), "click BattleUI/_battleBtn",
                                      "seconds 20",  Dump("paused"),  "click BattleUI/_cardOne"};
    // Appends to the script in place, so the call has to stay between the first card tap and the
    // long wait that follows.
    AddFirstUnitTaps(lines);
    // The waits are part of the path: the 60 seconds have to bring the battle to its victory,
    // since the next tap is on the victory's own button. The _battleBtn tap before "startRefused"
    // is off the path, as the hand is on _missionUI by then.
    lines.insert(lines.end(), {"seconds 60",
                               "click BattleUI/_backInVictoryBtn",
                               "seconds 2",
                               "click RateGame/_OkRateBtn",
                               "seconds 4",
                               Dump("handOver"),
                               "click _upgradeBtn",
                               "seconds 2",
                               Dump("upgrade"),
                               "click UpgradeUI/_upgradeRateFood",
                               "seconds 1",
                               Dump("upgraded"),
                               "click _battleUIBtn",
                               "seconds 3",
                               Dump("mission"),
                               "click BattleUI/_battleBtn",
                               "seconds 1",
                               Dump("startRefused"),
                               "click BattleUI/_missionUI",
                               "seconds 5",
                               Dump("collected"),
                               "click _gachaBtn",
                               "seconds 2",
                               Dump("gacha"),
                               "click GachaUI/_gachaOneTime",
                               "seconds 6",
                               Dump("summoned"),
                               "click RateGame/_OkRateBtn",
                               "seconds 1",
                               "click _rewardGacha/_exitGetRewardGacha",
                               "seconds 1"});
    // Every tab answers at the end.
    for (const char* tab : {"_upgradeBtn", "_shopBtn", "_dungeonBtn", "_battleUIBtn"})
        lines.insert(lines.end(), {std::string("click ") + tab, "seconds 2", Dump(tab)});
    // Stops here on a failed run, whose later dumps may never have been written.
    ASSERT_EQ(Run(lines), 0) << _output;

    EXPECT_TRUE(HandOn(Read("start"), "BattleUI/_battleBtn"));
    EXPECT_EQ(Read("refused")["screen"], "BattleUI") << "only the battle tab answers";
    const json paused = Read("paused");
    EXPECT_EQ(paused["timeScale"], 0.0) << "the first battle waits for the first unit";
    EXPECT_TRUE(HandOn(paused, "BattleUI/_toolBar/_cards0/_cardOne"));
    EXPECT_FALSE(Node(paused, "_openSurrenderBtn")["active"].get<bool>());
    EXPECT_TRUE(HandOn(Read("handOver"), "_upgradeBtn"));
    EXPECT_TRUE(HandOn(Read("upgrade"), "FoodRate/_upgradeRateFood"));
    EXPECT_TRUE(HandOn(Read("upgraded"), "_battleUIBtn")) << "the hand shows the way back";
    EXPECT_TRUE(HandOn(Read("mission"), "BattleUI/_missionUI"));
    EXPECT_FALSE(Read("startRefused")["battle"]["begin"].get<bool>()) << "the start waits for the reward";
    const json collected = Read("collected");
    EXPECT_TRUE(HandOn(collected, "_gachaBtn"));
    // Dumped before the summon is tapped, so the gems are still unspent. It is a lower bound: a
    // larger balance passes too.
    EXPECT_GE(collected["data"]["Gem"].get<float>(), 100.0f) << "the beginner reward pays a summon";
    EXPECT_TRUE(HandOn(Read("gacha"), "_gachaOneTime"));
    const json summoned = Read("summoned");
    EXPECT_FALSE(HandShown(summoned));
    EXPECT_EQ(summoned["prefs"]["ClickSummon"], 1);
    // This dump precedes the tap on _OkRateBtn, so the popup is still open in it.
    EXPECT_TRUE(Node(summoned, "PopupRate/_OkRateBtn")["active"].get<bool>())
        << "the first summon asks for a rating";

    // The tab loop names each dump after its tab and visits _battleUIBtn last, so this one holds
    // the final state of the session.
    const json battle = Read("_battleUIBtn");
    EXPECT_EQ(Read("_upgradeBtn")["screen"], "UpgradeUI");
    EXPECT_EQ(Read("_shopBtn")["screen"], "ShopUI");
    EXPECT_EQ(Read("_dungeonBtn")["screen"], "DungeonUI");
    EXPECT_EQ(battle["screen"], "BattleUI");
    EXPECT_FALSE(HandShown(battle));
    EXPECT_EQ(battle["data"]["CurrentMission"], 1) << "the daily tasks follow";
    // The restart test stores these same keys to fake progress, so a renamed step has to change in
    // both places.
    for (const char* step : {"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel",
                             "ClickCollectReward", "ClickGacha", "ClickSummon"})
        EXPECT_EQ(battle["prefs"][step], 1) << step;
}

// Progress is faked by storing prefs instead of playing up to each step, so every row costs one
// short session.
TEST_F(NewcomerSession, ARestartAfterEachStepResumesWithItsHandAndTabs) {
    // Each row's `done` holds everything from the row before it. `refused` must not be the battle
    // tab: a refusal is recognised by the screen staying on BattleUI, which a tap on that tab
    // could not disprove.
    const struct {
        std::vector<const char*> done;
        const char* hand;    // where the hand points after the restart
        const char* refused; // a tab that does not answer meanwhile
    } cases[] = {
        {{}, "BattleUI/_battleBtn", "_upgradeBtn"},
        {{"ClickBattle"}, "BattleUI/_battleBtn", "_upgradeBtn"}, // left during the first battle
        {{"ClickBattle", "ClickSpawnUnit"}, "_upgradeBtn", "_gachaBtn"},
        {{"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "GetRewardAfterDoneBattle"},
         "_upgradeBtn",
         "_gachaBtn"},
        {{"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "GetRewardAfterDoneBattle"},
         "BattleUI/_missionUI",
         "_upgradeBtn"},
        {{"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
          "GetRewardAfterDoneBattle"},
         "_gachaBtn",
         "_upgradeBtn"},
    };
    for (const auto& c : cases) {
        // Without the wipe, a row would start with whatever the previous row's session had saved.
        fs::remove_all(_dir / "data");
        fs::create_directories(_dir / "data");
        // Stored for the empty row as well, so "none" in a message means no tutorial step, not
        // empty prefs.
        StorePrefs({"Rated"});
        for (const char* step : c.done)
            StorePrefs({step});
        // One session serves both checks: "resumed" is dumped before the tap, "refused" two
        // seconds after it.
        ASSERT_EQ(Run({"seconds 7.5", Dump("resumed"), std::string("click ") + c.refused, "seconds 2",
                       Dump("refused")}),
                  0)
            << _output;
        // Calling back() on an empty vector is undefined, hence the separate label for the first
        // row. The last three rows all end in GetRewardAfterDoneBattle; the control names in the
        // messages tell them apart.
        const std::string steps = c.done.empty() ? "none" : c.done.back();
        EXPECT_TRUE(HandOn(Read("resumed"), c.hand)) << "after " << steps;
        EXPECT_EQ(Read("refused")["screen"], "BattleUI") << c.refused << " after " << steps;
    }
}

// Three sessions share one data directory, and nothing may clear it between them: the first leaves
// the battle unfinished, the second receives the coins, the third shows that they are not given
// again.
TEST_F(NewcomerSession, QuittingInTheFirstBattleGivesTwelveCoinsOnce) {
    ASSERT_EQ(Run({"seconds 7.5", "click BattleUI/_battleBtn", "seconds 20", "click BattleUI/_cardOne",
                   "seconds 2"}),
              0)
        << _output; // the session ends in the middle of the battle, as a quit does
    // Both restarts run the same lines apart from the dump's name, so a difference in coins can
    // only come from the saved state.
    ASSERT_EQ(Run({"seconds 7.5", "click RateGame/_OkRateBtn", "seconds 1", Dump("first")}), 0) << _output;
    ASSERT_EQ(Run({"seconds 7.5", "click RateGame/_OkRateBtn", "seconds 1", Dump("second")}), 0) << _output;
    EXPECT_EQ(Read("first")["data"]["Coin"], 12.0);
    // A second payment would show here as 24.
    EXPECT_EQ(Read("second")["data"]["Coin"], 12.0) << "once";
    // Agrees with the restart test's row for ClickBattle and ClickSpawnUnit, reached here by real
    // play.
    EXPECT_TRUE(HandOn(Read("second"), "_upgradeBtn"));
}

} // namespace
} // namespace lb
