#pragma once
// The mission panel on the battle screen: the mission's name with its progress against its target,
// the gem reward, and the background in the not-done or done colour. A finished mission pulses until
// the player taps the panel, which pays the gems through the gem burst and lets the manager move on.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"

#include <string>

namespace lb {

class Mission;
class MissionManager;

struct MissionUIDef {
    NodeHandle _textNameMission;        // Label: name, achieved / target
    NodeHandle _textReward;             // Label: the gems
    NodeHandle _collectReward;          // Button covering the panel
    NodeHandle _gemCollectionAnimation; // CoinCollectAnimation flying to the gem counter
    NodeHandle background;              // Image tinted by the done state; empty: the panel's own Image
    NodeHandle screen;                  // carries an IMissionScreen (the battle screen)
    NodeHandle collectBadge;            // shown while a finished mission waits (may be empty)

    using Fields = FieldList<&MissionUIDef::_textNameMission, &MissionUIDef::_textReward,
                             &MissionUIDef::_collectReward, &MissionUIDef::_gemCollectionAnimation,
                             &MissionUIDef::background, &MissionUIDef::screen, &MissionUIDef::collectBadge>;
};

/// On the panel node; the manager's missions set it up.
class MissionUI : public Component {
public:
    static constexpr float ShowSeconds = 0.3f;
    static constexpr float PulseSeconds = 0.6f;
    static constexpr float PulseDelaySeconds = 2.0f;

    explicit MissionUI(MissionUIDef def) : _def(def) {}

    /// Shows `mission` under `name` at achieved 0; pops the panel in and, when the mission is already
    /// complete (restored progress), waits for the collection.
    void Init(Mission& mission, const std::string& name);
    /// The name label with `achieved` as the progress.
    void UpdateState(float achieved);
    void UpdateState(const std::string& achieved);
    /// Done colour and a pulse every 2.6 s until collected.
    void MissionWaitCollectReward();
    /// The panel's tap: pays a complete mission's gems; an unfinished one's tap is answered (its line
    /// shakes and a toast says to finish it).
    void CollectReward();

    const MissionUIDef& Def() const { return _def; }
    bool IsWaitingForCollection() const { return _waiting; }

    /// "name achieved/target", the shared form of the name label.
    static std::string NameText(const std::string& name, const std::string& achieved, float target);
    /// A float in its shortest form: 10 as "10", 37.6 as "37.6".
    static std::string FloatText(float value);

protected:
    void Awake() override;
    /// Writes the task's line again after a change of language.
    void Update() override;

private:
    void Paint(bool done) const;
    void Pulse(float delay);
    void StopTweens();
    MissionManager* Manager() const;

    MissionUIDef _def;
    Mission* _mission = nullptr; // owned by the manager; checked against its current mission
    std::string _nameMission;
    std::string _achieved;  // the progress last shown
    uint32_t _language = 0; // the language generation the line was written in
    float _targetOfMission = 0.0f;
    bool _waiting = false;
};

} // namespace lb
