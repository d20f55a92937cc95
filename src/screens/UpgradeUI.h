#pragma once
// The upgrade screen, where coins buy the player's progress: the upgrades tab (food rate, castle
// health, unit slots two and three), the evolution tab (the next age of the timeline, and at the last
// age the travel to the next timeline) and the age overlay, a strip of the timeline's six ages with a
// progress bar on which evolutions and travels are animated. Evolving and travelling start the age's
// progress again: food and castle levels reset, slots two and three lock, battles return to battle 1.
//
// Sections: definition · screen hooks · purchases · evolve and travel · refreshes · animations

#include "platform/core/Math.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Routine.h"
#include "screens/UIStateBase.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lb {

class DataManager;
class SceneReferences;
struct AgeConfig;
struct EvolveConfig;

/// The screen's scene references and settings. Buttons carry a Button (and a ButtonAnimation where they
/// dip), texts a Label, icons an Image. Any handle may be empty; its part then does nothing.
struct UpgradeUIDef {
    // --- upgrades tab
    std::array<NodeHandle, 3> _characterUnlocks{}; // each carries a CharacterUnlock; slots one to three
    NodeHandle _upgradeRateFood;
    NodeHandle _upgradeHealthCastle;
    NodeHandle _unlockCharacterTwo;
    NodeHandle _unlockCharacterThree;
    NodeHandle _textCoinUpgradeFood;
    NodeHandle _textCoinUpgradeCastle;
    NodeHandle _textCoinUnlockCharacterTwo;
    NodeHandle _textCoinUnlockCharacterThree;
    NodeHandle _textCurrentRateFood;
    NodeHandle _textCurrentCastleHealth;
    NodeHandle _textNameCharacterOne;
    NodeHandle _textNameCharacterTwo;
    NodeHandle _textNameCharacterThree;
    NodeHandle _iconCharacterOne;
    NodeHandle _iconCharacterTwo;
    NodeHandle _iconCharacterThree;
    Color _notEnoughCoinTextColor = Color::FromRgba8(255, 128, 116);
    Color _enoughCoinTextColor = Color::White();

    // --- tabs
    NodeHandle _tabUpgrades;
    NodeHandle _tabEvolution;
    NodeHandle _tabUpgradesPlaceholder;
    NodeHandle _tabEvolutionPlaceholder;
    NodeHandle _btnTabUpgradesActive;
    NodeHandle _btnEvolutionActive;

    // --- evolution tab
    NodeHandle _currentAgeIcon;
    NodeHandle _currentAgeText;
    NodeHandle _nextAgeIcon;
    NodeHandle _nextAgeText;
    NodeHandle _rewardUpgradeEvolve;
    NodeHandle _amountCoinNeedToUpgradeEvolve;
    NodeHandle _evolveBtn;
    std::vector<NodeHandle> _hideInMaxEvolve; // hidden at the last age, shown below it
    NodeHandle _evolveInEvolution;
    NodeHandle _travelInEvolution; // shown at the last age; holds the travel button
    NodeHandle _openAgeTimeline;
    NodeHandle _travelToNextTimelineBtn;
    NodeHandle _travelOffer;         // what the travel offers (shown only while a travel is possible)
    NodeHandle _nextTimelineAgeIcon; // the first age of the next timeline, in the offer
    NodeHandle _nextTimelineAgeText;
    NodeHandle _endOfTimelines; // shown instead at the last age of the content's last timeline
    NodeHandle _travelToNextTimelinePlaceholder;
    NodeHandle _textTravelToNextTimeline;
    NodeHandle _iconTravelToNextTimeline;

    // --- age overlay
    NodeHandle _detailAgePlaceholder;
    NodeHandle _sliderProgressAge; // an Image filled horizontally
    NodeHandle _exitDetailAge;
    NodeHandle _scrollViewAge; // a horizontal ScrollView
    std::array<NodeHandle, 6> _iconAgeInTimeline{};
    std::array<NodeHandle, 6> _textNameAgeInTimeline{};
    std::array<NodeHandle, 6> _textDescriptionAgeInTimeline{};
    std::array<NodeHandle, 6> _openActiveAgePlaceholder{}; // age reached
    std::array<NodeHandle, 6> _closeAgePlaceholder{};      // age still ahead
    NodeHandle _disableInteractScrollViewDetailAge;        // input blocker during the evolve animation

    // --- sounds
    std::string _unlockCharacterSound = "upgrade_complete";
    std::string _evolveSound = "evolve";

    NodeHandle RateGame; // carries an IRatePrompt (may be empty)

    using Fields = FieldList<
        &UpgradeUIDef::_characterUnlocks, &UpgradeUIDef::_upgradeRateFood,
        &UpgradeUIDef::_upgradeHealthCastle, &UpgradeUIDef::_unlockCharacterTwo,
        &UpgradeUIDef::_unlockCharacterThree, &UpgradeUIDef::_textCoinUpgradeFood,
        &UpgradeUIDef::_textCoinUpgradeCastle, &UpgradeUIDef::_textCoinUnlockCharacterTwo,
        &UpgradeUIDef::_textCoinUnlockCharacterThree, &UpgradeUIDef::_textCurrentRateFood,
        &UpgradeUIDef::_textCurrentCastleHealth, &UpgradeUIDef::_textNameCharacterOne,
        &UpgradeUIDef::_textNameCharacterTwo, &UpgradeUIDef::_textNameCharacterThree,
        &UpgradeUIDef::_iconCharacterOne, &UpgradeUIDef::_iconCharacterTwo,
        &UpgradeUIDef::_iconCharacterThree, &UpgradeUIDef::_notEnoughCoinTextColor,
        &UpgradeUIDef::_enoughCoinTextColor, &UpgradeUIDef::_tabUpgrades, &UpgradeUIDef::_tabEvolution,
        &UpgradeUIDef::_tabUpgradesPlaceholder, &UpgradeUIDef::_tabEvolutionPlaceholder,
        &UpgradeUIDef::_btnTabUpgradesActive, &UpgradeUIDef::_btnEvolutionActive,
        &UpgradeUIDef::_currentAgeIcon, &UpgradeUIDef::_currentAgeText, &UpgradeUIDef::_nextAgeIcon,
        &UpgradeUIDef::_nextAgeText, &UpgradeUIDef::_rewardUpgradeEvolve,
        &UpgradeUIDef::_amountCoinNeedToUpgradeEvolve, &UpgradeUIDef::_evolveBtn,
        &UpgradeUIDef::_hideInMaxEvolve, &UpgradeUIDef::_evolveInEvolution, &UpgradeUIDef::_travelInEvolution,
        &UpgradeUIDef::_openAgeTimeline, &UpgradeUIDef::_travelToNextTimelineBtn, &UpgradeUIDef::_travelOffer,
        &UpgradeUIDef::_nextTimelineAgeIcon, &UpgradeUIDef::_nextTimelineAgeText,
        &UpgradeUIDef::_endOfTimelines, &UpgradeUIDef::_travelToNextTimelinePlaceholder,
        &UpgradeUIDef::_textTravelToNextTimeline, &UpgradeUIDef::_iconTravelToNextTimeline,
        &UpgradeUIDef::_detailAgePlaceholder, &UpgradeUIDef::_sliderProgressAge,
        &UpgradeUIDef::_exitDetailAge, &UpgradeUIDef::_scrollViewAge, &UpgradeUIDef::_iconAgeInTimeline,
        &UpgradeUIDef::_textNameAgeInTimeline, &UpgradeUIDef::_textDescriptionAgeInTimeline,
        &UpgradeUIDef::_openActiveAgePlaceholder, &UpgradeUIDef::_closeAgePlaceholder,
        &UpgradeUIDef::_disableInteractScrollViewDetailAge, &UpgradeUIDef::_unlockCharacterSound,
        &UpgradeUIDef::_evolveSound, &UpgradeUIDef::RateGame>;
};

class UpgradeUI : public UIStateBase {
public:
    static constexpr int LastAge = 5;
    static constexpr int AgeCount = LastAge + 1;
    /// Share of the strip's scroll range that one age takes.
    static constexpr float AgeScrollStep = 843.3334f / 4216.667f;
    /// The progress bar: a point for each age, a line between two.
    static constexpr float ProgressPoint = 0.011718749f;
    static constexpr float ProgressLine = 0.18593749f;
    static constexpr float ProgressPerAge = 0.19765624f;

    explicit UpgradeUI(UpgradeUIDef def = {}) : _def(std::move(def)) {}

    // --- screen hooks (called by UIManager)
    /// Base entry; title "Upgrade"; fresh battle stats and refreshes; the tab choice; the tutorial hint.
    void EnterState(UIManager& stateMachine) override;
    /// Base update, then the upgrades tab refresh.
    void UpdateState() override;
    /// Recomputes the notice markers.
    void ExitState() override;

    /// Unlock price of slot `characterIndex` (1: two, 2: three, else 0) at the record's age and timeline.
    int GetPriceUnlockCharacter(int characterIndex) const;

    // --- purchases; without the coins each does nothing but say so (shake, price flash, a line)
    void UpgradeRateFood();
    void UpgradeHealthCastle();
    /// Also nothing when the slot is unlocked already.
    void UnlockCharacterTwo();
    void UnlockCharacterThree();

    // --- evolve and travel
    /// To the next age, for its price, with the wallet emptied; only below the last age. Saves.
    void UpdateProgressAge();
    /// From the last age to age 0 of the next timeline, free; never past the content's last timeline.
    /// Saves.
    void UpdateProgressTimeline();
    bool CanEvolve() const;
    bool CanTravel() const;

    // --- refreshes
    void UpdateTimelineAgeVisual();
    void UpdateAgeVisual();
    void UpdateTabUpgradeVisual();
    /// Shows one tab's page and selected look and hides the other's.
    void SelectTab(bool evolution);

    // --- animations (real time)
    Routine PlayAnimationUpdateAge();
    Routine PlayAnimationUpdateTimeline();
    Routine TransitionToDetailAge();
    /// Start the two animations without changing any state (for trying the animations out).
    void PlayAnimationUpdateAgeEditor();
    void PlayAnimationUpdateTimelineEditor();

    /// True while the evolve animation runs: the overlay cannot be closed.
    bool IsUpdatingAge() const { return _updatingAge; }
    bool IsEvolutionTabSelected() const;
    const UpgradeUIDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    SceneReferences* References() const;
    DataManager* Data() const;
    const EvolveConfig* Timeline() const;
    const EvolveConfig* TimelineAt(int index) const;
    const AgeConfig* Age(int index) const;
    float Coins() const;
    float EvolveCost() const;
    void SetTextColor(NodeHandle label, Color color) const;
    void SetSprite(NodeHandle image, const std::string& sprite) const;
    void SetFill(NodeHandle image, float fill) const;
    void SetScroll(float normalized) const;
    void AbleClickUpgrade(NodeHandle button, bool able) const;
    void UpdatePrices();
    void UpdateEvolvePrice();
    void ShowSlot(int slot, bool unlocked) const;
    /// Pays and levels up (with the tutorial's upgrade step) and saves; false when the coins are short
    /// (and the tap on `button`, priced by `priceText`, is answered).
    bool BuyUpgrade(float price, void (DataManager::*levelUp)(), NodeHandle button, NodeHandle priceText);
    /// Answers a tap on `button` that the coins do not cover.
    void RefuseCoins(NodeHandle button, NodeHandle priceText, float price) const;
    void UnlockCharacter(int characterIndex, void (DataManager::*unlock)());
    void ResetProgress();
    void FinishAgeAnimation(int age);
    void CloseDetailAge();
    /// Kills what a left animation still runs and puts its objects and the blocker back at rest.
    void SettleInterruptedAnimations();
    /// A callback for tweens that reaches this screen again by its node, and does nothing while the
    /// screen is away or gone.
    std::function<void()> Later(std::function<void(UpgradeUI&)> step) const;

    UpgradeUIDef _def;
    bool _updatingAge = false;
};

} // namespace lb
