#pragma once
// What the battle screen asks of the mission manager, which the missions implement on the node
// SceneReferences::MissionManager names. With none there, the screen's calls do nothing.

namespace lb {

class IMissionManager {
public:
    virtual ~IMissionManager() = default;
    virtual bool CurrentMissionIsBeginner() const = 0;
    /// True while a mission (beginner or daily) is current.
    virtual bool HasCurrentMission() const = 0;
    virtual void InitBeginerMission() = 0;
    virtual void InitMission() = 0;
};

} // namespace lb
