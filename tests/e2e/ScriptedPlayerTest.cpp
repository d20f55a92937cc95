// The game as a player meets it, driven through the real executable by scripted sessions: every tap
// goes through the interface, every check reads the session's dumps and the stored preferences.

#include "e2e/ScriptedPlayer.h"

namespace lb {
namespace {

using nlohmann::json;
using test::ScriptedPlayer;

// Plays scripted sessions in the real executable and compares the snapshots they leave. A test
// lists script lines in playing order, with dumps placed between the steps, and Run plays them in
// one launch; Read then returns each dump by name, and StoredRecord the record saved on disk.
// Launches within a test share one data folder, so progress carries over from one to the next.
// StorePrefs and StoreRecord have to come before the launch that should start from them. Run's
// exit code is asserted first, since a failed session may leave dumps unwritten.
TEST_F(ScriptedPlayer, ANewPlayerWinsTheFirstBattleAndKeepsItsCoins) {
    // The waits are part of the test: a dump shows the state at its own place in the list, so
    // "pause" must come after the 20 seconds and before the first unit is sent.
    std::vector<std::string> lines = {"seconds 7.5", Dump("idle"),  "click BattleUI/_battleBtn",
                                      "seconds 20",  Dump("pause"), "click BattleUI/_cardOne",
                                      "seconds 1",   Dump("sent")};
    AddFirstUnitTaps(lines);
    // The taps cover 24 rounds of 3 seconds, 72 in all; 60 more let the last units finish the
    // castle before the result is dumped.
    lines.insert(lines.end(), {"seconds 60", Dump("result"), "click BattleUI/_backInVictoryBtn", "seconds 4",
                               Dump("back")});
    ASSERT_EQ(Run(lines), 0) << _output;

    const json idle = Read("idle");
    EXPECT_EQ(idle["screen"], "BattleUI");
    EXPECT_FALSE(idle["battle"]["begin"].get<bool>());

    // The first battle pauses at 3 food until the first unit is sent, and offers no surrender.
    const json pause = Read("pause");
    // The battle counts as begun while its time stands still, which tells a pause from a battle
    // that is over.
    EXPECT_TRUE(pause["battle"]["begin"].get<bool>());
    EXPECT_EQ(pause["timeScale"], 0.0);
    EXPECT_EQ(pause["battle"]["food"], 3);
    // Node returns null for a name that is not in the dump, and reading a field of a null constant
    // throws, so a renamed button fails here instead of passing as hidden.
    EXPECT_FALSE(Node(pause, "_openSurrenderBtn")["active"].get<bool>());
    EXPECT_FALSE(Node(pause, "_battleUIBtn")["active"].get<bool>()) << "the bar is hidden during a battle";
    EXPECT_TRUE(Node(idle, "_battleUIBtn")["active"].get<bool>());

    const json sent = Read("sent");
    EXPECT_EQ(sent["timeScale"], 1.0);
    EXPECT_EQ(sent["battle"]["own"], 1);
    // The 3 food of the pause went into the unit, and one second is too short to earn the next.
    EXPECT_EQ(sent["battle"]["food"], 0);

    const json result = Read("result");
    EXPECT_FALSE(result["battle"]["begin"].get<bool>());
    EXPECT_LE(result["battle"]["enemyCastle"].get<float>(), 0.0f) << "the last hit may go past 0";
    // Asserted because the coin checks below make sense only after a victory.
    ASSERT_TRUE(Node(result, "_victoryPopup")["active"].get<bool>()) << _output;
    const float collected = result["battle"]["coinCollected"];
    EXPECT_GT(collected, 400.0f);
    // At this point the coins exist only in the battle's own count; the wallet must still be empty
    // while the popup is open.
    EXPECT_EQ(result["data"]["Coin"], 0.0) << "coins reach the wallet only through the burst";

    // Back: the burst credited every coin and the record on disk holds them and the next battle.
    const json back = Read("back");
    EXPECT_FALSE(Node(back, "_victoryPopup")["active"].get<bool>());
    // Coins are floats that pass through JSON text, so a small tolerance is allowed instead of
    // equality.
    EXPECT_NEAR(back["data"]["Coin"].get<float>(), collected, 0.01f);
    const json stored = StoredRecord();
    EXPECT_NEAR(stored["Coin"].get<float>(), collected, 0.01f);
    // The win moved the stored progress from battle 1 to battle 2.
    EXPECT_EQ(stored["BattleUnlocked"], 2);
    EXPECT_EQ(back["prefs"]["ClickSpawnUnit"], 1);
}

TEST_F(ScriptedPlayer, ANewPlayerUpgradesAfterTheFirstBattleAndFightsTheSecondWithTwoSlots) {
    std::vector<std::string> lines = {"seconds 7.5", "click BattleUI/_battleBtn", "seconds 20",
                                      "click BattleUI/_cardOne"};
    // The helper adds only waits and card clicks; starting the battle and sending the unit that
    // ends the tutorial pause are up to the caller.
    AddFirstUnitTaps(lines);
    // The order matters: a rating prompt is closed before the next tab is clicked, and "back" is
    // dumped before anything is bought, so it holds the full winnings.
    lines.insert(lines.end(),
                 {"seconds 60", "click BattleUI/_backInVictoryBtn", "seconds 4", Dump("back"),
                  "click RateGame/_OkRateBtn", "seconds 1", // the victory asks for a rating
                  // The tutorial hands over to the upgrade tab; its evolution page waits for an upgrade.
                  "click _upgradeBtn", "seconds 2", "click UpgradeUI/_tabEvolution", "seconds 1",
                  Dump("upgrade"), "click UpgradeUI/_upgradeRateFood", "seconds 1",
                  "click UpgradeUI/_unlockCharacterTwo", "seconds 1", Dump("bought"),
                  // A look at the ages; closing them asks for a rating, put off again.
                  "click UpgradeUI/_tabEvolution", "seconds 0.5", "click UpgradeUI/_openAgeTimeline",
                  "seconds 0.5", "click UpgradeUI/_exitDetailAge", "seconds 1", Dump("asked"),
                  "click RateGame/_OkRateBtn", "seconds 1", "click _battleUIBtn", "seconds 2",
                  "click BattleUI/_missionUI", "seconds 5", Dump("collected")});
    ASSERT_EQ(Run(lines), 0) << _output;

    // The two purchases cost 8 and 150 coins, so the session needs at least 158 from the first
    // battle.
    const float won = Read("back")["data"]["Coin"];
    ASSERT_GE(won, 8.0f + 150.0f) << "battle 1 pays for the food upgrade and slot two";
    const json upgrade = Read("upgrade");
    EXPECT_EQ(upgrade["screen"], "UpgradeUI");
    // The click on the evolution tab had no effect yet: the upgrades page is still the one
    // showing.
    EXPECT_TRUE(Node(upgrade, "_tabUpgradesPlaceholder")["active"].get<bool>());
    EXPECT_FALSE(Node(upgrade, "_tabEvolutionPlaceholder")["active"].get<bool>());
    EXPECT_TRUE(Node(upgrade, "_characterUnlocks[1]/_unlockBtn")["active"].get<bool>());

    const json bought = Read("bought");
    // "back" minus both prices; with 500 coins won, 342 would be left.
    EXPECT_NEAR(bought["data"]["Coin"].get<float>(), won - 8.0f - 150.0f, 0.01f);
    EXPECT_EQ(bought["data"]["CurrentLevelFood"], 1.0);
    EXPECT_TRUE(bought["data"]["CharacterTwoHaveUnlock"].get<bool>());
    // The same button was active in "upgrade", so its absence now comes from the purchase.
    EXPECT_FALSE(Node(bought, "_characterUnlocks[1]/_unlockBtn")["active"].get<bool>());
    EXPECT_EQ(bought["prefs"]["ClickUpgradeLevel"], 1);
    const json asked = Read("asked");
    // The ages page must be closed by the time the rating prompt shows.
    EXPECT_FALSE(Node(asked, "_detailAgePlaceholder")["active"].get<bool>());
    EXPECT_TRUE(Node(asked, "_OkRateBtn")["active"].get<bool>()) << "closing the ages asks for a rating";
    EXPECT_EQ(Read("collected")["prefs"]["ClickCollectReward"], 1) << "the upgrade completed the mission";
    EXPECT_TRUE(StoredRecord()["CharacterTwoHaveUnlock"].get<bool>());

    // The last steps: the gacha tab and a single summon paid by the mission's gems. A second launch asks
    // for a rating first; the player puts it off.
    const float gems = Read("collected")["data"]["Gem"];
    // The next launch spends 100 gems on a summon, so a smaller reward stops the test here with
    // its reason.
    ASSERT_GE(gems, 100.0f) << "the beginner mission pays for the tutorial's summon";
    // A new launch on the same data folder: it starts from the coins, gems and steps the first one
    // saved, and replaces the script and the output but not the earlier dumps.
    ASSERT_EQ(Run({"seconds 7.5", "click RateGame/_OkRateBtn", "seconds 1", "click _gachaBtn", "seconds 2",
                   "click GachaUI/_gachaOneTime", "seconds 5", Dump("summoned")}),
              0)
        << _output;
    const json summoned = Read("summoned");
    EXPECT_EQ(summoned["prefs"]["ClickGacha"], 1);
    EXPECT_EQ(summoned["prefs"]["ClickSummon"], 1);
    EXPECT_NEAR(summoned["data"]["Gem"].get<float>(), gems - 100.0f, 0.01f);
    // The card is checked on disk, not only in the dump, because the next launch starts from
    // there.
    EXPECT_EQ(StoredRecord()["DataCards"].size(), 1u);
    // The third launch shows that the bought slot survives a restart.
    ASSERT_EQ(Run({"seconds 7.5", "click RateGame/_OkRateBtn", "seconds 1", "click BattleUI/_battleBtn",
                   "seconds 2", Dump("battle2")}),
              0)
        << _output;
    const json battle = Read("battle2");
    EXPECT_TRUE(battle["battle"]["begin"].get<bool>());
    EXPECT_EQ(battle["data"]["CurrentBattle"], 2);
    // The toolbar counts from zero: _cards0 is slot one, _cards1 the slot bought above and _cards2
    // a third that is still locked.
    EXPECT_TRUE(Node(battle, "_cards1")["active"].get<bool>()) << "slot two's card is in the toolbar";
    EXPECT_FALSE(Node(battle, "_cards2")["active"].get<bool>());
}

TEST_F(ScriptedPlayer, APlayerWhoSendsNothingLosesTheFirstBattle) {
    // A player past the tutorial: no pause waits for a first unit.
    StorePrefs({"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
                "ClickGacha", "ClickSummon", "GetRewardAfterDoneBattle"});

    // With the tutorial steps stored as done, time runs on from the start, and 240 seconds without
    // a unit are enough for the castle to fall.
    ASSERT_EQ(Run({"seconds 7.5", "click BattleUI/_battleBtn", "seconds 1", Dump("started"), "seconds 240",
                   Dump("result"), "click BattleUI/_backInDefeatBtn", "seconds 1", Dump("back")}),
              0)
        << _output;
    const json started = Read("started");
    EXPECT_TRUE(started["battle"]["begin"].get<bool>());
    // The newcomer's first battle hides this button; past the tutorial it is offered.
    EXPECT_TRUE(Node(started, "_openSurrenderBtn")["active"].get<bool>());
    const json result = Read("result");
    EXPECT_FALSE(result["battle"]["begin"].get<bool>());
    // At most zero rather than equal, since the last hit may exceed what the castle had left.
    EXPECT_LE(result["battle"]["ownCastle"].get<float>(), 0.0f);
    EXPECT_TRUE(Node(result, "_defeatPopup")["active"].get<bool>());
    // Both popups are checked, so a result that shows the two at once would fail.
    EXPECT_FALSE(Node(result, "_victoryPopup")["active"].get<bool>());
    EXPECT_EQ(StoredRecord()["BattleUnlocked"], 1) << "a defeat unlocks nothing";
    EXPECT_FALSE(Node(Read("back"), "_defeatPopup")["active"].get<bool>());
}

TEST_F(ScriptedPlayer, SummonedAndUpgradedCardsMakeTheNextBattlesUnitsStronger) {
    // "Rated" is stored as well, so no rating prompt gets in the way of the clicks below.
    StorePrefs({"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
                "ClickGacha", "ClickSummon", "GetRewardAfterDoneBattle", "Rated"});
    // A Legendary card with pieces for an upgrade: the grid shows it first.
    DataGame record = DataGame::NewPlayer();
    // The ten pieces are there to pay for the upgrade made later in the second session.
    DataCard thor(7);
    thor.Piece = 10;
    thor.New = false;
    record.DataCards = {thor};
    // Leaves the cards screen for a battle and sends units until the castle falls or 30 s have passed.
    auto battle = [this](std::vector<std::string> lines, const std::string& dump) {
        // The list is taken by value, so each caller's own steps come first and the same battle is
        // appended to them. The equal endings make the two dumps comparable.
        lines.insert(lines.end(), {"click _battleUIBtn", "seconds 2", "click BattleUI/_battleBtn"});
        for (int i = 0; i < 15; ++i)
            lines.insert(lines.end(), {"seconds 2", "click BattleUI/_cardOne"});
        lines.push_back(Dump(dump));
        return lines;
    };
    // The record must be on disk before Run, because the game loads it at launch.
    StoreRecord(record);
    // The baseline: the same battle with the card owned but not yet upgraded.
    ASSERT_EQ(Run(battle({"seconds 7.5", "click _gachaBtn", "seconds 2"}, "before")), 0) << _output;

    // One single summon costs 100 gems and one of ten costs 950, so 1050 pays for exactly one of
    // each.
    record.Gem = 100.0f + 950.0f;
    // This replaces whatever record the first session saved, so the second starts from the same
    // card with only the gems added; the stored steps stay.
    StoreRecord(record);
    // The reward popup is closed after each summon before the next button is clicked. "summoned"
    // is dumped before the upgrade, which would use up pieces and upset the count below.
    ASSERT_EQ(
        Run(battle({"seconds 7.5", "click _gachaBtn", "seconds 2", "click GachaUI/_gachaOneTime", "seconds 5",
                    "click _rewardGacha/_exitGetRewardGacha", "seconds 1", "click GachaUI/_gachaTenTime",
                    "seconds 30", Dump("summoned"), "click _rewardGacha/_exitGetRewardGacha", "seconds 1",
                    "click _contentCardHolder/Card0", "seconds 1", Dump("detail"),
                    "click _updateCardPopup/_upgradeCardBtn", "seconds 1", Dump("upgraded")},
                   "after")),
        0)
        << _output;

    const json summoned = Read("summoned");
    EXPECT_EQ(summoned["data"]["Gem"], 0.0);
    int copies = 0; // a card and its pieces
    for (const json& card : summoned["data"]["DataCards"])
        copies += 1 + card["Piece"].get<int>();
    // A repeated draw adds a piece instead of a card, so the sum does not depend on which cards
    // came: 1 card + 10 pieces = 11, and 1 + 10 draws = 11, together 22.
    EXPECT_EQ(copies, 11 + 11) << "the card with its ten pieces, and eleven draws";
    EXPECT_TRUE(Node(Read("detail"), "_updateCardPopup")["active"].get<bool>());
    const json upgraded = Read("upgraded");
    EXPECT_FALSE(Node(upgraded, "_updateCardPopup")["active"].get<bool>());
    EXPECT_GT(upgraded["data"]["DataCards"][0]["Level"].get<int>(), 0);

    // The unit sent last in each battle: the same kind, stronger by the cards' multipliers.
    const json before = Read("before")["battle"], after = Read("after")["battle"];
    // Reading a missing key of a constant JSON object is undefined behaviour in this library, so
    // both units must be known to exist before the comparison.
    ASSERT_TRUE(before.contains("lastOwnUnit") && after.contains("lastOwnUnit")) << _output;
    const float m0 = before["cards"]["UnitDamageMultiplier"], m1 = after["cards"]["UnitDamageMultiplier"];
    EXPECT_GT(m1, m0);
    // Dividing the two damages cancels the unit's base value: with a base of 10 and multipliers
    // 1.0 and 1.2 the damages are 10 and 12, and both ratios are 1.2.
    EXPECT_NEAR(after["lastOwnUnit"]["damage"].get<float>() / before["lastOwnUnit"]["damage"].get<float>(),
                m1 / m0, 1e-4f);
}

TEST_F(ScriptedPlayer, AVeteranPlaysADungeonFromItsTabAndComesBackToTheLane) {
    // Past the tutorial and the rating, with every battle unlocked: more battles than there are dungeons.
    StorePrefs({"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
                "ClickGacha", "ClickSummon", "GetRewardAfterDoneBattle", "Rated"});
    DataGame record = DataGame::NewPlayer();
    // Both fields are set, since the battle being played must be one that is unlocked.
    record.CurrentBattle = record.BattleUnlocked = 6;
    StoreRecord(record);
    // The popup is closed once and the surrender declined once before either is gone through with,
    // so one session covers both answers. Each dump follows a wait that gives the screen time to
    // change.
    ASSERT_EQ(Run({"seconds 7.5",
                   "click _dungeonBtn",
                   "seconds 2",
                   Dump("main"),
                   "click DungeonUI/_openEnterDungeon",
                   "seconds 1",
                   "click DungeonUI/_exitDungeonPopup",
                   "seconds 1",
                   Dump("closed"),
                   "click DungeonUI/_openEnterDungeon",
                   "seconds 1",
                   "click DungeonUI/_battleDungeon",
                   "seconds 10",
                   Dump("battle"),
                   "click DungeonUI/_openSurrenderBtn",
                   "seconds 1",
                   Dump("asked"),
                   "click DungeonUI/_exitSurrenderBtn",
                   "seconds 1",
                   Dump("fighting"),
                   "click DungeonUI/_openSurrenderBtn",
                   "seconds 1",
                   "click DungeonUI/_surrenderBtn",
                   "seconds 3",
                   Dump("result"),
                   "click DungeonUI/_backInVictoryBtn",
                   "seconds 1",
                   Dump("back"),
                   "click _battleUIBtn",
                   "seconds 2",
                   Dump("lane")}),
              0)
        << _output;

    const json main = Read("main");
    EXPECT_EQ(main["screen"], "DungeonUI");
    EXPECT_TRUE(Node(main, "_visualUIMain")["active"].get<bool>());
    const json closed = Read("closed");
    // The popup must be gone and the page behind it still there.
    EXPECT_FALSE(Node(closed, "_enterDungeonPopup")["active"].get<bool>());
    EXPECT_TRUE(Node(closed, "_visualUIMain")["active"].get<bool>());
    EXPECT_FALSE(closed["battle"]["begin"].get<bool>()) << "closing the popup starts nothing";

    const json battle = Read("battle");
    EXPECT_TRUE(battle["battle"]["begin"].get<bool>());
    EXPECT_TRUE(battle["battle"]["dungeon"].get<bool>());
    EXPECT_GT(battle["battle"]["enemy"].get<int>(), 0) << "battle 6 plays the last dungeon there is";
    EXPECT_FALSE(Node(battle, "_dungeonBtn")["active"].get<bool>()) << "the bar hides during the battle";
    EXPECT_TRUE(Node(battle, "_progressDungeonHolder")["active"].get<bool>());
    // The lane's screen has a _toolBar too, and Node returns the first path that matches, so the
    // name is given with its screen.
    EXPECT_TRUE(Node(battle, "DungeonUI/_toolBar")["active"].get<bool>());

    // The surrender asks first, as the battle's does, with the battle paused meanwhile.
    const json asked = Read("asked");
    EXPECT_TRUE(asked["battle"]["begin"].get<bool>());
    EXPECT_TRUE(Node(asked, "DungeonUI/_surrenderPlaceholder")["active"].get<bool>());
    EXPECT_EQ(asked["timeScale"], 0);
    const json fighting = Read("fighting");
    // Declining the surrender resumes the same battle: it is still begun, the question is gone and
    // time runs again.
    EXPECT_TRUE(fighting["battle"]["begin"].get<bool>());
    EXPECT_FALSE(Node(fighting, "DungeonUI/_surrenderPlaceholder")["active"].get<bool>());
    EXPECT_EQ(fighting["timeScale"], 1);

    const json result = Read("result");
    EXPECT_FALSE(result["battle"]["begin"].get<bool>());
    EXPECT_FALSE(Node(result, "DungeonUI/_surrenderPlaceholder")["active"].get<bool>());
    // A surrendered dungeon ends on the victory popup, which is why the script leaves through
    // _backInVictoryBtn.
    EXPECT_TRUE(Node(result, "DungeonUI/_victoryPopup")["active"].get<bool>());
    EXPECT_FALSE(Node(result, "DungeonUI/_toolBar")["active"].get<bool>());

    const json back = Read("back");
    EXPECT_TRUE(Node(back, "_visualUIMain")["active"].get<bool>());
    EXPECT_TRUE(Node(back, "_dungeonBtn")["active"].get<bool>()) << "the bar is back";
    EXPECT_FALSE(back["battle"]["dungeon"].get<bool>()) << "the lane's battlefield is back";
    const json lane = Read("lane");
    EXPECT_EQ(lane["screen"], "BattleUI");
    EXPECT_TRUE(Node(lane, "BattleUI/_battleBtn")["active"].get<bool>());
    // Battle 6 lies past the last dungeon, so it has to be matched to one that exists instead of
    // being reported like this.
    EXPECT_EQ(_output.find("no scenario"), std::string::npos) << _output;
}

TEST_F(ScriptedPlayer, ThreeStarsAskAgainAtTheNextVictoryFourStarsNeverAgain) {
    StorePrefs({"ClickBattle", "ClickSpawnUnit", "ClickUpgrade", "ClickUpgradeLevel", "ClickCollectReward",
                "ClickGacha", "ClickSummon", "GetRewardAfterDoneBattle"});
    // One list serves the whole session: the helper appends to it by reference, so the order of
    // the calls below is the order of play.
    std::vector<std::string> lines = {"seconds 7.5"};
    // Battle 1 three times: the arrow goes back to it after the first victory, which unlocked battle 2.
    auto winBattleOne = [&lines, this](const std::string& name) {
        lines.push_back("click BattleUI/_battleBtn");
        // No tutorial pause waits for the first unit: send one whenever the food allows.
        for (int i = 0; i < 70; ++i)
            lines.insert(lines.end(), {"seconds 1", "click BattleUI/_cardOne"});
        // 70 seconds of clicks and 60 of waiting give the battle time to end; the dump comes 2
        // seconds after leaving it, when a prompt would be up.
        lines.insert(lines.end(),
                     {"seconds 60", "click BattleUI/_backInVictoryBtn", "seconds 2", Dump(name)});
    };
    winBattleOne("first");
    // Stars count from zero, so star[2] is the third. The thanks popup has to be closed before the
    // arrow that returns to battle 1 can be used.
    lines.insert(lines.end(),
                 {"click RateGame/star[2]", "seconds 1", Dump("thanked"), "click RateGame/_OkBackBtn",
                  "seconds 4", "click BattleUI/_previousBattle", "seconds 2"});
    winBattleOne("second");
    // star[3] is the fourth star. No arrow is needed here, because winning battle 1 again unlocks
    // nothing new.
    lines.insert(lines.end(), {"click RateGame/star[3]", "seconds 1", Dump("rated"), "seconds 4"});
    winBattleOne("third");
    ASSERT_EQ(Run(lines), 0) << _output;

    // The rating and the thanks are separate popups, so the path names the one that asks.
    auto promptShown = [](const json& dump) {
        return Node(dump, "PopupRate/_OkRateBtn")["active"].get<bool>();
    };
    EXPECT_TRUE(promptShown(Read("first"))) << "a first launch asks only after a victory";
    const json thanked = Read("thanked");
    EXPECT_TRUE(Node(thanked, "PopupThank/_OkBackBtn")["active"].get<bool>());
    // Three stars must leave the preference absent, as its presence is what would stop later
    // prompts.
    EXPECT_FALSE(thanked["prefs"].contains("Rated"));
    EXPECT_TRUE(promptShown(Read("second"))) << "three stars: asked again at the next victory";
    const json rated = Read("rated");
    EXPECT_EQ(rated["prefs"]["Rated"], 1);
    // The prompt closes by itself after four stars, with no button clicked in between.
    EXPECT_FALSE(promptShown(rated));
    EXPECT_NE(_output.find("Open URL https://lanekeep.org/"), std::string::npos)
        << "headless: the desktop's rating page is logged";
    EXPECT_FALSE(promptShown(Read("third"))) << "four stars: never again";
}

TEST_F(ScriptedPlayer, AClickOnAHiddenButtonEndsTheRunNamingTheLine) {
    // No battle has been won, so the victory button is hidden; the click must end the run with an
    // error instead of being skipped.
    EXPECT_EQ(Run({"frames 60", "click BattleUI/_backInVictoryBtn"}), 1);
    // The click is the second line of the script, and the message has to point there by file and
    // line.
    EXPECT_NE(_output.find("session.txt:2:"), std::string::npos) << _output;
}

TEST_F(ScriptedPlayer, ATesterSetsCoinsAndAgesThroughTheConsole) {
    ASSERT_EQ(Run({"frames 60", "console addingcoin 500", "console settargetage 2", "console settargetage 9",
                   Dump("set")}),
              0)
        << _output;
    const json set = Read("set");
    EXPECT_EQ(set["data"]["Coin"], 500);
    // The commands run in order: 2 is accepted, then 9 is refused and must leave the 2 in place.
    EXPECT_EQ(set["data"]["CurrentAge"], 2) << "age 9 is past the content and refused";
    // Console lines in a script run their command without opening the console on screen.
    EXPECT_FALSE(set["console"]["open"].get<bool>());
    EXPECT_NE(set["console"]["log"].get<std::string>().find("Age is set to 2\n"), std::string::npos);
}

} // namespace
} // namespace lb
