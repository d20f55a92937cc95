// The upgrade screen, in sections:
//   1. lookups and small helpers, the control table
//   2. screen hooks: entry (tab choice, tutorial hint), the per-frame refresh, leaving
//   3. purchases: food rate, castle health, unit slots
//   4. evolve and travel
//   5. refreshes of the two tabs and the overlay
//   6. animations: evolve, travel, the return to the overlay
#include "screens/UpgradeUI.h"
#include "platform/files/Catalogue.h"

#include "battle/step/Game.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"
#include "screens/CharacterUnlock.h"
#include "screens/GetPriceUnlockCharacter.h"
#include "screens/HeaderUI.h"
#include "screens/IRatePrompt.h"
#include "screens/NavigationBar.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"

#include <fmt/format.h>

#include <cmath>

#include <string>

namespace lb {
namespace {

// The coin icon is an inline sprite tag in the string, so a single label holds both the icon and
// the amount.
std::string PriceText(float price) {
    return "<sprite name=\"Coin\">" + Constant::ConvertNumber(price);
}

/// Seven significant digits, as a float reads: level 3's 0.24000001 food per second shows "0.24".
std::string DecimalText(float value) {
    // Rounding happens in the "{:.7g}" step and the plain look in the second one. 12345678 first
    // becomes "1.234568e+07"; read back as a double and printed with "{}", it reads 12345680
    // without an exponent. Formatting the float directly would show its rounding noise.
    return Constant::ShownDecimal(fmt::format("{}", std::stod(fmt::format("{:.7g}", value))));
}

// The routines below wait in real seconds, so their tweens must use the same clock; a tween on
// game time would drift from them whenever game time is slowed or stopped.
TweenDef RealTime(float duration, Ease ease = Ease::Linear, float delay = 0.0f) {
    TweenDef def;
    def.duration = duration;
    def.ease = ease;
    def.delay = delay;
    def.realTime = true;
    return def;
}

} // namespace

// --- 1. lookups and small helpers, the control table --------------------------------------------

SceneReferences* UpgradeUI::References() const {
    return Game::References(GetScene());
}

DataManager* UpgradeUI::Data() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<DataManager>() : nullptr;
}

// Null for an index outside the content's table, which is also how CanTravel finds that no
// timeline follows. The pointer refers into the table itself, so nothing here owns or copies a
// timeline.
const EvolveConfig* UpgradeUI::TimelineAt(int index) const {
    SceneReferences* refs = References();
    const auto* tables = refs ? refs->Find<ScriptTableObjectReference>() : nullptr;
    if (!tables || index < 0 || static_cast<size_t>(index) >= tables->TimelineEvolveConfig.size())
        return nullptr;
    return &tables->TimelineEvolveConfig[static_cast<size_t>(index)];
}

const EvolveConfig* UpgradeUI::Timeline() const {
    const DataManager* data = Data();
    return data ? TimelineAt(data->Data.CurrentTimeline) : nullptr;
}

// Looks in the current timeline only, so the same index gives another age after a travel. The
// refreshes take null as a reason to leave their labels and icons as they are.
const AgeConfig* UpgradeUI::Age(int index) const {
    const EvolveConfig* timeline = Timeline();
    if (!timeline || index < 0 || static_cast<size_t>(index) >= timeline->AgeConfigs.size()) return nullptr;
    return &timeline->AgeConfigs[static_cast<size_t>(index)];
}

float UpgradeUI::Coins() const {
    const DataManager* data = Data();
    return data ? data->Data.Coin : 0.0f;
}

// A cost of 0 also stands for "no entry", at an age past the end of the table or with no data.
// Zero is thus no proof that an evolve is possible or free: ask CanEvolve before charging.
float UpgradeUI::EvolveCost() const {
    const EvolveConfig* timeline = Timeline();
    const DataManager* data = Data();
    if (!timeline || !data) return 0.0f;
    const int a = data->Data.CurrentAge;
    if (a < 0 || static_cast<size_t>(a) >= timeline->EvolveCostAndRewards.size()) return 0.0f;
    return timeline->EvolveCostAndRewards[static_cast<size_t>(a)].Cost;
}

int UpgradeUI::GetPriceUnlockCharacter(int characterIndex) const {
    const DataManager* data = Data();
    if (!data) return 0;
    // The lb:: prefix is required: inside the class the plain name finds this one-argument member,
    // which hides the free function.
    return lb::GetPriceUnlockCharacter(characterIndex, data->Data.CurrentAge, data->Data.CurrentTimeline);
}

void UpgradeUI::SetTextColor(NodeHandle label, Color color) const {
    if (Node* node = GetScene().Get(label))
        if (auto* l = node->GetComponent<Label>()) l->SetColor(color);
}

void UpgradeUI::SetSprite(NodeHandle image, const std::string& sprite) const {
    if (Node* node = GetScene().Get(image))
        if (auto* i = node->GetComponent<Image>()) i->SetSprite(sprite);
}

void UpgradeUI::SetFill(NodeHandle image, float fill) const {
    if (Node* node = GetScene().Get(image))
        if (auto* i = node->GetComponent<Image>()) i->SetFillAmount(fill);
}

void UpgradeUI::SetScroll(float normalized) const {
    if (Node* node = GetScene().Get(_def._scrollViewAge))
        if (auto* scroll = node->GetComponent<ScrollView>())
            scroll->SetHorizontalNormalizedPosition(normalized);
}

// Callers pass the result of a price comparison, and nothing is remembered here, so it has to be
// called again whenever the coins or the price change.
void UpgradeUI::AbleClickUpgrade(NodeHandle button, bool able) const {
    if (Node* node = GetScene().Get(button))
        if (auto* animation = node->GetComponent<ButtonAnimation>()) animation->AbleClickUpgrade(able);
}

// The callback holds the node's handle instead of `this` and looks the component up at the time it
// runs, so a tween that outlives the screen finds nothing rather than a dangling pointer. The
// scene is held by reference and must outlive the callback.
std::function<void()> UpgradeUI::Later(std::function<void(UpgradeUI&)> step) const {
    return [&scene = GetScene(), handle = GetNode().Handle(), step = std::move(step)] {
        // Away from the screen the rest of an animation is dropped; entering settles what it left.
        Node* node = scene.Get(handle);
        if (!node || !node->ActiveInHierarchy()) return;
        if (auto* screen = node->GetComponent<UpgradeUI>()) step(*screen);
    };
}

void UpgradeUI::Awake() {
    OnClick(_def._upgradeRateFood, true, [this] { UpgradeRateFood(); });
    OnClick(_def._upgradeHealthCastle, true, [this] { UpgradeHealthCastle(); });
    OnClick(_def._unlockCharacterTwo, true, [this] { UnlockCharacterTwo(); });
    OnClick(_def._unlockCharacterThree, true, [this] { UnlockCharacterThree(); });
    OnClick(_def._exitDetailAge, true, [this] { CloseDetailAge(); });
    OnClick(
        _def._tabUpgrades, false, [this] { SelectTab(false); }, InterfaceSound::Tab);
    // The button is given no sound of its own because the tap may be turned down. The handler
    // plays the tab sound itself once the tutorial's first upgrade is known to be done.
    OnClick(
        _def._tabEvolution, false,
        [this] {
            SceneReferences* refs = References();
            if (!refs || !refs->InitClickUpgradeLevel()) return;
            refs->PlayInterfaceSound(InterfaceSound::Tab);
            // The per-frame refresh covers the upgrades tab only, so coins spent there would leave
            // the evolve price in its old colour without this call.
            UpdateEvolvePrice();
            SelectTab(true);
        },
        InterfaceSound::None);
    OnClick(_def._evolveBtn, true, [this] { UpdateProgressAge(); });
    OnClick(_def._openAgeTimeline, false, [this] {
        // AgeScrollStep is 0.2 of the scroll range, so age 3 brings the strip to 0.6 and age 5 to
        // its end at 1.0.
        if (const DataManager* data = Data())
            SetScroll(static_cast<float>(data->Data.CurrentAge) * AgeScrollStep);
        SetActive(_def._detailAgePlaceholder, true);
        SetActive(_def._exitDetailAge, true);
    });
    OnClick(_def._travelToNextTimelineBtn, true, [this] { UpdateProgressTimeline(); });
}

void UpgradeUI::CloseDetailAge() {
    // Closing stays blocked until FinishAgeAnimation or SettleInterruptedAnimations clears the
    // flag.
    if (_updatingAge) return;
    SetActive(_def._detailAgePlaceholder, false);
    // A key that was never stored reads as 0, so the prompt is asked to open at each close until
    // the stored value is 1.
    if (GetScene().GetPrefs().GetInt(std::string(TutorialManager::RatedKey), 0) == 1) return;
    if (Node* rate = GetScene().Get(_def.RateGame))
        if (auto* prompt = rate->GetComponent<IRatePrompt>()) prompt->OpenPopUp();
}

// --- 2. screen hooks ----------------------------------------------------------------------------

void UpgradeUI::SettleInterruptedAnimations() {
    // An animation cut short by leaving the screen stopped with its routine; settle what it had changed.
    Scene& scene = GetScene();
    // The tweens are killed before any value is put back; one still running would write over the
    // values restored below.
    auto& tweens = TweenSystem::Of(scene);
    for (NodeHandle h : {_def._sliderProgressAge, _def._scrollViewAge, _def._exitDetailAge,
                         _def._iconTravelToNextTimeline, _def._textTravelToNextTimeline})
        tweens.KillTarget(h);
    // The icons may have been left in mid-blink or mid-punch, so scale and alpha both go back to
    // full. The bar's fill and the strip's scroll are not restored here: EnterState sets them from
    // the record through UpdateTimelineAgeVisual.
    for (NodeHandle icon : _def._iconAgeInTimeline) {
        tweens.KillTarget(icon);
        if (Node* n = scene.Get(icon)) {
            n->SetLocalScale({1.0f, 1.0f});
            if (auto* image = n->GetComponent<Image>()) image->SetAlpha(1.0f);
        }
    }
    if (Node* exit = scene.Get(_def._exitDetailAge)) exit->SetLocalScale({1.0f, 1.0f});
    // The travel flight ends far above its start and turns the icon on the way, so a flight cut
    // short would otherwise give the next one a wrong starting place. Scale and alpha need no
    // reset, since PlayAnimationUpdateTimeline sets both at its start.
    if (Node* icon = scene.Get(_def._iconTravelToNextTimeline)) {
        icon->SetLocalPosition({});
        icon->SetLocalRotation(0.0f);
    }
    // FinishAgeAnimation normally clears this, but its callback is dropped while the screen is
    // away. Left true, the flag would keep CloseDetailAge from ever closing the overlay.
    _updatingAge = false;
    SetActive(_def._disableInteractScrollViewDetailAge, false);
    SetActive(_def._exitDetailAge, true);
    SetActive(_def._travelToNextTimelinePlaceholder, false);
}

// The order matters: leftovers of an old animation are settled first so that the refreshes have
// the last word, and the battle stats are renewed before UpdateTabUpgradeVisual reads them for its
// labels.
void UpgradeUI::EnterState(UIManager& stateMachine) {
    UIStateBase::EnterState(stateMachine);
    SettleInterruptedAnimations();

    SceneReferences* refs = References();
    if (refs)
        if (auto* header = refs->Find<HeaderUI>()) header->UpdateTextHeader("Upgrade");
    Game::UpdateStatFoodAndCastle();
    UpdateTabUpgradeVisual();
    const DataManager* data = Data();
    // Opens on the evolution tab when the next evolve can be paid for, otherwise on the upgrades.
    // The age test is needed because EvolveCost gives 0 when the last age has no entry, a price
    // that even an empty wallet covers.
    SelectTab(data && Coins() >= EvolveCost() && data->Data.CurrentAge <= LastAge - 1);
    UpdateTimelineAgeVisual();
    UpdateAgeVisual();
    stateMachine.DisableNoticeIconNavigationUpgrade();
    // Until the first food or castle upgrade is bought, the hand points at the food button.
    // BuyUpgrade later moves it on or hides it.
    if (refs && !refs->InitClickUpgradeLevel())
        if (const Node* food = GetScene().Get(_def._upgradeRateFood))
            stateMachine.SetActiveClickHereAnimation(CanvasPointOf(*food), true);
}

// The tab is redrawn from the record at each update, so coins or levels that change while the
// screen is open need no notification. The evolution tab has no such refresh and depends on
// explicit calls to UpdateAgeVisual and UpdateEvolvePrice.
void UpgradeUI::UpdateState() {
    UIStateBase::UpdateState();
    UpdateTabUpgradeVisual();
}

void UpgradeUI::ExitState() {
    if (UIManager* ui = GetUIManager()) ui->UpdateNoticeIcon();
}

// --- 3. purchases -------------------------------------------------------------------------------

void UpgradeUI::RefuseCoins(NodeHandle button, NodeHandle priceText, float price) const {
    // Rounded up so that a small gap never reads as 0: with a price of 100 and 99.4 coins the line
    // asks for 1 more, not 0.6.
    const float missing = std::ceil(price - Coins());
    RefuseTap(GetScene(),
              {button, priceText, TrFormat("Need {} more coins", Constant::ConvertNumber(missing))});
}

// Shared by food and castle, which differ only in price, controls and the DataManager method given
// as `levelUp`. The price is taken by value, so the sum checked is the sum charged even if
// `levelUp` changes the record's price field.
bool UpgradeUI::BuyUpgrade(float price, void (DataManager::*levelUp)(), NodeHandle button,
                           NodeHandle priceText) {
    DataManager* data = Data();
    SceneReferences* refs = References();
    if (!data || !refs) return false;
    // Coins equal to the price are enough. The refusal comes before the tutorial step, so a failed
    // tap does not count as the first upgrade.
    if (Coins() < price) {
        RefuseCoins(button, priceText, price);
        return false;
    }
    // The tutorial's step is stored with the upgrade it stands for, never before it.
    Prefs::Batch together(GetScene().GetPrefs());
    if (!refs->InitClickUpgradeLevel()) {
        if (auto* tutorial = refs->Find<TutorialManager>()) tutorial->ClickUpgradeLevelDone();
        if (auto* constant = refs->Find<Constant>()) constant->EventOnPerformAnUpgrade.Raise();
        // The next step waits on the battle screen: the hand shows the way there instead of leaving a
        // newcomer without a pointer.
        if (auto* nav = refs->Find<NavigationBar>())
            nav->PointAtTab(CurrentUI::Battle);
        else if (UIManager* ui = GetUIManager())
            ui->SetActiveClickHereAnimation({}, false);
    }
    refs->PlayInterfaceSound(InterfaceSound::Purchase);
    // Payment and level come before UpdatePrices, which reads both the remaining coins and the
    // next level's price from the record.
    data->DecreaseCoin(price);
    (data->*levelUp)();
    UpdatePrices();
    // `together` is still in scope here, so this save falls into the same batch as the tutorial
    // step above.
    data->SaveData();
    return true;
}

void UpgradeUI::UpgradeRateFood() {
    const DataManager* data = Data();
    if (!data || !BuyUpgrade(data->Data.CurrentCoinNeedToUpgradeFood, &DataManager::UpdateLevelFood,
                             _def._upgradeRateFood, _def._textCoinUpgradeFood))
        return;
    SetText(GetScene(), _def._textCurrentRateFood,
            TrFormat("{}/s", DecimalText(Game::GetStatCastleAndFood().CurrentFoodRate)));
}

void UpgradeUI::UpgradeHealthCastle() {
    const DataManager* data = Data();
    if (!data || !BuyUpgrade(data->Data.CurrentCoinNeedToUpgradeHealthCastle, &DataManager::UpdateLevelCastle,
                             _def._upgradeHealthCastle, _def._textCoinUpgradeCastle))
        return;
    // The cast cuts off the fraction rather than rounding: a health of 120.9 shows as 120.
    // UpdateTabUpgradeVisual formats it the same way, so the label does not jump at the next
    // refresh.
    SetText(GetScene(), _def._textCurrentCastleHealth,
            fmt::format("{}", static_cast<int>(Game::GetStatCastleAndFood().CurrentHealth)));
}

// Indices count from 0, so 1 is slot two, and any other value is handled as slot three; slot one
// has no unlock. Unlike BuyUpgrade, this does not mark the tutorial's upgrade step.
void UpgradeUI::UnlockCharacter(int characterIndex, void (DataManager::*unlock)()) {
    DataManager* data = Data();
    if (!data) return;
    // A second press on a slot that is open already must not charge again.
    const bool unlocked =
        characterIndex == 1 ? data->Data.CharacterTwoHaveUnlock : data->Data.CharacterThreeHaveUnlock;
    const auto price = static_cast<float>(GetPriceUnlockCharacter(characterIndex));
    if (unlocked) return;
    if (Coins() < price) {
        if (characterIndex == 1)
            RefuseCoins(_def._unlockCharacterTwo, _def._textCoinUnlockCharacterTwo, price);
        else
            RefuseCoins(_def._unlockCharacterThree, _def._textCoinUnlockCharacterThree, price);
        return;
    }
    if (SceneReferences* refs = References()) refs->PlayOneShotTargetAudio(_def._unlockCharacterSound);
    data->DecreaseCoin(price);
    (data->*unlock)();
    // The slot opens before the price refresh and the save, so the tap is answered at once instead
    // of at the next update.
    ShowSlot(characterIndex, true);
    UpdatePrices();
    data->SaveData();
}

void UpgradeUI::UnlockCharacterTwo() {
    UnlockCharacter(1, &DataManager::UnlockCharacterTwo);
}

void UpgradeUI::UnlockCharacterThree() {
    UnlockCharacter(2, &DataManager::UnlockCharacterThree);
}

// --- 4. evolve and travel -----------------------------------------------------------------------

bool UpgradeUI::CanEvolve() const {
    // Ages 0 to 4 can evolve, and only when the timeline has a cost entry for that age. The size
    // test keeps the 0 that EvolveCost returns for a missing entry from turning into a free
    // evolve.
    const DataManager* data = Data();
    const EvolveConfig* timeline = Timeline();
    if (!data || !timeline) return false;
    const int a = data->Data.CurrentAge;
    return a >= 0 && a < LastAge && static_cast<size_t>(a) < timeline->EvolveCostAndRewards.size();
}

bool UpgradeUI::CanTravel() const {
    // Requires exactly the last age and a timeline after the current one. In a table of three
    // timelines, index 2 has no successor, so the travel is refused there.
    const DataManager* data = Data();
    return data && data->Data.CurrentAge == LastAge && Timeline() &&
           TimelineAt(data->Data.CurrentTimeline + 1);
}

// Shared by evolve and travel. It neither checks for missing data nor saves: the caller must have
// passed CanEvolve or CanTravel, which are both false without data, and must save afterwards.
// Coins are left to the caller too.
void UpgradeUI::ResetProgress() {
    DataManager* data = Data();
    data->LockCharacterTwo();
    data->LockCharacterThree();
    data->ResetLevelFood();
    data->ResetLevelCastle();
    data->Data.CurrentBattle = 1;
    data->Data.BattleUnlocked = 1;
}

void UpgradeUI::UpdateProgressAge() {
    DataManager* data = Data();
    // Also covers `data` being null, which is why the pointer is used below without a test of its
    // own.
    if (!CanEvolve()) return;
    const float cost = EvolveCost();
    if (cost > Coins()) {
        RefuseCoins(_def._evolveBtn, _def._amountCoinNeedToUpgradeEvolve, cost);
        return;
    }
    // The age is raised before the routine starts, because the animation takes the record's age as
    // its goal and draws from the one before it. With 500 coins and a cost of 300, the remaining
    // 200 are given up as well when the wallet is set to 0 below.
    data->DecreaseCoin(cost);
    data->Data.CurrentAge += 1;
    ResetProgress();
    Game::UpdateCastleVisual();
    SetActive(_def._detailAgePlaceholder, true);
    StartRoutine(PlayAnimationUpdateAge());
    Game::ResetStatFoodAndCastle();
    Game::UpdateCastleVisual();
    // The new age and the emptied wallet go to disk together: a restart must not give back the rest.
    data->SetCoin(0.0f);
    data->SaveData();
}

void UpgradeUI::UpdateProgressTimeline() {
    DataManager* data = Data();
    if (!CanTravel()) return;
    // From here on Timeline and Age look into the new timeline, so the refreshes at the end of the
    // animation draw its ages. The wallet is not touched, unlike in an evolve.
    data->Data.CurrentTimeline += 1;
    data->Data.CurrentAge = 0;
    ResetProgress();
    Game::UpdateCastleVisual();
    SetActive(_def._travelToNextTimelinePlaceholder, true);
    StartRoutine(PlayAnimationUpdateTimeline());
    Game::ResetStatFoodAndCastle();
    Game::UpdateEnvironmenVisual();
    Game::UpdateCastleVisual();
    // Kept at once, as an evolve is: a quit before the next save would undo the travel.
    data->SaveData();
}

// --- 5. refreshes -------------------------------------------------------------------------------

void UpgradeUI::UpdatePrices() {
    const DataManager* data = Data();
    if (!data) return;
    const float coins = data->Data.Coin;
    const struct {
        NodeHandle text, button;
        float price;
    } rows[] = {
        {_def._textCoinUpgradeFood, _def._upgradeRateFood, data->Data.CurrentCoinNeedToUpgradeFood},
        {_def._textCoinUpgradeCastle, _def._upgradeHealthCastle,
         data->Data.CurrentCoinNeedToUpgradeHealthCastle},
        {_def._textCoinUnlockCharacterTwo, _def._unlockCharacterTwo,
         static_cast<float>(GetPriceUnlockCharacter(1))},
        {_def._textCoinUnlockCharacterThree, _def._unlockCharacterThree,
         static_cast<float>(GetPriceUnlockCharacter(2))},
    };
    // Colour and button state come from the same comparison, with equality counted as enough: 50
    // coins against a price of 50 give the normal colour and a usable button. This matches the
    // test made on the purchase itself.
    for (const auto& row : rows) {
        SetTextColor(row.text, coins < row.price ? _def._notEnoughCoinTextColor : _def._enoughCoinTextColor);
        AbleClickUpgrade(row.button, row.price <= coins);
        SetText(GetScene(), row.text, PriceText(row.price));
    }
}

// Sets only the colour and the button state; the amount itself is written by UpdateAgeVisual,
// which calls this last.
void UpgradeUI::UpdateEvolvePrice() {
    const float cost = EvolveCost(), coins = Coins();
    AbleClickUpgrade(_def._evolveBtn, cost <= coins);
    SetTextColor(_def._amountCoinNeedToUpgradeEvolve,
                 cost > coins ? _def._notEnoughCoinTextColor : _def._enoughCoinTextColor);
}

void UpgradeUI::ShowSlot(int slot, bool unlocked) const {
    // The cast to int keeps the comparison signed, and the test comes before the array is indexed,
    // so an unknown slot is ignored.
    if (slot < 0 || slot >= static_cast<int>(_def._characterUnlocks.size())) return;
    if (Node* node = GetScene().Get(_def._characterUnlocks[static_cast<size_t>(slot)]))
        if (auto* unlock = node->GetComponent<CharacterUnlock>())
            unlocked ? unlock->Unlock() : unlock->Lock();
}

void UpgradeUI::UpdateTabUpgradeVisual() {
    const DataManager* data = Data();
    if (!data) return;
    if (const AgeConfig* age = Age(data->Data.CurrentAge)) {
        const NodeHandle names[] = {_def._textNameCharacterOne, _def._textNameCharacterTwo,
                                    _def._textNameCharacterThree};
        const NodeHandle icons[] = {_def._iconCharacterOne, _def._iconCharacterTwo, _def._iconCharacterThree};
        // The index runs over the age's units but also into the two local arrays of three, so an
        // age may list three units at most.
        for (size_t i = 0; i < age->Units.size(); ++i) {
            SetText(GetScene(), names[i], age->Units[i].UnitName);
            SetSprite(icons[i], age->Units[i].Icon);
        }
    }
    const StatCastleAndFood& stats = Game::GetStatCastleAndFood();
    SetText(GetScene(), _def._textCurrentRateFood, TrFormat("{}/s", DecimalText(stats.CurrentFoodRate)));
    SetText(GetScene(), _def._textCurrentCastleHealth,
            fmt::format("{}", static_cast<int>(stats.CurrentHealth)));
    // Slot one has no flag in the record: it is open from the start.
    ShowSlot(0, true);
    ShowSlot(1, data->Data.CharacterTwoHaveUnlock);
    ShowSlot(2, data->Data.CharacterThreeHaveUnlock);
    UpdatePrices();
}

// Draws one of three states: below the last age the evolve with its price and reward, at the last
// age the travel offer, or the end notice when no timeline follows. It sets the visibility of both
// sides each time, so it can be called after any change of age or timeline.
void UpgradeUI::UpdateAgeVisual() {
    const DataManager* data = Data();
    const EvolveConfig* timeline = Timeline();
    if (!data || !timeline) return;
    const int a = data->Data.CurrentAge;
    const bool last = a >= LastAge;
    // Below the last age everything the last age hid comes back (after a travel, too).
    for (NodeHandle h : _def._hideInMaxEvolve)
        SetActive(h, !last);
    SetActive(_def._rewardUpgradeEvolve, !last);
    SetActive(_def._evolveBtn, !last);
    SetActive(_def._travelInEvolution, last);
    // CanTravel is true only at the last age, so the offer and the end notice exclude each other,
    // and below the last age neither is shown.
    const bool travel = CanTravel();
    SetActive(_def._travelToNextTimelineBtn, travel);
    SetActive(_def._travelOffer, travel);
    SetActive(_def._endOfTimelines, last && !travel);
    // The emptiness test guards front(), which is undefined on an empty list. The offer then keeps
    // its former icon and name.
    if (const EvolveConfig* next = travel ? TimelineAt(data->Data.CurrentTimeline + 1) : nullptr;
        next && !next->AgeConfigs.empty()) {
        SetSprite(_def._nextTimelineAgeIcon, next->AgeConfigs.front().Icon);
        SetText(GetScene(), _def._nextTimelineAgeText, next->AgeConfigs.front().Name);
    }
    // An age beyond the last is drawn as the last one, in line with the >= used for `last`.
    if (const AgeConfig* current = Age(last ? LastAge : a)) {
        SetSprite(_def._currentAgeIcon, current->Icon);
        SetText(GetScene(), _def._currentAgeText, current->Name);
    }
    // At age 4 this shows age 5 as the next one; at the last age there is no next age to look up.
    if (!last) {
        if (const AgeConfig* next = Age(a + 1)) {
            SetSprite(_def._nextAgeIcon, next->Icon);
            SetText(GetScene(), _def._nextAgeText, next->Name);
        }
        if (a >= 0 && static_cast<size_t>(a) < timeline->EvolveCostAndRewards.size()) {
            const EvolveCostAndReward& entry = timeline->EvolveCostAndRewards[static_cast<size_t>(a)];
            SetText(GetScene(), _def._rewardUpgradeEvolve, DecimalText(entry.Reward));
            SetText(GetScene(), _def._amountCoinNeedToUpgradeEvolve, PriceText(entry.Cost));
        }
    }
    UpdateEvolvePrice();
}

void UpgradeUI::UpdateTimelineAgeVisual() {
    const DataManager* data = Data();
    if (!data) return;
    // Fills the cells for the whole strip, reached or not. An age missing from the timeline leaves
    // its cell's former content in place.
    for (int i = 0; i < AgeCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (const AgeConfig* age = Age(i)) {
            SetSprite(_def._iconAgeInTimeline[k], age->Icon);
            SetText(GetScene(), _def._textNameAgeInTimeline[k], age->Name);
            SetText(GetScene(), _def._textDescriptionAgeInTimeline[k], age->Description);
        }
    }
    const int a = data->Data.CurrentAge;
    SetScroll(static_cast<float>(a) * AgeScrollStep);
    // The bar covers the steps to the current age plus that age's own point: age 0 fills about
    // 0.012, age 3 about 0.605 and age 5 practically the whole bar.
    SetFill(_def._sliderProgressAge, static_cast<float>(a) * ProgressPerAge + ProgressPoint);
    for (int i = 0; i < AgeCount; ++i) {
        // The two looks of a cell are opposites, and the current age counts as reached: at age 2,
        // cells 0 to 2 are open and 3 to 5 closed.
        SetActive(_def._openActiveAgePlaceholder[static_cast<size_t>(i)], i <= a);
        SetActive(_def._closeAgePlaceholder[static_cast<size_t>(i)], i > a);
    }
}

// The four nodes are set together so that one page and its tab look are always paired. No flag is
// kept: IsEvolutionTabSelected reads the choice back from the page node.
void UpgradeUI::SelectTab(bool evolution) {
    SetActive(_def._btnEvolutionActive, evolution);
    SetActive(_def._tabEvolutionPlaceholder, evolution);
    SetActive(_def._btnTabUpgradesActive, !evolution);
    SetActive(_def._tabUpgradesPlaceholder, !evolution);
}

bool UpgradeUI::IsEvolutionTabSelected() const {
    const Node* page = GetScene().Get(_def._tabEvolutionPlaceholder);
    // ActiveSelf asks for the page's own switch, so the answer does not depend on whether the
    // screen around it is shown.
    return page && page->ActiveSelf();
}

// --- 6. animations ------------------------------------------------------------------------------

Routine UpgradeUI::PlayAnimationUpdateAge() {
    // The record already holds the new age when an evolve starts this, so `a` is the goal and a -
    // 1 the starting point.
    const DataManager* data = Data();
    const float a = data ? static_cast<float>(data->Data.CurrentAge) : 0.0f;
    _updatingAge = true;
    SetActive(_def._disableInteractScrollViewDetailAge, true);
    SetActive(_def._exitDetailAge, false);
    // Bar and strip are set back to the previous age before they move. For a new age of 3 the bar
    // goes from about 0.407 to 0.605 and the strip from 0.4 to 0.6. One point plus one line equals
    // ProgressPerAge up to rounding, so the end agrees with UpdateTimelineAgeVisual.
    SetFill(_def._sliderProgressAge, ProgressPoint + (ProgressPoint + ProgressLine) * (a - 1.0f));
    SetScroll((a - 1.0f) * AgeScrollStep);
    co_await wait::RealSeconds{0.2f};

    if (SceneReferences* refs = References()) refs->PlayOneShotTargetAudio(_def._evolveSound);
    auto& tweens = TweenSystem::Of(GetScene());
    TweenDef fill = RealTime(1.0f);
    // The end of the bar's tween closes the animation. The age is captured by value, so the cell
    // that opens is the one this run was started for.
    fill.onComplete =
        Later([age = static_cast<int>(a)](UpgradeUI& screen) { screen.FinishAgeAnimation(age); });
    tweens.FillAmount(_def._sliderProgressAge, ProgressPoint + (ProgressPoint + ProgressLine) * a, fill);
    TweenDef scroll = RealTime(1.0f);
    // Puts the strip exactly on the age once the tween is over.
    scroll.onComplete = Later([a](UpgradeUI& screen) { screen.SetScroll(a * AgeScrollStep); });
    tweens.ScrollHorizontal(_def._scrollViewAge, a * AgeScrollStep, scroll);
    // Redraws the tabs for the new age as the bar starts to move; the evolution tab would
    // otherwise keep the old age, since the per-frame refresh leaves it out.
    UpdateAgeVisual();
    UpdateTabUpgradeVisual();
}

void UpgradeUI::FinishAgeAnimation(int age) {
    if (age < 0 || age >= AgeCount) return;
    const auto k = static_cast<size_t>(age);
    // Ends the lock that PlayAnimationUpdateAge set: the flag is cleared and the exit shown again,
    // and only now does the new age's cell change to its reached look.
    _updatingAge = false;
    SetActive(_def._exitDetailAge, true);
    SetActive(_def._openActiveAgePlaceholder[k], true);
    SetActive(_def._closeAgePlaceholder[k], false);
    auto& tweens = TweenSystem::Of(GetScene());
    tweens.PunchScale(_def._exitDetailAge, {0.5f, 0.5f}, 0, 0.5f, RealTime(0.25f));
    const NodeHandle icon = _def._iconAgeInTimeline[k];
    tweens.PunchScale(icon, {0.5f, 0.5f}, 1, 1.0f, RealTime(0.6f));
    // The delay equals the length of the fade-out, so the icon goes out in 0.1 s and returns in
    // the next 0.1 s. The input blocker is lifted when the return begins; if the screen is left
    // before that, SettleInterruptedAnimations lifts it.
    TweenDef back = RealTime(0.1f, Ease::Linear, 0.1f);
    back.onStart = Later(
        [](UpgradeUI& screen) { screen.SetActive(screen._def._disableInteractScrollViewDetailAge, false); });
    tweens.Fade(icon, 0.0f, RealTime(0.1f));
    tweens.Fade(icon, 1.0f, back);
}

// Runs in stages: a 0.2 s pause, 0.8 s in which the icon appears spinning, then 1.4 s in which it
// dips and flies off. The text fades in alongside for 2 s. The icon's last callback redraws the
// screen and starts TransitionToDetailAge.
Routine UpgradeUI::PlayAnimationUpdateTimeline() {
    Scene& scene = GetScene();
    auto& tweens = TweenSystem::Of(scene);
    const NodeHandle icon = _def._iconTravelToNextTimeline;
    if (Node* text = scene.Get(_def._textTravelToNextTimeline))
        if (auto* label = text->GetComponent<Label>()) label->SetAlpha(0.0f);
    tweens.Fade(_def._textTravelToNextTimeline, 1.0f, RealTime(2.0f));
    if (Node* n = scene.Get(icon)) {
        // Scale and alpha start at zero because the tweens after the pause grow the icon and fade
        // it in; a previous flight leaves it at full scale.
        n->SetLocalScale({0.0f, 0.0f});
        if (auto* image = n->GetComponent<Image>()) image->SetColor(Color::White().WithAlpha(0.0f));
    }
    co_await wait::RealSeconds{0.2f};

    tweens.Fade(icon, 1.0f, RealTime(0.8f));
    TweenDef spin = RealTime(0.8f, Ease::OutBack);
    spin.onComplete = Later([icon](UpgradeUI& screen) {
        Scene& s = screen.GetScene();
        auto& t = TweenSystem::Of(s);
        // 720 degrees are two full turns, so going back to 0 shows no jump and lets the next
        // travel spin again from the start.
        if (Node* n = s.Get(icon)) n->SetLocalRotation(0.0f);
        // Delays count from the end of the spin: the dip runs from 0.4 to 0.6 s, the climb from
        // 0.6 to 1.4 s and the fade from 0.8 to 1.2 s. The two moves share one target and must not
        // overlap, so a changed dip needs a changed climb delay.
        t.LocalMove(icon, {0.0f, -100.0f}, RealTime(0.2f, Ease::OutQuad, 0.4f));
        TweenDef away = RealTime(0.8f, Ease::OutQuad, 0.6f);
        away.onComplete = screen.Later([icon](UpgradeUI& self) {
            // The icon has faded out by now, so its return to the start is not seen.
            if (Node* n = self.GetScene().Get(icon)) n->SetLocalPosition({});
            self.UpdateTimelineAgeVisual();
            self.UpdateAgeVisual();
            self.UpdateTabUpgradeVisual();
            self.StartRoutine(self.TransitionToDetailAge());
        });
        t.LocalMove(icon, {0.0f, 1000.0f}, away);
        t.Fade(icon, 0.0f, RealTime(0.4f, Ease::OutQuad, 0.8f));
    });
    tweens.LocalRotate(icon, 720.0f, spin);
    tweens.Scale(icon, {1.0f, 1.0f}, RealTime(0.8f, Ease::OutBack));
}

Routine UpgradeUI::TransitionToDetailAge() {
    // The tabs are changed first, while the travel view is still up, so that they are ready
    // underneath when it goes.
    SelectTab(false);
    SetActive(_def._evolveInEvolution, true);
    SetActive(_def._travelInEvolution, false);
    co_await wait::RealSeconds{0.3f};
    // A travel lands on age 0, which lies at the start of the strip. The position is set before
    // the overlay opens.
    SetScroll(0.0f);
    SetActive(_def._travelToNextTimelinePlaceholder, false);
    SetActive(_def._exitDetailAge, true);
    SetActive(_def._detailAgePlaceholder, true);
    const DataManager* data = Data();
    const int a = data ? data->Data.CurrentAge : 0;
    // Keeps an age outside the six cells from indexing the icon array; the overlay is open by then
    // and only the blink is skipped.
    if (a < 0 || a >= AgeCount) co_return;
    const NodeHandle icon = _def._iconAgeInTimeline[static_cast<size_t>(a)];
    auto& tweens = TweenSystem::Of(GetScene());
    tweens.PunchScale(icon, {0.5f, 0.5f}, 10, 1.0f, RealTime(0.3f));
    // Fading out for 0.15 s and back in after a 0.15 s delay makes a blink of 0.3 s, the same
    // length as the punch.
    tweens.Fade(icon, 0.0f, RealTime(0.15f));
    tweens.Fade(icon, 1.0f, RealTime(0.15f, Ease::Linear, 0.15f));
}

// Replays the step from the age before the record's current one to the current one. It does not
// open the overlay, which UpdateProgressAge does before it starts the same routine.
void UpgradeUI::PlayAnimationUpdateAgeEditor() {
    StartRoutine(PlayAnimationUpdateAge());
}

void UpgradeUI::PlayAnimationUpdateTimelineEditor() {
    // The routine does not show the travel view itself, so it is opened here as
    // UpdateProgressTimeline does. The run goes on into TransitionToDetailAge, which hides it
    // again and opens the age overlay.
    SetActive(_def._travelToNextTimelinePlaceholder, true);
    StartRoutine(PlayAnimationUpdateTimeline());
}

} // namespace lb
