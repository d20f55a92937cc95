// The summon screen as the game lays it out, on the small battlefield of the battle tests and the
// five-card tables: summons, their reveal and its guards, the card detail's upgrade, the odds popup,
// the tutorial's summon step and the battle multipliers refreshed on leaving.

#include "app/layouts/GachaLayout.h"
#include "cards/CardGacha.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "screens/Card.h"
#include "screens/GachaUI.h"
#include "screens/SummoningRateVisual.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "screens/UpdateCard.h"

#include "CardTablesFixture.h"
#include "battle/BattleFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace lb {
namespace {

using test::Owned;

// Builds the summon screen with its tables, tutorial and UIManager on top of the battle fixture's
// scene and record. Tests create it as a local object, which lets them choose the constructor's
// argument, seed the random generator first, or start afresh for each case. Draws are steered by
// editing the tables or the record, and time moves only when a test asks for frames, which Tap
// does as well.
class SummonScreen : public test::BattleFixture {
public:
    GachaUI* screen = nullptr;
    UIManager* ui = nullptr;
    TutorialManager* tutorial = nullptr;
    NodeHandle hint;

    /// `summonStepDone`: the tutorial is over; otherwise it waits at its summon step.
    explicit SummonScreen(bool summonStepDone = true) {
        // A key set to 1 marks its step as done. Leaving out "ClickSummon" keeps that step
        // waiting. The keys are written before the TutorialManager exists, so it never runs
        // without them.
        for (std::string_view key : TutorialManager::Keys)
            if (summonStepDone || key != "ClickSummon") scene.GetPrefs().SetInt(std::string(key), 1);
        scene.GetPrefs().SetInt(std::string(TutorialManager::RatedKey), 1);
        SceneReferences& refs = SceneReferences::Instance(scene);
        // The tables are filled before the screen that draws from them is built.
        test::FillCardTables(Tables());
        tutorial = &scene.CreateNode("TutorialManager").AddComponent<TutorialManager>();
        refs.TutorialManager = tutorial->GetNode().Handle();
        Node& canvas = CreateCanvas(scene, "CanvasUI").GetNode();
        const lb::GachaScreen built = BuildGachaScreen(scene, {.canvas = canvas.Handle()});
        screen = scene.GetComponent<GachaUI>(built.GachaUI);
        scene.Get(built.GachaUI)->SetActive(true); // as the starting state, it is not switched on
        Node& hintNode = scene.CreateNode("ClickHere");
        // Hidden at first, so a test that finds it shown knows the running game switched it on.
        hintNode.SetActive(false);
        hint = hintNode.Handle();
        ui = &scene.CreateNode("UIManager")
                  .AddComponent<UIManager>(
                      UIManagerDef{.StartingState = built.GachaUI, .ClickHereAnimation = hint});
        refs.UIManager = ui->GetNode().Handle();
        Frames(2); // the machine enters the screen at the end of its first frame
    }

    // Returns the live tables by reference: an edit affects the draws that follow.
    AuthoredTables& Tables() {
        return *scene.GetComponent<ScriptTableObjectReference>(
            SceneReferences::Instance(scene).ScriptTableObjectReference);
    }
    /// Every summon level gives only `rarity`.
    void OnlyRarity(Rarity rarity) {
        // Starts with zeros and sets one entry, using the rarity as the index: Legendary gives 0,
        // 0, 0, 100. Each level is rebuilt with its own NeedAmountSummon, so the pace of levelling
        // stays as it was.
        float rates[RarityCount] = {};
        rates[static_cast<size_t>(rarity)] = 100.0f;
        for (SummonCardLevelDetail& level : Tables().GachaRating.SummonCardLevelDetails)
            level = SummonCardLevelDetail(level.NeedAmountSummon, rates[0], rates[1], rates[2], rates[3]);
    }
    const GachaUIDef& Def() const { return screen->Def(); }
    CardGacha& Slot(size_t i) { return *scene.GetComponent<CardGacha>(Def()._cardGacha[i]); }
    // Asks for the state in the hierarchy, so a node under a hidden parent counts as hidden.
    bool Shown(NodeHandle node) { return scene.Get(node)->ActiveInHierarchy(); }
    bool OverlayShown() { return Shown(Def()._rewardGacha); }
    std::string Text(NodeHandle label) { return scene.GetComponent<Label>(label)->Text(); }
    // Adding 0.5 rounds to the nearest frame where a plain cast would cut: 0.45 s is 27 frames
    // even if the product comes out slightly below 27.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    /// A tap and the press animation after it.
    void Tap(NodeHandle button) {
        scene.GetComponent<Button>(button)->Click();
        // These 12 frames also advance a running reveal, so tests that measure its timing call the
        // screen's methods directly.
        Seconds(0.2f);
    }
    // Changing to no state makes the screen run its leaving work, on which the multiplier refresh
    // depends.
    void Leave() { ui->ChangeState(nullptr); }
    void Enter() { ui->ChangeState(screen); }
    float Gem() const { return data->Data.Gem; }
};

TEST(GachaScreenSummon, OneSummonNeedsAHundredGemsAndLeavesTheRest) {
    struct Case {
        float gems;
        bool summons;
        float left;
    };
    // Just below the price, exactly the price, and above it: 100 gems are enough and leave 0. Each
    // case gets its own screen, so no reveal or record carries over.
    for (const Case c : {Case{99.5f, false, 99.5f}, Case{100.0f, true, 0.0f}, Case{250.0f, true, 150.0f}}) {
        SummonScreen s;
        s.data->Data.Gem = c.gems;
        s.Tap(s.Def()._gachaOneTime);
        EXPECT_FLOAT_EQ(s.Gem(), c.left) << c.gems;
        EXPECT_EQ(s.data->Data.DataCards.size(), c.summons ? 1u : 0u) << c.gems;
        EXPECT_EQ(s.OverlayShown(), c.summons) << c.gems;
        EXPECT_EQ(s.data->Data.AmountSummonRoll, c.summons ? 1 : 0) << c.gems;
    }
}

TEST(GachaScreenSummon, TheSameNewCardTwiceInTenIsNewOnceAndThePacingFollowsIt) {
    SummonScreen s;
    s.OnlyRarity(Rarity::Rare); // one Rare card in the tables: every draw is the same card
    s.data->Data.Gem = 1000.0f;
    s.screen->SummonTenTime();
    // Ten summons cost 950, so 1000 leaves 50.
    EXPECT_FLOAT_EQ(s.Gem(), 50.0f);
    ASSERT_EQ(s.data->Data.DataCards.size(), 1u);
    EXPECT_EQ(s.data->Data.DataCards[0].ID, test::RareHealth);
    // The first draw adds the card with no pieces, and the nine repeats give one piece each.
    EXPECT_EQ(s.data->Data.DataCards[0].Piece, 9);

    // 0.2 s, then the new card's long reveal and a wait of 0.45 s, then 0.2 s per owned card.
    s.Seconds(0.1f);
    EXPECT_EQ(s.Slot(0).LastReveal(), CardGacha::Reveal::None);
    s.Seconds(0.2f);
    EXPECT_EQ(s.Slot(0).LastReveal(), CardGacha::Reveal::Long);
    EXPECT_EQ(s.Slot(1).LastReveal(), CardGacha::Reveal::None);
    s.Seconds(0.45f);
    EXPECT_EQ(s.Slot(1).LastReveal(), CardGacha::Reveal::Short);
    EXPECT_EQ(s.Slot(2).LastReveal(), CardGacha::Reveal::None);
    s.Seconds(0.2f);
    EXPECT_EQ(s.Slot(2).LastReveal(), CardGacha::Reveal::Short);
    s.Seconds(3.0f);
    // Both slots show the same card, but the mark belongs to the draw that first brought it.
    EXPECT_TRUE(s.Shown(s.Slot(0).Def()._newCardVisual));
    EXPECT_FALSE(s.Shown(s.Slot(1).Def()._newCardVisual));
}

TEST(GachaScreenSummon, ALevelReachedInsideATenSummonAppliesToTheNextDraw) {
    SummonScreen s;
    auto& levels = s.Tables().GachaRating.SummonCardLevelDetails;
    // Level 0 gives Common alone and level 1 Legendary alone, so the rarity of a slot shows which
    // level its draw used.
    levels[0] = SummonCardLevelDetail(10, 100.0f, 0.0f, 0.0f, 0.0f);
    levels[1] = SummonCardLevelDetail(10, 0.0f, 0.0f, 0.0f, 100.0f);
    // One summon is already counted, so the ninth draw makes 10 and raises the level. The count
    // restarts at 0 and the tenth draw, made at level 1, brings it to 1.
    s.data->Data.AmountSummonRoll = 1;
    s.data->Data.Gem = 950.0f;
    s.screen->SummonTenTime();
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(s.Slot(i).GetTypeCard(), Rarity::Common) << i;
    EXPECT_EQ(s.Slot(9).GetTypeCard(), Rarity::Legendary);
    EXPECT_EQ(s.data->Data.LevelGacha, 1);
    EXPECT_EQ(s.data->Data.AmountSummonRoll, 1);
    // The label shows the stored level plus one.
    EXPECT_EQ(s.Text(s.Def()._textLevelSummon), "2");
    EXPECT_EQ(s.Text(s.Def()._textProcessSummon), "1/10");
}

TEST(GachaScreenSummon, TheOverlayStaysUntilTheRevealHasEndedAndSummonsWaitForIt) {
    SummonScreen s;
    s.data->Data.Gem = 5000.0f;
    s.Tap(s.Def()._gachaOneTime);
    // Only the 0.2 s of the first tap have passed, so the reveal is still running.
    s.Tap(s.Def()._exitGetRewardGacha);
    EXPECT_TRUE(s.OverlayShown()) << "closed during the reveal";
    s.Tap(s.Def()._gachaOneTime);
    s.screen->SummonTenTime();
    // 5000 - 100 for the first summon; neither later attempt was charged.
    EXPECT_FLOAT_EQ(s.Gem(), 4900.0f) << "a summon started during a reveal";
    s.Seconds(1.0f);
    s.Tap(s.Def()._otherExitGetRewardGacha);
    EXPECT_FALSE(s.OverlayShown());

    // Ten: the paced reveal takes at least 0.2 + 10 x 0.2 s, then the 1 s wait.
    s.screen->SummonTenTime();
    // Even the shortest reveal of ten lasts 0.2 + 2.0 + 1.0 = 3.2 s, so at 2.5 s the exit must
    // still be refused.
    s.Seconds(2.5f);
    s.Tap(s.Def()._exitGetRewardGacha);
    EXPECT_TRUE(s.OverlayShown());
    // A wide margin, since new cards take longer and the draws here are not fixed.
    s.Seconds(30.0f);
    s.Tap(s.Def()._exitGetRewardGacha);
    EXPECT_FALSE(s.OverlayShown());
}

TEST(GachaScreenSummon, WithoutItsTenRevealSlotsTheScreenSaysSoAndSpendsNothing) {
    SummonScreen s;
    GachaUIDef def = s.Def();
    // Works on a copy of the definition, so the fixture's own screen keeps its ten slots.
    def._cardGacha.pop_back();
    Node& node = s.scene.CreateNode("ShortGacha");
    auto& broken = node.AddComponent<GachaUI>(def);
    s.Frames(1);
    EXPECT_NE(broken.SetupProblem().find("10 reveal slots"), std::string::npos) << broken.SetupProblem();
    s.data->Data.Gem = 1000.0f;
    // The UIManager starts with the fixture's screen and is not told of this one, so Init is
    // called by hand. Gems for ten summons are there, so a refusal cannot come from the price.
    broken.Init();
    broken.SummonOneTime();
    broken.SummonTenTime();
    EXPECT_FLOAT_EQ(s.Gem(), 1000.0f);
    EXPECT_TRUE(s.data->Data.DataCards.empty());
}

TEST(GachaScreenSummon, ASeededSessionSummonsTheSameCards) {
    auto summon = [] {
        // Seeded before the fixture is built, so draws made during its construction repeat as
        // well.
        Random::Seed(42);
        SummonScreen s;
        s.data->Data.Gem = 950.0f;
        s.screen->SummonTenTime();
        std::vector<int> ids;
        for (const DataCard& card : s.data->Data.DataCards)
            ids.push_back(card.ID * 100 + card.Piece);
        return ids;
    };
    EXPECT_EQ(summon(), summon());
}

TEST(GachaScreenLeaving, TheBattleMultipliersFollowTheCardsOnlyAfterASummonOrAnUpgrade) {
    SummonScreen s;
    s.OnlyRarity(Rarity::Legendary); // LegendDamage: +15 % unit damage at level 0
    s.data->Data.Gem = 100.0f;
    s.Tap(s.Def()._gachaOneTime);
    // Having the card is not enough: the multiplier stays at 1 until the screen is left.
    EXPECT_FLOAT_EQ(Game::GetStatCastleAndFood().UnitDamageMultiplier, 1.0f) << "before leaving";
    s.Leave();
    EXPECT_NEAR(Game::GetStatCastleAndFood().UnitDamageMultiplier, 1.15f, 1e-5f);

    // A card that reached the record some other way is not picked up by a visit without a change.
    s.data->Data.DataCards.push_back(Owned(test::RareHealth));
    s.Enter();
    s.Leave();
    EXPECT_FLOAT_EQ(Game::GetStatCastleAndFood().UnitHealthMultiplier, 1.0f);

    // An upgrade marks the refresh too.
    s.data->Data.DataCards[0].Piece = 2;
    s.Enter();
    s.screen->UpdateCardContent();
    s.Tap(s.screen->Cells()[0]);
    auto* popup = s.scene.GetComponent<UpdateCard>(s.Def()._updateCardPopup);
    s.Tap(popup->Def()._upgradeCardBtn);
    EXPECT_EQ(s.data->Data.DataCards[0].Level, 1);
    s.Leave();
    // The refresh works from the whole record, so besides the upgraded card it now counts the
    // RareHealth card that the earlier visit passed over.
    EXPECT_NEAR(Game::GetStatCastleAndFood().UnitDamageMultiplier, 1.20f, 1e-5f);
    EXPECT_NEAR(Game::GetStatCastleAndFood().UnitHealthMultiplier, 1.11f, 1e-5f);
}

TEST(GachaScreenCards, TheDetailUpgradesSeveralLevelsClosesAndTheCellShowsTheResult) {
    SummonScreen s;
    s.data->Data.DataCards = {Owned(test::CommonDamage, 0, 10), Owned(test::EpicWalls, 18, 50)};
    // The record changed while the screen was open; leaving and entering again makes it show the
    // new cards.
    s.Leave();
    s.Enter();
    // Epic before Common.
    const Card& epic = *s.scene.GetComponent<Card>(s.screen->Cells()[0]);
    EXPECT_EQ(epic.IdCard(), test::EpicWalls);
    s.Tap(s.screen->Cells()[1]);
    auto* popup = s.scene.GetComponent<UpdateCard>(s.Def()._updateCardPopup);
    const UpdateCardDef& d = popup->Def();
    EXPECT_TRUE(s.Shown(s.Def()._updateCardPopup));
    EXPECT_EQ(s.Text(d._textProgressPiece), "10/2");
    EXPECT_EQ(s.Text(d._textDescriptionStatUpdate), "+10% <color=#52CF3D> (+15%)</color> All Unit Damage");
    s.Tap(d._upgradeCardBtn);
    EXPECT_FALSE(s.Shown(s.Def()._updateCardPopup));
    // One press takes each level the pieces can pay for: 10 - 2 = 8, then 8 - 4 = 4, and the next
    // level costs 8. The cell shows level 2 as "Level 3".
    EXPECT_EQ(s.data->Data.DataCards[0].Level, 2);
    EXPECT_EQ(s.data->Data.DataCards[0].Piece, 4);
    const CardDef& cell = s.scene.GetComponent<Card>(s.screen->Cells()[1])->Def();
    EXPECT_EQ(s.Text(cell._textLevel), "Level 3");
    EXPECT_EQ(s.Text(cell._textPiece), "4/8");
    EXPECT_FALSE(s.Shown(cell._ableUpgrade));

    // 18 -> 19 keeps the pieces left over; at the last level there is no upgrade and no marker, and
    // the pieces kept show as such.
    s.Tap(s.screen->Cells()[0]);
    // The popup is shared between the cards, so d still describes it. This step costs 40 of the 50
    // pieces and leaves 10.
    s.Tap(d._upgradeCardBtn);
    EXPECT_EQ(s.data->Data.DataCards[1].Level, MaxCardLevel);
    EXPECT_EQ(s.data->Data.DataCards[1].Piece, 10);
    // Gives 10 + 1 = 11 pieces, which the cell must show as a surplus.
    s.data->Data.DataCards[1].Piece += 1; // a duplicate after the last level
    s.screen->UpdateCardContent();
    const CardDef& top = s.scene.GetComponent<Card>(s.screen->Cells()[0])->Def();
    EXPECT_EQ(s.Text(top._textPiece), "MAX (+11)");
    EXPECT_FALSE(s.Shown(top._ableUpgrade));
    s.Tap(s.screen->Cells()[0]);
    EXPECT_FALSE(s.Shown(d._upgradeCardBtn));
    EXPECT_FALSE(popup->AbleUpgradeCard());
    // The coloured part announces the value after an upgrade, so it has to be missing at the last
    // level.
    EXPECT_EQ(s.Text(d._textDescriptionStatUpdate).find("<color"), std::string::npos);
}

TEST(GachaScreenPopups, TheOddsOpenOnThePlayersLevelAndWrapBothWays) {
    SummonScreen s;
    s.Tap(s.Def()._openSummoningRateVisual);
    auto& odds = *s.scene.GetComponent<SummoningRateVisual>(s.Def()._summoningRateVisual);
    const SummoningRateVisualDef& d = odds.Def();
    EXPECT_EQ(s.Text(d._currentLevel), "Level 1");
    EXPECT_EQ(s.Text(d._textRating[0]), "60.00%");
    EXPECT_EQ(s.Text(d._textRating[3]), "1.00%");
    s.Tap(d._previousRate);
    // The popup moves through the levels without touching the player's own: back from the first
    // goes to the tenth, and forward from there returns to the first.
    EXPECT_EQ(s.Text(d._currentLevel), "Level 10");
    s.Tap(d._nextRate);
    EXPECT_EQ(s.Text(d._currentLevel), "Level 1");
    s.Tap(d._exit);
    EXPECT_FALSE(s.Shown(s.Def()._summoningRateVisual));

    // Set before the boosts popup opens, as its text has to reflect the cards owned at that
    // moment.
    s.data->Data.DataCards = {Owned(test::CommonDamage, 1)};
    s.Tap(s.Def()._openTotalBoostsPopup);
    EXPECT_EQ(s.Text(s.Def()._textTotalBoosts), "14.00% All Units Damage\n");
}

TEST(GachaScreenTutorial, AtTheSummonStepOnlyTheSingleSummonAnswersAndItEndsTheStep) {
    // With false the summon step is still open and the gems start at the price of one summon.
    SummonScreen s(false);
    EXPECT_TRUE(s.Shown(s.hint)) << "the hint points at the single summon";
    EXPECT_FLOAT_EQ(s.Gem(), 100.0f) << "the gems for the step's summon are topped up";
    // Enough for ten summons, so the refusal below is due to the step and not to the price.
    s.data->Data.Gem = 2000.0f;
    s.Tap(s.Def()._gachaTenTime);
    s.Tap(s.Def()._openSummoningRateVisual);
    s.Tap(s.Def()._openTotalBoostsPopup);
    EXPECT_FALSE(s.OverlayShown());
    EXPECT_FALSE(s.Shown(s.Def()._summoningRateVisual));
    EXPECT_FALSE(s.Shown(s.Def()._totalBoostsPlaceHolder));
    EXPECT_FLOAT_EQ(s.Gem(), 2000.0f);

    s.Tap(s.Def()._gachaOneTime);
    EXPECT_TRUE(s.tutorial->InitClickSummon());
    // The finished step is stored in the preferences as well, under the key the constructor left
    // unset.
    EXPECT_EQ(s.scene.GetPrefs().GetInt("ClickSummon", 0), 1);
    EXPECT_FALSE(s.Shown(s.hint));
    EXPECT_FLOAT_EQ(s.Gem(), 1900.0f);
}

} // namespace
} // namespace lb
