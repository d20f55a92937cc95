// The game killed right after any write: every write of a save point is captured as the file would hold
// it, and what belongs together is checked in each one, or a new run is started from it and must find
// what one uninterrupted run leaves.

#include "GameSceneFixture.h"

#include "battle/castles/Castle.h"
#include "battle/step/Game.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/ui/Button.h"
#include "save/DataManager.h"
#include "screens/BattleUI.h"
#include "screens/GachaUI.h"
#include "screens/UIManager.h"
#include "screens/UpgradeUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace lb::test {
namespace {

namespace fs = std::filesystem;
using Flag = TutorialFlag;

/// A data folder of the test's own, removed at its end.
struct Folder {
    Folder() {
        // The name joins the running test's name and the process id, so two tests, or two
        // processes running the same one, do not share a folder.
        path = fs::temp_directory_path() /
               ("lb-restart-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        // Process ids come round again, so a folder left by a run that died before its destructor
        // is emptied before use.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    /// A fresh store file named `name`, holding `record` and the tutorial steps `done`.
    std::string Store(const std::string& name, const DataGame& record, const std::vector<Flag>& done) const {
        const std::string file = (path / name).string();
        // A test may ask for the same name once per case. Without the removal the new store would
        // open on the last case's entries, and a tutorial step absent from `done` could still read
        // as stored.
        fs::remove(file);
        Prefs prefs = Prefs::Open(file);
        // Declared after `prefs`, so it ends first, while the store it refers to still exists.
        // Both are gone by the time the caller has the path and opens the file itself.
        Prefs::Batch together(prefs);
        prefs.SetString(DataManager::StorageKey, ToJsonText(record));
        for (Flag f : done)
            prefs.SetInt(std::string(TutorialManager::Keys[static_cast<size_t>(f)]), 1);
        // Set whatever `done` holds, so a store with no tutorial step done has it too.
        prefs.SetInt(std::string(TutorialManager::RatedKey), 1);
        return file;
    }
    /// A store file holding exactly `content`, as a kill leaves it.
    std::string Restore(const std::string& content) const {
        // The name is the same at each call, so a restore replaces the one before, with whatever a
        // restarted run wrote there. The run on the earlier restore must have ended by then.
        const std::string file = (path / "restart.json").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // anyone opens the path.
        std::ofstream(file, std::ios::trunc) << content;
        return file;
    }
    fs::path path;
};

/// One run of the game on the store in `file`, entered on the battle screen; with `capture`, its writes
/// are captured from its first frame on.
struct GameRun : GameSceneFixture {
    // The base constructor builds the whole scene before the hook can be set, so writes made
    // during the build are not captured. The hook goes in ahead of the two opening frames because
    // a start may already pay coins in them; without `capture` their writes go unrecorded.
    explicit GameRun(const std::string& file, bool capture = false) : GameSceneFixture(Prefs::Open(file)) {
        if (capture) CaptureWrites();
        Run(2);
    }

    // The accessors from here to Gacha() dereference what they find without a check, which is why
    // the tests assert an empty `error` before they use them.
    SceneReferences& Refs() { return SceneReferences::Instance(scene); }
    DataManager& Data() { return *Refs().Find<DataManager>(); }
    TutorialManager& Tutorial() { return *Refs().Find<TutorialManager>(); }
    template <typename T> T& Screen(NodeHandle node) { return *scene.Get(node)->GetComponent<T>(); }
    BattleUI& Battle() { return Screen<BattleUI>(parts.screen.BattleUI); }
    UpgradeUI& Upgrade() { return Screen<UpgradeUI>(parts.upgrade.UpgradeUI); }
    GachaUI& Gacha() { return Screen<GachaUI>(parts.gacha.GachaUI); }
    void Enter(UIStateBase& screen) {
        UIManager& ui = *Refs().Find<UIManager>();
        // Going through no state first makes this a real change even when `screen` is already the
        // current one.
        ui.ChangeState(nullptr);
        ui.ChangeState(&screen);
    }
    /// A tap and its press animation.
    void Tap(NodeHandle button) {
        // Click() is called on the component itself, with no screen position involved. The 15
        // frames after it are a quarter of a second.
        scene.Get(button)->GetComponent<Button>()->Click();
        Run(15);
    }
    // The added half rounds to the nearest frame: 2.5 s gives 150.5, cut to 150. Without it a
    // product a hair under a whole number would lose a frame.
    void Seconds(float s) { Run(static_cast<int>(s * 60.0f + 0.5f)); }

    /// From now on, every write as the file holds it once renamed: what a kill right after it leaves.
    const std::vector<std::string>& CaptureWrites() {
        // The hook keeps `this`, so a run must not be copied or moved once it captures. The
        // returned reference is to the live list: it grows with later writes and dies with the
        // run, so a test that restarts afterwards copies the list out first.
        scene.GetPrefs().SetBeforeRenameHook([this](const std::string& temp) {
            std::ostringstream text;
            text << std::ifstream(temp).rdbuf();
            writes.push_back(text.str());
            return true;
        });
        return writes;
    }
    // In the order written, so back() is what the disk holds last.
    std::vector<std::string> writes;
};

/// Every step of the tutorial done.
const std::vector<Flag> Veteran = {
    Flag::ClickSpawnUnit,     Flag::ClickBattle, Flag::ClickUpgrade, Flag::ClickUpgradeLevel,
    Flag::ClickCollectReward, Flag::ClickGacha,  Flag::ClickSummon,  Flag::GetRewardAfterDoneBattle};

// Text cut short makes parse() throw, which fails the test. A store without "entries" gives null,
// in which the callers' contains() finds nothing.
nlohmann::json Entries(const std::string& content) {
    return nlohmann::json::parse(content)["entries"];
}

DataGame RecordIn(const std::string& content) {
    const nlohmann::json entries = Entries(content);
    // A store not yet holding a record counts as a new player's. The check must come before the
    // lookup, since indexing a const json by a missing key is undefined.
    if (!entries.contains(DataManager::StorageKey)) return DataGame::NewPlayer();
    return *ParseDataGame(entries[DataManager::StorageKey]["text"].get<std::string>()).data;
}

bool StepIn(const std::string& content, Flag step) {
    const nlohmann::json entries = Entries(content);
    const std::string key(TutorialManager::Keys[static_cast<size_t>(step)]);
    // An absent key and a stored 0 both mean the step is not done.
    return entries.contains(key) && entries[key]["int"].get<int>() != 0;
}

TEST(Restart, AStepOfTheTutorialIsNeverStoredWithoutWhatItStandsFor) {
    const std::vector<Flag> beforeUpgrade = {Flag::ClickBattle, Flag::ClickSpawnUnit,
                                             Flag::GetRewardAfterDoneBattle, Flag::ClickUpgrade};
    const std::vector<Flag> beforeSummon = {
        Flag::ClickBattle,  Flag::ClickSpawnUnit,    Flag::GetRewardAfterDoneBattle,
        Flag::ClickUpgrade, Flag::ClickUpgradeLevel, Flag::ClickCollectReward,
        Flag::ClickGacha};
    const struct {
        const char* what;
        std::vector<Flag> done;
        Flag step;
        // `take` performs the action that completes `step`; `standsFor` tells from a stored record
        // whether its effect is there, price included. From 100 coins the food upgrade leaves 92
        // and the castle upgrade 70; the summon takes all 100 gems and leaves one card.
        std::function<void(GameRun&)> take;
        std::function<bool(const DataGame&)> standsFor;
    } cases[] = {
        {"the food upgrade", beforeUpgrade, Flag::ClickUpgradeLevel,
         [](GameRun& g) {
             g.Enter(g.Upgrade());
             g.Tap(g.Upgrade().Def()._upgradeRateFood);
         },
         [](const DataGame& r) { return r.CurrentLevelFood == 1.0f && r.Coin == 92.0f; }},
        {"the castle upgrade", beforeUpgrade, Flag::ClickUpgradeLevel,
         [](GameRun& g) {
             g.Enter(g.Upgrade());
             g.Tap(g.Upgrade().Def()._upgradeHealthCastle);
         },
         [](const DataGame& r) { return r.CurrentLevelHealth == 1.0f && r.Coin == 70.0f; }},
        {"the first summon", beforeSummon, Flag::ClickSummon,
         [](GameRun& g) {
             g.Seconds(2.0f); // the bar leads to the cards page
             g.Enter(g.Gacha());
             g.Tap(g.Gacha().Def()._gachaOneTime);
         },
         [](const DataGame& r) { return r.DataCards.size() == 1 && r.Gem == 0.0f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        DataGame record = DataGame::NewPlayer();
        record.Coin = 100.0f;
        record.Gem = 100.0f;
        GameRun game(folder.Store("prefs.json", record, c.done));
        ASSERT_EQ(game.error, "");
        // Set after the opening frames, so the writes judged are those made from `take` on.
        const std::vector<std::string>& writes = game.CaptureWrites();
        c.take(game);
        // Were the step not taken, or nothing written, the comparison below would hold for want of
        // anything to compare.
        ASSERT_TRUE(game.Tutorial().IsDone(c.step));
        ASSERT_FALSE(writes.empty());
        // The two sides must agree in each write: both absent before the action, both present
        // after it. A kill between two separate writes would otherwise leave a paid upgrade with
        // its step still open, or a closed step with nothing bought.
        for (size_t i = 0; i < writes.size(); ++i)
            EXPECT_EQ(StepIn(writes[i], c.step), c.standsFor(RecordIn(writes[i])))
                << "write " << i << " holds "
                << (StepIn(writes[i], c.step) ? "the step without what it stands for"
                                              : "what the step stands for without the step");
        // With the agreement above, this also means that the last write holds the effect.
        EXPECT_TRUE(StepIn(writes.back(), c.step));
    }
}

TEST(Restart, AnEvolveOrATravelReachesTheDiskWholeInOneWrite) {
    Folder folder;
    float evolveCost = 0.0f;
    {
        // This run serves to read the first evolve's price from the game's own config, so the
        // cases follow the price if it changes. It has a store of its own and ends with the block.
        GameRun probe(folder.Store("probe.json", DataGame::NewPlayer(), Veteran));
        evolveCost = probe.Refs()
                         .Find<ScriptTableObjectReference>()
                         ->TimelineEvolveConfig.at(0)
                         .EvolveCostAndRewards.at(0)
                         .Cost;
    }
    const struct {
        const char* what;
        int age;
        float coins;
        // A pointer to member, since the screen that owns the button is not built until the case
        // runs; `.*` resolves it there.
        NodeHandle UpgradeUIDef::*button;
        int timelineAfter, ageAfter;
        // An evolve empties the wallet, not just the price: cost + 500 ends at 0 as the exact cost
        // does. A travel starts from the last age, moves timeline 0 to 1 and age back to 0, and
        // keeps its 500 coins.
        float coinsAfter;
    } cases[] = {
        {"an evolve with coins left", 0, evolveCost + 500.0f, &UpgradeUIDef::_evolveBtn, 0, 1, 0.0f},
        {"an evolve at the price", 0, evolveCost, &UpgradeUIDef::_evolveBtn, 0, 1, 0.0f},
        {"a travel, which is free", UpgradeUI::LastAge, 500.0f, &UpgradeUIDef::_travelToNextTimelineBtn, 1, 0,
         500.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataGame record = DataGame::NewPlayer();
        record.CurrentAge = c.age;
        record.Coin = c.coins;
        GameRun game(folder.Store("prefs.json", record, Veteran));
        ASSERT_EQ(game.error, "");
        game.Enter(game.Upgrade());
        game.Upgrade().SelectTab(true);
        const std::vector<std::string>& writes = game.CaptureWrites();
        game.Tap(game.Upgrade().Def().*c.button);
        ASSERT_EQ(game.Data().Data.CurrentTimeline, c.timelineAfter);
        ASSERT_EQ(game.Data().Data.CurrentAge, c.ageAfter);
        ASSERT_FALSE(writes.empty()) << "nothing stored: a quit now undoes it";
        for (size_t i = 0; i < writes.size(); ++i) {
            const DataGame stored = RecordIn(writes[i]);
            // Writes from before the advance are passed over. One that holds the new age with the
            // old coins would let a kill there keep both the evolve and its price.
            if (stored.CurrentTimeline == c.timelineAfter && stored.CurrentAge == c.ageAfter) {
                EXPECT_EQ(stored.Coin, c.coinsAfter)
                    << "write " << i << " holds the advance with another wallet";
            }
        }
        const DataGame last = RecordIn(writes.back());
        EXPECT_EQ(last.CurrentTimeline, c.timelineAfter);
        EXPECT_EQ(last.CurrentAge, c.ageAfter);
        EXPECT_EQ(last.Coin, c.coinsAfter);
    }
}

TEST(Restart, AKillAtAnyWriteOfTheFirstBattlesCollectionPaysWhatTheCollectionPays) {
    const struct {
        float collected, pays; // a collection below the first upgrade's price is raised to 12 coins
    } cases[] = {{5.0f, BattleUI::TutorialFallbackCoins}, {20.0f, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.collected);
        Folder folder;
        // Outlives the first run, whose own list goes with it at the end of the block.
        std::vector<std::string> writes;
        {
            GameRun game(folder.Store("prefs.json", DataGame::NewPlayer(), {}));
            ASSERT_EQ(game.error, "");
            game.Tap(game.Battle().Def()._battleBtn);
            ASSERT_TRUE(Game::GetGameBegin());
            game.Tutorial().ClickSpawnUnitDone(); // the newcomer sends the first unit
            Game::AddCoinToCollect(c.collected);
            // Captured from just before the enemy castle falls, so the list covers the victory,
            // the tap that leaves the popup and the payment.
            game.CaptureWrites();
            Game::GetCastle(2)->SetHealth(0.0f);
            game.Seconds(2.5f);
            ASSERT_TRUE(game.scene.Get(game.Battle().Def()._victoryPopup)->ActiveSelf());
            game.Tap(game.Battle().Def()._backInVictoryBtn);
            game.Seconds(4.0f);
            EXPECT_EQ(game.Data().Data.Coin, c.pays) << "the collection uninterrupted";
            writes = game.writes;
        }
        ASSERT_FALSE(writes.empty());
        for (size_t i = 0; i < writes.size(); ++i) {
            // Each write gets a fresh run on a rewritten file. Whether the coins were already in
            // the record or still owed, the total must match: with 20 collected, neither 0 nor 40.
            GameRun restarted(folder.Restore(writes[i]));
            ASSERT_EQ(restarted.error, "");
            restarted.Seconds(1.0f);
            EXPECT_EQ(restarted.Data().Data.Coin, c.pays)
                << "a kill after write " << i << " of " << writes.size();
            restarted.Seconds(1.0f);
        }
    }
}

TEST(Restart, AKillAtAnyWriteOfTheFallbackForALeftFirstBattlePaysItOnce) {
    Folder folder;
    // A newcomer who sent a unit and quit in the first battle: the next start pays the fallback coins.
    std::vector<std::string> writes;
    {
        GameRun game(
            folder.Store("prefs.json", DataGame::NewPlayer(), {Flag::ClickBattle, Flag::ClickSpawnUnit}),
            true);
        // The payment falls within the constructor's opening frames, hence the capture asked for
        // there; a call to CaptureWrites() from here would come too late.
        ASSERT_EQ(game.error, "");
        EXPECT_EQ(game.Data().Data.Coin, BattleUI::TutorialFallbackCoins);
        writes = game.writes;
    }
    ASSERT_FALSE(writes.empty());
    for (size_t i = 0; i < writes.size(); ++i) {
        GameRun restarted(folder.Restore(writes[i]));
        // A write from before the payment must still lead to it, and one that holds the coins must
        // not lead to a second: twice the fallback fails as nothing does.
        EXPECT_EQ(restarted.Data().Data.Coin, BattleUI::TutorialFallbackCoins)
            << "a kill after write " << i << " of " << writes.size();
    }
}

TEST(Restart, CoinsThatLandWhileTheResultShowsArePaidAfterAKillAtThePopup) {
    Folder folder;
    const std::string file = folder.Store("prefs.json", DataGame::NewPlayer(), Veteran);
    std::string onDisk;
    {
        GameRun game(file);
        ASSERT_EQ(game.error, "");
        game.Tap(game.Battle().Def()._battleBtn);
        Game::AddCoinToCollect(20.0f);
        Game::GetCastle(2)->SetHealth(0.0f);
        game.Seconds(2.5f);
        ASSERT_TRUE(game.scene.Get(game.Battle().Def()._victoryPopup)->ActiveSelf());
        Game::AddCoinToCollect(7.0f); // a coin that was still flying when the castle fell
        // A single frame is all the late 7 coins get to reach the disk. The file is then read
        // while the run is still alive, so nothing stored at its end can help.
        game.Run(1);
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        onDisk = text.str(); // what a kill now leaves
    }
    GameRun restarted(folder.Restore(onDisk));
    ASSERT_EQ(restarted.error, "");
    // 20 collected before the castle fell and 7 after it. The popup's button was never tapped, so
    // the restart itself has to pay, within its two opening frames.
    EXPECT_EQ(restarted.Data().Data.Coin, 27.0f) << "what the collection would pay now";
}

} // namespace
} // namespace lb::test
