// The battle screen, in sections:
//   1. lookups and small helpers
//   2. screen hooks: entry (the tutorial's gating) and the per-frame boost countdown
//   3. battle flow: start, in-battle view, result, return with the coins
//   4. battle choice and the background sweep
//   5. missions, tutorial and the controls
#include "screens/BattleUI.h"
#include "platform/files/Catalogue.h"

#include "battle/castles/Castle.h"
#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "missions/IMissionManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/CoinCollectAnimation.h"
#include "save/DataManager.h"
#include "screens/IRatePrompt.h"
#include "screens/NavigationBar.h"
#include "screens/ToolBarInGame.h"
#include "screens/TutorialManager.h"
#include "screens/UIManager.h"
#include "services/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace lb {
namespace {

// Label of the boost button while no boost is counting down; PlayGame, UpdateState and
// BoostSpeedGame put it back, and BoostTimeText replaces it during a boosted battle.
constexpr const char* BoostIdleText = "<sprite name=\"Ads\"> x1.5";

// The running counter and both result popups build their text here, so an amount looks the same in
// all three.
std::string CoinText(float amount) {
    return "<sprite name=\"Coin\">" + Constant::ConvertNumber(amount);
}

// The lowest sorting order of a background's sprites: the layer its group draws at.
// Only while it is swept away does a background hide under the sliding mask (the castles' masks
// would cut it otherwise).
void SetMasked(Node* node, bool masked) {
    // TransitionEnvironment hands over null when the background it leaves has no index in range or
    // its handle no longer resolves.
    if (!node) return;
    std::vector<SpriteRenderer*> sprites;
    node->GetComponentsInChildren(sprites, true);
    for (SpriteRenderer* s : sprites)
        s->SetMaskInteraction(masked ? MaskInteraction::VisibleOutsideMask : MaskInteraction::None);
}

// Takes the minimum over the node's sprites: orders 3, -2 and 5 give -2. A node without sprites
// gives 0 instead of the INT_MAX start value, because the sweep adds 1 to this result and would
// overflow.
int SceneryOrder(const Node& node) {
    std::vector<SpriteRenderer*> sprites;
    node.GetComponentsInChildren(sprites, true);
    int order = INT_MAX;
    for (const SpriteRenderer* s : sprites)
        order = std::min(order, s->SortingOrder());
    return sprites.empty() ? 0 : order;
}

} // namespace

// --- 1. lookups and small helpers ---------------------------------------------------------------

SceneReferences* BattleUI::References() const {
    // May be null. The lookups below pass that null on, so callers test each result before using
    // it. Nothing is cached; each call asks the scene again.
    return Game::References(GetScene());
}

DataManager* BattleUI::Data() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<DataManager>() : nullptr;
}

Constant* BattleUI::GetConstant() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<Constant>() : nullptr;
}

TutorialManager* BattleUI::Tutorial() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<TutorialManager>() : nullptr;
}

NavigationBar* BattleUI::Navigation() const {
    SceneReferences* refs = References();
    return refs ? refs->Find<NavigationBar>() : nullptr;
}

// Found through the screen's own handle, not through the scene references, so it can be present
// when the other lookups give null, and the reverse.
ToolBarInGame* BattleUI::ToolBar() const {
    Node* node = GetScene().Get(_def._toolBar);
    return node ? node->GetComponent<ToolBarInGame>() : nullptr;
}

namespace {
UIManager* Machine(const BattleUI& screen, SceneReferences* refs) {
    if (UIManager* ui = screen.GetUIManager()) return ui;
    return refs ? refs->Find<UIManager>() : nullptr;
}
} // namespace

void BattleUI::ShowBattleIndex() const {
    if (const DataManager* data = Data())
        SetText(GetScene(), _def._textBattleIndex, TrFormat("Battle {}", data->Data.CurrentBattle));
}

// Only switches the hint on. StartBattle is the place in this screen that switches it off again.
void BattleUI::PointHint(NodeHandle at) const {
    UIManager* ui = Machine(*this, References());
    const Node* node = GetScene().Get(at);
    if (ui && node) ui->SetActiveClickHereAnimation(CanvasPointOf(*node), true);
}

// Drops fractions and treats negative time as zero: 125.9 becomes 125 and reads 02:05, -0.3 reads
// 00:00. Minutes do not roll over into hours, so 3725 seconds reads 62:05.
std::string BattleUI::BoostTimeText(float seconds) {
    const int whole = static_cast<int>(std::max(seconds, 0.0f));
    return fmt::format("<sprite name=\"Rewind\">{:02}:{:02}", whole / 60, whole % 60);
}

void BattleUI::OnClick(NodeHandle button, bool pressAnimation, std::function<void()> action,
                       bool answersPopup) {
    Node* node = GetScene().Get(button);
    auto* b = node ? node->GetComponent<Button>() : nullptr;
    if (!b) return;
    b->OnClick().Add([this, button, pressAnimation, answersPopup, action = std::move(action)] {
        // Both return buttons pay the coins: the first one pressed answers the popup, and the other
        // stays silent, even during the first one's dip.
        if (answersPopup) {
            if (_popupAnswered) return;
            _popupAnswered = true;
        }
        Node* n = GetScene().Get(button);
        auto* anim = n && pressAnimation ? n->GetComponent<ButtonAnimation>() : nullptr;
        if (anim) {
            anim->PlayAnimation(action);
            return;
        }
        // A plain button taps as every other does (WireButton); a dipping one taps through its dip.
        if (SceneReferences* refs = SceneReferences::Registered(GetScene()))
            refs->PlayInterfaceSound(InterfaceSound::Tap);
        action();
    });
}

// The numbers passed to BackToMain and CollectMore name the result: 1 is the victory popup, 2 the
// defeat popup. The arrows and the surrender opener act without waiting for a press animation.
void BattleUI::Awake() {
    OnClick(_def._battleBtn, true, [this] { StartBattle(); });
    OnClick(
        _def._backInVictoryBtn, true,
        [this] {
            // The coins are handled and the popup closed before the rating prompt may open. A
            // stored 1 under RatedKey suppresses the prompt; a key never written reads as 0 and
            // lets it through. The doubled victory button does not ask for a rating.
            BackToMain(1, false);
            if (GetScene().GetPrefs().GetInt(std::string(TutorialManager::RatedKey), 0) == 1) return;
            if (Node* rate = GetScene().Get(_def.RateGame))
                if (auto* prompt = rate->GetComponent<IRatePrompt>()) prompt->OpenPopUp();
        },
        true);
    OnClick(
        _def._backInDefeatBtn, true, [this] { BackToMain(2, false); }, true);
    OnClick(
        _def._collectMoreInVictoryBtn, true, [this] { CollectMore(1); }, true);
    OnClick(
        _def._collectMoreInDefeatBtn, true, [this] { CollectMore(2); }, true);
    OnClick(_def._boostSpeedGame, true, [this] { BoostSpeedGame(); });
    OnClick(_def._openSurrenderBtn, false, [this] { OpenSurrender(); });
    OnClick(_def._exitSurrenderBtn, true, [this] { ExitSurrender(); });
    OnClick(_def._surrenderBtn, true, [this] { Surrender(); });
    OnClick(_def._previousBattle, false, [this] { PreviousBattle(); });
    OnClick(_def._nextBattle, false, [this] { NextBattle(); });
}

// --- 2. screen hooks ----------------------------------------------------------------------------

void BattleUI::EnterState(UIManager& stateMachine) {
    UIStateBase::EnterState(stateMachine);
    ShowTitle(Title);
    SceneReferences* refs = References();
    const bool battle = refs && refs->InitClickBattle(), spawn = refs && refs->InitClickSpawnUnit(),
               collect = refs && refs->InitClickCollectReward(),
               level = refs && refs->InitClickUpgradeLevel(), gacha = refs && refs->InitClickGacha(),
               upgrade = refs && refs->InitClickUpgrade(), summon = refs && refs->InitClickSummon();
    auto* missions = refs ? refs->Get<IMissionManager>(refs->MissionManager) : nullptr;
    NavigationBar* nav = Navigation();
    TutorialManager* tutorial = Tutorial();
    DataManager* data = Data();

    if (!(battle && spawn)) PointHint(_def._battleBtn);
    if (level && !collect) {
        if (missions && !missions->CurrentMissionIsBeginner()) {
            missions->InitBeginerMission();
            StartRoutine(DelayCompleteMission());
            if (nav) nav->Reload();
        }
        PointHint(_def._missionUI);
        if (nav) nav->Block(1);
    }
    if (collect && !(gacha && summon) && nav) {
        nav->Reload();
        nav->ForceClick(CurrentUI::Gacha);
    }
    if (spawn && !(level && upgrade)) {
        // A player who left during the first battle still gets its coins, once.
        if (tutorial && !tutorial->InitGetRewardAfterDoneBattle() && data) {
            // With the flag in one write: apart, a kill between them paid the coins twice.
            Prefs::Batch together(GetScene().GetPrefs());
            data->IncreaseCoin(TutorialFallbackCoins);
            tutorial->GetRewardAfterDoneBattleDone();
            data->SaveData();
        } else {
            TopUpHandOverCoins();
        }
        if (missions) missions->InitBeginerMission();
        if (nav) {
            nav->Reload();
            nav->ForceClick(CurrentUI::Upgrade);
        }
    }
    if (data) {
        _boostTime = data->Data.BoostSpeedGameTime;
        _isBoostSpeedGame = data->Data.BoostSpeedGame;
    }
    _inTransitionEnvironment = false;
    if (data) {
        Game::SetupIndexScenario(data->Data.BattleUnlocked - 1);
        const bool changed = data->Data.CurrentBattle != data->Data.BattleUnlocked;
        data->Data.CurrentBattle = data->Data.BattleUnlocked;
        // The enemy castle follows the battle shown, as the arrows keep it.
        if (changed) Game::UpdateCastleVisual();
        SetActive(_def._previousBattle, data->Data.CurrentBattle > 1);
        SetActive(_def._nextBattle, false);
        ShowBattleIndex();
        ShowEnvironment(data->Data.CurrentBattle);
    }
    if (UIManager* ui = Machine(*this, refs)) ui->UpdateNoticeIcon();
    if (tutorial && tutorial->CheckDoneAllTutorial() && missions && !missions->HasCurrentMission())
        missions->InitMission();
}

void BattleUI::UpdateState() {
    UIStateBase::UpdateState();
    if (const AdsManager* ads = AdsManager::Instance(); _awaitingAd && (!ads || !ads->IsShowing())) {
        _awaitingAd = false;
        _popupAnswered = false; // a paid video has left the popup already
    }
    SetText(GetScene(), _def._textCoinCollected, CoinText(Game::GetCoinCollected()));
    // Coins still flying when the castle fell land while the result shows; each is kept as it lands, so
    // that a kill at the popup pays what its buttons would.
    if (DataManager* data = Data(); data && _resultShown && Game::GetCoinCollected() > _resultOwed) {
        data->Owe(Game::GetCoinCollected() - _resultOwed, false);
        _resultOwed = Game::GetCoinCollected();
        data->SaveData();
    }
    if (!_isBoostSpeedGame || !Game::GetGameBegin()) return;
    DataManager* data = Data();
    _boostTime -= GetTime().UnscaledDeltaTime();
    if (data) data->Data.BoostSpeedGameTime = _boostTime;
    SetText(GetScene(), _def._textBoostSpeedGame, BoostTimeText(_boostTime));
    if (_boostTime <= 0.0f) {
        SetText(GetScene(), _def._textBoostSpeedGame, BoostIdleText);
        _isBoostSpeedGame = false;
        if (data) {
            data->Data.BoostSpeedGame = false;
            data->SaveData();
        }
        Cheating::BoostSpeedGame(false);
    }
}

// --- 3. battle flow -----------------------------------------------------------------------------

void BattleUI::StartBattle() {
    SceneReferences* refs = References();
    DataManager* data = Data();
    if (!refs || !data) return;
    const bool battle = refs->InitClickBattle(), spawn = refs->InitClickSpawnUnit(),
               collect = refs->InitClickCollectReward(), level = refs->InitClickUpgradeLevel(),
               gacha = refs->InitClickGacha(), upgrade = refs->InitClickUpgrade(),
               summon = refs->InitClickSummon();
    if ((level && !collect) || (battle && spawn && !(upgrade && level)) || (collect && !(gacha && summon)))
        return;
    // Taps pass through the transition cover (a second tab press must reach the bar): a battle
    // started while another screen is on its way in would run behind it with the bar hidden.
    if (UIManager* ui = Machine(*this, refs); ui && ui->IsTransitionRunning()) return;
    if (!(battle && spawn)) {
        if (TutorialManager* tutorial = Tutorial()) tutorial->ClickBattleDone();
        if (UIManager* ui = Machine(*this, refs)) ui->SetActiveClickHereAnimation({}, false);
    }
    const int i = data->Data.CurrentBattle - 1;
    if (i >= 0 && i < BattleCount) Game::SetupIndexScenario(ScenarioOfBattle[static_cast<size_t>(i)]);

    refs->PlayOneShotTargetAudio(_def._startBattleSound);
    _musicClip.clear();
    if (const auto* tables = refs->Find<ScriptTableObjectReference>()) {
        const auto t = static_cast<size_t>(data->Data.CurrentTimeline);
        if (t < tables->TimelineEvolveConfig.size() && i >= 0 &&
            static_cast<size_t>(i) < tables->TimelineEvolveConfig[t].AgeConfigs.size())
            _musicClip = tables->TimelineEvolveConfig[t].AgeConfigs[static_cast<size_t>(i)].SoundBackground;
    }
    if (!_musicClip.empty()) refs->PlayBackgroundTargetAudio(_musicClip, MusicDelaySeconds);

    Game::PlayGame(false);
    PlayGame();
    // No surrender in a new player's first battle.
    SetActive(_def._openSurrenderBtn, refs->InitClickSpawnUnit());
}

void BattleUI::PlayGame() {
    if (_isBoostSpeedGame) {
        SetText(GetScene(), _def._textBoostSpeedGame, BoostTimeText(_boostTime));
        Cheating::BoostSpeedGame(true);
    } else {
        SetText(GetScene(), _def._textBoostSpeedGame, BoostIdleText);
    }
    if (ToolBarInGame* bar = ToolBar()) {
        bar->PlayGame();
        const StatCastleAndFood& stats = Game::GetStatCastleAndFood();
        bar->UpdateAddingFoodRate(stats.CurrentFoodRate * stats.FoodProduction);
    }
    if (UIManager* ui = Machine(*this, References())) ui->HideNavigationBar();
    ShowTitle(Title);
    SetActive(_def._battleBtn, false);
    SetActive(_def._toolBar, true);
    SetActive(_def._openSurrenderBtn, true);
    SetActive(_def._boostSpeedGame, true);
    SetActive(_def.CoinCollectPlaceHolder, true);
    SetActive(_def._nextBattle, false);
    SetActive(_def._previousBattle, false);
}

void BattleUI::DoneGame(TypeCastle typeCastle) {
    // A dialog opened while the battle ended may have paused the game; nothing can resume it now.
    Cheating::PauseGame(false);
    _popupAnswered = false;
    SceneReferences* refs = References();
    if (refs && !_musicClip.empty()) refs->StopBackgroundTargetAudio(_musicClip);
    SetActive(_def._toolBar, false);
    SetActive(_def._openSurrenderBtn, false);
    SetActive(_def._boostSpeedGame, false);
    SetActive(_def.CoinCollectPlaceHolder, false);
    SetActive(_def._surrenderPlaceholder, false);
    const float coins = Game::GetCoinCollected();
    if (typeCastle == TypeCastle::EnemyCastle) {
        SetText(GetScene(), _def._textCoinCollectVictory, CoinText(coins));
        if (refs) refs->PlayOneShotTargetAudio(_def._victorySound);
        SetActive(_def._victoryPopup, true);
        DataManager* data = Data();
        if (data && data->Data.CurrentBattle == data->Data.BattleUnlocked && data->Data.BattleUnlocked <= 5) {
            _autoTransitionEnvironment = true;
            data->Data.BattleUnlocked += 1;
            data->Data.CurrentBattle = data->Data.BattleUnlocked;
            Game::UpdateCastleVisual();
        }
    } else {
        SetText(GetScene(), _def._textCoinCollectDefeat, CoinText(coins));
        SetActive(_def._defeatPopup, true);
    }
    const bool defeat = typeCastle != TypeCastle::EnemyCastle;
    // The result and its coins are kept now: a crash while the popup shows loses neither.
    _resultShown = true;
    _resultOwed = coins;
    if (DataManager* data = Data()) {
        Prefs::Batch together(GetScene().GetPrefs());
        data->Owe(coins, false);
        // A newcomer's first result settles the hand-over too: a restart at the popup must pay what the
        // result owes, not the fallback coins on top of it.
        if (TutorialManager* tutorial = Tutorial(); tutorial && refs && !refs->InitClickUpgrade())
            tutorial->GetRewardAfterDoneBattleDone();
        data->SaveData();
    }
    if (defeat) SetText(GetScene(), _def._textDefeatAdvice, DefeatAdvice(Outlook()));
}

DefeatOutlook BattleUI::Outlook() const {
    DefeatOutlook o;
    const DataManager* data = Data();
    if (!data) return o;
    o.coins = data->Data.Coin + data->Owed(false);
    o.foodPrice = data->GetPriceUpdateFoodProduce();
    o.castlePrice = data->GetPriceUpdateCastleHealth();
    o.battle = data->Data.CurrentBattle;
    const SceneReferences* refs = References();
    // A newcomer's first result tops the wallet up at the hand-over (TopUpHandOverCoins).
    if (refs && !refs->InitClickUpgrade() && o.coins < std::min(o.foodPrice, o.castlePrice) &&
        o.coins < TutorialFallbackCoins)
        o.coins = TutorialFallbackCoins;
    const auto* tables = refs ? refs->Find<ScriptTableObjectReference>() : nullptr;
    const auto t = static_cast<size_t>(data->Data.CurrentTimeline),
               a = static_cast<size_t>(data->Data.CurrentAge);
    if (tables && t < tables->TimelineEvolveConfig.size()) {
        const EvolveConfig& timeline = tables->TimelineEvolveConfig[t];
        // The last age has no evolve: its entry is never paid.
        if (a + 1 < timeline.AgeConfigs.size() && a < timeline.EvolveCostAndRewards.size()) {
            o.evolveCost = timeline.EvolveCostAndRewards[a].Cost;
            o.nextAge = timeline.AgeConfigs[a + 1].Name;
        }
    }
    return o;
}

std::string BattleUI::DefeatAdvice(const DefeatOutlook& o) {
    const bool food = o.foodPrice <= o.castlePrice;
    const int cheaper = food ? o.foodPrice : o.castlePrice;
    if (static_cast<float>(cheaper) <= o.coins)
        return food ? TrFormat("Upgrade the food rate for {}, then try again!",
                               CoinText(static_cast<float>(cheaper)))
                    : TrFormat("Upgrade the castle for {}, then try again!",
                               CoinText(static_cast<float>(cheaper)));
    if (o.evolveCost >= 0.0f && o.evolveCost <= o.coins)
        return TrFormat("Evolve to the {} for {}: new units!", Tr(o.nextAge), CoinText(o.evolveCost));
    if (o.battle > 1)
        return TrFormat("Replay battle {} to earn the {} for an upgrade", o.battle - 1,
                        CoinText(static_cast<float>(cheaper)));
    return TrFormat("Play again to earn the {} for an upgrade", CoinText(static_cast<float>(cheaper)));
}

void BattleUI::BackToMain(int index, bool moreCoin) {
    DataManager* data = Data();
    // What the burst will pay is owed from here on: coins that landed after the result and the doubled
    // half join what the result owed, stored with the record until the burst has paid them.
    const float paying = Game::GetCoinCollected() * (moreCoin ? 2.0f : 1.0f);
    _resultShown = false;
    SceneReferences* refs = References();
    const bool handOver = refs && !refs->InitClickUpgrade();
    if (data) {
        // What is owed, the hand-over's flag and its top-up go to disk together.
        Prefs::Batch together(GetScene().GetPrefs());
        data->Owe(paying - std::exchange(_resultOwed, 0.0f), false);
        if (handOver) {
            if (TutorialManager* tutorial = Tutorial()) tutorial->GetRewardAfterDoneBattleDone();
            TopUpHandOverCoins();
        }
        data->SaveData();
    }
    if (UIManager* ui = Machine(*this, refs)) ui->ShowNavigationBar();
    Game::RestoreCastle();
    SetActive(_def._battleBtn, true);
    ReloadPreviousAndNextBtn();
    ShowBattleIndex();
    if (index == 2) SetActive(_def._defeatPopup, false);
    if (index == 1) SetActive(_def._victoryPopup, false);
    if (paying > 0.0f)
        if (Node* node = GetScene().Get(_def._coinCollectAnimation))
            if (auto* burst = node->GetComponent<CoinCollectAnimation>()) burst->PlayAnimation(paying, false);
    if (_autoTransitionEnvironment) {
        _autoTransitionEnvironment = false;
        StartRoutine(TransitionEnvironment(+1));
    }
    if (NavigationBar* nav = Navigation(); handOver && nav) {
        nav->Reload();
        nav->ForceClick(CurrentUI::Upgrade);
    }
}

// Raises a newcomer's coins to the fallback amount, and only when even the cheaper of the two
// upgrades is out of reach.
void BattleUI::TopUpHandOverCoins() {
    // The flag above means the fallback coins never come; without this a lost first battle could leave
    // a newcomer unable to buy the one upgrade the tutorial waits for.
    DataManager* data = Data();
    if (!data) return;
    // Promised coins count as owned because the burst may still be flying; leaving them out would
    // pay too much.
    const float have = data->Data.Coin + data->Owed(false);
    const auto cheapest =
        static_cast<float>(std::min(data->GetPriceUpdateFoodProduce(), data->GetPriceUpdateCastleHealth()));
    // The second test keeps the added amount above zero when prices exceed the fallback. Suppose
    // 10 coins, 15 owed, a cheapest price of 30 and a fallback of 40: 25 is too little, so 15 is
    // added and the total reaches 40.
    if (have >= cheapest || have >= TutorialFallbackCoins) return;
    data->IncreaseCoin(TutorialFallbackCoins - have);
    data->SaveData();
}

// Offers the doubled payout for a video. The reward goes through BackToMain, which closes the
// popup, and that closed popup is how the callback recognises a result already paid.
void BattleUI::CollectMore(int index) {
    const char* placement = index == 1 ? "Collect x2 Victory" : "Collect x2 Defeat";
    // Reached again by node: the screen may be gone when the advertisement pays.
    AdsManager::ShowRewardVideo(
        [&scene = GetScene(), handle = GetNode().Handle(), index] {
            Node* node = scene.Get(handle);
            auto* screen = node ? node->GetComponent<BattleUI>() : nullptr;
            if (!screen) return;
            // A reward that comes after the popup was left by its plain button has been paid already.
            if (!screen->IsActive(index == 1 ? screen->_def._victoryPopup : screen->_def._defeatPopup))
                return;
            if (Constant* constant = screen->GetConstant()) constant->EventWatchAds.Raise();
            screen->BackToMain(index, true);
        },
        placement);
    // Refused at once: the popup stays open and either button may be pressed again. Shown: the
    // popup waits for the video, and gets its buttons back if it closes without paying.
    const AdsManager* ads = AdsManager::Instance();
    if (ads && ads->IsShowing())
        _awaitingAd = true;
    else
        _popupAnswered = false;
}

// --- 4. battle choice and the background sweep --------------------------------------------------

void BattleUI::UpdateEnvironmentData(const std::array<NodeHandle, 6>& environment) {
    // The group is added only where none exists, so the backgrounds can be handed over again
    // without disturbing it. Its starting order is the lowest among the sprites, which keeps the
    // background on its own layer.
    _environment = environment;
    for (NodeHandle handle : _environment) {
        Node* node = GetScene().Get(handle);
        if (!node) continue;
        // The sweep reorders whole backgrounds.
        if (!node->GetComponent<SortingGroup>())
            node->AddComponent<SortingGroup>().SetSortingOrder(SceneryOrder(*node));
    }
    if (const DataManager* data = Data()) ShowEnvironment(data->Data.CurrentBattle);
}

// Battle 1 shows index 0, battle 6 index 5. A number outside that range hides every background.
void BattleUI::ShowEnvironment(int battle) const {
    for (size_t i = 0; i < _environment.size(); ++i)
        SetActive(_environment[i], static_cast<int>(i) == battle - 1);
}

Vec2 BattleUI::CoinCollectPlaceHolderPosition() const {
    const Node* node = GetScene().Get(_def.CoinCollectPlaceHolder);
    return node ? CanvasPointOf(*node) : Vec2{};
}

// Next is hidden at the last battle and at the newest unlocked one, previous at battle 1. With 4
// unlocked, battle 2 shows both arrows and battle 4 only the previous one.
void BattleUI::ReloadPreviousAndNextBtn() {
    const DataManager* data = Data();
    if (!data) return;
    const int current = data->Data.CurrentBattle;
    SetActive(_def._nextBattle, current != BattleCount && current != data->Data.BattleUnlocked);
    SetActive(_def._previousBattle, current != 1);
}

void BattleUI::PreviousBattle() {
    DataManager* data = Data();
    // Presses during a sweep are ignored, because the sweep remembers just one old background and
    // one mask position.
    if (_inTransitionEnvironment || !data) return;
    // A reference into the live record: changing it changes what every other reader of
    // CurrentBattle sees.
    int& current = data->Data.CurrentBattle;
    if (!IsActive(_def._nextBattle) && current < data->Data.BattleUnlocked) SetActive(_def._nextBattle, true);
    if (current == 1) {
        SetActive(_def._previousBattle, false);
        return;
    }
    // Changed before the calls below, since the sweep and the label take the battle they show from
    // the record.
    current -= 1;
    Game::UpdateCastleVisual();
    StartRoutine(TransitionEnvironment(-1));
    ShowBattleIndex();
    if (current == 1) SetActive(_def._previousBattle, false);
    // Tested again after the step: going from 4 to 3 with 4 unlocked is what makes the next arrow
    // appear.
    if (!IsActive(_def._nextBattle) && current < data->Data.BattleUnlocked) SetActive(_def._nextBattle, true);
}

void BattleUI::NextBattle() {
    DataManager* data = Data();
    if (_inTransitionEnvironment || !data) return;
    int& current = data->Data.CurrentBattle;
    // Stops at the last battle or the newest unlocked one, and hides the arrow in case it was
    // still visible.
    if (current == BattleCount || current == data->Data.BattleUnlocked) {
        SetActive(_def._nextBattle, false);
        return;
    }
    SetActive(_def._previousBattle, true);
    current += 1;
    Game::UpdateCastleVisual();
    StartRoutine(TransitionEnvironment(+1));
    ShowBattleIndex();
    if (current == BattleCount || current == data->Data.BattleUnlocked) SetActive(_def._nextBattle, false);
}

// Sweeps from the old background to the one for CurrentBattle, which the caller must already have
// changed. `next` is +1 or -1 and serves only to work out which background is being left.
Routine BattleUI::TransitionEnvironment(int next) {
    const DataManager* data = Data();
    const int b = data ? data->Data.CurrentBattle : 1;
    const auto at = [this](int index) -> Node* {
        return index >= 0 && index < BattleCount ? GetScene().Get(_environment[static_cast<size_t>(index)])
                                                 : nullptr;
    };
    Node* fresh = at(b - 1);
    // Going from 3 to 4, b is 4, so the new background is index 3 and the old one index 2. Going
    // from 3 to 2, b is 2, so the new one is index 1 and the old one index 2.
    Node* old = at(next > 0 ? b - 2 : b);
    _inTransitionEnvironment = true;
    // Kept as a member so that OnDisable can finish the sweep after the routine has been stopped.
    _sweepOld = old ? old->Handle() : NodeHandle{};
    // Old over new, one step apart on the backgrounds' layer.
    int base = 0;
    if (fresh) {
        fresh->SetActive(true);
        base = SceneryOrder(*fresh);
        if (auto* group = fresh->GetComponent<SortingGroup>()) group->SetSortingOrder(base);
    }
    if (old)
        if (auto* group = old->GetComponent<SortingGroup>()) group->SetSortingOrder(base + 1);
    SetMasked(old, true);
    SetActive(_def._transitionEnvironment, true);
    Node* mask = GetScene().Get(_def._maskEnvironment);
    if (mask) {
        // Masks test the sprites' own orders, which the groups leave at the layer's.
        if (auto* m = mask->GetComponent<SpriteMask>()) m->SetRange(base - 1, base + 1);
        mask->SetActive(true);
        // Remembered because the loop moves the mask; EndTransition puts it back to this x.
        _maskX0 = mask->LocalPosition().x;
    }
    const float distance = _def._configCachePosition * 4.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        // The setting works as a speed: 0.5 takes about two seconds, 2 about half a second. The
        // last step may carry t slightly past 1.
        t += GetTime().DeltaTime() * _def._timeTransitionEnvironment;
        // Nodes are looked up every frame, since one may be destroyed while the routine waits. The
        // material value runs from -0.5 to 1.5, wider than t itself: t = 0.25 gives 0 and t = 0.75
        // gives 1.
        if (Node* sweep = GetScene().Get(_def._transitionEnvironment))
            if (auto* drawable = sweep->GetComponent<Drawable>())
                drawable->GetMaterial().SetFloat(TimeTransitionProperty, Remap(t, 0.0f, 1.0f, -0.5f, 1.5f));
        if (Node* m = GetScene().Get(_def._maskEnvironment))
            m->SetLocalPosition({_maskX0 + t * distance, m->LocalPosition().y});
        co_await wait::EndOfFrame{};
    }
    EndTransition(GetScene().Get(_sweepOld));
}

// Shared by the normal end and by OnDisable. It needs only the old background, which may be null,
// and the stored mask position.
void BattleUI::EndTransition(Node* old) {
    if (Node* mask = GetScene().Get(_def._maskEnvironment)) {
        mask->SetActive(false);
        // Without this reset the next sweep would take the shifted position as its start and the
        // mask would drift further each time.
        mask->SetLocalPosition({_maskX0, mask->LocalPosition().y});
    }
    SetActive(_def._transitionEnvironment, false);
    // The masking is undone before the background is hidden, so it appears whole when it is next
    // shown.
    SetMasked(old, false);
    if (old) old->SetActive(false);
    _sweepOld = {};
    _inTransitionEnvironment = false;
}

void BattleUI::OnDisable() {
    // Leaving the screen stops the sweep's routine; finish its work so nothing stays half swept.
    if (_inTransitionEnvironment) EndTransition(GetScene().Get(_sweepOld));
}

// --- 5. missions, tutorial and the controls -----------------------------------------------------

void BattleUI::UpdateMissionIndex(int index) {
    SceneReferences* refs = References();
    SetText(GetScene(), _def._textMissionIndex,
            refs && refs->InitClickCollectReward() ? TrFormat("Daily Tasks {}/5", index)
                                                   : std::string("Beginner Task"));
}

void BattleUI::UpdateTutorialGacha() {
    SceneReferences* refs = References();
    if (!refs || !refs->InitClickCollectReward() || refs->InitClickGacha()) return;
    if (NavigationBar* nav = Navigation()) {
        nav->Reload();
        nav->ForceClick(CurrentUI::Gacha);
    }
}

Routine BattleUI::DelayCompleteMission() {
    co_await wait::RealSeconds{1.0f};
    if (Constant* constant = GetConstant()) constant->EventOnPerformAnUpgrade.Raise();
}

void BattleUI::BoostSpeedGame() {
    // No second video is offered while a boost is active, so boosts do not add up.
    if (_isBoostSpeedGame) return;
    AdsManager::ShowRewardVideo(
        [&scene = GetScene(), handle = GetNode().Handle()] {
            Node* node = scene.Get(handle);
            auto* screen = node ? node->GetComponent<BattleUI>() : nullptr;
            if (!screen) return;
            if (Constant* constant = screen->GetConstant()) constant->EventWatchAds.Raise();
            // The time is set to the full length, both here and in the record, then saved, so the
            // paid boost survives a restart even if no battle is running.
            screen->_boostTime = BoostSeconds;
            screen->_isBoostSpeedGame = true;
            if (DataManager* data = screen->Data()) {
                data->Data.BoostSpeedGameTime = BoostSeconds;
                data->Data.BoostSpeedGame = true;
                data->SaveData();
            }
            SetText(screen->GetScene(), screen->_def._textBoostSpeedGame, BoostIdleText);
            // A battle that ended while the advertisement played keeps the normal speed.
            if (Game::GetGameBegin()) Cheating::BoostSpeedGame(true);
        },
        "Boost Game Speed");
}

void BattleUI::OpenSurrender() {
    // Between the castle's fall and the popup there is nothing left to surrender.
    if (!Game::GetGameBegin()) return;
    // The game stands still while the dialog is open. ExitSurrender, Surrender and DoneGame each
    // lift the pause, so no way out leaves it frozen.
    Cheating::PauseGame(true);
    SetActive(_def._surrenderPlaceholder, true);
}

void BattleUI::ExitSurrender() {
    Cheating::PauseGame(false);
    SetActive(_def._surrenderPlaceholder, false);
}

// Lifts the pause, then takes all health from castle 1, the player's own. No result is shown from
// here; the popup belongs to DoneGame.
void BattleUI::Surrender() {
    Cheating::PauseGame(false);
    if (Castle* own = Game::GetCastle(1)) own->SetHealth(0.0f);
    SetActive(_def._surrenderPlaceholder, false);
}

} // namespace lb
