// The upgrade screen as the game lays it out, on the small battlefield of the battle tests: two
// timelines of six ages, the tutorial flags, the screen machine and a rating prompt that counts.
#include "app/layouts/UpgradeLayout.h"

#include "battle/BattleFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/CharacterUnlock.h"
#include "screens/IRatePrompt.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/UpgradeUI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lb::test {
namespace {

// Takes the place of the rating window. The layout is given this node, and the count shows how
// often the screen asked for a rating.
struct RatePromptProbe : Component, IRatePrompt {
    int opened = 0;
    void OpenPopUp() override { ++opened; }
};

// The price of leaving each age, by index. The last age has no successor, so its 0 is a filler; a
// test relies on the age check and not on the price to stop an evolve there.
constexpr std::array<float, 6> Costs{2000, 7500, 25000, 90000, 300000, 0};

class UpgradeScreenTest : public testing::Test, public BattleFixture {
protected:
    // Builds the content first, then the tutorial, the rating prompt and the screen machine with
    // their references, and the upgrade screen last, since the layout and its first frames look
    // for what was registered before them.
    UpgradeScreenTest() {
        auto* tables = scene.Get(SceneReferences::Instance(scene).ScriptTableObjectReference)
                           ->GetComponent<ScriptTableObjectReference>();
        EvolveConfig timeline = tables->TimelineEvolveConfig[0];
        // The timeline and the age are both copies. The age has to be one, because clearing the
        // list below destroys the element it came from.
        AgeConfig age = timeline.AgeConfigs[0];
        age.BaseRateAddingFood = 0.18f;
        timeline.AgeConfigs.clear();
        for (int i = 0; i < UpgradeUI::AgeCount; ++i) {
            age.AssetName = "Age" + std::to_string(i);
            age.Name = "Age " + std::to_string(i);
            age.Icon = "icon_age_" + std::to_string(i);
            // The second unit's name carries the age's number, so a test can tell from the label
            // which age the screen is showing.
            age.Units[1].UnitName = "Slinger " + std::to_string(i);
            timeline.AgeConfigs.push_back(age);
            timeline.EvolveCostAndRewards.push_back({Costs[static_cast<size_t>(i)], 100.0f * (i + 1)});
        }
        // Both timelines have the same content but for the first age of the second, whose own name
        // shows which timeline a label was read from.
        tables->TimelineEvolveConfig = {timeline, timeline};
        tables->TimelineEvolveConfig[1].AgeConfigs[0].AssetName = "LaterAge0";
        tables->TimelineEvolveConfig[1].AgeConfigs[0].Name = "Later Age 0";

        SceneReferences& refs = SceneReferences::Instance(scene);
        tutorial = &scene.CreateNode("TutorialManager").AddComponent<TutorialManager>();
        refs.TutorialManager = tutorial->GetNode().Handle();
        Node& rate = scene.CreateNode("RateGame");
        prompt = &rate.AddComponent<RatePromptProbe>();
        hint = scene.CreateNode("ClickHere").Handle();
        UIManagerDef uiDef;
        uiDef.ClickHereAnimation = hint;
        ui = &scene.CreateNode("UIManager").AddComponent<UIManager>(uiDef);
        refs.UIManager = ui->GetNode().Handle();
        const UpgradeScreen built = BuildUpgradeScreen(scene, {.rateGame = rate.Handle()});
        screenNode = built.UpgradeUI;
        upgrade = scene.Get(screenNode)->GetComponent<UpgradeUI>();
        d = &upgrade->Def();
        constant->EventOnPerformAnUpgrade.Add([this] { ++upgradeEvents; });
        // Battle 3 differs from the 1 that an evolve or a travel sets, so a reset can be seen.
        data->Data.CurrentBattle = data->Data.BattleUnlocked = 3;
        Frames(2);
    }

    void Done(TutorialFlag flag) { tutorial->Done(flag); }
    // Leaving first makes the entry happen anew even when the page is already open; tests that
    // change the record directly depend on this to have it read again.
    void Enter() {
        ui->ChangeState(nullptr);
        ui->ChangeState(upgrade);
    }
    /// A tap on a control and its 0.15 s press animation.
    void Tap(NodeHandle button) {
        scene.Get(button)->GetComponent<Button>()->Click();
        Frames(12);
    }
    // Asks about the node together with its parents, so a node switched on inside a hidden group
    // counts as not shown.
    bool Shown(NodeHandle node) const { return scene.Get(node)->ActiveInHierarchy(); }
    std::string Text(NodeHandle label) const { return scene.Get(label)->GetComponent<Label>()->Text(); }
    // Reads the saved record back from the preferences instead of the live one, so a purchase that
    // forgot to save would be noticed.
    nlohmann::json Stored() { return nlohmann::json::parse(scene.GetPrefs().GetString("datagame")); }
    void Coins(float coins) { data->Data.Coin = coins; }

    TutorialManager* tutorial = nullptr;
    RatePromptProbe* prompt = nullptr;
    NodeHandle hint, screenNode;
    UIManager* ui = nullptr;
    UpgradeUI* upgrade = nullptr;
    const UpgradeUIDef* d = nullptr;
    int upgradeEvents = 0;
};

// Slots two and three start at 150 and 400. Age 5 multiplies by 8^5 = 32768, so 150 becomes
// 4,915,200. The two percent compound: two timelines give 1.0404, and 3200 x 1.0404 = 3329.28 is
// cut to 3329, where a plain four percent would give 3328.
TEST_F(UpgradeScreenTest, SlotPricesGrowEightTimesPerAgeAndTwoPercentPerTimeline) {
    const struct {
        int age, timeline, two, three;
        const char* twoText;
    } cases[] = {{0, 0, 150, 400, "150"},
                 {1, 0, 1200, 3200, "1.2K"},
                 {0, 1, 153, 408, "153"},
                 {1, 2, 1248, 3329, "1.2K"},
                 {5, 0, 4915200, 13107200, "4.9M"}};
    for (const auto& c : cases) {
        data->Data.CurrentAge = c.age;
        data->Data.CurrentTimeline = c.timeline;
        EXPECT_EQ(upgrade->GetPriceUnlockCharacter(1), c.two) << c.age << "/" << c.timeline;
        EXPECT_EQ(upgrade->GetPriceUnlockCharacter(2), c.three) << c.age << "/" << c.timeline;
        // Index 0 is the first slot, which is open from the start, and 3 lies past the last slot;
        // both cost nothing.
        EXPECT_EQ(upgrade->GetPriceUnlockCharacter(0), 0);
        EXPECT_EQ(upgrade->GetPriceUnlockCharacter(3), 0);
        // The age and timeline were changed in the record directly, so the labels need an explicit
        // refresh.
        upgrade->UpdateTabUpgradeVisual();
        EXPECT_EQ(Text(d->_textCoinUnlockCharacterTwo), std::string("<sprite name=\"Coin\">") + c.twoText);
    }
}

class FirstUpgrade : public UpgradeScreenTest, public testing::WithParamInterface<bool> {};

// Runs once with the food rate bought first and once with the castle, since either one has to
// finish the tutorial step.
TEST_P(FirstUpgrade, CompletesTheTutorialStepOnceWhicheverKindItIs) {
    const bool foodFirst = GetParam();
    data->Data = DataGame::NewPlayer();
    // The record stores the current prices. Replacing it with a new player's drops the ones set up
    // before, so they are filled in from the price functions.
    data->Data.CurrentCoinNeedToUpgradeFood = static_cast<float>(data->GetPriceUpdateFoodProduce());
    data->Data.CurrentCoinNeedToUpgradeHealthCastle = static_cast<float>(data->GetPriceUpdateCastleHealth());
    Coins(100);
    Enter();
    EXPECT_TRUE(Shown(hint)) << "the hint points at the food upgrade";

    const NodeHandle first = foodFirst ? d->_upgradeRateFood : d->_upgradeHealthCastle;
    const NodeHandle second = foodFirst ? d->_upgradeHealthCastle : d->_upgradeRateFood;
    Tap(first);
    EXPECT_FLOAT_EQ(data->Data.Coin, foodFirst ? 92.0f : 70.0f) << "food costs 8, the castle 30";
    EXPECT_TRUE(tutorial->InitClickUpgradeLevel());
    EXPECT_EQ(upgradeEvents, 1);
    EXPECT_FALSE(Shown(hint));
    EXPECT_FLOAT_EQ(Stored()["Coin"].get<float>(), data->Data.Coin) << "each purchase saves";
    // The order is first, second, first again, so the kind bought first ends at level 2 and the
    // other at level 1, while the event count stays where the first purchase left it.
    Tap(second);
    Tap(first);
    EXPECT_FLOAT_EQ(data->Data.CurrentLevelFood, foodFirst ? 2.0f : 1.0f);
    EXPECT_FLOAT_EQ(data->Data.CurrentLevelHealth, foodFirst ? 1.0f : 2.0f);
    EXPECT_EQ(upgradeEvents, 1) << "later upgrades raise no event";
    EXPECT_EQ(Text(d->_textCurrentCastleHealth), foodFirst ? "3" : "4") << "2 + the castle level";
}

INSTANTIATE_TEST_SUITE_P(FoodOrCastle, FirstUpgrade, testing::Bool());

TEST_F(UpgradeScreenTest, TooFewCoinsBuyNothingAndShowTheNotEnoughColour) {
    Done(TutorialFlag::ClickUpgradeLevel);
    Coins(7);
    // The wallet is one coin short of this price. The 8 further down matches it exactly and must
    // count as enough.
    data->Data.CurrentCoinNeedToUpgradeFood = 8;
    Enter();
    Tap(d->_upgradeRateFood);
    Tap(d->_unlockCharacterTwo);
    EXPECT_FLOAT_EQ(data->Data.Coin, 7.0f);
    EXPECT_EQ(data->Data.CurrentLevelFood, 0.0f);
    EXPECT_FALSE(data->Data.CharacterTwoHaveUnlock);
    EXPECT_EQ(scene.Get(d->_textCoinUpgradeFood)->GetComponent<Label>()->GetColor(),
              d->_notEnoughCoinTextColor);
    Coins(8);
    // Setting the wallet directly does not repaint the page; the colours follow at this refresh.
    upgrade->UpdateTabUpgradeVisual();
    EXPECT_EQ(scene.Get(d->_textCoinUpgradeFood)->GetComponent<Label>()->GetColor(), d->_enoughCoinTextColor);
    EXPECT_EQ(scene.Get(d->_upgradeRateFood)->GetComponent<Image>()->GetColor(),
              constant->AbleBuyEntityColor);
}

TEST_F(UpgradeScreenTest, ASlotUnlocksOnceAndChargesOnce) {
    Done(TutorialFlag::ClickUpgradeLevel);
    Coins(1000);
    Enter();
    // Slots are counted from 0 here, so 2 is the third character's.
    auto slot = [this](int i) {
        return scene.Get(d->_characterUnlocks[size_t(i)])->GetComponent<CharacterUnlock>();
    };
    EXPECT_TRUE(slot(0)->IsUnlocked());
    EXPECT_FALSE(slot(2)->IsUnlocked());
    Tap(d->_unlockCharacterThree); // slot three may come first
    // 1000 - 400 = 600, and slot two then takes 150 more, which leaves 450.
    EXPECT_FLOAT_EQ(data->Data.Coin, 600.0f);
    EXPECT_TRUE(data->Data.CharacterThreeHaveUnlock);
    EXPECT_TRUE(slot(2)->IsUnlocked());
    EXPECT_FALSE(Shown(d->_unlockCharacterThree));
    Tap(d->_unlockCharacterTwo);
    EXPECT_FLOAT_EQ(data->Data.Coin, 450.0f);
    // A second unlock, as a quick double tap or a stale button would send it, charges nothing.
    upgrade->UnlockCharacterTwo();
    // The operations are called directly because the button of an unlocked slot is hidden; they
    // have to refuse by the record's own flags.
    upgrade->UnlockCharacterThree();
    EXPECT_FLOAT_EQ(data->Data.Coin, 450.0f);
    EXPECT_FLOAT_EQ(Stored()["Coin"].get<float>(), 450.0f);
    EXPECT_TRUE(Stored()["CharacterTwoHaveUnlock"].get<bool>());
}

TEST_F(UpgradeScreenTest, TheEvolutionTabIsChosenOnEntryOnlyWhenAnEvolveIsAffordableBelowTheLastAge) {
    Done(TutorialFlag::ClickUpgradeLevel);
    // 1999 and 2000 lie on either side of the first price, and 300,000 is exactly the price of
    // leaving age 4. At age 5 the price is 0 and the wallet is huge, so nothing but the age can
    // keep the evolution tab from being chosen.
    const struct {
        int age;
        float coins;
        bool evolution;
    } cases[] = {{0, 1999, false}, {0, 2000, true}, {4, 300000, true}, {5, 1e9f, false}};
    for (const auto& c : cases) {
        data->Data.CurrentAge = c.age;
        Coins(c.coins);
        Enter();
        EXPECT_EQ(upgrade->IsEvolutionTabSelected(), c.evolution) << c.age << " " << c.coins;
        EXPECT_EQ(Shown(d->_btnEvolutionActive), c.evolution);
        EXPECT_EQ(Shown(d->_btnTabUpgradesActive), !c.evolution);
    }
    // At the last age only the current age and the travel remain.
    EXPECT_FALSE(Shown(d->_evolveBtn));
    EXPECT_FALSE(Shown(d->_rewardUpgradeEvolve));
    // Looks at each node's own switch, because the upgrades tab is the selected one and a hidden
    // parent alone could make the other check come out false.
    for (NodeHandle h : d->_hideInMaxEvolve)
        EXPECT_FALSE(scene.Get(h)->ActiveSelf());
    EXPECT_EQ(Text(d->_currentAgeText), "Age 5");
    upgrade->SelectTab(true);
    EXPECT_TRUE(Shown(d->_travelToNextTimelineBtn));
    // The last case of the loop left age 5 and a billion coins, so it is the age limit that
    // refuses here and not the price.
    upgrade->UpdateProgressAge();
    EXPECT_EQ(data->Data.CurrentAge, 5) << "no evolve past the last age";
}

TEST_F(UpgradeScreenTest, TheEvolutionTabAnswersOnlyAfterTheTutorialsUpgradeStep) {
    Coins(0);
    Enter();
    // The tap is ignored while the upgrade step is open. The same tap works once the flag is set,
    // even with an empty wallet: the tab may be looked at, and only the evolve button shows that
    // it cannot be paid.
    Tap(d->_tabEvolution);
    EXPECT_FALSE(upgrade->IsEvolutionTabSelected());
    Done(TutorialFlag::ClickUpgradeLevel);
    Tap(d->_tabEvolution);
    EXPECT_TRUE(upgrade->IsEvolutionTabSelected());
    EXPECT_EQ(scene.Get(d->_evolveBtn)->GetComponent<Image>()->GetColor(), constant->NotAbleBuyEntityColor);
    Tap(d->_tabUpgrades);
    EXPECT_FALSE(upgrade->IsEvolutionTabSelected());
}

TEST_F(UpgradeScreenTest, EvolvingSpendsThePriceResetsTheAgesProgressAndZeroesTheWallet) {
    Done(TutorialFlag::ClickUpgradeLevel);
    // The first wallet equals the price and the second has 500 to spare. Both must end at 0, which
    // shows that the rest is dropped and not carried into the next age.
    for (const float coins : {2000.0f, 2500.0f}) {
        // Both rounds share one scene, so the record is made anew and then filled with progress
        // that the evolve has to clear.
        data->Data = DataGame::NewPlayer();
        data->Data.CurrentBattle = data->Data.BattleUnlocked = 4;
        data->Data.CurrentLevelFood = 3;
        data->Data.CurrentLevelHealth = 2;
        data->Data.CharacterTwoHaveUnlock = data->Data.CharacterThreeHaveUnlock = true;
        Coins(coins);
        Enter();
        // Taken at age 0, before the evolve changes the age that the prices depend on, to be
        // compared with eight times their value afterwards.
        const int two = upgrade->GetPriceUnlockCharacter(1), three = upgrade->GetPriceUnlockCharacter(2);
        Tap(d->_evolveBtn);
        EXPECT_EQ(data->Data.CurrentAge, 1);
        EXPECT_EQ(data->Data.Coin, 0.0f);
        EXPECT_FLOAT_EQ(Stored()["Coin"].get<float>(), 0.0f) << "the evolve's save holds the emptied wallet";
        EXPECT_EQ(Stored()["CurrentAge"], 1);
        EXPECT_EQ(data->Data.CurrentBattle, 1);
        EXPECT_EQ(data->Data.BattleUnlocked, 1);
        EXPECT_EQ(data->Data.CurrentLevelFood, 0.0f);
        EXPECT_EQ(data->Data.CurrentLevelHealth, 0.0f);
        EXPECT_FLOAT_EQ(data->Data.CurrentCoinNeedToUpgradeHealthCastle, 240.0f) << "30 x 8";
        EXPECT_FALSE(data->Data.CharacterTwoHaveUnlock);
        EXPECT_FALSE(data->Data.CharacterThreeHaveUnlock);
        // Lets the evolve animation run out before the labels and slots are read.
        Frames(90);
        EXPECT_EQ(upgrade->GetPriceUnlockCharacter(1), 8 * two);
        EXPECT_EQ(upgrade->GetPriceUnlockCharacter(2), 8 * three);
        for (size_t slot : {1u, 2u})
            EXPECT_FALSE(scene.Get(d->_characterUnlocks[slot])->GetComponent<CharacterUnlock>()->IsUnlocked())
                << "slots two and three show locked";
        EXPECT_EQ(Text(d->_currentAgeText), "Age 1");
        EXPECT_EQ(Text(d->_nextAgeText), "Age 2");
        EXPECT_EQ(Text(d->_textNameCharacterTwo), "Slinger 1");
        upgrade->UpdateProgressAge();
        EXPECT_EQ(data->Data.CurrentAge, 1) << "the next evolve costs 7,500";
        // Closes the overlay so that the second round starts from the plain page.
        Tap(d->_exitDetailAge);
    }
}

TEST_F(UpgradeScreenTest, TheOverlayStaysOpenDuringTheEvolveAnimationAndAsksForARatingWhenClosed) {
    Done(TutorialFlag::ClickUpgradeLevel);
    Coins(2000);
    Enter();
    Tap(d->_evolveBtn);
    ASSERT_TRUE(Shown(d->_detailAgePlaceholder));
    EXPECT_TRUE(upgrade->IsUpdatingAge());
    EXPECT_TRUE(Shown(d->_disableInteractScrollViewDetailAge));
    EXPECT_FALSE(Shown(d->_exitDetailAge));
    // The animation runs on real time even while the game is paused.
    scene.GetTime().SetTimeScale(0.0f);
    // The button is hidden at this point, so the click goes straight to its component: the handler
    // itself must refuse while the animation runs.
    scene.Get(d->_exitDetailAge)->GetComponent<Button>()->Click();
    Frames(30);
    EXPECT_TRUE(Shown(d->_detailAgePlaceholder)) << "no closing during the animation";
    const auto* fill = scene.Get(d->_sliderProgressAge)->GetComponent<Image>();
    // Part of the way from the mark of age 0 to that of age 1. Both ends are excluded, so a bar
    // that had not moved or had already jumped to its goal would fail.
    EXPECT_GT(fill->FillAmount(), UpgradeUI::ProgressPoint);
    EXPECT_LT(fill->FillAmount(), UpgradeUI::ProgressPoint + UpgradeUI::ProgressPerAge);
    Frames(60);
    EXPECT_FALSE(upgrade->IsUpdatingAge());
    EXPECT_FLOAT_EQ(fill->FillAmount(), UpgradeUI::ProgressPerAge + UpgradeUI::ProgressPoint);
    // Age 1 lies one scroll step from the start; the tolerance allows for rounding in the eased
    // movement.
    EXPECT_NEAR(scene.Get(d->_scrollViewAge)->GetComponent<ScrollView>()->HorizontalNormalizedPosition(),
                UpgradeUI::AgeScrollStep, 1e-4f);
    EXPECT_TRUE(Shown(d->_openActiveAgePlaceholder[1]));
    EXPECT_FALSE(Shown(d->_closeAgePlaceholder[1]));
    EXPECT_FALSE(Shown(d->_disableInteractScrollViewDetailAge));
    scene.GetTime().SetTimeScale(1.0f);
    Tap(d->_exitDetailAge);
    EXPECT_FALSE(Shown(d->_detailAgePlaceholder));
    EXPECT_EQ(prompt->opened, 1);
    Tap(d->_openAgeTimeline);
    Tap(d->_exitDetailAge);
    // The overlay was opened by hand this time, without an evolve, so it is the closing that asks.
    // The stored rating flag ends it.
    EXPECT_EQ(prompt->opened, 2) << "every close asks while the game is not rated";
    scene.GetPrefs().SetInt("Rated", 1);
    Tap(d->_openAgeTimeline);
    Tap(d->_exitDetailAge);
    EXPECT_EQ(prompt->opened, 2);
}

TEST_F(UpgradeScreenTest, LeavingDuringTheEvolveAnimationLeavesNothingStuck) {
    Done(TutorialFlag::ClickUpgradeLevel);
    Coins(2000);
    Enter();
    Tap(d->_evolveBtn);
    // Makes sure that the evolve is still running after the tap's own frames, or the leave below
    // would interrupt nothing.
    ASSERT_TRUE(upgrade->IsUpdatingAge());
    ui->ChangeState(nullptr); // before the bar starts to fill: the routine stops with the screen
    Frames(120);
    ui->ChangeState(upgrade);
    // The routine stopped halfway, so it never cleared its own marks; coming back must leave the
    // input cover off and the exit button usable.
    EXPECT_FALSE(upgrade->IsUpdatingAge());
    EXPECT_FALSE(Shown(d->_disableInteractScrollViewDetailAge));
    EXPECT_TRUE(Shown(d->_exitDetailAge));
    Tap(d->_exitDetailAge);
    EXPECT_FALSE(Shown(d->_detailAgePlaceholder));
    // The bar stands at age 1's mark although its animation was cut off, so its value has to come
    // from the record.
    EXPECT_FLOAT_EQ(scene.Get(d->_sliderProgressAge)->GetComponent<Image>()->FillAmount(),
                    UpgradeUI::ProgressPerAge + UpgradeUI::ProgressPoint);
}

TEST_F(UpgradeScreenTest, LeavingDuringTheTravelAnimationLeavesNoCoverAndAWorkingPage) {
    Done(TutorialFlag::ClickUpgradeLevel);
    data->Data.CurrentAge = 5;
    Enter();
    upgrade->SelectTab(true);
    Tap(d->_travelToNextTimelineBtn);
    ASSERT_TRUE(Shown(d->_travelToNextTimelinePlaceholder));
    Frames(30);
    // The icon must be caught mid-turn; otherwise the zero rotation expected later would prove
    // nothing.
    ASSERT_NE(scene.Get(d->_iconTravelToNextTimeline)->LocalRotation(), 0.0f);
    ui->ChangeState(nullptr); // mid-spin
    Frames(4 * 60);
    ui->ChangeState(upgrade);
    EXPECT_FALSE(Shown(d->_travelToNextTimelinePlaceholder));
    const Node* icon = scene.Get(d->_iconTravelToNextTimeline);
    EXPECT_EQ(icon->LocalRotation(), 0.0f);
    EXPECT_EQ(icon->LocalPosition(), Vec2{});
    // The travel itself was booked although its animation never finished.
    EXPECT_EQ(data->Data.CurrentTimeline, 1);
    Tap(d->_tabEvolution);
    EXPECT_TRUE(Shown(d->_evolveBtn)) << "age 0 of the new timeline evolves again";
    EXPECT_FALSE(Shown(d->_travelInEvolution));
}

TEST_F(UpgradeScreenTest, TheFoodRateReadsAsItWasWritten) {
    // Float sums such as 3 x 0.02 + 0.18 = 0.24000001 must not reach the player.
    const struct {
        // The rate is 0.18 plus 0.02 for each level: level 18 gives 0.36 + 0.18 = 0.54. Level 41
        // comes to 1.00 and is shown as 1, without the trailing zeros.
        float level;
        const char* text;
    } cases[] = {{0, "0.18/s"}, {3, "0.24/s"}, {18, "0.54/s"}, {45, "1.08/s"}, {41, "1/s"}};
    for (const auto& c : cases) {
        data->Data.CurrentLevelFood = c.level;
        Enter();
        EXPECT_EQ(Text(d->_textCurrentRateFood), c.text) << c.level;
    }
}

TEST_F(UpgradeScreenTest, TravelLeadsFromTheLastAgeToTheNextTimelineButNeverPastTheLast) {
    Done(TutorialFlag::ClickUpgradeLevel);
    Coins(50);
    data->Data.CurrentAge = 4;
    // Called directly, past the hidden button, so the operation's own age check has to refuse.
    upgrade->UpdateProgressTimeline();
    EXPECT_EQ(data->Data.CurrentTimeline, 0) << "no travel below the last age";

    data->Data.CurrentAge = 5;
    data->Data.CharacterTwoHaveUnlock = true;
    Enter();
    upgrade->SelectTab(true);
    ASSERT_TRUE(Shown(d->_travelToNextTimelineBtn));
    EXPECT_EQ(Text(d->_nextTimelineAgeText), "Later Age 0")
        << "the offer shows the next timeline's first age";
    EXPECT_FALSE(Shown(d->_endOfTimelines));
    Tap(d->_travelToNextTimelineBtn);
    // The record has already moved on right after the tap, while the travel animation is still on
    // the screen.
    EXPECT_EQ(data->Data.CurrentTimeline, 1);
    EXPECT_EQ(data->Data.CurrentAge, 0);
    EXPECT_EQ(data->Data.BattleUnlocked, 1);
    EXPECT_FALSE(data->Data.CharacterTwoHaveUnlock);
    // An evolve empties the wallet, but a travel leaves it alone.
    EXPECT_FLOAT_EQ(data->Data.Coin, 50.0f) << "the travel is free";
    EXPECT_TRUE(Shown(d->_travelToNextTimelinePlaceholder));
    Frames(3 * 60);
    // Back on the overlay at age 0, with the evolve group and what the last age hid shown again.
    EXPECT_FALSE(Shown(d->_travelToNextTimelinePlaceholder));
    EXPECT_TRUE(Shown(d->_detailAgePlaceholder));
    EXPECT_FALSE(upgrade->IsEvolutionTabSelected());
    upgrade->SelectTab(true);
    EXPECT_TRUE(Shown(d->_evolveBtn));
    EXPECT_TRUE(Shown(d->_rewardUpgradeEvolve));
    for (NodeHandle h : d->_hideInMaxEvolve)
        EXPECT_TRUE(Shown(h));
    EXPECT_FALSE(Shown(d->_travelInEvolution));

    // On the content's last timeline the last age offers no travel, and the operation refuses.
    data->Data.CurrentAge = 5;
    // Timeline 1 is the second of the two that the fixture builds, so it is the last. Entering
    // again makes the page read the age set by hand.
    Enter();
    upgrade->SelectTab(true);
    EXPECT_TRUE(Shown(d->_travelInEvolution));
    EXPECT_FALSE(Shown(d->_travelToNextTimelineBtn));
    EXPECT_FALSE(Shown(d->_travelOffer));
    EXPECT_TRUE(Shown(d->_endOfTimelines));
    // The refusal must leave the timeline and the age as they are, since moving on would point
    // past the end of the content.
    upgrade->UpdateProgressTimeline();
    EXPECT_EQ(data->Data.CurrentTimeline, 1);
    EXPECT_EQ(data->Data.CurrentAge, 5);
}

} // namespace
} // namespace lb::test
