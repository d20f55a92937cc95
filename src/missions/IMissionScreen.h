#pragma once
// What the missions ask of folders that come after them: the battle screen, which carries the mission
// panel's heading and the tutorial's hand-over to the summoning tab, and the tutorial's collect step.

namespace lb {

/// Implemented by the battle screen.
class IMissionScreen {
public:
    virtual ~IMissionScreen() = default;
    /// Rewrites the panel heading for the daily list index `index`.
    virtual void UpdateMissionIndex(int index) = 0;
    /// After the beginner reward: points the tutorial at the summoning tab.
    virtual void UpdateTutorialGacha() = 0;
};

/// Implemented by the tutorial manager.
class ITutorialCollectStep {
public:
    virtual ~ITutorialCollectStep() = default;
    /// Stores the collect-reward step as done.
    virtual void ClickCollectRewardDone() = 0;
};

} // namespace lb
