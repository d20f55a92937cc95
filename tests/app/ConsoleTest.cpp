// The developer console in the whole game scene, driven as a tester drives it: taps on its buttons,
// keys, and command lines through the scripted sessions' `console` line (the run button's path).

#include "app/assembly/GameScene.h"
#include "app/session/ScriptRunner.h"
#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "battle/war/CoinFall.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "config/Singleton.h"
#include "console/CheatingConsole.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"
#include "screens/ToolBarInGame.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace lb {
namespace {

// Each test gets the whole game scene, built afresh from a fixed random seed, with the loading
// node switched off and two frames already run. Tests reach the console in two ways: Run plays
// script lines, so taps and keys come in through Input, while Reply and direct Submit calls hand a
// line straight to the console and skip the field. Effects are then read from the live record in
// data, from the battle's static state and from nodes of the scene. Members are declared in the
// order they must be built.
class GameConsole : public testing::Test {
protected:
    // Member initialisers have run by now, so the random generator is seeded and Input is in the
    // scene before UiSystem joins it. A build error is stored and not asserted, because gtest's
    // fatal macros return from their function and cannot stand in a constructor.
    GameConsole() {
        scene.AddSystem<UiSystem>();
        error = BuildGameScene(scene, parts);
        console = FindComponentInScene<CheatingConsole>(scene);
        data = FindComponentInScene<DataManager>(scene);
        // The loading bar would take every tap for its seconds; these tests are about what lies below.
        if (Node* loading = scene.Get(parts.LoadingGame)) loading->SetActive(false);
        // Comes last, so the frames run with the loading node already off. A failing script here
        // ends Run alone: the failure is recorded and the constructor still finishes.
        Run("frames 2");
    }

    // Takes one or more script lines separated by line breaks. ASSERT_TRUE returns from Run alone,
    // so after a failed script the calling test is marked as failed but carries on with its next
    // statement.
    void Run(const std::string& script) {
        const ScriptResult result = runner.Run(script, "s.txt");
        ASSERT_TRUE(result.ok) << result.message;
    }
    /// Runs `line` as the run button does and returns the reply it added to the log.
    std::string Reply(const std::string& line) {
        // What Submit appends past this length is the new reply. That holds only while the log is
        // growing: once it is full, old text leaves at the front and the offset no longer marks
        // the new part.
        const size_t before = console->CurrentLogPost().size();
        console->Submit(line);
        std::string reply = console->CurrentLogPost().substr(before);
        const std::string prefix = CheatingConsole::ReplyPrefix;
        // Both ends are checked before the cut, and a malformed addition comes back marked, so the
        // comparison fails with its text visible. Only the final line break is removed: with
        // prefix P, "Px\n" gives "x", and a reply of several lines keeps its inner breaks.
        if (!reply.starts_with(prefix) || !reply.ends_with("\n")) return "(no reply) " + reply;
        return reply.substr(prefix.size(), reply.size() - prefix.size() - 1);
    }
    // Looks the field up by node name on each call and dereferences the result, so the node must
    // exist and carry an InputField.
    InputField& Field() { return *scene.Find("_inputFieldCommand")->GetComponent<InputField>(); }
    std::string Guide() { return scene.Find("_textGuild")->GetComponent<Label>()->Text(); }
    // Serialises the live record, not the saved one, so a single string comparison can show that a
    // command changed nothing in it.
    std::string Record() const { return ToJsonText(data->Data); }
    /// The log's replies, oldest first, each without its prefix.
    static std::vector<std::string> Replies(const std::string& log) {
        const std::string prefix = CheatingConsole::ReplyPrefix;
        std::vector<std::string> replies;
        // Cuts the log at each prefix and skips text ahead of the first one. Unlike Reply it keeps
        // the line breaks: "Pa\nPb\n" gives "a\n" and "b\n", which is why expectations on its
        // results end in a break. A log without a prefix gives an empty list.
        for (size_t at = log.find(prefix); at != std::string::npos;) {
            const size_t next = log.find(prefix, at + prefix.size());
            // For the last reply next is npos, which substr takes as the rest of the string; the
            // same npos then ends the loop.
            replies.push_back(
                log.substr(at + prefix.size(), next == std::string::npos ? next : next - at - prefix.size()));
            at = next;
        }
        return replies;
    }
    // The taps follow one another without a pause, so they count as one series. Expects a tap
    // count of zero, as a fresh console has.
    void OpenPanel() {
        for (int i = 0; i < 9; ++i)
            Run("click _openCheating");
        ASSERT_TRUE(console->IsPanelShown());
    }
    // One vector collects from root after root, so its size is the total for the scene.
    size_t CoinsInFlight() const {
        std::vector<CoinFall*> coins;
        for (Node* root : scene.Roots())
            root->GetComponentsInChildren(coins);
        return coins.size();
    }

    GameSceneParts parts; // outlives the scene
    Scene scene;
    // The comma expression seeds first and adds Input second, both before the constructor body
    // builds the scene, so random draws start from the same point in each test. The runner takes
    // *input and must stay declared after it.
    Input* input = (Random::Seed(5), &scene.AddSystem<Input>());
    ScriptRunner runner{scene, *input};
    // What BuildGameScene returned; empty means the scene was built.
    std::string error;
    CheatingConsole* console = nullptr;
    DataManager* data = nullptr;
};

// Runs accepted command lines and checks both the reply and the effect. The build result is
// verified here first, because the fixture only stores it.
TEST_F(GameConsole, EachCommandActsAndRepliesWithoutSaving) {
    ASSERT_EQ(error, "");
    ASSERT_NE(console, nullptr);
    // The saved text before any command, compared further down with what the store holds then. The
    // live record does change in between.
    const std::string stored = scene.GetPrefs().GetString(DataManager::StorageKey, "");
    // Rows run in order on one record and build on each other: 0 + 100 = 100, then 100 - 0.5 =
    // 99.5, then setcoin replaces that with 7. The argument of unlockcharacter is one below the
    // character's number, so 1 answers for character 2 and sets CharacterTwoHaveUnlock.
    const struct {
        const char* line;
        const char* reply;
    } cases[] = {
        {"addingcoin 100", "Current Coin 100"},
        {"addingcoin -0.5", "Current Coin 99.5"},
        {"setcoin 7", "Current Coin 7"},
        {"addinggem 2.5", "Current Gem 2.5"},
        {"settimescale 2", "Timescale is set to 2"},
        {"unlockcharacter 1 TRUE", "Character 2 has unlock"},
        {"unlockcharacter 2 false", "Character 3 has lock"},
        {"settargetfoodrate 3", "Current food rate is set to 3"},
        {"settargetlevelcastle 3", "Level castle is set to 3"},
        {"settargetage 5", "Age is set to 5"},
        {"settargettimeline 0", "Timeline is set to 0"},
        {"settargetlevelgacha 9", "Level gacha is set to 9"},
        {"settargetbattleunlock 6", "Battle unlock is set to 6"},
        {"settargetprogressmission 0.25", "Progress mission is set to 0.25"},
        {"disableui true", "Disable UI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reply(c.line), c.reply) << c.line;

    // A reference to the live record, so the checks see what the commands changed without a save
    // or a reload.
    const DataGame& d = data->Data;
    EXPECT_EQ(d.Coin, 7.0f);
    EXPECT_EQ(d.Gem, 2.5f);
    EXPECT_EQ(Cheating::Instance()->GetTimeScale(), 2.0f);
    EXPECT_TRUE(d.CharacterTwoHaveUnlock);
    EXPECT_FALSE(d.CharacterThreeHaveUnlock);
    EXPECT_EQ(scene.Get(parts.screen.ToolBar)->GetComponent<ToolBarInGame>()->AddingFoodRate(), 3.0f);
    EXPECT_EQ(d.CurrentLevelHealth, 3.0f);
    EXPECT_EQ(d.CurrentAge, 5);
    const SceneReferences* refs = SceneReferences::Registered(scene);
    const auto* tables = refs->Find<ScriptTableObjectReference>();
    // Config 0 and age 5 come from the settargettimeline 0 and settargetage 5 rows above. No
    // battle has been started since, so the commands themselves must have refreshed the base
    // health.
    EXPECT_EQ(Game::GetStatCastleAndFood().BaseHealth,
              tables->TimelineEvolveConfig[0].AgeConfigs[5].BaseHealthCastle)
        << "the battle follows the new age before the next one starts";
    EXPECT_EQ(d.LevelGacha, 9);
    EXPECT_EQ(d.BattleUnlocked, 6);
    EXPECT_EQ(d.CurrentProgressMission, 0.25f);
    EXPECT_FALSE(scene.Get(parts.menu.menuCanvas)->GetComponent<Canvas>()->IsEnabled());
    // The reply reads the same for both values, so only the canvas tells switching off from
    // switching on.
    EXPECT_EQ(Reply("disableui FALSE"), "Disable UI");
    EXPECT_TRUE(scene.Get(parts.menu.menuCanvas)->GetComponent<Canvas>()->IsEnabled());
    EXPECT_EQ(scene.GetPrefs().GetString(DataManager::StorageKey, ""), stored) << "commands never save";

    // The list leaves itself out and ends each entry with a line break.
    const std::string list = Reply("showallcommand");
    EXPECT_TRUE(list.starts_with("Command 1: /settimescale/ , num parameter 1\n"
                                 "Command 2: /unlockcharacter/ , num parameter 2\n"))
        << list;
    // Reply has already removed one break, so the raw reply ends with two: one closes the last
    // entry, one closes the log line.
    EXPECT_TRUE(list.ends_with("Command 14: /setcoin/ , num parameter 1\n")) << list;
    EXPECT_EQ(list.find("showallcommand"), std::string::npos);
}

TEST_F(GameConsole, WhatTheGameCannotHoldGetsTheNonsenseReplyAndChangesNothing) {
    // Puts the wallet near the top of the float range, about 3.4e38. The same line in the table
    // would then make 6e38 and overflow, though its number alone is valid. The record is copied
    // afterwards because the baseline must hold these coins.
    Reply("addingcoin 3e38");
    const std::string record = Record();
    // The rows probe the line's form first and the values after it. Case must match and one space
    // separates the words, so a doubled, leading or trailing space is refused. Many values sit one
    // step outside a range: age 6 above 0 to 5, battle 0 and 7 around 1 to 6, gacha level 10 above
    // 0 to 9. 1e39 does not fit a float, and 99999999999 does not fit a 32-bit int. addinggem -1
    // fails because the record starts without gems.
    const char* lines[] = {
        "addingcoin",
        "addingcoin 1 2",
        "AddingCoin 5",
        "setcoin  5",
        "setcoin 5 ",
        " setcoin 5",
        "",
        "addingcoin NaN",
        "addinggem 1e39",
        "setcoin inf",
        "addingcoin 3e38",
        "addingcoin 5x",
        "addingcoin ",
        "setcoin -5",       // a wallet is never a debt
        "addingcoin -4e38", // nor made one
        "addinggem -1",
        "settimescale 10.5",
        "settimescale -1",
        "settimescale fast",
        "settargetprogressmission nan",
        "settargetfoodrate -inf",
        "unlockcharacter 3 true",
        "unlockcharacter 0 true",
        "unlockcharacter 1 yes",
        "settargetage 6",
        "settargetage -1",
        "settargetage 1.5",
        "settargettimeline 99",
        "settargettimeline -1",
        "settargetbattleunlock 0",
        "settargetbattleunlock 7",
        "settargetlevelgacha 10",
        "settargetlevelgacha -1",
        "settargetlevelcastle -1",
        "settargetlevelcastle 401",
        "settargetlevelcastle 99999999999",
        "disableui maybe",
        "passbattle", // no battle is on
    };
    for (const char* line : lines) {
        // Checked after each line and not once at the end, so a failure names the line that caused
        // it.
        EXPECT_EQ(Reply(line), CheatingConsole::Nonsense) << '"' << line << '"';
        EXPECT_EQ(Record(), record) << '"' << line << '"';
        // The time scale is read from Cheating and not from the record, so the comparison above
        // cannot vouch for it.
        EXPECT_EQ(Cheating::Instance()->GetTimeScale(), 1.0f) << line;
    }
    // Both ends of the range are accepted, against 10.5 and -1 in the table.
    EXPECT_EQ(Reply("settimescale 10"), "Timescale is set to 10");
    EXPECT_EQ(Reply("settimescale 0"), "Timescale is set to 0");

    // A word that is no command keeps the field for mending; a bad value clears it like any command.
    OpenPanel();
    Field().SetText("AddingCoin 5");
    Run("click _excuteCommand");
    EXPECT_EQ(Field().Text(), "AddingCoin 5");
    // The command is known but its value is no number: the field empties, yet the line is still
    // remembered for recall.
    Field().SetText("addingcoin five");
    Run("click _excuteCommand");
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(console->PreviousCommand(), "addingcoin five");
}

TEST_F(GameConsole, CompletionFillsTheFirstMatchWhileTheGuideShowsTheLast) {
    OpenPanel();
    // "set" fits settimescale, number 1 in the command list, and setcoin, number 14, so the button
    // and the guide give different words. Once a space follows the word nothing is completed. The
    // red note needs an unknown word with a parameter: "bogus 2" gets it, "zzz" alone does not.
    const struct {
        const char* typed;
        const char* guide;
        const char* filled; // the field after the fill button
    } cases[] = {
        {"set", "setcoin", "settimescale"},
        {"add", "addinggem", "addingcoin"},
        {"pass", "passbattle", "passbattle"},
        {"Set", "Set", "Set"}, // case counts
        {"zzz", "zzz", "zzz"},
        {"settimescale 2", "settimescale 2", "settimescale 2"},
        {"addingcoin  ", "addingcoin  ", "addingcoin  "},
        {"bogus 2", "bogus 2<color=#FF0000>(Wrong Command)</color>", "bogus 2"},
    };
    for (const auto& c : cases) {
        // SetText alone must update the guide, as no frame runs before it is read.
        Field().SetText(c.typed);
        EXPECT_EQ(Guide(), c.guide) << c.typed;
        Run("click _fillCommand");
        EXPECT_EQ(Field().Text(), c.filled) << c.typed;
    }
    Field().SetText("");
    EXPECT_EQ(Guide(), "");
    Run("click _fillCommand");
    EXPECT_EQ(Field().Text(), "showallcommand");

    // The run button clears the field and the guide; recall brings the line back.
    Field().SetText("addingcoin 4");
    Run("click _excuteCommand");
    EXPECT_EQ(Field().Text(), "");
    EXPECT_EQ(Guide(), "");
    // 0 + 4: the line reached the console although the field is empty by now.
    EXPECT_EQ(data->Data.Coin, 4.0f);
    Run("click _backToPreviousCommand");
    EXPECT_EQ(Field().Text(), "addingcoin 4");
}

// A tap continues the series if the pause before it is short enough; the limit lies between the
// 4.9 s and the 5.5 s used here.
TEST_F(GameConsole, NineQuickTapsOpenThePanelAndAPauseRestartsTheCount) {
    for (int i = 0; i < 8; ++i)
        Run("click _openCheating");
    EXPECT_FALSE(console->IsPanelShown());
    Run("seconds 5.5"); // the next tap only restarts the count
    // After the long pause the first tap only sets the count to 0, so these nine taps reach 8.
    // Their pauses keep the series alive, and the tap after the loop is the ninth that counts.
    for (int i = 0; i < 9; ++i)
        Run("click _openCheating\nseconds 4.9");
    EXPECT_FALSE(console->IsPanelShown());
    Run("click _openCheating");
    EXPECT_TRUE(console->IsPanelShown());
    // Opening resets the count, so the next opening needs a full series again.
    EXPECT_EQ(console->ClickCheating(), 0);
    Run("click _back");
    EXPECT_FALSE(console->IsPanelShown());
    // The greeting stands until the first reply brings the whole log.
    EXPECT_EQ(scene.Find("_textLogPost")->GetComponent<Label>()->Text(), CheatingConsole::Greeting);
}

TEST_F(GameConsole, ShortcutsActOnlyWhileThePanelIsOpenAndNothingIsTyped) {
    Run("click BattleUI/_battleBtn\nseconds 1\nconsole settimescale 0"); // nothing moves: the counts are
                                                                         // exact
    ASSERT_TRUE(Game::GetGameBegin());
    // The battle may already have units on the field, so the later checks count from these
    // baselines.
    const size_t own = Game::GetOwnEntity().size(), enemy = Game::GetnemyEntity().size();
    Run("key 1\nkey 5\nkey p\nkey u");
    EXPECT_EQ(Game::GetOwnEntity().size(), own) << "closed panel: no free units";
    EXPECT_EQ(Game::GetnemyEntity().size(), enemy);
    EXPECT_EQ(CoinsInFlight(), 0u);

    OpenPanel();
    // Together these six keys must add two units to each side, start one coin fall and switch off
    // the screens canvas.
    Run("key 1\nkey 3\nkey o\nkey 6\nkey p\nkey u");
    EXPECT_EQ(Game::GetOwnEntity().size(), own + 2);
    EXPECT_EQ(Game::GetnemyEntity().size(), enemy + 2);
    EXPECT_EQ(CoinsInFlight(), 1u);
    EXPECT_FALSE(scene.Get(parts.menu.screensCanvas)->GetComponent<Canvas>()->IsEnabled());
    Run("key i");
    EXPECT_TRUE(scene.Get(parts.menu.screensCanvas)->GetComponent<Canvas>()->IsEnabled());

    // The tap moves the focus into the field, and keys then count as text. The time scale is still
    // 0, so the coin fall from before has not finished and the count stays at 1.
    Run("click _inputFieldCommand\nkey 2\nkey p");
    EXPECT_EQ(Game::GetOwnEntity().size(), own + 2) << "digits typed into the field are the command";
    EXPECT_EQ(CoinsInFlight(), 1u);

    // Needs a battle in progress; without one the same line gets the nonsense reply. The reply
    // comes at once, while the battle's end and the popup are checked 3 s later.
    EXPECT_EQ(Reply("passbattle"), "You victory");
    Run("seconds 3");
    EXPECT_FALSE(Game::GetGameBegin());
    EXPECT_TRUE(scene.Get(parts.screen.VictoryPopup)->ActiveInHierarchy());
}

// Random lines built from the commands' own words, numbers at and past every edge, and noise: the
// game must keep running and the record must stay one the next start can read and use.
TEST_F(GameConsole, ManyRandomCommandLinesNeverBreakTheGame) {
    // Order matters: the first fifteen entries are the real commands, and the first draw below
    // picks from them alone, so a new command belongs among them with that bound raised. Among the
    // rest, 3.4e38 lies just inside the float range and 1e39 outside it; 2147483647 is the largest
    // 32-bit int and 2147483648 is one past it.
    const std::vector<std::string> words = {"showallcommand",
                                            "settimescale",
                                            "unlockcharacter",
                                            "addingcoin",
                                            "settargetfoodrate",
                                            "settargetlevelcastle",
                                            "settargetage",
                                            "settargettimeline",
                                            "addinggem",
                                            "settargetlevelgacha",
                                            "settargetbattleunlock",
                                            "settargetprogressmission",
                                            "passbattle",
                                            "disableui",
                                            "setcoin",
                                            "SetCoin",
                                            "add",
                                            "",
                                            " ",
                                            "0",
                                            "1",
                                            "2",
                                            "5",
                                            "6",
                                            "9",
                                            "10",
                                            "-1",
                                            "-0",
                                            "0.5",
                                            "1e38",
                                            "3.4e38",
                                            "1e39",
                                            "-3.4e38",
                                            "NaN",
                                            "nan",
                                            "inf",
                                            "-inf",
                                            "2147483647",
                                            "2147483648",
                                            "-2147483648",
                                            "99999999999",
                                            "true",
                                            "False",
                                            "TRUE",
                                            "yes",
                                            "0x10",
                                            "1,5",
                                            "+3",
                                            "--1",
                                            "1e",
                                            ".",
                                            "é",
                                            "<color=#FF0000>",
                                            "\t"};
    // Without a battle, passbattle would take only its refusing path.
    Run("click BattleUI/_battleBtn");
    Log::SetStderrLevel(LogLevel::Warning); // a reply a line is too much to read
    for (int i = 0; i < 1500; ++i) {
        // The upper bound is exclusive: this gives 0 to 14, a real command each time.
        std::string line = words[static_cast<size_t>(Random::Range(0, 15))];
        const int more = Random::Range(0, 4);
        for (int w = 0; w < more; ++w)
            line += std::string(Random::Range(0, 6) == 0 ? "  " : " ") +
                    words[static_cast<size_t>(Random::Range(0, static_cast<int>(words.size())))];
        // Submit and not Reply, because this many lines fill the log and Reply needs one that
        // still grows.
        console->Submit(line);
        // Seven lines act between two frames, so commands also meet a state that no frame has
        // processed yet.
        if (i % 7 == 0) Run("frames 1");
        const float scale = Cheating::Instance()->GetTimeScale();
        // A NaN scale fails too, since both comparisons are then false.
        ASSERT_TRUE(scale >= 0.0f && scale <= 10.0f) << line;
    }
    Log::SetStderrLevel(LogLevel::Info);
    // The random lines may have left a scale of 0, and the seconds below should pass with the game
    // moving. Its reply is also the newest one in the log, which the last check expects.
    console->Submit("settimescale 1");
    Run("seconds 5");
    // Takes the record through its text form and back. The error is checked before data is
    // dereferenced, and reread must outlive the reference d.
    const ParsedDataGame reread = ParseDataGame(Record());
    ASSERT_EQ(reread.error, "");
    const DataGame& d = *reread.data;
    EXPECT_TRUE(std::isfinite(d.Coin) && std::isfinite(d.Gem) && std::isfinite(d.CurrentProgressMission));
    EXPECT_TRUE(d.CurrentAge >= 0 && d.CurrentAge < 6) << d.CurrentAge;
    EXPECT_TRUE(d.BattleUnlocked >= 1 && d.BattleUnlocked <= 6) << d.BattleUnlocked;
    EXPECT_TRUE(d.LevelGacha >= 0 && d.LevelGacha < 10) << d.LevelGacha;
    EXPECT_GE(d.CurrentLevelHealth, 0.0f);
    // The game still plays: the frames run, and the log answered every line (keeping the newest).
    const int64_t frames = runner.FramesRun();
    Run("seconds 2");
    // 2 s at 60 frames a second make 120 frames.
    EXPECT_EQ(runner.FramesRun(), frames + 120);
    EXPECT_EQ(Replies(console->CurrentLogPost()).size(), CheatingConsole::MaxLogReplies);
    EXPECT_EQ(Replies(console->CurrentLogPost()).back(), "Timescale is set to 1\n");
}

// Each reply lays the whole log out again: an endless log would slow every reply and grow for good.
TEST_F(GameConsole, TheLogKeepsTheNewestRepliesAndDropsTheOldest) {
    // Fifty lines past the limit, each with its own number: replies 1 to 50 must go, so 51 is the
    // oldest one left whatever the limit is.
    const size_t count = CheatingConsole::MaxLogReplies + 50;
    for (size_t i = 1; i <= count; ++i)
        console->Submit("setcoin " + std::to_string(i));
    const std::vector<std::string> replies = Replies(console->CurrentLogPost());
    ASSERT_EQ(replies.size(), CheatingConsole::MaxLogReplies);
    EXPECT_EQ(replies.front(), "Current Coin 51\n");
    EXPECT_EQ(replies.back(), fmt::format("Current Coin {}\n", count));
    // The label must be trimmed along with the log, not just the string behind it.
    EXPECT_EQ(scene.Find("_textLogPost")->GetComponent<Label>()->Text(), console->CurrentLogPost());
}

} // namespace
} // namespace lb
