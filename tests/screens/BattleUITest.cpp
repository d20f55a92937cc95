/*
 * Plays the battle screen inside a test scene: a test presses buttons or calls the screen
 * directly, steps frames, then reads labels, visible nodes, the time scale, the player record and
 * the stored preferences. The player record in data->Data is the shared state, and a test that
 * changes what the screen reads on entry has to call Reenter afterwards. The tutorial flags handed
 * to ScreenFixture decide what kind of player is on screen: Veteran for most tests, few or no
 * flags for the first-battle ones. The last two tests need no scene, since they check text
 * functions on plain values.
 */
#include "ScreenFixture.h"

#include "save/DataGame.h"

#include <gtest/gtest.h>

namespace lb::test {
namespace {

using Flag = TutorialFlag;
// Flags counted as already done, so the tutorial does not interfere with the battle tests.
// HandOverCoins also uses this list as its player who gets no gift coins.
const std::initializer_list<TutorialFlag> Veteran = {
    Flag::ClickSpawnUnit,     Flag::ClickBattle, Flag::ClickUpgrade, Flag::ClickUpgradeLevel,
    Flag::ClickCollectReward, Flag::ClickGacha,  Flag::ClickSummon,  Flag::GetRewardAfterDoneBattle};

struct BattleUITest : ::testing::Test, ScreenFixture {
    BattleUITest() : ScreenFixture(Veteran) {}
    // Ends the battle at once by reporting the enemy castle as fallen, without going through
    // castle health. The argument of DoneGame names the castle that fell, not the winner. One
    // frame is enough for the victory popup's texts to be readable.
    void Win() {
        screen->DoneGame(TypeCastle::EnemyCastle);
        Frames(1);
    }
};

TEST_F(BattleUITest, WinningUnlocksTheNextBattleOnlyFromTheHighestUnlockedOne) {
    // Winning 2 with 2 unlocked opens 3, selects it and plays the sweep. Winning 3 with 5 unlocked
    // is a replay: both numbers stay and nothing sweeps. Battle 6 is the ceiling, so winning it
    // changes nothing, while 5 still leads to 6.
    const struct {
        int current, unlocked;
        int unlockedAfter, currentAfter;
        bool sweep;
    } cases[] = {{6, 6, 6, 6, false}, {3, 5, 5, 3, false}, {2, 2, 3, 3, true}, {5, 5, 6, 6, true}};
    // The cases share one screen, so each sets both numbers afresh and the last second of a pass
    // lets its sweep finish before the next.
    for (const auto& c : cases) {
        data->Data.CurrentBattle = c.current;
        data->Data.BattleUnlocked = c.unlocked;
        Win();
        screen->BackToMain(1, false);
        EXPECT_EQ(data->Data.BattleUnlocked, c.unlockedAfter) << c.current << "/" << c.unlocked;
        EXPECT_EQ(data->Data.CurrentBattle, c.currentAfter) << c.current << "/" << c.unlocked;
        EXPECT_EQ(screen->InTransitionEnvironment(), c.sweep) << c.current << "/" << c.unlocked;
        EXPECT_EQ(Text(scene, def._textBattleIndex), "Battle " + std::to_string(c.currentAfter));
        Seconds(1.0f);
        EXPECT_FALSE(screen->InTransitionEnvironment());
        screen->BackToMain(1, false); // a second return plays no second sweep
        EXPECT_FALSE(screen->InTransitionEnvironment());
    }
}

TEST_F(BattleUITest, TheDefeatPopupAdvisesFromTheWalletAndThePricesOfTheMoment) {
    // With no coins the advice is to replay the battle before the lost one, so losing 3 names 2.
    // Battle 1 has none before it and gets "Play again". With 1000 coins the food upgrade is
    // affordable and goes first.
    const struct {
        float coins;
        int battle;
        std::string start; // of the advice
    } cases[] = {
        {0.0f, 3, "Replay battle 2 "}, {0.0f, 1, "Play again "}, {1000.0f, 3, "Upgrade the food rate "}};
    // Coins and battle are set before DoneGame because the advice is worked out for that defeat.
    // If it were built once and kept, the second case would still name battle 2.
    for (const auto& c : cases) {
        data->Data.Coin = c.coins;
        data->Data.CurrentBattle = c.battle;
        screen->DoneGame(TypeCastle::OwnCastle);
        Frames(1);
        EXPECT_TRUE(Text(scene, def._textDefeatAdvice).starts_with(c.start))
            << c.coins << " " << c.battle << ": " << Text(scene, def._textDefeatAdvice);
        // The popup has to be left and the return finished before the next defeat, or the cases
        // would run into each other.
        screen->BackToMain(2, false);
        Seconds(3.0f);
    }
}

TEST_F(BattleUITest, TheStartButtonDoesNothingWhileAnotherScreenIsOnItsWayIn) {
    // Empty callbacks are enough here: the test needs only the running transition, not a real
    // change of screen.
    ui->EnableTransitionPanel([] {}, [] {});
    ASSERT_TRUE(ui->IsTransitionRunning());
    Tap(def._battleBtn);
    EXPECT_FALSE(Game::GetGameBegin()) << "a battle behind the next screen would leave the bar hidden";
    Seconds(2.0f);
    ASSERT_FALSE(ui->IsTransitionRunning());
    // The same button is pressed again after the transition, which proves that the transition
    // blocked the first press and not some other state of the button.
    Tap(def._battleBtn);
    EXPECT_TRUE(Game::GetGameBegin());
}

// Entry replaces the remembered battle 2 with the highest unlocked one, 4. At that end there is
// nothing further to select, so the next arrow is hidden; stepping back to 3 brings it back.
TEST_F(BattleUITest, EnteringSelectsTheHighestUnlockedBattle) {
    data->Data.CurrentBattle = 2;
    data->Data.BattleUnlocked = 4;
    Reenter();
    EXPECT_EQ(data->Data.CurrentBattle, 4);
    EXPECT_EQ(Text(scene, def._textBattleIndex), "Battle 4");
    EXPECT_TRUE(Shown(scene, def._previousBattle));
    EXPECT_FALSE(Shown(scene, def._nextBattle));

    screen->PreviousBattle();
    EXPECT_EQ(data->Data.CurrentBattle, 3);
    EXPECT_TRUE(Shown(scene, def._nextBattle));
    screen->PreviousBattle(); // ignored while the sweep runs
    EXPECT_EQ(data->Data.CurrentBattle, 3);
}

TEST_F(BattleUITest, BoostCountsDownOnRealTimeOnlyDuringBattlesAndSurvivesARestart) {
    Tap(def._battleBtn);
    EXPECT_TRUE(Game::GetGameBegin());
    Tap(def._boostSpeedGame);
    Seconds(3.0f); // the advertisement
    Frames(1);
    EXPECT_TRUE(screen->IsBoostSpeedGame());
    // The boost takes effect in the running battle, with no need to start another one.
    EXPECT_EQ(TimeScale(), 1.5f);
    EXPECT_TRUE(data->Data.BoostSpeedGame);
    const float bought = screen->BoostTime();
    Seconds(10.0f);
    // Ten stepped seconds take ten off the boost. At a scale of 1.5, game time would have taken
    // fifteen, far outside the tolerance, so this catches a countdown on the wrong clock.
    EXPECT_NEAR(screen->BoostTime(), bought - 10.0f, 0.05f);
    EXPECT_EQ(Text(scene, def._textBoostSpeedGame), BattleUI::BoostTimeText(screen->BoostTime()));

    // The battle ends with about 290 s left; nothing counts between battles.
    Game::GetCastle(2)->SetHealth(0.0f);
    // The end comes through the castle's health here, not through DoneGame, so the popup needs
    // time to appear. The boost may lose a little more before the battle is over, hence the wide
    // tolerance of one second below.
    Seconds(3.0f);
    ASSERT_TRUE(Shown(scene, def._victoryPopup));
    screen->BackToMain(1, false);
    const float left = data->Data.BoostSpeedGameTime;
    EXPECT_NEAR(left, 290.0f, 1.0f);
    Seconds(20.0f);
    // Exact equality is intended: the remaining time must not move at all between battles, not
    // even by one frame.
    EXPECT_EQ(data->Data.BoostSpeedGameTime, left);

    // A restart reads the stored record.
    const std::string stored = scene.GetPrefs().GetString(DataManager::StorageKey);
    ASSERT_NE(stored.find("\"BoostSpeedGame\":true"), std::string::npos);
    // A new player's record replaces the old one and only the battle numbers and the two boost
    // fields are filled in. Whatever boost the screen shows after Reenter must therefore come from
    // those fields.
    data->Data = DataGame::NewPlayer();
    data->Data.BattleUnlocked = data->Data.CurrentBattle = 1;
    data->Data.BoostSpeedGame = true;
    data->Data.BoostSpeedGameTime = left;
    Reenter();
    EXPECT_TRUE(screen->IsBoostSpeedGame());
    EXPECT_EQ(screen->BoostTime(), left);
    Tap(def._battleBtn);
    EXPECT_EQ(TimeScale(), 1.5f);
}

// Both the screen's state and the record must drop the boost when it runs out, or the next entry
// would bring it back. The button's label also changes from the remaining time to the offer.
TEST_F(BattleUITest, BoostRunsOutAtZeroAndSpeedReturnsToNormal) {
    data->Data.BoostSpeedGame = true;
    data->Data.BoostSpeedGameTime = 2.0f;
    Reenter();
    Tap(def._battleBtn);
    EXPECT_EQ(TimeScale(), 1.5f);
    Seconds(2.0f);
    EXPECT_FALSE(screen->IsBoostSpeedGame());
    EXPECT_FALSE(data->Data.BoostSpeedGame);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Text(scene, def._textBoostSpeedGame), "<sprite name=\"Ads\"> x1.5");
}

// The dialog pauses the game by setting the scale to 0, and closing it sets 1 and not the boosted
// 1.5. The boost itself is not cancelled: its time keeps falling at normal speed.
TEST_F(BattleUITest, SurrenderDialogDuringABoostLeavesNormalSpeedWhileTheBoostCountsOn) {
    data->Data.BoostSpeedGame = true;
    data->Data.BoostSpeedGameTime = 100.0f;
    Reenter();
    Tap(def._battleBtn);
    Tap(def._openSurrenderBtn);
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(Shown(scene, def._surrenderPlaceholder));
    Tap(def._exitSurrenderBtn);
    EXPECT_EQ(TimeScale(), 1.0f);
    const float before = screen->BoostTime();
    Seconds(1.0f);
    EXPECT_LT(screen->BoostTime(), before);
    EXPECT_EQ(TimeScale(), 1.0f);

    // Surrendering happens while the scale is 0, so the defeat popup must still arrive from a
    // paused game.
    Tap(def._openSurrenderBtn);
    Tap(def._surrenderBtn);
    Seconds(3.0f);
    EXPECT_TRUE(Shown(scene, def._defeatPopup));
}

TEST_F(BattleUITest, ReturnPaysTheCollectedCoinsDoubledAfterAnAdvertisement) {
    for (const bool more : {false, true}) {
        // The wallet carries over from the first pass to the second, so the payment is measured as
        // a difference.
        const float before = data->Data.Coin;
        Tap(def._battleBtn);
        // These coins are collected in the battle and are not in the wallet yet; they reach it
        // only through one of the popup's return buttons.
        Game::AddCoinToCollect(25.0f);
        Win();
        EXPECT_EQ(Text(scene, def._textCoinCollectVictory), "<sprite name=\"Coin\">25");
        Tap(more ? def._collectMoreInVictoryBtn : def._backInVictoryBtn);
        Seconds(3.0f); // the advertisement, then the coins fly
        Seconds(2.0f);
        EXPECT_EQ(data->Data.Coin - before, more ? 50.0f : 25.0f);
        EXPECT_FALSE(Shown(scene, def._victoryPopup));
    }
}

TEST_F(BattleUITest, TheResultAndItsCoinsAreStoredFromTheEndOfTheBattleUntilTheBurstHasPaidThem) {
    // What a crash at each moment would leave: the stored record and what it is still owed.
    Prefs& prefs = scene.GetPrefs();
    // Parses the preferences anew on each call, so the checks see what was really stored and not
    // the live record. The result is dereferenced without a check, so a valid record must be
    // stored before the first call.
    auto stored = [&] { return *ParseDataGame(prefs.GetString(DataManager::StorageKey)).data; };
    for (const bool more : {false, true}) {
        // Both numbers go back to 2 for each pass; otherwise the second win would start from 3 and
        // could not be expected to unlock 3 again.
        data->Data.CurrentBattle = data->Data.BattleUnlocked = 2;
        const float before = data->Data.Coin;
        Tap(def._battleBtn);
        Game::AddCoinToCollect(25.0f);
        Win();
        EXPECT_EQ(stored().BattleUnlocked, 3) << "the win is stored while its popup shows";
        EXPECT_EQ(stored().Coin, before);
        // Until the burst has finished, the earnings sit under their own key and not in the stored
        // wallet. Wallet and debt together give the full sum at each of these moments, so a
        // restart can neither lose the coins nor pay them twice.
        EXPECT_EQ(prefs.GetFloat(DataManager::CoinOwedKey), 25.0f);

        Game::AddCoinToCollect(5.0f); // a coin still flying when the popup came up
        Tap(more ? def._collectMoreInVictoryBtn : def._backInVictoryBtn);
        // Steps single frames to stop right when the popup disappears, because a fixed wait could
        // run past the start of the burst. The limit of 600 frames keeps a popup that never closes
        // from hanging the test.
        for (int i = 0; i < 600 && Shown(scene, def._victoryPopup); ++i)
            Frames(1);
        // The late coin joins the sum before it is doubled: 25 + 5 is 30, and 30 twice is 60.
        // Doubling only the first 25 would give 55.
        const float paying = more ? 60.0f : 30.0f;
        EXPECT_EQ(stored().Coin, before) << "the burst has only started";
        EXPECT_EQ(prefs.GetFloat(DataManager::CoinOwedKey), paying);

        Seconds(4.0f);
        // Raising the wallet and removing the debt belong together: a key left behind would mean a
        // second payment later.
        EXPECT_EQ(stored().Coin, before + paying);
        EXPECT_FALSE(prefs.HasKey(DataManager::CoinOwedKey)) << "paid exactly once";
    }
}

TEST_F(BattleUITest, ARewardReportedAfterTheVideoClosedPaysTheCoinsOnce) {
    auto* sdk = AdsManager::Instance()->GetNode().GetComponent<LocalAdsSdk>();
    sdk->Settings().rewardAfterClose = true;
    const float before = data->Data.Coin;
    Tap(def._battleBtn);
    Game::AddCoinToCollect(25.0f);
    Win();
    Tap(def._collectMoreInVictoryBtn);
    // Waits for the exact end of the video, so that the next press falls between its closing and
    // the reward.
    while (sdk->IsShowingAd())
        Frames(1);
    // The popup is back on screen while the reward is on its way: its plain button is pressed too.
    Tap(def._backInVictoryBtn);
    Seconds(4.0f);
    const float gained = data->Data.Coin - before;
    // Either press may win, so the plain 25 and the doubled 50 are both accepted. What fails is no
    // payment, or 75 from both buttons paying.
    EXPECT_TRUE(gained == 25.0f || gained == 50.0f) << gained;
}

TEST_F(BattleUITest, AVideoClosedEarlyGivesThePopupItsButtonsBack) {
    const float before = data->Data.Coin;
    Tap(def._battleBtn);
    Game::AddCoinToCollect(25.0f);
    Win();
    Tap(def._collectMoreInVictoryBtn);
    Seconds(1.0f);
    // Closing after one second comes before the reward is earned. The popup must then accept the
    // plain button and pay 25, not 50.
    AdsManager::Instance()->GetNode().GetComponent<LocalAdsSdk>()->CloseAd();
    Seconds(1.0f);
    EXPECT_TRUE(Shown(scene, def._victoryPopup));
    Tap(def._backInVictoryBtn);
    Seconds(3.0f);
    EXPECT_EQ(data->Data.Coin - before, 25.0f);
    EXPECT_FALSE(Shown(scene, def._victoryPopup));
}

TEST_F(BattleUITest, UnpaidAdvertisementLeavesThePopupOpenAndItsBackButtonWorking) {
    // With no advertisement ready, the button for more coins cannot deliver, and pressing it must
    // not close the popup or use up the way back.
    AdsManager::Instance()->SetRewardedReady(false);
    Tap(def._battleBtn);
    screen->DoneGame(TypeCastle::OwnCastle);
    Tap(def._collectMoreInDefeatBtn);
    Seconds(4.0f);
    EXPECT_TRUE(Shown(scene, def._defeatPopup));
    Tap(def._backInDefeatBtn);
    EXPECT_FALSE(Shown(scene, def._defeatPopup));
}

TEST_F(BattleUITest, OnlyTheFirstReturnButtonPressedPaysEvenWithinTheOtherOnesDip) {
    // The first press settles the amount: 25 for the plain button, 50 for the other, after a
    // victory and after a defeat alike. A second press that also counted would show up as a
    // different sum, such as 75.
    const struct {
        TypeCastle fell;
        NodeHandle first, second;
        float paid;
    } cases[] = {{TypeCastle::EnemyCastle, def._backInVictoryBtn, def._collectMoreInVictoryBtn, 25.0f},
                 {TypeCastle::EnemyCastle, def._collectMoreInVictoryBtn, def._backInVictoryBtn, 50.0f},
                 {TypeCastle::OwnCastle, def._backInDefeatBtn, def._collectMoreInDefeatBtn, 25.0f},
                 {TypeCastle::OwnCastle, def._collectMoreInDefeatBtn, def._backInDefeatBtn, 50.0f}};
    for (const auto& c : cases) {
        const float before = data->Data.Coin;
        Tap(def._battleBtn);
        Game::AddCoinToCollect(25.0f);
        screen->DoneGame(c.fell);
        Frames(1);
        // Click is called directly so that the test decides how many frames pass between the two
        // presses.
        scene.Get(c.first)->GetComponent<Button>()->Click();
        Frames(3); // well inside the 0.15 s dip of the first
        scene.Get(c.second)->GetComponent<Button>()->Click();
        Seconds(6.0f); // an advertisement, then the coins fly
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(data->Data.Coin - before, c.paid) << &c - cases;
    }
}

TEST_F(BattleUITest, TheMissionPanelStaysUpThroughABattle) {
    Tap(def._battleBtn);
    EXPECT_TRUE(Shown(scene, def._toolBar));
    EXPECT_TRUE(Shown(scene, def._missionUI));
    Win();
    screen->BackToMain(1, false);
    EXPECT_TRUE(Shown(scene, def._missionUI));
}

// An open surrender dialog holds the scale at 0. If one opened in the moment between the battle's
// end and the popup, the game could stay frozen, so the scale is checked at the popup and again in
// the next battle.
TEST_F(BattleUITest, SurrenderOpenedAsTheBattleEndsLeavesTheGameRunning) {
    Tap(def._battleBtn);
    Game::GetCastle(2)->SetHealth(0.0f);
    Frames(2);
    ASSERT_FALSE(Game::GetGameBegin());
    Tap(def._openSurrenderBtn); // still on screen until the popup replaces the battle's controls
    Seconds(2.0f);
    ASSERT_TRUE(Shown(scene, def._victoryPopup));
    EXPECT_FALSE(Shown(scene, def._surrenderPlaceholder));
    EXPECT_EQ(TimeScale(), 1.0f);
    Tap(def._backInVictoryBtn);
    Tap(def._battleBtn);
    ASSERT_TRUE(Game::GetGameBegin());
    EXPECT_EQ(TimeScale(), 1.0f);
}

// A player with no tutorial step done, which is the very first start.
struct FirstBattleTest : ::testing::Test, ScreenFixture {
    FirstBattleTest() : ScreenFixture({}) {}
};

TEST_F(FirstBattleTest, NoSurrenderInTheFirstBattle) {
    Tap(def._battleBtn);
    EXPECT_TRUE(Game::GetGameBegin());
    // The press itself also marks this tutorial step as done.
    EXPECT_TRUE(tutorial->InitClickBattle());
    EXPECT_FALSE(Shown(scene, def._openSurrenderBtn));
    EXPECT_TRUE(Shown(scene, def._toolBar));
}

// A player who started a first battle and placed a unit, but left before the reward step was
// recorded.
struct LeftDuringFirstBattleTest : ::testing::Test, ScreenFixture {
    LeftDuringFirstBattleTest() : ScreenFixture({Flag::ClickBattle, Flag::ClickSpawnUnit}) {}
};

TEST_F(LeftDuringFirstBattleTest, FallbackCoinsArePaidOnceOnEntry) {
    // The fixture's start-up entered the screen once already.
    EXPECT_EQ(data->Data.Coin, 12.0f);
    // Entering marks the reward step as done, and that mark is what keeps the second entry from
    // paying another 12.
    EXPECT_TRUE(tutorial->InitGetRewardAfterDoneBattle());
    Reenter();
    EXPECT_EQ(data->Data.Coin, 12.0f);
}

TEST(HandOverCoins, AWalletThatCannotPayTheFirstUpgradeIsRaisedToTwelveOnEntry) {
    const std::initializer_list<TutorialFlag> afterBattle = {Flag::ClickBattle, Flag::ClickSpawnUnit,
                                                             Flag::GetRewardAfterDoneBattle};
    const std::initializer_list<TutorialFlag> upgradeTabPressed = {
        Flag::ClickBattle, Flag::ClickSpawnUnit, Flag::ClickUpgrade, Flag::GetRewardAfterDoneBattle};
    // What counts is the wallet plus the coins still owed, measured against the first upgrade at
    // 8. With 3 or 0 coins the wallet is set to 12, not increased by 12. With 5 in hand and 4 owed
    // the sum is 9, which is enough, so the wallet stays at 5.
    const struct {
        std::initializer_list<TutorialFlag> flags;
        float coins, owed, expected;
    } cases[] = {
        {afterBattle, 3.0f, 0.0f, 12.0f}, {upgradeTabPressed, 0.0f, 0.0f, 12.0f},
        {afterBattle, 8.0f, 0.0f, 8.0f}, // pays the food upgrade already
        {afterBattle, 5.0f, 4.0f, 5.0f}, // the burst still owes enough
        {Veteran, 3.0f, 0.0f, 3.0f},     // past the tutorial: no gifts
    };
    for (const auto& c : cases) {
        // Each case needs its own flags, so the fixture is built inside the loop and not
        // inherited. Coins and debt are set before Reenter because the check happens on entry.
        ScreenFixture f(c.flags);
        f.data->Data.Coin = c.coins;
        f.data->Owe(c.owed, false);
        f.Reenter();
        EXPECT_EQ(f.data->Data.Coin, c.expected) << c.coins << " + " << c.owed;
        f.Reenter();
        EXPECT_EQ(f.data->Data.Coin, c.expected) << "once";
    }
}

TEST_F(FirstBattleTest, LosingTheFirstBattleWithNothingCollectedStillPaysTheFirstUpgrade) {
    Tap(def._battleBtn);
    // Castle 1 is the player's own, so its fall brings the defeat popup; castle 2 in the other
    // tests is the enemy's.
    Game::GetCastle(1)->SetHealth(0.0f);
    Seconds(2.5f);
    ASSERT_TRUE(Shown(scene, def._defeatPopup));
    Tap(def._backInDefeatBtn);
    EXPECT_EQ(data->Data.Coin, 12.0f);
    EXPECT_TRUE(tutorial->InitGetRewardAfterDoneBattle());
    // Ties the fixed 12 to the real price: if the food upgrade ever costs more, this fails and the
    // gift has to grow with it.
    EXPECT_GE(data->Data.Coin, static_cast<float>(data->GetPriceUpdateFoodProduce()));
}

TEST(BattleUIText, DefeatAdviceNamesWhatHelpsNow) {
#define COIN "<sprite name=\"Coin\">"
    // An affordable step is named first: 20 coins cover food at 8, 40 cover only the castle at 36,
    // 3000 cover only the evolve at 2500. When nothing is affordable, the cheaper of the two
    // upgrades becomes the goal: 2400 coins against 9000 and 5000 give "5.0K", and the evolve at
    // 2500 is not mentioned. An evolve cost below 0 must never count as affordable.
    const struct {
        float coins;
        int food, castle, battle;
        float evolve;     // below 0: no evolve from this age
        const char* next; // the age an evolve leads to
        const char* advice;
    } cases[] = {
        {20, 8, 30, 1, 2500, "Bronze Age", "Upgrade the food rate for " COIN "8, then try again!"},
        {40, 50, 36, 4, -1, "", "Upgrade the castle for " COIN "36, then try again!"},
        {3000, 9000, 5000, 5, 2500, "Bronze Age", "Evolve to the Bronze Age for " COIN "2.5K: new units!"},
        {2400, 9000, 5000, 5, 2500, "Bronze Age", "Replay battle 4 to earn the " COIN "5.0K for an upgrade"},
        {7, 8, 30, 1, 2500, "Bronze Age", "Play again to earn the " COIN "8 for an upgrade"},
        // The last age has no evolve, however rich the player is.
        {1e6f, 2000000, 3000000, 1, -1, "", "Play again to earn the " COIN "2.0M for an upgrade"},
    };
#undef COIN
    for (const auto& c : cases) {
        DefeatOutlook o;
        o.coins = c.coins;
        o.foodPrice = c.food;
        o.castlePrice = c.castle;
        o.battle = c.battle;
        o.evolveCost = c.evolve;
        o.nextAge = c.next;
        EXPECT_EQ(BattleUI::DefeatAdvice(o), c.advice);
    }
}

TEST(BattleUIText, BoostTimeIsWholeMinutesAndSeconds) {
    // Fractions are cut off, not rounded: 289.6 is four minutes and 49.6 seconds, shown as 04:49.
    // Times below zero show as 00:00.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{300.0f, "05:00"}, {289.6f, "04:49"}, {59.99f, "00:59"}, {0.5f, "00:00"}, {-1.0f, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(BattleUI::BoostTimeText(c.seconds), std::string("<sprite name=\"Rewind\">") + c.text);
}

} // namespace
} // namespace lb::test
