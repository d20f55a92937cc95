#pragma once
// A mission: counts one kind of game event until its target is reached, reporting its progress to
// the mission panel and the manager. The kinds differ only in the event they listen to and what one
// event counts; the manager owns every mission for the whole run and sets one up at a time.
//
// States: idle (not subscribed) -> counting (subscribed, Init) -> complete (target reached,
// unsubscribed, panel pulsing) -> collected (OnCompleteMission; unsubscribed, the manager moves on).

#include "config/Constant.h"
#include "missions/MissionContent.h"
#include "platform/core/Event.h"
#include "platform/scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace lb {

class MissionManager;
class MissionUI;

class Mission {
public:
    /// Made by the manager, which outlives it and unsubscribes it before it goes.
    Mission(const MissionDef& def, MissionManager& manager);
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    /// Sets the mission up on `missionUI` at progress 0 and subscribes it to its event (never twice).
    /// `progress` is not used: saved progress comes afterwards through SetProgressData.
    void Init(MissionUI& missionUI, int progress);
    void UpdateUIState(float progress);
    void UpdateUIState(const std::string& progress);
    /// Stores the progress through the manager and shows it on the panel.
    void UpdateMissionProgress(float progress);
    /// The reward was collected: unsubscribes and lets the manager move on.
    void OnCompleteMission();
    bool AbleGetReward() const { return TargetOfMission <= CurrentProgress; }
    /// Restores saved progress; ShowProgress puts it on the panel.
    void SetProgressData(float progress) { CurrentProgress = progress; }
    /// The panel's label at the current progress, in the kind's form (coins whole and short).
    void ShowProgress();

    bool IsSubscribed() const { return _listener != 0; }
    /// Leaves the event; harmless when not subscribed.
    void Unsubscribe();
    const MissionDef& Def() const { return _def; }
    MissionKind Kind() const { return _def.Kind; }

    std::string NameMission;
    int ID = 0;
    int GemReward = 0;
    float TargetOfMission = 1.0f;
    float CurrentProgress = 0.0f;

protected:
    /// The text the panel shows before the progress.
    virtual std::string DisplayName() const { return NameMission; }
    /// One counted event: adds `amount`, reports, and on reaching the target unsubscribes and lets the
    /// panel wait for the collection.
    void Count(float amount);
    /// Registers the kind's callback on its event of `constant` through Listen.
    virtual void Subscribe(Constant& constant) = 0;
    template <typename... A>
    void Listen(Constant& constant, Event<A...> Constant::*event, typename Event<A...>::Listener callback) {
        _listener = (constant.*event).Add(std::move(callback));
        _remove = [event](Constant& c, ListenerId id) { (c.*event).Remove(id); };
    }

    MissionManager& _manager;

private:
    MissionDef _def;
    NodeHandle _missionUI;
    ListenerId _listener = 0;
    std::function<void(Constant&, ListenerId)> _remove;
};

/// One mission of the kind `def` names.
std::unique_ptr<Mission> CreateMission(const MissionDef& def, MissionManager& manager);

} // namespace lb
