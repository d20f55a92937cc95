#pragma once
// The dungeon screen: a battle in the cave without an enemy castle, where the player holds out until
// the dungeon's waves are spent and no enemy is left, or the castle falls. The main view's enter button
// opens a confirmation; confirming starts the battle with this screen's own food toolbar and a wave
// counter; the driver's end shows the result popup, whose button brings the main view, the navigation
// bar and the lane's battlefield back. It is the driver's dungeon screen. Opened from the bar's dungeon
// tab once the tutorial is done.

#include "battle/core/IDungeonScreen.h"
#include "platform/scene/DefFields.h"
#include "screens/UIStateBase.h"

#include <string>

namespace lb {

class ToolBarInGame;

/// The screen's scene references. Buttons carry a Button (and a ButtonAnimation where they dip), texts a
/// Label, `_fillWave` an Image. Any handle may be empty; its part then does nothing.
struct DungeonUIDef {
    NodeHandle _openEnterDungeon;
    NodeHandle _enterDungeonPopup;
    NodeHandle _battleDungeon;
    NodeHandle _exitDungeonPopup;
    NodeHandle _visualUIMain;
    NodeHandle _toolBar;              // carries the ToolBarInGame
    NodeHandle _openSurrenderBtn;     // asks first: shows _surrenderPlaceholder
    NodeHandle _surrenderPlaceholder; // the question, with the game paused
    NodeHandle _surrenderBtn;
    NodeHandle _exitSurrenderBtn;
    NodeHandle _boostSpeedGame;
    NodeHandle _progressDungeonHolder;
    NodeHandle _textWave;    // "Wave 2/4"
    NodeHandle _fillWave;    // waves begun of all
    NodeHandle _textEnemies; // enemies on the field
    NodeHandle _victoryPopup;
    NodeHandle _textResultTitle;
    NodeHandle _textResultWaves;
    NodeHandle _backInVictoryBtn;
    NodeHandle _collectMoreInVictoryBtn;
    NodeHandle _backInDefeatBtn;        // no behaviour
    NodeHandle _collectMoreInDefeatBtn; // no behaviour

    using Fields =
        FieldList<&DungeonUIDef::_openEnterDungeon, &DungeonUIDef::_enterDungeonPopup,
                  &DungeonUIDef::_battleDungeon, &DungeonUIDef::_exitDungeonPopup,
                  &DungeonUIDef::_visualUIMain, &DungeonUIDef::_toolBar, &DungeonUIDef::_openSurrenderBtn,
                  &DungeonUIDef::_surrenderPlaceholder, &DungeonUIDef::_surrenderBtn,
                  &DungeonUIDef::_exitSurrenderBtn, &DungeonUIDef::_boostSpeedGame,
                  &DungeonUIDef::_progressDungeonHolder, &DungeonUIDef::_textWave, &DungeonUIDef::_fillWave,
                  &DungeonUIDef::_textEnemies, &DungeonUIDef::_victoryPopup, &DungeonUIDef::_textResultTitle,
                  &DungeonUIDef::_textResultWaves, &DungeonUIDef::_backInVictoryBtn,
                  &DungeonUIDef::_collectMoreInVictoryBtn, &DungeonUIDef::_backInDefeatBtn,
                  &DungeonUIDef::_collectMoreInDefeatBtn>;
};

class DungeonUI : public UIStateBase, public IDungeonScreen {
public:
    static constexpr const char* Title = "Dungeon";

    explicit DungeonUI(DungeonUIDef def = {}) : _def(def) {}

    /// Sets the header's title.
    void EnterState(UIManager& stateMachine) override;
    /// Keeps the wave counter current during a dungeon battle.
    void UpdateState() override;

    /// Switches to the in-battle view (after Game::PlayGame with true).
    void PlayGame();
    /// Called by the driver 2 s of real time after a dungeon battle ends, whatever its outcome (its
    /// flag does not tell: a fallen castle reports true as well).
    void DoneGame(bool victory) override;
    /// The result popup's buttons: back to the main view, with the bar and the lane's battlefield.
    void BackToMain();

    /// "Wave c/t" ("Wave c" for a dungeon that repeats for ever).
    static std::string WaveText(int current, int total);

    const DungeonUIDef& Def() const { return _def; }

protected:
    void Awake() override;

private:
    void StartDungeon();
    void OpenSurrender();
    void ExitSurrender();
    void Surrender();
    void ShowProgress();
    ToolBarInGame* ToolBar() const;

    DungeonUIDef _def;
    int _lastWave = 0, _lastTotal = 0;
};

} // namespace lb
