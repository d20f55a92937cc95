#pragma once
// The battle screen, the game's starting screen: choose one of six battles, start it, watch it with
// the toolbar, and collect its coins from the victory or defeat popup (doubled after a rewarded
// advertisement). It is also the driver's battle screen, and most of the tutorial's gating happens on
// entry and at the start button.
//
// Sections: definition · screen hooks · battle flow · battle choice and background sweep · controls

#include "battle/core/IBattleScreen.h"
#include "missions/IMissionScreen.h"
#include "platform/scene/DefFields.h"
#include "screens/UIStateBase.h"

#include <array>
#include <functional>
#include <string>

namespace lb {

class Constant;
class DataManager;
class NavigationBar;
class SceneReferences;
class ToolBarInGame;
class TutorialManager;
struct DataGame;

/// What a lost battle leaves the player with, for the defeat popup's advice.
struct DefeatOutlook {
    float coins = 0.0f; // the wallet with what this result pays
    int foodPrice = 0;
    int castlePrice = 0;
    int battle = 1;           // the battle just lost
    float evolveCost = -1.0f; // below 0: no evolve from this age
    std::string nextAge;      // the age an evolve leads to
};

/// The screen's scene references and settings. Buttons carry a Button (and a ButtonAnimation where they
/// dip), texts a Label. Any handle may be empty; its part then does nothing.
struct BattleUIDef {
    NodeHandle _battleBtn;
    NodeHandle _toolBar; // carries the ToolBarInGame
    NodeHandle _victoryPopup;
    NodeHandle _defeatPopup;
    NodeHandle _backInVictoryBtn;
    NodeHandle _backInDefeatBtn;
    NodeHandle _collectMoreInVictoryBtn;
    NodeHandle _collectMoreInDefeatBtn;
    NodeHandle _textCoinCollected;
    NodeHandle _coinCollectAnimation; // carries the CoinCollectAnimation aimed at `_coinInHeader`
    NodeHandle _coinInHeader;
    NodeHandle _previousBattle;
    NodeHandle _nextBattle;
    NodeHandle _textBattleIndex;
    NodeHandle _textCoinCollectVictory;
    NodeHandle _textCoinCollectDefeat;
    NodeHandle _textDefeatAdvice;            // what will help now, from the wallet and the prices
    NodeHandle _transitionEnvironment;       // a world Drawable whose material gets "_TimeTransition"
    NodeHandle _maskEnvironment;             // a world node with a SpriteMask
    float _configCachePosition = 2.0f;       // a quarter of the distance the mask slides, in world units
    float _timeTransitionEnvironment = 1.5f; // sweep progress per second
    NodeHandle _missionUI;
    NodeHandle _textMissionIndex;
    std::string _victorySound = "victory";
    std::string _startBattleSound = "battle_start";
    NodeHandle _surrenderBtn;
    NodeHandle _openSurrenderBtn;
    NodeHandle _exitSurrenderBtn;
    NodeHandle _surrenderPlaceholder;
    NodeHandle _boostSpeedGame;
    NodeHandle _textBoostSpeedGame;
    NodeHandle CoinCollectPlaceHolder;
    NodeHandle RateGame; // carries an IRatePrompt (may be empty)

    using Fields = FieldList<
        &BattleUIDef::_battleBtn, &BattleUIDef::_toolBar, &BattleUIDef::_victoryPopup,
        &BattleUIDef::_defeatPopup, &BattleUIDef::_backInVictoryBtn, &BattleUIDef::_backInDefeatBtn,
        &BattleUIDef::_collectMoreInVictoryBtn, &BattleUIDef::_collectMoreInDefeatBtn,
        &BattleUIDef::_textCoinCollected, &BattleUIDef::_coinCollectAnimation, &BattleUIDef::_coinInHeader,
        &BattleUIDef::_previousBattle, &BattleUIDef::_nextBattle, &BattleUIDef::_textBattleIndex,
        &BattleUIDef::_textCoinCollectVictory, &BattleUIDef::_textCoinCollectDefeat,
        &BattleUIDef::_textDefeatAdvice, &BattleUIDef::_transitionEnvironment, &BattleUIDef::_maskEnvironment,
        &BattleUIDef::_configCachePosition, &BattleUIDef::_timeTransitionEnvironment,
        &BattleUIDef::_missionUI, &BattleUIDef::_textMissionIndex, &BattleUIDef::_victorySound,
        &BattleUIDef::_startBattleSound, &BattleUIDef::_surrenderBtn, &BattleUIDef::_openSurrenderBtn,
        &BattleUIDef::_exitSurrenderBtn, &BattleUIDef::_surrenderPlaceholder, &BattleUIDef::_boostSpeedGame,
        &BattleUIDef::_textBoostSpeedGame, &BattleUIDef::CoinCollectPlaceHolder, &BattleUIDef::RateGame>;
};

class BattleUI : public UIStateBase, public IBattleScreen, public IMissionScreen {
public:
    static constexpr const char* Title = "Battle";
    static constexpr int BattleCount = 6;
    static constexpr float BoostSeconds = 300.0f;
    static constexpr std::array<int, BattleCount> ScenarioOfBattle{0, 1, 2, 0, 1, 2};
    static constexpr float MusicDelaySeconds = 5.0f;
    static constexpr float TutorialFallbackCoins = 12.0f;
    static constexpr std::string_view TimeTransitionProperty = "_TimeTransition";

    explicit BattleUI(BattleUIDef def = {}) : _def(std::move(def)) {}

    // --- screen hooks (called by UIManager)
    void EnterState(UIManager& stateMachine) override;
    void UpdateState() override;

    // --- battle flow
    /// The start button's action after its dip: the tutorial's gate, the scenario, the music, the battle.
    void StartBattle();
    /// Switches to the in-battle view (called when a battle starts).
    void PlayGame();
    /// Shows the result; called by the driver 2 s after a castle fell.
    void DoneGame(TypeCastle typeCastle) override;
    /// The defeat popup's line: the cheaper upgrade when affordable, else the evolve when affordable,
    /// else the battle below the one lost, else battle 1 again, each with the price that matters.
    static std::string DefeatAdvice(const DefeatOutlook& outlook);
    /// Leaves popup `index` (1 victory, 2 defeat) and pays the coins, doubled when `moreCoin`.
    void BackToMain(int index, bool moreCoin);
    /// Rewarded advertisement for the doubled coins of popup `index`.
    void CollectMore(int index);

    // --- battle choice and background sweep
    void UpdateEnvironmentData(const std::array<NodeHandle, 6>& environment) override;
    Vec2 CoinCollectPlaceHolderPosition() const override;
    void ReloadPreviousAndNextBtn();
    void PreviousBattle();
    void NextBattle();
    /// Sweeps from the old to the new background; `next` is +1 or -1 (CurrentBattle already changed).
    Routine TransitionEnvironment(int next);
    static float Remap(float inValue, float inMin, float inMax, float outMin, float outMax) {
        return outMin + (inValue - inMin) * (outMax - outMin) / (inMax - inMin);
    }

    // --- missions and tutorial
    void UpdateMissionIndex(int index) override;
    void UpdateTutorialGacha() override;
    NodeHandle GetMissionUI() const { return _def._missionUI; }
    Routine DelayCompleteMission();
    /// At the hand-over after the first battle: a wallet (with what is owed to it) that cannot pay the
    /// cheapest upgrade is raised to TutorialFallbackCoins and saved.
    void TopUpHandOverCoins();

    // --- controls
    void BoostSpeedGame();
    void OpenSurrender();
    void ExitSurrender();
    void Surrender();

    bool IsBoostSpeedGame() const { return _isBoostSpeedGame; }
    float BoostTime() const { return _boostTime; }
    bool InTransitionEnvironment() const { return _inTransitionEnvironment; }
    bool AutoTransitionEnvironment() const { return _autoTransitionEnvironment; }
    const std::array<NodeHandle, 6>& Environment() const { return _environment; }
    const BattleUIDef& Def() const { return _def; }

    /// "<sprite name="Rewind">MM:SS" of a remaining boost time.
    static std::string BoostTimeText(float seconds);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    SceneReferences* References() const;
    DataManager* Data() const;
    DefeatOutlook Outlook() const;
    Constant* GetConstant() const;
    TutorialManager* Tutorial() const;
    NavigationBar* Navigation() const;
    ToolBarInGame* ToolBar() const;
    void ShowBattleIndex() const;
    void ShowEnvironment(int battle) const;
    void PointHint(NodeHandle at) const;
    void EndTransition(Node* old);
    /// `answersPopup`: one of the result popup's return buttons.
    void OnClick(NodeHandle button, bool pressAnimation, std::function<void()> action,
                 bool answersPopup = false);

    BattleUIDef _def;
    std::array<NodeHandle, 6> _environment{};
    std::string _musicClip; // the battle music that was started, stopped at the result
    bool _autoTransitionEnvironment = false;
    bool _inTransitionEnvironment = false;
    bool _isBoostSpeedGame = false;
    bool _popupAnswered = false; // a return button of the shown popup was pressed
    bool _awaitingAd = false;    // the double-coins video of the popup is playing or paying
    float _boostTime = 0.0f;
    float _resultOwed = 0.0f;  // coins the shown result has stored as owed
    bool _resultShown = false; // from the result until its popup is left
    // The sweep's running state, so that leaving the screen mid-sweep can put things back.
    NodeHandle _sweepOld;
    float _maskX0 = 0.0f;
};

} // namespace lb
