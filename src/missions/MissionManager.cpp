/*
 * Switches the battle screen's panel between one beginner mission and a wrapping list of daily
 * ones. The start routine, InitBeginerMission and InitMission lead to MakeCurrent, which silences
 * the previous mission and sets the new one up on the panel. Counted events come back through
 * UpdateProgressMission, which writes to the player record, and a collected reward comes back
 * through OnCompleteMission, which advances the stored index and loads the next mission. Scene
 * objects are looked up at each use, and most steps are skipped when one is absent.
 */
#include "missions/MissionManager.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "missions/IMissionScreen.h"
#include "missions/MissionUI.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"

namespace lb {

// All missions are built here and the list is not changed afterwards, so the raw _currentMission
// pointer stays valid as long as the manager does.
MissionManager::MissionManager(MissionManagerDef def) : _def(std::move(def)) {
    _performUpgradeMission = CreateMission(_def.content.Beginner, *this);
    for (const MissionDef& m : _def.content.DailyMission)
        _dailyMission.push_back(CreateMission(m, *this));
}

Constant* MissionManager::GetConstant() const {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    return refs.Find<Constant>();
}

DataManager* MissionManager::GetDataManager() const {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    return refs.Find<DataManager>();
}

const ScriptTableObjectReference* MissionManager::GetTables() const {
    const SceneReferences& refs = SceneReferences::Instance(GetScene());
    return refs.Find<ScriptTableObjectReference>();
}

MissionUI* MissionManager::Panel(NodeHandle panel) const {
    Node* node = GetScene().Get(panel);
    return node ? node->GetComponent<MissionUI>() : nullptr;
}

IMissionScreen* MissionManager::Screen() const {
    Node* node = GetScene().Get(_def.battleScreen);
    return node ? node->GetComponent<IMissionScreen>() : nullptr;
}

void MissionManager::Start() {
    if (!_def._dontInit) StartRoutine(DelayedStart());
}

Routine MissionManager::DelayedStart() {
    co_await wait::Seconds{StartDelaySeconds};
    // A true result means the tutorial's collect step is already done; this routine then sets up
    // nothing and leaves the daily mission to other callers of InitMission.
    if (!SceneReferences::Instance(GetScene()).InitClickCollectReward()) InitBeginerMission();
}

void MissionManager::OnDestroy() {
    // The events outlive the manager when the scene is torn down in another order.
    _performUpgradeMission->Unsubscribe();
    for (auto& m : _dailyMission)
        m->Unsubscribe();
    // With no current mission, a late tap on the panel fails the comparison in
    // MissionUI::CollectReward and pays nothing.
    _currentMission = nullptr;
}

bool MissionManager::CurrentMissionIsBeginner() const {
    return _currentMission == _performUpgradeMission.get();
}

void MissionManager::MakeCurrent(lb::Mission& mission) {
    // Only the current mission listens: a mission replaced before it was collected stops counting.
    if (_currentMission && _currentMission != &mission) _currentMission->Unsubscribe();
    _currentMission = &mission;
    // Init is what subscribes, so without a panel the mission becomes current but does not start
    // counting.
    if (MissionUI* panel = Panel()) mission.Init(*panel, 0);
}

void MissionManager::InitBeginerMission() {
    // Setting it up again would put a half-finished beginner mission back to 0.
    if (CurrentMissionIsBeginner()) return;
    MakeCurrent(*_performUpgradeMission);
    UpdateHeading();
}

void MissionManager::InitMission() {
    DataManager* data = GetDataManager();
    if (!data) return;
    const int count = static_cast<int>(_dailyMission.size());
    if (data->GetCurrentMission() < 0 || data->GetCurrentMission() >= count) {
        // A record from a longer list: start the cycle again rather than index past it.
        Log::Warning("mission index {} is past the {} daily missions; starting at 0",
                     data->GetCurrentMission(), count);
        data->SetCurrentMission(0);
    }
    UpdateHeading();
    // The index is read again because the check above may have replaced it.
    lb::Mission& mission = *_dailyMission[static_cast<size_t>(data->GetCurrentMission())];
    MakeCurrent(mission);
    // This has to follow MakeCurrent, whose Init zeroes the progress. If the restored count
    // already meets the target, the panel notices at the end of its pop-in and starts waiting for
    // the tap.
    mission.SetProgressData(data->Data.CurrentProgressMission);
    mission.ShowProgress();
}

void MissionManager::OnCompleteMission() {
    DataManager* data = GetDataManager();
    if (!data) return;
    data->UpdateCurrentMission();
    // Wraps the cycle: with 5 daily missions the valid indices are 0 to 4, so an index of 5
    // becomes 0.
    if (data->GetCurrentMission() >= static_cast<int>(_dailyMission.size())) data->SetCurrentMission(0);
    UpdateHeading();
    InitMission();
}

void MissionManager::UpdateProgressMission(float progress) {
    if (DataManager* data = GetDataManager()) data->UpdateProgressMission(progress);
    UpdateHeading();
}

void MissionManager::UpdateHeading() const {
    const DataManager* data = GetDataManager();
    if (IMissionScreen* screen = Screen(); screen && data)
        screen->UpdateMissionIndex(data->GetCurrentMission());
}

} // namespace lb
