#pragma once
// The summon screen: the grid of owned cards, the summon level with its progress, one summon for 100
// gems and ten for 950, the reward overlay whose ten slots reveal the drawn cards, and the odds,
// total-boost and card-detail popups. Leaving it after a summon or an upgrade refreshes the battle's
// card multipliers.
//
// A summon draws its cards before it pays, and does nothing while a reveal runs, so it either
// completes or changes nothing. The definition is checked when the screen is created: without its
// ten reveal slots the screen reports the fault (SetupProblem) and summons nothing.
//
// Sections: definition · screen hooks · grid and level display · summons and their reveal · popups

#include "cards/SummonPools.h"
#include "platform/scene/DefFields.h"
#include "screens/UIStateBase.h"

#include <string>
#include <vector>

namespace lb {

struct DataCard;

/// The screen's scene references. Buttons carry a Button (and a ButtonAnimation where they dip), texts
/// a Label, the bar an Image.
struct GachaUIDef {
    static constexpr size_t RevealSlotCount = 10;

    NodeHandle _rewardGacha; // the reward overlay
    std::vector<NodeHandle>
        _cardGacha;                // the reveal slots (each carrying a CardGacha); slot 0 serves one summon
    std::string _cardPrefab;       // template of a grid cell (a node carrying a Card)
    NodeHandle _contentCardHolder; // parent of the grid cells (a GridLayout places them)
    NodeHandle _textProcessSummon;
    NodeHandle _textLevelSummon;
    NodeHandle _sliderProcessSummon;
    NodeHandle _gachaOneTime;
    NodeHandle _gachaTenTime;
    NodeHandle _textPriceOneTime; // the summons' prices, flashed when the gems fall short
    NodeHandle _textPriceTenTime;
    NodeHandle _exitGetRewardGacha;
    NodeHandle _otherExitGetRewardGacha;
    NodeHandle _summoningRateVisual; // carries the SummoningRateVisual
    NodeHandle _openSummoningRateVisual;
    NodeHandle _updateCardPopup; // carries the UpdateCard
    NodeHandle _totalBoostsPlaceHolder;
    NodeHandle _textTotalBoosts;
    NodeHandle _openTotalBoostsPopup;
    NodeHandle _closeTotalBoostsPopup;

    using Fields =
        FieldList<&GachaUIDef::_rewardGacha, &GachaUIDef::_cardGacha, &GachaUIDef::_cardPrefab,
                  &GachaUIDef::_contentCardHolder, &GachaUIDef::_textProcessSummon,
                  &GachaUIDef::_textLevelSummon, &GachaUIDef::_sliderProcessSummon,
                  &GachaUIDef::_gachaOneTime, &GachaUIDef::_gachaTenTime, &GachaUIDef::_textPriceOneTime,
                  &GachaUIDef::_textPriceTenTime, &GachaUIDef::_exitGetRewardGacha,
                  &GachaUIDef::_otherExitGetRewardGacha, &GachaUIDef::_summoningRateVisual,
                  &GachaUIDef::_openSummoningRateVisual, &GachaUIDef::_updateCardPopup,
                  &GachaUIDef::_totalBoostsPlaceHolder, &GachaUIDef::_textTotalBoosts,
                  &GachaUIDef::_openTotalBoostsPopup, &GachaUIDef::_closeTotalBoostsPopup>;
};

class GachaUI : public UIStateBase {
public:
    explicit GachaUI(GachaUIDef def = {}) : _def(std::move(def)) {}

    // --- screen hooks (called by UIManager)
    /// Builds the pools on the first entry, refreshes the level and the grid, points the tutorial's
    /// hint at the single summon while that step waits (topping its gems up to one summon).
    void EnterState(UIManager& stateMachine) override;
    /// Recomputes the battle's card multipliers when a summon or an upgrade changed the cards.
    void ExitState() override;

    // --- grid and level display
    /// Builds the summon pools (first entry only).
    void Init();
    /// Lays out the owned cards, Legendary first and Common last.
    void UpdateCardContent();
    /// The summon level, its progress text and bar from the record.
    void UpdateProcessSummonLevel();

    // --- summons and their reveal
    /// 100 gems, one card on slot 0; the tutorial's summon step. Nothing while a reveal runs; without
    /// the gems nothing either, and the tap says so.
    void SummonOneTime();
    /// 950 gems, ten cards revealed one after another; only after the tutorial (silent before it).
    /// Nothing while a reveal runs; without the gems nothing either, and the tap says so.
    void SummonTenTime();
    /// The rarity `dropRate` (0 to 1) falls on at the record's current summon level.
    Rarity GetRarity(float dropRate) const;
    /// Marks the battle's card multipliers for a refresh when the screen is left.
    void SetNeedUpdateStatFoodAndCastle() { _needUpdateStatFoodAndCastle = true; }
    /// The exit buttons' action: closes the reward overlay unless a reveal runs.
    void CloseRewardGacha();

    // --- popups
    /// A grid cell's tap: shows the card detail of the owned card `idCard`.
    void OpenUpdateCard(int idCard, const DataCard& dataCard);
    /// The odds popup on the player's summon level; only after the tutorial's summon.
    void OpenSummoningRateVisual();
    /// The total-boosts popup, freshly added up; only after the tutorial's summon.
    void OpenTotalBoosts();
    /// Writes the total boosts of all owned cards into the popup's text.
    void RecalculateTotalBoosts();

    /// A reveal runs: the overlay cannot be closed and summons wait.
    bool OpeningGachaReward() const { return _openingGachaReward; }
    bool NeedUpdateStatFoodAndCastle() const { return _needUpdateStatFoodAndCastle; }
    /// "" or one line saying what the screen's definition lacks.
    const std::string& SetupProblem() const { return _setupProblem; }
    /// The grid cells in grid order (created as needed, never removed).
    const std::vector<NodeHandle>& Cells() const { return _cards; }
    const GachaUIDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    Routine IEOpenCard(std::vector<bool> isNews);
    Routine DoneOpenCardGacha();
    /// The summon's cards, or nothing when the screen cannot summon.
    std::optional<std::vector<SummonDraw>> Draw(int count) const;
    /// Adds the drawn card to the record and prepares slot `slot` for it; returns whether it was new.
    bool Receive(const SummonDraw& draw, size_t slot);
    void RevealSlot(size_t slot, bool isNew) const;
    void SetOpeningGachaReward(bool opening);
    /// Answers a summon tap that the gems do not cover.
    void RefuseGems(NodeHandle button, NodeHandle price, float cost) const;

    GachaUIDef _def;
    std::vector<NodeHandle> _cards;
    SummonPools _pools;
    bool _init = false;
    bool _openingGachaReward = false;
    bool _needUpdateStatFoodAndCastle = false;
    std::string _setupProblem;
};

} // namespace lb
