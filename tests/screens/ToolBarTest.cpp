/*
 * Plays short battles on the tool bar and checks how food grows, what it buys and when an
 * advertisement may add to it. Starting food is derived from the unit costs, so tests set the
 * costs first, then start the battle, then step time. Most of them use a player whose tutorial
 * flags are already set; the last one leaves the first-unit step open and meets the pause it
 * causes. The scene, the bar and the player's data are shared through ScreenFixture, and starting
 * another battle in the same test resets the food but keeps the day's advertisement count.
 */
#include "ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace lb::test {
namespace {

using Flag = TutorialFlag;
// With these flags set, food grows past the first unit's cost without the tutorial pause. A list
// at namespace scope keeps its elements for the whole run, so each fixture can be built from it.
const std::initializer_list<TutorialFlag> Veteran = {
    Flag::ClickSpawnUnit,     Flag::ClickBattle, Flag::ClickUpgrade, Flag::ClickUpgradeLevel,
    Flag::ClickCollectReward, Flag::ClickGacha,  Flag::ClickSummon,  Flag::GetRewardAfterDoneBattle};

struct ToolBarTest : ::testing::Test, ScreenFixture {
    ToolBarTest() : ScreenFixture(Veteran) {}
    // Starts a battle, also when one was already played in the same test. `rate` is in bars per
    // second: 0.18 fills one bar in about 5.56 s, and 0 leaves the starting food as it is.
    void Begin(float rate) {
        Game::PlayGame(false);
        bar->PlayGame();
        bar->UpdateAddingFoodRate(rate);
        scene.Get(def._toolBar)->SetActive(true);
    }
};

// The result is cut to a whole number: 12.5 - 3 is 9.5 and gives 9 food, while the cost label
// keeps its fraction. A first cost of 3 starts the battle with nothing.
TEST_F(ToolBarTest, StartingFoodIsTheFirstCostLessThree) {
    const struct {
        std::array<float, 3> costs;
        int food;
        std::string costLabel;
    } cases[] = {{{10, 20, 30}, 7, "<sprite name=\"Meat\">10"},
                 {{3, 5, 9}, 0, "<sprite name=\"Meat\">3"},
                 {{12.5f, 20, 30}, 9, "<sprite name=\"Meat\">12.5"}};
    for (const auto& c : cases) {
        SetCosts(c.costs);
        Begin(0.0f);
        EXPECT_EQ(bar->AmountFood(), c.food);
        EXPECT_EQ(Text(scene, barDef._textAmountFood), "<sprite name=\"Meat\">" + std::to_string(c.food));
        EXPECT_EQ(Text(scene, barDef._textFoodProduceEntities[0]), c.costLabel);
    }
}

TEST_F(ToolBarTest, FoodArrivesWhenTheBarFillsAndTheExcessIsDropped) {
    SetCosts({3, 5, 9}); // starts with no food
    Begin(0.18f);
    // 5.5 s at 0.18 fills 0.99 of the bar, just short of a unit; the next tenth of a second takes
    // it to about 1.008.
    Seconds(5.5f);
    EXPECT_EQ(bar->AmountFood(), 0);
    Seconds(0.1f); // 1 / 0.18 = 5.56 s
    EXPECT_EQ(bar->AmountFood(), 1);

    // 0.3 a frame: kept excess would give the second unit at frame 7, dropped excess at frame 8.
    Begin(0.9f);
    // Frames 1 to 4 reach 1.2, which pays one unit and empties the bar; frames 5 to 7 bring it to
    // 0.9, and frame 8 pays the second.
    Frames(7, 1.0f / 3.0f);
    EXPECT_EQ(bar->AmountFood(), 1);
    Frames(1, 1.0f / 3.0f);
    EXPECT_EQ(bar->AmountFood(), 2);
}

TEST_F(ToolBarTest, SlotsBecomeAffordableInCostOrderWithTheirLabelColours) {
    SetCosts({3, 5, 9});
    Begin(0.0f);
    const Color white = Color::White(), red = constant->NotEnoughFoodColor;
    // The order of the rows matters: food is carried from one to the next and climbs to 9, and the
    // last row gets down to 4 by buying the unit that costs 5.
    const struct {
        int food;
        std::array<bool, 3> able;
    } cases[] = {{2, {false, false, false}},
                 {3, {true, false, false}},
                 {5, {true, true, false}},
                 {9, {true, true, true}},
                 {4, {true, false, false}}};
    for (const auto& c : cases) {
        // Food only changes through production and spending; step it by a full bar.
        while (bar->AmountFood() < c.food) {
            // At 60 bars a second, a sixtieth of a second fills the bar. The excess is dropped, so
            // the loop climbs by single units and does not jump past the wanted amount.
            bar->UpdateAddingFoodRate(60.0f);
            Frames(1);
        }
        // Stops production, or the frame run before the checks would add food and test another
        // amount than the row names.
        bar->UpdateAddingFoodRate(0.0f);
        if (bar->AmountFood() > c.food) bar->SpawnOwn(EnemyType::Medium); // 9 - 5 leaves 4
        Frames(1);
        for (size_t i = 0; i < 3; ++i) {
            auto* anim = scene.Get(barDef._cardBtnAnimations[i])->GetComponent<ButtonAnimation>();
            EXPECT_EQ(anim->GetAbleClick(), c.able[i]) << "food " << c.food << " slot " << i;
            const Color label =
                scene.Get(barDef._textFoodProduceEntities[i])->GetComponent<Label>()->GetColor();
            EXPECT_EQ(label, c.able[i] ? white : red) << "food " << c.food << " slot " << i;
        }
    }
}

// There is no food and no production here, so the three units can come only from the flag. The
// food stays at 0 and does not go negative.
TEST_F(ToolBarTest, NoFoodSendsEveryTapWithoutPaying) {
    SetCosts({3, 5, 9});
    Begin(0.0f);
    game->NoFood = true;
    for (EnemyType t : {EnemyType::Large, EnemyType::Large, EnemyType::Small})
        bar->SpawnOwn(t);
    EXPECT_EQ(Game::GetOwnEntity().size(), 3u);
    EXPECT_EQ(bar->AmountFood(), 0);

    game->NoFood = false;
    bar->SpawnOwn(EnemyType::Small); // 0 food, cost 3: nothing
    EXPECT_EQ(Game::GetOwnEntity().size(), 3u);
}

TEST_F(ToolBarTest, FoodAdvertisementPaysOncePerBattleAndFiveTimesADay) {
    auto clock = std::make_shared<ManualClock>();
    data->SetClock(clock);
    SetCosts({3, 5, 9});
    int watched = 0;
    constant->EventWatchAds.Add([&] { ++watched; });
    // The clock stands still through the loop, so these are five battles within one day, and each
    // new battle offers the advertisement again.
    for (int day = 0; day < 5; ++day) {
        Begin(0.0f);
        ASSERT_TRUE(Shown(scene, barDef._watchAdsAddFood)) << "advertisement " << day + 1;
        Tap(barDef._watchAdsAddFood);
        // The button goes at the tap itself, before the video has paid.
        EXPECT_FALSE(Shown(scene, barDef._watchAdsAddFood));
        Seconds(3.1f);
        EXPECT_EQ(bar->AmountFood(), 20);
        // Called directly because the button is hidden by now; a second payment would show as 40.
        bar->WatchAdsAddFood(); // a second one in the same battle
        Seconds(3.1f);
        EXPECT_EQ(bar->AmountFood(), 20);
    }
    EXPECT_EQ(watched, 5);
    EXPECT_EQ(data->Data.CurrentFoodGetByRewardAds, 5);
    EXPECT_EQ(Text(scene, barDef._textFoodGetByAdsReward), "<sprite name=\"Ads\"><sprite name=\"Meat\">20");

    // The sixth within the day is refused, and the button stays hidden at the next start.
    Begin(0.0f);
    EXPECT_FALSE(Shown(scene, barDef._watchAdsAddFood));
    bar->WatchAdsAddFood();
    Seconds(3.1f);
    EXPECT_EQ(bar->AmountFood(), 0);

    // Exactly 24 hours are enough, and the count is back at 0 once the next battle has begun.
    clock->Advance(std::chrono::hours(24));
    Begin(0.0f);
    EXPECT_TRUE(Shown(scene, barDef._watchAdsAddFood));
    EXPECT_EQ(data->Data.CurrentFoodGetByRewardAds, 0);
}

TEST_F(ToolBarTest, AFoodVideoThatCannotBeShownSaysSoAndLeavesTheOfferForAnotherTry) {
    auto* sdk = AdsManager::Instance()->GetNode().GetComponent<LocalAdsSdk>();
    const struct {
        const char* what;
        std::function<void()> fail;
    } cases[] = {
        {"it fails to display", [sdk] { sdk->Settings().rewardedDisplayFailures = 1; }},
        {"none is loaded", [] { AdsManager::Instance()->SetRewardedReady(false); }},
    };
    const Node* notice = scene.Find("AdsManager/_textNotReady");
    ASSERT_NE(notice, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(0.0f);
        Seconds(1.5f); // the video failed before has loaded again
        // Set right before the tap: after the wait above, no frame runs in between that could load
        // a video again.
        c.fail();
        Tap(barDef._watchAdsAddFood);
        EXPECT_TRUE(notice->ActiveInHierarchy());
        EXPECT_TRUE(Shown(scene, barDef._watchAdsAddFood));
        // The same wait that brings 20 food in the test above; here neither the food nor the day's
        // count may change.
        Seconds(3.1f);
        EXPECT_EQ(bar->AmountFood(), 0);
        EXPECT_EQ(data->Data.CurrentFoodGetByRewardAds, 0);
    }
}

// The battle button is the one step done, so spawning the first unit is still to be taught.
struct NewPlayerToolBarTest : ::testing::Test, ScreenFixture {
    NewPlayerToolBarTest() : ScreenFixture({Flag::ClickBattle}) {}
};

TEST_F(NewPlayerToolBarTest, PausesAtThreeFoodPointingAtSlotOneUntilItIsTapped) {
    SetCosts({3, 5, 9});
    Game::PlayGame(false);
    bar->PlayGame();
    // One food a second from a start of 0 (3 - 3) makes the first unit affordable at 3 s, between
    // the two checks at 2.9 and 3.1 s.
    bar->UpdateAddingFoodRate(1.0f);
    scene.Get(def._toolBar)->SetActive(true);
    EXPECT_FALSE(Shown(scene, barDef._watchAdsAddFood)); // no advertisement before the first unit
    Seconds(2.9f);
    EXPECT_EQ(TimeScale(), 1.0f);
    Seconds(0.2f);
    EXPECT_EQ(bar->AmountFood(), 3);
    EXPECT_EQ(TimeScale(), 0.0f);
    ASSERT_TRUE(Shown(scene, hint));
    EXPECT_EQ(scene.Get(hint)->Position(), CanvasPointOf(*scene.Get(barDef._cardOne)));
    // Frames keep running at time scale 0, so this shows that production follows the scaled time.
    Seconds(5.0f);
    EXPECT_EQ(bar->AmountFood(), 3); // nothing grows while paused

    Tap(barDef._cardOne); // the press animation runs on real time
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(scene, hint));
    EXPECT_TRUE(tutorial->InitClickSpawnUnit());
    // The tap has paid the 3 food for the one unit, besides resuming time and completing the
    // tutorial step.
    EXPECT_EQ(bar->AmountFood(), 0);
    EXPECT_EQ(Game::GetOwnEntity().size(), 1u);
}

} // namespace
} // namespace lb::test
