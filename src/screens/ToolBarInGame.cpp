/*
 * Runs the food economy of one battle. PlayGame resets the food, reads the slot costs from the
 * player's age and sets up the buttons; from then on Update fills the bar, adds food and refreshes
 * which slots can be paid for. A slot press goes through PressSlot to SpawnOwn, which takes the
 * cost and sends the unit, while WatchAdsAddFood adds food through a callback. _tutSpawnUnit ties
 * these together: until the first unit is sent, Update may pause the game with a hint, and
 * SpawnOwn lifts both.
 */
#include "screens/ToolBarInGame.h"

#include "platform/files/Catalogue.h"

#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/TapFeedback.h"
#include "save/DataManager.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "services/AdsManager.h"

#include <fmt/format.h>

#include <cmath>

namespace lb {
namespace {

constexpr const char* Meat = "<sprite name=\"Meat\">";

// The player's age, or nullptr while the record or the tables are missing.
const AgeConfig* PlayerAge(const SceneReferences& refs, const DataManager& data) {
    const auto* tables = refs.Find<ScriptTableObjectReference>();
    if (!tables) return nullptr;
    // A negative index turns into a huge unsigned value, so the one bounds check rejects it as
    // well; the age below is guarded the same way.
    const auto timeline = static_cast<size_t>(data.Data.CurrentTimeline);
    if (timeline >= tables->TimelineEvolveConfig.size()) return nullptr;
    const auto& ages = tables->TimelineEvolveConfig[timeline].AgeConfigs;
    const auto age = static_cast<size_t>(data.Data.CurrentAge);
    return age < ages.size() ? &ages[age] : nullptr;
}

} // namespace

SceneReferences* ToolBarInGame::References() const {
    return Game::References(GetScene());
}

DataManager* ToolBarInGame::Data() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<DataManager>() : nullptr;
}

Constant* ToolBarInGame::GetConstant() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<Constant>() : nullptr;
}

void ToolBarInGame::ShowFood() const {
    SetText(GetScene(), _def._textAmountFood, fmt::format("{}{}", Meat, _amountFood));
}

void ToolBarInGame::Awake() {
    // Wired here rather than on the first frame: the screens call PlayGame before they first show the bar.
    const std::array<NodeHandle, 3> slots{_def._cardOne, _def._cardTwo, _def._cardThree};
    for (int i = 0; i < 3; ++i)
        if (Node* node = GetScene().Get(slots[static_cast<size_t>(i)]))
            if (auto* button = node->GetComponent<Button>())
                button->OnClick().Add([this, i] { PressSlot(i); });
    if (Node* node = GetScene().Get(_def._watchAdsAddFood))
        if (auto* button = node->GetComponent<Button>())
            button->OnClick().Add([this, handle = _def._watchAdsAddFood] {
                Node* n = GetScene().Get(handle);
                auto* anim = n ? n->GetComponent<ButtonAnimation>() : nullptr;
                if (anim)
                    anim->PlayAnimation([this] { WatchAdsAddFood(); });
                else
                    WatchAdsAddFood();
            });
}

// Sends through the animation's callback if there is one, else directly. The cost is checked in
// SpawnOwn when that callback runs, not here, so the food may have changed since the press.
void ToolBarInGame::PressSlot(int index) {
    Node* node = GetScene().Get(_def._cardBtnAnimations[static_cast<size_t>(index)]);
    auto* anim = node ? node->GetComponent<ButtonAnimation>() : nullptr;
    const auto send = [this, index] { SpawnOwn(static_cast<EnemyType>(index), TypeEntity::Own); };
    if (anim)
        anim->PlayAnimation(send);
    else
        send();
}

void ToolBarInGame::Start() {
    // A bar that PlayGame has already prepared keeps the rate it was given through
    // UpdateAddingFoodRate; reading the stat here would overwrite it.
    if (!_prepared) _addingFoodRate = Game::GetStatCastleAndFood().CurrentFoodRate;
}

void ToolBarInGame::PlayGame() {
    _prepared = true;
    SceneReferences* refs = References();
    DataManager* data = Data();
    const AgeConfig* age = refs && data ? PlayerAge(*refs, *data) : nullptr;
    const std::array<float, 3> c = age ? age->FoodProduceEntity : std::array<float, 3>{};

    _isTakeFoodByAdsReward = false;
    // Starts three short of the first slot's cost: at a cost of 5 the battle opens with 2 food,
    // and three fills of the bar pay for the first unit.
    _amountFood = static_cast<int>(c[0]) - 3;
    _percent = 0.0f;
    ShowFood();
    for (size_t i = 0; i < 3; ++i)
        SetText(GetScene(), _def._textFoodProduceEntities[i], fmt::format("{}{}", Meat, c[i]));
    // Kept for the whole battle: SpawnOwn charges these costs and RefreshAffordability compares
    // against them.
    _foodProduceEntities = c;
    if (age)
        for (size_t i = 0; i < 3; ++i)
            if (Node* icon = GetScene().Get(_def._iconCards[i]))
                if (auto* image = icon->GetComponent<Image>()) image->SetSprite(age->Units[i].Icon);
    // The first slot is open to everyone; the other two need their unlock in the record and stay
    // hidden without one.
    SetActive(_def._cards[0], true);
    SetActive(_def._cards[1], data && data->Data.CharacterTwoHaveUnlock);
    SetActive(_def._cards[2], data && data->Data.CharacterThreeHaveUnlock);
    // Slots start disabled; RefreshAffordability enables them once the battle runs and the food
    // suffices.
    for (size_t i = 0; i < 3; ++i)
        if (Node* node = GetScene().Get(_def._cardBtnAnimations[i]))
            if (auto* anim = node->GetComponent<ButtonAnimation>())
                anim->AbleClickBuyUnit(static_cast<int>(i), false);
    // The label names the food the advertisement really pays.
    SetText(GetScene(), _def._textFoodGetByAdsReward,
            fmt::format("<sprite name=\"Ads\">{}{}", Meat, FoodByAdsReward));
    _tutSpawnUnit = refs && refs->InitClickSpawnUnit();
    // Without this the day's window could only restart from the button that it hides.
    if (data && data->Data.CurrentFoodGetByRewardAds >= MaxFoodAdsPerDay) data->AbleGetFoodByRewardAds();
    // The offer is held back until the first unit has been sent, and hidden once the count reaches
    // 5.
    SetActive(_def._watchAdsAddFood,
              _tutSpawnUnit && data && data->Data.CurrentFoodGetByRewardAds < MaxFoodAdsPerDay);
}

void ToolBarInGame::Update() {
    if (!Game::GetGameBegin()) return;
    // The rate is in bars per unit of time: at 0.5, the bar is full after 2.
    _percent += _addingFoodRate * GetTime().DeltaTime();
    if (Node* bar = GetScene().Get(_def._loading))
        if (auto* image = bar->GetComponent<Image>()) image->SetFillAmount(_percent);
    if (_percent >= 1.0f) {
        // What exceeds a full bar is dropped, so one frame adds at most one food.
        _percent = 0.0f;
        _amountFood += 1;
        if (Constant* constant = GetConstant()) constant->EventOnProduceFood.Raise();
        ShowFood();
        // The first-unit lesson: at 3 food the hint is placed on the first slot and the game
        // pauses until SpawnOwn releases it.
        if (!_tutSpawnUnit && _amountFood > 2) {
            SceneReferences* refs = References();
            if (auto* ui = refs ? refs->Find<UIManager>() : nullptr)
                if (Node* slot = GetScene().Get(_def._cardOne))
                    ui->SetActiveClickHereAnimation(CanvasPointOf(*slot), true);
            Cheating::PauseGame(true);
        }
    }
    RefreshAffordability();
}

void ToolBarInGame::RefreshAffordability() {
    const float f = static_cast<float>(_amountFood);
    const auto& c = _foodProduceEntities;
    // Tests the dearest slot first and yields how many slots from the left are affordable, which
    // relies on costs rising from slot to slot. With costs 5, 10 and 20 and 12 food it gives 2, so
    // slots 0 and 1 are on.
    const int able = c[2] <= f ? 3 : c[1] <= f ? 2 : c[0] <= f ? 1 : 0;
    const Constant* constant = GetConstant();
    const Color notEnough = constant ? constant->NotEnoughFoodColor : Color::FromRgba8(230, 80, 70);
    for (size_t i = 0; i < 3; ++i) {
        const bool on = static_cast<int>(i) < able;
        // The button is switched just when its state differs, not on every frame.
        if (Node* node = GetScene().Get(_def._cardBtnAnimations[i]))
            if (auto* anim = node->GetComponent<ButtonAnimation>(); anim && anim->GetAbleClick() != on)
                anim->AbleClickBuyUnit(static_cast<int>(i), on);
        if (Node* node = GetScene().Get(_def._textFoodProduceEntities[i]))
            if (auto* label = node->GetComponent<Label>()) label->SetColor(on ? Color::White() : notEnough);
    }
}

void ToolBarInGame::SpawnOwn(EnemyType type, TypeEntity /*typeEntity*/) {
    const int index = static_cast<int>(type);
    // With NoFood set, both the check and the charge are skipped and the unit goes out free.
    if (!Game::GetNoFood() && index >= 0 && index <= 2) {
        const float cost = _foodProduceEntities[static_cast<size_t>(index)];
        if (cost > static_cast<float>(_amountFood)) {
            const auto slot = static_cast<size_t>(index);
            // Returns before anything is taken, so the tutorial pause and hint stay too. The
            // shortfall is rounded up because food is counted whole: a cost of 7.5 with 5 food
            // asks for 3 more.
            RefuseTap(GetScene(),
                      {_def._cards[slot], _def._textFoodProduceEntities[slot],
                       TrFormat("Need {} more food", static_cast<int>(std::ceil(cost)) - _amountFood)});
            return;
        }
        _amountFood -= static_cast<int>(cost);
    }
    // The first unit sent ends the lesson: the game resumes, the hint goes, the tutorial is told,
    // and the flag keeps this from running again.
    if (!_tutSpawnUnit) {
        Cheating::PauseGame(false);
        SceneReferences* refs = References();
        if (auto* ui = refs ? refs->Find<UIManager>() : nullptr) ui->SetActiveClickHereAnimation({}, false);
        if (auto* tutorial = refs ? refs->Find<TutorialManager>() : nullptr) tutorial->ClickSpawnUnitDone();
        _tutSpawnUnit = true;
    }
    ShowFood();
    Game::SpawnOwn(type, TypeEntity::Own);
}

void ToolBarInGame::WatchAdsAddFood() {
    DataManager* data = Data();
    if (!data) return;
    // Comes before the count is read, since this call can restart the day's window and so reopen
    // the offer.
    data->AbleGetFoodByRewardAds();
    if (_isTakeFoodByAdsReward || data->Data.CurrentFoodGetByRewardAds > MaxFoodAdsPerDay - 1) return;
    // Set before the video is requested, so a second press returns above; PlayGame clears it for
    // the next battle.
    _isTakeFoodByAdsReward = true;
    SetActive(_def._watchAdsAddFood, false);
    // The bar may be gone when the advertisement pays: reach it again by its node.
    AdsManager::ShowRewardVideo(
        [&scene = GetScene(), handle = GetNode().Handle()] {
            Node* node = scene.Get(handle);
            auto* bar = node ? node->GetComponent<ToolBarInGame>() : nullptr;
            if (!bar) return;
            // The day's count rises and is saved when the reward is paid, not when the video is
            // requested.
            if (DataManager* d = bar->Data()) {
                d->Data.CurrentFoodGetByRewardAds += 1;
                d->SaveData();
            }
            if (Constant* constant = bar->GetConstant()) constant->EventWatchAds.Raise();
            bar->_amountFood += FoodByAdsReward;
            bar->ShowFood();
        },
        "Get more food");
    // Refused at once (none loaded, or it failed to display): nothing was taken, so the offer stays.
    if (const AdsManager* ads = AdsManager::Instance(); !ads || !ads->IsShowing()) {
        _isTakeFoodByAdsReward = false;
        SetActive(_def._watchAdsAddFood, true);
    }
}

} // namespace lb
