/*
 * Follows tutorial progress from the preferences into the manager's flags and back. The manager
 * reads the stored values when it is created, so a test has to fill the preferences before it
 * builds one. Flags are mostly read through the scene's registry, which also checks that each one
 * is forwarded from the right place. Where several starting states are compared, each gets a scene
 * of its own, so nothing stored for one case reaches the next.
 */
#include "screens/TutorialManager.h"

#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "screens/IRatePrompt.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

// Counts the openings instead of showing anything. It is a component as well as a prompt, so the
// manager can be given its node's handle.
struct RatePromptProbe : Component, IRatePrompt {
    int opened = 0;
    void OpenPopUp() override { ++opened; }
};

using Flags = std::array<bool, 8>;

// The fixture starts with an empty scene; the pointers stay null until a test calls Build, which
// leaves it time to store preferences first.
class Tutorial : public testing::Test {
protected:
    /// The registry and a tutorial manager made after `stored` is in the preferences.
    TutorialManager& Build(const std::vector<std::pair<std::string, int>>& stored = {}) {
        // Has to come before the manager is added, since values written later would not be loaded
        // into its flags.
        for (const auto& [key, value] : stored)
            scene.GetPrefs().SetInt(key, value);
        refs = &scene.CreateNode("Registry").AddComponent<SceneReferences>();
        Node& node = scene.CreateNode("TutorialManager");
        Node& rate = scene.CreateNode("RateGame");
        prompt = &rate.AddComponent<RatePromptProbe>();
        tutorial = &node.AddComponent<TutorialManager>(TutorialManagerDef{rate.Handle()});
        // The registry forwards to the manager through this handle, so ThroughRegistry depends on
        // it.
        refs->TutorialManager = node.Handle();
        return *tutorial;
    }
    /// The eight flags as the registry forwards them, in the stored order.
    Flags ThroughRegistry() const {
        return {refs->InitClickSpawnUnit(),     refs->InitClickBattle(),
                refs->InitClickUpgrade(),       refs->InitClickUpgradeLevel(),
                refs->InitClickCollectReward(), refs->InitClickGacha(),
                refs->InitClickSummon(),        refs->InitGetRewardAfterDoneBattle()};
    }

    Scene scene;
    SceneReferences* refs = nullptr;
    TutorialManager* tutorial = nullptr;
    RatePromptProbe* prompt = nullptr;
};

TEST_F(Tutorial, FreshInstallHasNothingDone) {
    Build();
    // A value-initialised array is eight times false.
    EXPECT_EQ(ThroughRegistry(), Flags{});
    EXPECT_FALSE(tutorial->CheckDoneAllTutorial());
    EXPECT_TRUE(scene.GetPrefs().All().empty()) << "loading stores nothing";
}

TEST_F(Tutorial, StoredValuesLoadAtCreation) {
    // 0 is not done; any other integer is; a text under the key is not an integer.
    scene.GetPrefs().SetString("ClickSummon", "1");
    // 7 and -1 load as done and 0 as not done; the summon step stays false because of its text,
    // and the steps with no stored value are false as well.
    Build({{"ClickSpawnUnit", 1}, {"ClickBattle", 0}, {"ClickUpgrade", 7}, {"ClickGacha", -1}});
    EXPECT_EQ(ThroughRegistry(), (Flags{true, false, true, false, false, true, false, false}));
}

TEST_F(Tutorial, EachCompletionStoresItsOwnKeyAndSurvivesARestart) {
    using Done = void (*)(TutorialManager&);
    // The rows follow the order of ThroughRegistry, because `expected[i]` is set by row number.
    // Lambdas without captures convert to the plain function pointer `Done`.
    const std::pair<Done, const char*> completions[] = {
        {[](TutorialManager& t) { t.ClickSpawnUnitDone(); }, "ClickSpawnUnit"},
        {[](TutorialManager& t) { t.ClickBattleDone(); }, "ClickBattle"},
        {[](TutorialManager& t) { t.ClickUpgradeDone(); }, "ClickUpgrade"},
        {[](TutorialManager& t) { t.ClickUpgradeLevelDone(); }, "ClickUpgradeLevel"},
        {[](TutorialManager& t) { t.ClickCollectRewardDone(); }, "ClickCollectReward"},
        {[](TutorialManager& t) { t.ClickGachaDone(); }, "ClickGacha"},
        {[](TutorialManager& t) { t.ClickSummonDone(); }, "ClickSummon"},
        {[](TutorialManager& t) { t.GetRewardAfterDoneBattleDone(); }, "GetRewardAfterDoneBattle"},
    };
    Build();
    Flags expected{};
    for (size_t i = 0; i < std::size(completions); ++i) {
        const auto& [done, key] = completions[i];
        done(*tutorial);
        done(*tutorial); // repeating rewrites the same value
        expected[i] = true;
        EXPECT_EQ(ThroughRegistry(), expected) << key;
        EXPECT_EQ(scene.GetPrefs().GetInt(key), 1) << key;
        // The preferences start empty and each step adds one key, so after row i there must be i +
        // 1 of them, even though the step was completed twice.
        EXPECT_EQ(scene.GetPrefs().All().size(), i + 1) << key << " wrote another key";
    }
    Scene restarted;
    // The preferences are handed over before the manager is created, as on a real start, so its
    // flags can come only from what was stored.
    restarted.SetPrefs(scene.GetPrefs());
    auto& again = restarted.CreateNode("TutorialManager").AddComponent<TutorialManager>();
    EXPECT_TRUE(again.CheckDoneAllTutorial());
    EXPECT_TRUE(again.InitGetRewardAfterDoneBattle());
}

TEST_F(Tutorial, AllDoneNeedsTheSevenStepsButNotTheBookkeepingFlag) {
    const std::vector<std::pair<std::string, int>> steps{
        {"ClickSpawnUnit", 1},     {"ClickBattle", 1}, {"ClickUpgrade", 1}, {"ClickUpgradeLevel", 1},
        {"ClickCollectReward", 1}, {"ClickGacha", 1},  {"ClickSummon", 1}};
    // Passes 0 to 6 leave out one step each; in the last pass, `missing` is 7, nothing is left out
    // and the answer must be true, although GetRewardAfterDoneBattle is not stored.
    for (size_t missing = 0; missing <= steps.size(); ++missing) {
        Scene fresh;
        for (size_t i = 0; i < steps.size(); ++i)
            if (i != missing) fresh.GetPrefs().SetInt(steps[i].first, 1);
        auto& manager = fresh.CreateNode("TutorialManager").AddComponent<TutorialManager>();
        EXPECT_EQ(manager.CheckDoneAllTutorial(), missing == steps.size()) << "missing step " << missing;
    }
}

// Only the value 1 counts as rated here: 0 and 2 both open the prompt. The summon step is
// completed either way.
TEST_F(Tutorial, FirstSummonOpensTheRatingPromptUnlessRated) {
    for (const int rated : {0, 1, 2}) {
        Scene fresh;
        fresh.GetPrefs().SetInt("Rated", rated);
        auto& probe = fresh.CreateNode("RateGame").AddComponent<RatePromptProbe>();
        auto& manager = fresh.CreateNode("TutorialManager").AddComponent<TutorialManager>();
        manager.SetRateGame(probe.GetNode().Handle());
        manager.ClickSummonDone();
        EXPECT_EQ(probe.opened, rated == 1 ? 0 : 1) << "Rated " << rated;
        EXPECT_TRUE(manager.InitClickSummon());
    }
    Build();
    // Replaces the handle that Build had given with an empty one.
    tutorial->SetRateGame({});
    tutorial->ClickSummonDone(); // no prompt in the scene: nothing to open, the step is still done
    EXPECT_TRUE(refs->InitClickSummon());
}

// The loaded 5 counts as done and is written back as 1. Steps without a stored value are written
// as 0, and the fallback of -1 tells that 0 from a key that is still absent.
TEST_F(Tutorial, SetupTutorialStoresTheSevenStepsAsTheyAre) {
    Build({{"ClickBattle", 5}, {"GetRewardAfterDoneBattle", 9}});
    tutorial->SetupTutorial();
    Prefs& prefs = scene.GetPrefs();
    EXPECT_EQ(prefs.GetInt("ClickBattle"), 1);
    EXPECT_EQ(prefs.GetInt("ClickSpawnUnit", -1), 0);
    EXPECT_EQ(prefs.GetInt("ClickSummon", -1), 0);
    EXPECT_EQ(prefs.GetInt("GetRewardAfterDoneBattle"), 9) << "the bookkeeping flag is left alone";
}

} // namespace
} // namespace lb
