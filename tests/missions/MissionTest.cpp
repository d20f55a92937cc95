// Missions as the battle screen's panel shows them: counting, stored progress, the reward paid once,
// the daily order, and the content checks that keep the tutorial and the daily cycle finishable.

#include "ContentFolder.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "missions/IMissionScreen.h"
#include "missions/MissionManager.h"
#include "missions/MissionUI.h"
#include "platform/files/Catalogue.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "presentation/CoinCollectAnimation.h"
#include "save/DataManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace lb {
namespace {

// The length of one frame, which Seconds uses to turn a time into a number of frames.
constexpr float Frame = 1.0f / 60.0f;

/// The battle screen and the tutorial as the missions see them.
struct ScreenAndTutorial : Component, IMissionScreen, ITutorialFlags, ITutorialCollectStep, IClickHereHint {
    std::string heading;
    int gachaHandOvers = 0;
    bool collectDone = false;
    bool hintShown = true;
    void UpdateMissionIndex(int index) override {
        // The index is shown as it comes, counted from 0, so the first entry of the daily list
        // reads "0/5".
        heading = collectDone ? "Daily Tasks " + std::to_string(index) + "/5" : "Beginner Task";
    }
    void UpdateTutorialGacha() override { ++gachaHandOvers; }
    // As the tutorial does: the step is a stored flag.
    void ClickCollectRewardDone() override {
        collectDone = true;
        // Written to the same prefs as the "datagame" record, which is what lets one write hold
        // both the step and the gems.
        GetScene().GetPrefs().SetInt("ClickCollectReward", 1);
    }
    void SetActiveClickHereAnimation(Vec2, bool active) override { hintShown = active; }
    bool InitClickBattle() const override { return true; }
    bool InitClickSpawnUnit() const override { return true; }
    bool InitClickUpgrade() const override { return true; }
    bool InitClickUpgradeLevel() const override { return true; }
    // This answer and the next two turn true only with the collected reward; the others count as
    // done from the start.
    bool InitClickCollectReward() const override { return collectDone; }
    bool InitClickGacha() const override { return collectDone; }
    bool InitClickSummon() const override { return collectDone; }
    bool InitGetRewardAfterDoneBattle() const override { return true; }
};

// Missions pay 10 gems unless told otherwise, and the totals expected below rest on that.
MissionDef Def(MissionKind kind, std::string name, float target, int gems = 10) {
    MissionDef m;
    m.Kind = kind;
    m.NameMission = std::move(name);
    m.TargetOfMission = target;
    m.GemReward = gems;
    return m;
}

MissionContent FiveDaily() {
    MissionContent c;
    c.Beginner = Def(MissionKind::PerformAnUpgrade, "Buy an upgrade", 1, 150);
    // A reward of 150 stands apart from the 10 of the daily missions, so a total shows which of
    // them were paid.
    c.DailyMission = {Def(MissionKind::CollectionCoin, "Collect coins", 100),
                      Def(MissionKind::SpawnUnitAnyMission, "Send units", 10),
                      Def(MissionKind::KillUnitMission, "Defeat enemies", 3),
                      Def(MissionKind::ProduceFoodMission, "Produce food", 2),
                      Def(MissionKind::SpawnUnitSpecificMission, "Send", 2)};
    // The unit is chosen by type and its name is added to the line: "Send" becomes "Send Slinger"
    // through the age's Units[1].
    c.DailyMission[4].UnitType = EnemyType::Medium;
    return c;
}

// Builds the panel, the manager and the objects they refer to. A test raises an event on constant,
// the manager counts it into data, the panel's label shows it, and Tap collects a finished
// mission.
class Missions : public testing::Test {
protected:
    Scene scene;
    DataManager* data = nullptr;
    Constant* constant = nullptr;
    ScreenAndTutorial* host = nullptr;
    MissionUI* panel = nullptr;
    MissionManager* manager = nullptr;
    NodeHandle name, gemCounter;

    /// `collected`: the player is past the tutorial's collect step.
    void Build(MissionContent content, bool collected = false) {
        // One node carries the data, the events, the tables and the host, so a single handle
        // serves for all these references.
        Node& refsNode = scene.CreateNode("SceneReferences");
        auto& refs = refsNode.AddComponent<SceneReferences>();
        data = &refsNode.AddComponent<DataManager>();
        constant = &refsNode.AddComponent<Constant>();
        auto& tables = refsNode.AddComponent<ScriptTableObjectReference>();
        AgeConfig age;
        // Index 1 is the slot that EnemyType::Medium leads to.
        age.Units[1].UnitName = "Slinger";
        EvolveConfig timeline;
        timeline.AgeConfigs = {age};
        tables.TimelineEvolveConfig = {timeline};
        host = &refsNode.AddComponent<ScreenAndTutorial>();
        // Has to be set before the frames at the end of Build, because the manager asks for it
        // when it picks the beginner or a daily mission.
        host->collectDone = collected;
        refs.DataManager = refs.Constant = refs.ScriptTableObjectReference = refs.TutorialManager =
            refs.UIManager = refsNode.Handle();

        Node& canvas = CreateCanvas(scene, "CanvasUI").GetNode();
        gemCounter = CreateRect(canvas, {"GemCounter", {1, 1}, {1, 1}}).Handle();
        Node& burst = CreateRect(canvas, {"Burst"});
        CoinCollectAnimationDef burstDef;
        for (int i = 0; i < 4; ++i)
            burstDef.CoinVisual.push_back(CreateImage(burst, {{"Gem"}}).GetNode().Handle());
        // The gems fly to the counter, and the reward is stored only when they have landed.
        burstDef._targetEndingPosition = gemCounter;
        burst.AddComponent<CoinCollectAnimation>(burstDef);
        burst.SetActive(false);

        Node& panelNode = CreateImage(canvas, {{"_missionUI"}}).GetNode();
        panelNode.AddComponent<Button>();
        MissionUIDef ui;
        name = ui._textNameMission = CreateLabel(panelNode, {{"_textNameMission"}}).GetNode().Handle();
        ui._textReward = CreateLabel(panelNode, {{"_textReward"}}).GetNode().Handle();
        ui._collectReward = panelNode.Handle();
        ui._gemCollectionAnimation = burst.Handle();
        ui.screen = refsNode.Handle();
        panel = &panelNode.AddComponent<MissionUI>(ui);

        Node& managerNode = scene.CreateNode("MissionManager");
        // Comes after the panel, whose handle it takes.
        manager = &managerNode.AddComponent<MissionManager>(
            MissionManagerDef{std::move(content), panelNode.Handle(), refsNode.Handle(), false});
        refs.MissionManager = managerNode.Handle();
        Seconds(0.2f); // past the manager's delayed start
    }

    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.2 s gives 12 frames and 2 s gives 120.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            scene.RunFrame(Frame);
    }
    // The type needs its namespace here, because inside the fixture Label means this method.
    std::string Label(NodeHandle label) { return scene.Get(label)->GetComponent<lb::Label>()->Text(); }
    void Tap() {
        // A tap on an unfinished mission pays nothing but still lets two seconds pass.
        panel->GetNode().GetComponent<Button>()->Click();
        Seconds(2.0f); // the gems land
    }
    /// The record as the next start would read it.
    nlohmann::json Stored() { return nlohmann::json::parse(scene.GetPrefs().GetString("datagame", "{}")); }
    /// Plays the beginner mission through: the upgrade, then the tap.
    void CollectBeginner() {
        // The beginner's target is 1, so a single event completes it.
        constant->EventOnPerformAnUpgrade.Raise();
        Tap();
    }
};

// The task's line is written again in a new language at the next frame, its progress kept.
TEST_F(Missions, TheTaskLineFollowsAChangeOfLanguage) {
    Build(FiveDaily());
    constant->EventOnPerformAnUpgrade.Raise();
    // The language holds for the whole process; the switch back to English below also keeps the
    // later tests' texts right.
    SetLanguage("de");
    Seconds(0.1f);
    EXPECT_EQ(Label(name), "Kauf eine Verbesserung 1/1");
    SetLanguage("en");
    Seconds(0.1f);
    EXPECT_EQ(Label(name), "Buy an upgrade 1/1");
}

TEST_F(Missions, TheBeginnerRewardStoresTheStepOnlyWithItsGemsThenTheDailyListStartsAtOne) {
    Build(FiveDaily());
    ASSERT_TRUE(manager->CurrentMissionIsBeginner());
    EXPECT_EQ(host->heading, "Beginner Task");
    EXPECT_EQ(Label(name), "Buy an upgrade 0/1");

    constant->EventOnPerformAnUpgrade.Raise();
    // No frame has run since the event: the count reaches the label within Raise itself.
    EXPECT_EQ(Label(name), "Buy an upgrade 1/1");
    EXPECT_TRUE(panel->IsWaitingForCollection());

    // Clicks directly, since Tap would run past the burst that the next checks look into.
    panel->GetNode().GetComponent<Button>()->Click();
    // Mid-burst: no step stored, no gems stored.
    Seconds(0.3f);
    EXPECT_FALSE(host->collectDone);
    // The default of 0 also covers a record that has not been written yet.
    EXPECT_EQ(Stored().value("Gem", 0.0f), 0.0f);
    EXPECT_FALSE(host->hintShown);
    Seconds(2.0f);
    EXPECT_TRUE(host->collectDone);
    EXPECT_FLOAT_EQ(Stored()["Gem"].get<float>(), 150.0f);
    // The daily list is entered at index 1, not 0, so "Send units" follows the beginner mission
    // and "Collect coins" comes last in the round.
    EXPECT_EQ(Stored()["CurrentMission"], 1);
    EXPECT_EQ(host->gachaHandOvers, 1);
    EXPECT_EQ(host->heading, "Daily Tasks 1/5");
    EXPECT_EQ(manager->CurrentMission(), manager->DailyMission()[1].get());
    EXPECT_EQ(Label(name), "Send units 0/10");
}

TEST_F(Missions, TheBeginnerGemsAndTheirStepReachTheDiskInOneWrite) {
    // The process id keeps two runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lb-missions-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Has to come before Build, so that the manager and the data work on prefs backed by a file
    // from their first frame.
    scene.SetPrefs(Prefs::Open((folder / "prefs.json").string()));
    Build(FiveDaily());
    // Every write as a kill right after it would leave it: the gems are never there without the step,
    // nor the step without the gems.
    std::vector<std::pair<bool, bool>> writes; // gems stored, step stored
    // The hook receives the path of the new content before it takes the real file's place, so each
    // write can be examined on its own, including those a later one would cover.
    scene.GetPrefs().SetBeforeRenameHook([&](const std::string& temp) {
        const auto stored = nlohmann::json::parse(std::ifstream(temp));
        const auto& entries = stored["entries"];
        // The record is JSON kept as text inside the prefs' JSON, hence the second parse. The
        // check for the key comes first because reading a missing key of a const object is
        // undefined.
        const bool gems =
            entries.contains("datagame") &&
            nlohmann::json::parse(entries["datagame"]["text"].get<std::string>()).value("Gem", 0.0f) ==
                150.0f;
        writes.emplace_back(gems, entries.contains("ClickCollectReward"));
        return true;
    });
    CollectBeginner();
    // With no writes the loop below would pass without checking a thing.
    ASSERT_FALSE(writes.empty());
    for (const auto& [gems, step] : writes)
        EXPECT_EQ(gems, step) << "a write holds "
                              << (gems ? "the gems without the step" : "the step without the gems");
    // The loop also accepts writes that hold neither, so the last one has to show that both did
    // arrive.
    EXPECT_EQ(writes.back(), std::make_pair(true, true));
    std::filesystem::remove_all(folder);
}

TEST_F(Missions, ACompletedRewardIsPaidOnceAndItsEventsNoLongerCount) {
    Build(FiveDaily());
    CollectBeginner();
    // Ten units meet the target of 10 exactly and complete the mission at index 1.
    for (int i = 0; i < 10; ++i)
        constant->EventOnSpawnUnit.Raise(EnemyType::Small);
    Tap();
    Tap(); // the next mission is not complete: nothing
    // The beginner's 150 and one daily 10; a second payment would make it 170.
    EXPECT_FLOAT_EQ(data->Data.Gem, 160.0f);
    EXPECT_EQ(data->Data.CurrentMission, 2);

    // Mission 1 is collected: its event reaches nobody, and the kill mission's stored progress stays.
    constant->EventOnSpawnUnit.Raise(EnemyType::Small);
    EXPECT_FLOAT_EQ(data->Data.CurrentProgressMission, 0.0f);
    // The spawn mission has unsubscribed, and the kill mission that is now current doesn't listen
    // to this event.
    EXPECT_EQ(constant->EventOnSpawnUnit.Count(), 0u);
}

TEST_F(Missions, RestoredProgressShowsAtOnceAndACompleteOneCollectsOnce) {
    // A player past the tutorial with 3 of 10 sent: the panel shows 3 before anything is sent.
    Build(FiveDaily(), true);
    // Writing the record and calling InitMission again takes the place of loading a saved game.
    data->Data.CurrentMission = 1;
    data->Data.CurrentProgressMission = 3.0f;
    manager->InitMission();
    Seconds(0.5f);
    EXPECT_EQ(Label(name), "Send units 3/10");
    constant->EventOnSpawnUnit.Raise(EnemyType::Large);
    EXPECT_EQ(Label(name), "Send units 4/10");
    EXPECT_FLOAT_EQ(data->Data.CurrentProgressMission, 4.0f);

    // Restored already complete: pulses at once, pays once, and then listens no more (also when its
    // turn comes round again it is subscribed once).
    data->Data.CurrentProgressMission = 12.0f;
    manager->InitMission();
    // The second call is there to catch a double subscription: with two listeners one unit would
    // count twice.
    manager->InitMission();
    Seconds(0.5f);
    // The stored 12 is past the target of 10 and still counts as complete.
    EXPECT_TRUE(panel->IsWaitingForCollection());
    EXPECT_EQ(constant->EventOnSpawnUnit.Count(), 1u);
    Tap();
    // Only the daily reward, because this player was built past the beginner mission and starts
    // with no gems.
    EXPECT_FLOAT_EQ(data->Data.Gem, 10.0f);
    EXPECT_EQ(constant->EventOnSpawnUnit.Count(), 0u);
    EXPECT_EQ(constant->EventOnKillUnit.Count(), 1u); // the kill mission is current now
}

TEST_F(Missions, TheDailyListCyclesInOrderAndWrapsToZero) {
    Build(FiveDaily());
    CollectBeginner();
    // Begins with the entry at index 1, where the beginner mission hands over, so index 0 ends the
    // round.
    const std::vector<std::string> names = {"Send units 0/10", "Defeat enemies 0/3", "Produce food 0/2",
                                            "Send Slinger 0/2", "Collect coins 0/100"};
    const std::vector<std::string> headings = {"Daily Tasks 1/5", "Daily Tasks 2/5", "Daily Tasks 3/5",
                                               "Daily Tasks 4/5", "Daily Tasks 0/5"};
    // The index is a place in names, not in DailyMission: case 0 completes entry 1 and the default
    // completes entry 0, where one event of 100 coins is enough.
    auto finish = [this](size_t index) {
        switch (index) {
        case 0:
            for (int i = 0; i < 10; ++i)
                constant->EventOnSpawnUnit.Raise(EnemyType::Small);
            break;
        case 1:
            for (int i = 0; i < 3; ++i)
                constant->EventOnKillUnit.Raise(UnitType::Melee);
            break;
        case 2:
            for (int i = 0; i < 2; ++i)
                constant->EventOnProduceFood.Raise();
            break;
        case 3:
            for (int i = 0; i < 2; ++i)
                constant->EventOnSpawnUnit.Raise(EnemyType::Medium);
            break;
        default:
            constant->EventOnEarnCoin.Raise(100.0f);
            break;
        }
    };
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Label(name), names[i]);
        EXPECT_EQ(host->heading, headings[i]);
        finish(i);
        Tap();
    }
    // After entry 0 the list goes on to entry 1 as on the first round, and the beginner task does
    // not return.
    EXPECT_EQ(host->heading, "Daily Tasks 1/5");
    // 150 for the beginner mission and five times 10 for the round.
    EXPECT_FLOAT_EQ(data->Data.Gem, 200.0f);
}

TEST_F(Missions, EachKindCountsOnlyItsOwnEvents) {
    MissionContent c = FiveDaily();
    MissionDef ranged = Def(MissionKind::KillUnitMission, "Defeat archers", 5);
    // KillUnit narrows the count to one unit type; the mission called any leaves it at its default
    // and counts them all.
    ranged.KillUnit = static_cast<int>(UnitType::Ranged);
    MissionDef any = Def(MissionKind::KillUnitMission, "Defeat enemies", 5);
    MissionDef slot = Def(MissionKind::SpawnUnitSpecificMission, "Send", 5);
    slot.UnitType = EnemyType::Medium;
    c.DailyMission = {ranged, any, slot, Def(MissionKind::CollectionCoin, "Collect coins", 100)};
    Build(c, true);
    // Sends the same five events to whichever mission is current, so a difference in the result
    // comes from the mission alone. No target is reached, so the index stays where it was put.
    auto run = [this](int index) {
        data->Data.CurrentMission = index;
        // Cleared before InitMission, which would otherwise restore what the run before had
        // counted.
        data->Data.CurrentProgressMission = 0.0f;
        manager->InitMission();
        constant->EventOnKillUnit.Raise(UnitType::Melee);
        constant->EventOnKillUnit.Raise(UnitType::Ranged);
        constant->EventOnSpawnUnit.Raise(EnemyType::Small);
        constant->EventOnSpawnUnit.Raise(EnemyType::Medium);
        constant->EventOnEarnCoin.Raise(37.6f);
        return data->Data.CurrentProgressMission;
    };
    EXPECT_FLOAT_EQ(run(0), 1.0f); // only the ranged kill
    EXPECT_FLOAT_EQ(run(1), 2.0f); // every kill
    EXPECT_FLOAT_EQ(run(2), 1.0f); // only slot two
    EXPECT_FLOAT_EQ(run(3), 37.6f);
    // Only the label drops the fraction; the stored progress keeps 37.6, so parts of a coin still
    // add up.
    EXPECT_EQ(Label(name), "Collect coins 37/100"); // whole coins in the short form
}

TEST_F(Missions, AnIndexPastAShorterListStartsTheCycleAgain) {
    Build(FiveDaily(), true);
    // The list has five entries, 0 to 4. An index of 9 goes back to 0 and is not wrapped to 9 % 5
    // = 4.
    data->Data.CurrentMission = 9;
    manager->InitMission();
    EXPECT_EQ(data->Data.CurrentMission, 0);
    EXPECT_EQ(manager->CurrentMission(), manager->DailyMission()[0].get());
}

TEST(MissionContentFile, ShippedContentLoadsAndFaultsNameTheirField) {
    std::string error;
    const std::optional<MissionContent> shipped = LoadMissionContent(AssetPath("data"), error);
    // An assert, since the next line dereferences the content; a failure prints the loader's own
    // message.
    ASSERT_TRUE(shipped) << error;
    EXPECT_GE(shipped->Beginner.GemReward, SingleSummonGems);

    // Each row breaks a single rule of the shipped file and names the field the message has to
    // mention. The last one adds an unknown key, so a misspelt field is refused and not ignored.
    const struct {
        const char* change; // a JSON patch applied to the shipped file
        const char* field;
    } cases[] = {
        {R"([{"op":"replace","path":"/Beginner/GemReward","value":99}])", "Beginner.GemReward"},
        {R"([{"op":"replace","path":"/Beginner/Kind","value":"ProduceFoodMission"}])", "Beginner.Kind"},
        {R"([{"op":"replace","path":"/DailyMission/1/Kind","value":"PerformAnUpgrade"}])",
         "DailyMission[1].Kind"},
        {R"([{"op":"replace","path":"/DailyMission/2/KillUnit","value":5}])", "DailyMission[2].KillUnit"},
        {R"([{"op":"replace","path":"/DailyMission/0/TargetOfMission","value":0}])",
         "DailyMission[0].TargetOfMission"},
        {R"([{"op":"replace","path":"/DailyMission","value":[]}])", "DailyMission"},
        {R"([{"op":"add","path":"/DailyMission/0/Colour","value":1}])", "Colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A new folder for each case, so one row's change does not leak into the next.
        test::ContentFolder folder("missions");
        const auto path = folder.Path() / MissionsFile;
        // The stream is a temporary and is closed when the statement ends, before the same path is
        // opened for writing.
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(path));
        // A replace whose path is missing throws, so a row that no longer fits the shipped file
        // fails here and not unnoticed.
        doc = doc.patch(nlohmann::json::parse(c.change));
        // This temporary stream also closes at the semicolon, so the text is on disk when the
        // loader reads it.
        std::ofstream(path) << doc.dump(2);
        std::string fault;
        EXPECT_FALSE(LoadMissionContent(folder.Path().string(), fault));
        // Someone editing the content needs both the file and the field, so the message is
        // searched for each.
        EXPECT_NE(fault.find(MissionsFile), std::string::npos) << fault;
        EXPECT_NE(fault.find(c.field), std::string::npos) << fault;
    }
}

} // namespace
} // namespace lb
