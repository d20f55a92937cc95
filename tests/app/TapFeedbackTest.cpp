// Every tap that does nothing says why, and a card's level-up has its moment: the whole game scene,
// tapped through the scripted sessions' click paths, read back through the toast and the dump.

#include "presentation/TapFeedback.h"
#include "app/assembly/GameScene.h"
#include "app/session/ScriptRunner.h"
#include "config/SceneReferences.h"
#include "platform/core/Clock.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/system/DesktopSettings.h"
#include "platform/ui/UiSystem.h"
#include "save/DataManager.h"
#include "screens/TutorialManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace lb {
namespace {

// These snippets end in a newline so that further steps can be appended, and the second of waiting
// lets the screen change finish before the next click.
constexpr const char* ToUpgrades = "click _upgradeBtn\nseconds 1\n";
constexpr const char* ToCards = "click _gachaBtn\nseconds 1\n";
constexpr const char* ToShop = "click _shopBtn\nseconds 1\n";

/// The whole game with the tutorial done but for `withoutFlag` ("" for a veteran), below the loading bar.
struct Game {
    // A constructor cannot use the ASSERT macros, so the build's result is kept in the error field
    // for the test to check first. The tutorial flags are written before the scene is built, so
    // the build and the first frames already find them.
    explicit Game(std::string_view withoutFlag = "") {
        // The key named by the caller is left unset, which makes that step the pending one. An
        // empty name matches no key here, so the tutorial counts as finished.
        for (std::string_view key : TutorialManager::Keys)
            if (key != withoutFlag) scene.GetPrefs().SetInt(std::string(key), 1);
        scene.GetPrefs().SetInt(std::string(TutorialManager::RatedKey), 1);
        scene.AddSystem<UiSystem>();
        error = BuildGameScene(scene, parts);
        if (Node* loading = scene.Get(parts.LoadingGame)) loading->SetActive(false);
        data = FindComponentInScene<DataManager>(scene);
        feedback = SceneReferences::Instance(scene).Find<TapFeedback>();
        Run("frames 2");
    }
    // This must return void, because a failed ASSERT leaves its function with a bare return. The
    // test is then marked as failed, but the caller carries on with its next line.
    void Run(const std::string& script) {
        const ScriptResult result = runner.Run(script, "s.txt");
        ASSERT_TRUE(result.ok) << result.message;
    }
    /// The toast's label as a dump shows it: its text while it is up, else "".
    std::string DumpedToast() const {
        const nlohmann::ordered_json dump = runner.Dump();
        std::string text;
        bool shown = false;
        // The toast and its label are separate nodes, so both are collected first and joined after
        // the loop; the order of the nodes in the dump does not matter. The label can still hold
        // its old text while the toast is hidden.
        for (const auto& [path, node] : dump["nodes"].items()) {
            if (path.ends_with("/_toast")) shown = node["active"].get<bool>();
            if (path.ends_with("/_textToast")) text = node["text"].get<std::string>();
        }
        return shown ? text : "";
    }

    GameSceneParts parts; // outlives the scene
    Scene scene;
    // Members are built in the order of their declaration: the input system needs the scene, and
    // the script runner needs both. Moving these lines would hand out references to objects not
    // yet built.
    Input* input = &scene.AddSystem<Input>();
    ScriptRunner runner{scene, *input};
    std::string error;
    DataManager* data = nullptr;
    TapFeedback* feedback = nullptr;
};

struct TapCase {
    const char* what;
    std::function<void(DataManager&, Scene&)> before; // the wallet and record for the tap
    std::string taps;
    // Matched as a part of the shown text, so a case may leave out an amount it does not care
    // about.
    const char* line; // the toast after the last tap; "" for none
    int refusals;
};

// Puts the claim count at 2 and the last claim at the present moment, so the full wait is still
// ahead and the offer answers with 12h 0m.
void SpentGemWindow(DataManager& data, Scene& scene) {
    data.Data.CurrentGemGetByRewardAds = 2;
    scene.GetPrefs().SetString("LastTimeGetGemReward", FormatLocalIso8601(SystemClock().Now()));
}

TEST(TapFeedback, EveryRefusedTapSaysWhyAndASuccessfulOneSaysNothing) {
    const auto none = [](DataManager&, Scene&) {};
    const auto rich = [](DataManager& d, Scene&) {
        d.Data.Coin = 100000;
        d.Data.Gem = 5000;
    };
    // The inner function is stored and called later, after this call has returned, so it must copy
    // the number of pieces. With 0 pieces the card lacks 2, and with exactly 2 the upgrade goes
    // through.
    const auto ownedCard = [](int pieces) {
        return [pieces](DataManager& d, Scene&) {
            d.Data.DataCards = {DataCard(0)};
            d.Data.DataCards[0].Piece = pieces;
        };
    };
    const std::string openCard = std::string(ToCards) + "click GachaUI/Card0\nframes 2\n";
    // Where the wallet is left as it was, it is empty, so the shortage named is the whole price: 8
    // coins for the food rate, 100 gems for one summon and 950 for ten.
    const TapCase cases[] = {
        {"a unit without its food", none, "click BattleUI/_battleBtn\nseconds 1\nclick BattleUI/_cardOne\n",
         "Need 3 more food", 1},
        {"the food rate without the coins", none,
         std::string(ToUpgrades) + "click UpgradeUI/_upgradeRateFood\n", "Need 8 more coins", 1},
        {"the castle without the coins", none,
         std::string(ToUpgrades) + "click UpgradeUI/_upgradeHealthCastle\n", "more coins", 1},
        {"slot two without the coins", none,
         std::string(ToUpgrades) + "click UpgradeUI/_unlockCharacterTwo\n", "more coins", 1},
        {"the evolve without the coins", none,
         std::string(ToUpgrades) + "click UpgradeUI/_tabEvolution\nframes 2\nclick UpgradeUI/_evolveBtn\n",
         "more coins", 1},
        {"one summon without the gems", none, std::string(ToCards) + "click GachaUI/_gachaOneTime\n",
         "Need 100 more gems", 1},
        {"ten summons without the gems", none, std::string(ToCards) + "click GachaUI/_gachaTenTime\n",
         "Need 950 more gems", 1},
        {"a spent free-gem offer", SpentGemWindow,
         std::string(ToShop) + "click ShopUI/_cardPurchaseShops[0]/_purchaseBtn\n",
         "Free gems again in 12h 0m", 1},
        {"a card upgrade without the pieces", ownedCard(0), openCard + "click _upgradeCardBtn\n",
         "Need 2 more pieces", 1},
        {"a task not done yet", none, "click BattleUI/_missionUI\n", "Finish the task to collect its gems",
         1},
        // Successes: nothing refused, and only a level-up speaks.
        {"the food rate bought", rich,
         std::string(ToUpgrades) +
             "click UpgradeUI/_tabUpgrades\nframes 2\nclick UpgradeUI/_upgradeRateFood\n",
         "", 0},
        {"one summon made", rich, std::string(ToCards) + "click GachaUI/_gachaOneTime\n", "", 0},
        {"a card upgraded", ownedCard(2), openCard + "click _upgradeCardBtn\n", "reached Level 2!", 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        Game game; // each case on a game of its own
        ASSERT_EQ(game.error, "");
        ASSERT_NE(game.feedback, nullptr);
        // The record is changed after the game is built and before the first tap, so the taps meet
        // the new wallet without a reload.
        c.before(*game.data, game.scene);
        // The 0.3 s lets the toast come up while it is still well inside its life; the 2.5 s
        // further down outlast it.
        game.Run(c.taps + "seconds 0.3");
        EXPECT_EQ(game.feedback->RefusalCount(), c.refusals);
        const std::string shown = game.feedback->ShownLine();
        if (std::string(c.line).empty())
            EXPECT_EQ(shown, "");
        else
            EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
        EXPECT_EQ(game.DumpedToast(), shown) << "a dump reads what the player reads";
        game.Run("seconds 2.5");
        EXPECT_EQ(game.feedback->ShownLine(), "") << "the line goes away by itself";
    }
}

TEST(TapFeedback, TapsTheTutorialRefusesStaySilent) {
    // At the summon step only the single summon answers; the ten-summon and the odds do nothing.
    Game game("ClickSummon");
    ASSERT_EQ(game.error, "");
    game.Run(std::string(ToCards) +
             "click GachaUI/_gachaTenTime\nclick GachaUI/_openSummoningRateVisual\nseconds 0.3");
    // The count is checked as well as the text: a refusal that was counted but not shown would
    // still be wrong here.
    EXPECT_EQ(game.feedback->RefusalCount(), 0);
    EXPECT_EQ(game.feedback->ShownLine(), "");
}

// The player's reduced motion, set as the settings page sets it: a refused unit card neither dips nor
// shakes, and still says why.
TEST(TapFeedback, UnderReducedMotionARefusedTapStillSaysWhyWithoutMoving) {
    // The pass with full motion is the control: it shows that the measuring below does notice a
    // moving card, so the zero under reduced motion means something.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Game game;
        ASSERT_EQ(game.error, "");
        DesktopSettings& settings = game.scene.AddSystem<DesktopSettings>(SettingsFile{}, nullptr);
        Settings s = settings.Get();
        s.reducedMotion = reduced;
        settings.Change(s);
        game.Run("click BattleUI/_battleBtn\nseconds 1");
        Node* card = game.scene.Find("BattleUI/_cardOne");
        ASSERT_NE(card, nullptr);
        std::vector<std::pair<Node*, Vec2>> rest;
        // The card and all its descendants are recorded, since the shake may move a child and
        // leave the card itself in place. A lambda cannot name itself, hence the std::function
        // that it captures by reference.
        const std::function<void(Node&)> gather = [&](Node& n) {
            rest.emplace_back(&n, n.Position());
            for (Node* child : n.Children())
                gather(*child);
        };
        gather(*card);
        game.Run("click BattleUI/_cardOne");
        float moved = 0.0f;
        // The positions are sampled after every frame, because a dip and shake end where they
        // began and a single look at the end could find nothing.
        for (int frame = 0; frame < 40; ++frame) {
            game.Run("frames 1");
            for (const auto& [node, at] : rest)
                moved = std::max(
                    {moved, std::fabs(node->Position().x - at.x), std::fabs(node->Position().y - at.y)});
        }
        // An exact comparison works because an untouched position is the same float as the one
        // recorded, so the difference is exactly 0.
        if (reduced)
            EXPECT_EQ(moved, 0.0f);
        else
            EXPECT_GT(moved, 5.0f) << "the dip and the shake";
        EXPECT_NE(game.feedback->ShownLine().find("Need 3 more food"), std::string::npos);
    }
}

} // namespace
} // namespace lb
