/*
 * Drives the dungeon screen from the entry popup through the battle to the result popup and back.
 * StartDungeon starts the battle and switches the view, UpdateState refreshes the counters while
 * it runs, and DoneGame closes the battle view and fills the result from the last wave shown and
 * the castle's health. Surrender does not end the battle itself: it empties the castle's health
 * and leaves the rest to the driver. The pause set by the surrender question is lifted on each way
 * out of it.
 */
#include "screens/DungeonUI.h"
#include "platform/files/Catalogue.h"

#include "battle/castles/Castle.h"
#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"
#include "screens/ToolBarInGame.h"
#include "screens/UIManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace lb {

void DungeonUI::Awake() {
    OnClick(_def._openEnterDungeon, true, [this] { SetActive(_def._enterDungeonPopup, true); });
    OnClick(_def._exitDungeonPopup, true, [this] { SetActive(_def._enterDungeonPopup, false); });
    OnClick(_def._battleDungeon, true, [this] { StartDungeon(); });
    OnClick(_def._openSurrenderBtn, true, [this] { OpenSurrender(); });
    OnClick(_def._exitSurrenderBtn, true, [this] { ExitSurrender(); });
    OnClick(_def._surrenderBtn, true, [this] { Surrender(); });
    OnClick(_def._backInVictoryBtn, true, [this] { BackToMain(); });
    OnClick(_def._collectMoreInVictoryBtn, true, [this] { BackToMain(); });
}

void DungeonUI::EnterState(UIManager& stateMachine) {
    UIStateBase::EnterState(stateMachine);
    ShowTitle(Title);
}

void DungeonUI::UpdateState() {
    UIStateBase::UpdateState();
    // Both checks are needed: a lane battle also sets the begun flag, and its waves do not belong
    // on this screen.
    if (Game::GetGameBegin() && Game::InDungeonBattle()) ShowProgress();
}

ToolBarInGame* DungeonUI::ToolBar() const {
    Node* node = GetScene().Get(_def._toolBar);
    return node ? node->GetComponent<ToolBarInGame>() : nullptr;
}

std::string DungeonUI::WaveText(int current, int total) {
    return total > 0 ? TrFormat("Wave {}/{}", current, total) : TrFormat("Wave {}", current);
}

void DungeonUI::StartDungeon() {
    // The popup's button may still be dipping when a second tap lands; one battle at a time.
    if (Game::GetGameBegin() || !IsActive(_def._enterDungeonPopup)) return;
    SetActive(_def._visualUIMain, false);
    SetActive(_def._enterDungeonPopup, false);
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    // The dungeon follows the battles unlocked; the driver keeps the index inside the dungeons there are.
    if (const auto* data = refs.Find<DataManager>()) Game::SetupIndexScenario(data->Data.BattleUnlocked - 1);
    // The battle starts before the view switches, because PlayGame below reads its food stats and
    // wave progress.
    Game::PlayGame(true);
    PlayGame();
}

void DungeonUI::PlayGame() {
    if (ToolBarInGame* bar = ToolBar()) {
        bar->PlayGame();
        const StatCastleAndFood& stats = Game::GetStatCastleAndFood();
        // The rate shown is the product of both stats: a rate of 2 with a production of 1.5 shows
        // as 3.
        bar->UpdateAddingFoodRate(stats.CurrentFoodRate * stats.FoodProduction);
    }
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    // The manager from the state machine comes first; the scene-wide lookup covers a call made
    // before this screen was entered.
    if (UIManager* ui = GetUIManager() ? GetUIManager() : refs.Find<UIManager>()) ui->HideNavigationBar();
    ShowTitle(Title);
    // No real count is -1, so the first ShowProgress always writes. Values kept from the last
    // battle could equal the new ones and skip that write.
    _lastWave = _lastTotal = -1;
    ShowProgress();
    for (NodeHandle h :
         {_def._progressDungeonHolder, _def._toolBar, _def._openSurrenderBtn, _def._boostSpeedGame})
        SetActive(h, true);
}

void DungeonUI::ShowProgress() {
    const Game::WaveProgress waves = Game::GetWaveProgress();
    // Written on every call, ahead of the early return, because the number of enemies changes
    // within a wave.
    SetText(GetScene(), _def._textEnemies, TrFormat("Enemies: {}", Game::GetnemyEntity().size()));
    if (waves.current == _lastWave && waves.total == _lastTotal) return;
    // These fields also feed the result popup, so DoneGame reports the last wave that was shown
    // here.
    _lastWave = waves.current;
    _lastTotal = waves.total;
    SetText(GetScene(), _def._textWave, WaveText(waves.current, waves.total));
    if (Node* node = GetScene().Get(_def._fillWave))
        if (auto* fill = node->GetComponent<Image>())
            fill->SetFillAmount(waves.total > 0 ? static_cast<float>(waves.current) / waves.total : 0.0f);
}

void DungeonUI::OpenSurrender() {
    // Outside a running dungeon battle the question would pause the game with nothing to give up.
    if (!Game::GetGameBegin() || !Game::InDungeonBattle()) return;
    Cheating::PauseGame(true);
    SetActive(_def._surrenderPlaceholder, true);
}

void DungeonUI::ExitSurrender() {
    Cheating::PauseGame(false);
    SetActive(_def._surrenderPlaceholder, false);
}

void DungeonUI::Surrender() {
    // Resuming comes before the check below, so the game runs on even if the battle ended while
    // the question was open.
    Cheating::PauseGame(false);
    SetActive(_def._surrenderPlaceholder, false);
    // Gives the castle up: the driver then ends the battle as it does when the castle falls.
    if (!Game::GetGameBegin() || !Game::InDungeonBattle()) return;
    // Zero health also makes DoneGame report the castle as fallen.
    if (Castle* own = Game::GetCastle(1)) own->SetHealth(0.0f);
}

void DungeonUI::DoneGame(bool /*victory*/) {
    // A question left open when the battle ended may have paused the game; nothing can resume it now.
    Cheating::PauseGame(false);
    SetActive(_def._surrenderPlaceholder, false);
    const Castle* own = Game::GetCastle(1);
    // The outcome is read from the castle itself; a missing castle counts as fallen.
    const bool cleared = own && own->Health() > 0.0f;
    for (NodeHandle h :
         {_def._progressDungeonHolder, _def._toolBar, _def._openSurrenderBtn, _def._boostSpeedGame})
        SetActive(h, false);
    SetText(GetScene(), _def._textResultTitle, cleared ? N_("CLEARED") : N_("CASTLE FELL"));
    // The wave in which the castle fell does not count: falling in wave 3 of 5 gives 2/5, while
    // clearing gives 5/5. The lower bound keeps a fall before or in wave 1 at 0.
    const int survived = cleared ? _lastTotal : std::max(_lastWave - 1, 0);
    SetText(GetScene(), _def._textResultWaves,
            _lastTotal > 0 ? TrFormat("Waves survived: {}/{}", survived, _lastTotal)
                           : TrFormat("Waves survived: {}", survived));
    SetActive(_def._victoryPopup, true);
}

void DungeonUI::BackToMain() {
    if (!IsActive(_def._victoryPopup)) return; // the other button of the popup answered already
    SetActive(_def._victoryPopup, false);
    SetActive(_def._visualUIMain, true);
    SceneReferences& refs = SceneReferences::Instance(GetScene());
    if (UIManager* ui = GetUIManager() ? GetUIManager() : refs.Find<UIManager>()) ui->ShowNavigationBar();
    Game::ShowBattlefield(false);
    Game::RestoreCastle();
}

} // namespace lb
