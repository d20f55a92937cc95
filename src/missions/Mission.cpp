// The mission base and its six kinds. A kind only says which event it listens to and what one event
// counts (a row of CreateMission); everything else is the base's.
#include "missions/Mission.h"

#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "missions/MissionManager.h"
#include "missions/MissionUI.h"
#include "platform/scene/Scene.h"
#include "save/DataManager.h"

#include <cmath>

namespace lb {

// The definition is copied, but the manager is held by reference, so it has to stay at one address
// for as long as the mission lives.
Mission::Mission(const MissionDef& def, MissionManager& manager)
    : NameMission(def.NameMission), ID(def.ID), GemReward(def.GemReward),
      TargetOfMission(def.TargetOfMission), _manager(manager), _def(def) {}

// The panel is kept as a handle and looked up again at each use, so a destroyed panel just stops
// being updated. Progress goes back to 0 here, so a caller restoring a saved count has to do it
// after this call, as MissionManager::InitMission does.
void Mission::Init(MissionUI& missionUI, int /*progress*/) {
    _missionUI = missionUI.GetNode().Handle();
    missionUI.Init(*this, DisplayName());
    CurrentProgress = 0.0f;
    if (IsSubscribed()) return; // a mission set up again keeps its one subscription
    // Without a Constant in the scene the mission is shown but stays unsubscribed, and a later
    // Init tries again.
    if (Constant* constant = _manager.GetConstant()) Subscribe(*constant);
}

void Mission::Unsubscribe() {
    if (!IsSubscribed()) return;
    // _remove was stored by Listen and remembers which event was joined. If Constant is already
    // gone there is nothing to leave, and the id is still cleared so that a later Init can
    // subscribe afresh.
    if (Constant* constant = _manager.GetConstant()) _remove(*constant, _listener);
    _listener = 0;
}

void Mission::UpdateUIState(float progress) {
    if (MissionUI* panel = _manager.Panel(_missionUI)) panel->UpdateState(progress);
}

void Mission::UpdateUIState(const std::string& progress) {
    if (MissionUI* panel = _manager.Panel(_missionUI)) panel->UpdateState(progress);
}

void Mission::UpdateMissionProgress(float progress) {
    _manager.UpdateProgressMission(progress);
    UpdateUIState(progress);
}

// Unsubscribing comes first because the manager may set this same mission up again, as with a
// daily list of one entry, and Init then has to find it free to subscribe.
void Mission::OnCompleteMission() {
    Unsubscribe();
    _manager.OnCompleteMission();
}

void Mission::ShowProgress() {
    // Coins run into the thousands: the label shows them whole and short.
    if (Kind() == MissionKind::CollectionCoin)
        UpdateUIState(Constant::ConvertNumber(std::trunc(CurrentProgress)));
    else
        UpdateUIState(CurrentProgress);
}

// UpdateMissionProgress stores the total and writes it as a plain number; ShowProgress then writes
// the label again, which puts coins in their short form.
void Mission::Count(float amount) {
    CurrentProgress += amount;
    UpdateMissionProgress(CurrentProgress);
    ShowProgress();
    // Reaching or passing the target both complete the mission: with a target of 100, 95 coins
    // plus 10 gives 105 and the surplus stays in the stored progress. Leaving the event here
    // freezes the count while the panel waits for the tap.
    if (TargetOfMission <= CurrentProgress) {
        Unsubscribe();
        if (MissionUI* panel = _manager.Panel(_missionUI)) panel->MissionWaitCollectReward();
    }
}

namespace {

/// A kind: the event it listens to, and what one event counts (0: not counted).
template <typename... A> class EventMission final : public Mission {
public:
    using Counts = float (*)(const MissionDef&, A...);
    EventMission(const MissionDef& def, MissionManager& manager, Event<A...> Constant::*event, Counts counts)
        : Mission(def, manager), _event(event), _counts(counts) {}

private:
    void Subscribe(Constant& c) override {
        // The callback captures this, so the mission must leave the event before it is destroyed;
        // MissionManager::OnDestroy sees to that. A result of 0 skips Count altogether, so an
        // event that does not match stores nothing and leaves the label alone.
        Listen(c, _event, [this](A... args) {
            if (const float n = _counts(Def(), args...); n != 0.0f) Count(n);
        });
    }
    // The slot's unit as the player's own age sends it (the enemy's age would name a unit the player
    // does not have).
    std::string DisplayName() const override {
        // Init asks for this text once, so a change of age shows in the name when the mission is
        // next set up.
        if (Kind() != MissionKind::SpawnUnitSpecificMission) return NameMission;
        const DataManager* data = _manager.GetDataManager();
        const ScriptTableObjectReference* tables = _manager.GetTables();
        if (!data || !tables) return NameMission;
        // A negative index turns into a huge size_t here and fails the range check below, which
        // falls back to the plain name.
        const auto t = static_cast<size_t>(data->Data.CurrentTimeline);
        const auto age = static_cast<size_t>(data->Data.CurrentAge);
        if (t >= tables->TimelineEvolveConfig.size() ||
            age >= tables->TimelineEvolveConfig[t].AgeConfigs.size())
            return NameMission;
        const auto slot = static_cast<size_t>(Def().UnitType);
        return NameMission + " " + tables->TimelineEvolveConfig[t].AgeConfigs[age].Units[slot].UnitName;
    }

    Event<A...> Constant::*_event;
    Counts _counts;
};

// The argument types are deduced from the event pointer alone; the counting function's type
// follows from them, so a row whose function does not fit its event fails to compile.
template <typename... A>
std::unique_ptr<Mission> Make(const MissionDef& def, MissionManager& manager, Event<A...> Constant::*event,
                              typename EventMission<A...>::Counts counts) {
    return std::make_unique<EventMission<A...>>(def, manager, event, counts);
}

} // namespace

std::unique_ptr<Mission> CreateMission(const MissionDef& def, MissionManager& manager) {
    switch (def.Kind) {
    case MissionKind::CollectionCoin:
        return Make(
            def, manager, &Constant::EventOnEarnCoin, +[](const MissionDef&, float coin) { return coin; });
    case MissionKind::KillUnitMission:
        return Make(
            def, manager, &Constant::EventOnKillUnit, +[](const MissionDef& d, UnitType type) {
                // With KillUnit -1 each death counts 1. With KillUnit 2, a unit whose value is 2
                // counts 1 and one whose value is 1 counts 0.
                return d.KillUnit == -1 || d.KillUnit == static_cast<int>(type) ? 1.0f : 0.0f;
            });
    case MissionKind::PerformAnUpgrade:
        return Make(
            def, manager, &Constant::EventOnPerformAnUpgrade, +[](const MissionDef&) { return 1.0f; });
    case MissionKind::ProduceFoodMission:
        return Make(
            def, manager, &Constant::EventOnProduceFood, +[](const MissionDef&) { return 1.0f; });
    case MissionKind::SpawnUnitAnyMission:
        return Make(
            def, manager, &Constant::EventOnSpawnUnit, +[](const MissionDef&, EnemyType) { return 1.0f; });
    case MissionKind::SpawnUnitSpecificMission:
        // Shares its event with SpawnUnitAnyMission; the slot comparison is what narrows it down.
        return Make(
            def, manager, &Constant::EventOnSpawnUnit,
            +[](const MissionDef& d, EnemyType slot) { return slot == d.UnitType ? 1.0f : 0.0f; });
    }
    // All six kinds return above, so this is reached by a value outside the enumeration.
    return nullptr;
}

} // namespace lb
