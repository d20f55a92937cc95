#pragma once
// The mission manager: owns the beginner mission and the cyclic daily list for the whole run, keeps
// exactly one of them current on the battle screen's panel, stores its progress in the player record
// and moves on to the next daily mission when a reward is collected. One per scene, on the node
// SceneReferences::MissionManager names.
//
// Who starts missions: this manager 0.1 s after the scene starts (the beginner mission, while the
// tutorial's collect step is pending); the battle screen on entry; the tutorial on its first frame.

#include "config/SceneReferences.h"
#include "missions/IMissionManager.h"
#include "missions/Mission.h"
#include "missions/MissionContent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

#include <memory>
#include <vector>

namespace lb {

class DataManager;
class IMissionScreen;
class MissionUI;
class ScriptTableObjectReference;

struct MissionManagerDef {
    MissionContent content;  // the beginner mission and the daily list
    NodeHandle _missionUI;   // the battle screen's mission panel (carries a MissionUI)
    NodeHandle battleScreen; // carries an IMissionScreen (may be empty)
    bool _dontInit = false;  // the start sets nothing up
};

class MissionManager : public Component, public IMissionManager {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::MissionManager;
    static constexpr float StartDelaySeconds = 0.1f; // of game time

    explicit MissionManager(MissionManagerDef def);

    /// The current mission, or nullptr before the first is set up.
    lb::Mission* CurrentMission() const { return _currentMission; }
    bool CurrentMissionIsBeginner() const override;
    bool HasCurrentMission() const override { return _currentMission != nullptr; }
    /// Makes the beginner mission current at progress 0 (nothing when it already is).
    void InitBeginerMission() override;
    /// Makes the daily mission at the stored index current, with the stored progress.
    void InitMission() override;
    /// After a collection: the next daily mission (the index wraps to 0 at the end of the list).
    void OnCompleteMission();
    /// Stores the current mission's progress in the record (saved at the next save point).
    void UpdateProgressMission(float progress);

    const std::vector<std::unique_ptr<lb::Mission>>& DailyMission() const { return _dailyMission; }
    lb::Mission& BeginnerMission() const { return *_performUpgradeMission; }

    // What the missions reach through the manager; nullptr when absent.
    Constant* GetConstant() const;
    DataManager* GetDataManager() const;
    const ScriptTableObjectReference* GetTables() const;
    MissionUI* Panel(NodeHandle panel) const;
    MissionUI* Panel() const { return Panel(_def._missionUI); }
    IMissionScreen* Screen() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine DelayedStart();
    void MakeCurrent(lb::Mission& mission);
    void UpdateHeading() const;

    MissionManagerDef _def;
    std::unique_ptr<lb::Mission> _performUpgradeMission;
    std::vector<std::unique_ptr<lb::Mission>> _dailyMission;
    lb::Mission* _currentMission = nullptr;
};

} // namespace lb
