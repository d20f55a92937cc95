/*
 * Lets callers play sounds, log telemetry and ask for tutorial progress without knowing the
 * managers behind them. Each call resolves the registry's node handle afresh through Get and looks
 * for the service interface on that node. No pointer is kept between calls, so a manager that is
 * destroyed or not yet registered turns the call into a no-op, or into false for a flag.
 */
#include "config/SceneReferences.h"

#include "config/SceneServices.h"

namespace lb {

void SceneReferences::PlayOneShotTargetAudio(std::string_view audioClip) {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->PlayOneShotTargetAudio(audioClip);
}

void SceneReferences::PlayBackgroundTargetAudio(std::string_view audioClip, float delay) {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->PlayBackgroundTargetAudio(audioClip, delay);
}

void SceneReferences::StopBackgroundTargetAudio(std::string_view audioClip) {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->StopBackgroundTargetAudio(audioClip);
}

void SceneReferences::PlayButtonClickSoundTapDown() {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->PlayButtonClickSoundTapDown();
}

void SceneReferences::PlayButtonClickSoundTapUp() {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->PlayButtonClickSoundTapUp();
}

void SceneReferences::PlayInterfaceSound(InterfaceSound which) {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->PlayInterfaceSound(which);
}

void SceneReferences::PlayVolumeSample(bool music) {
    if (auto* sound = Get<ISoundPlayer>(SoundManager)) sound->PlayVolumeSample(music);
}

// Telemetry has no node of its own in the registry: the log is looked up on the node that
// DataManager names.
void SceneReferences::LogEventTelemetry(const std::string& value) {
    if (auto* log = Get<ITelemetryLog>(DataManager)) log->LogEventTelemetry(value);
}

// Shared body of the flag getters below. The member pointer picks the question, and since the
// interface's functions are virtual, the call reaches the implementing manager's override.
bool SceneReferences::Flag(bool (ITutorialFlags::*flag)() const) const {
    const auto* tutorial = Get<ITutorialFlags>(TutorialManager);
    // The null test must come first, as it keeps the call from going through a null pointer.
    return tutorial && (tutorial->*flag)();
}

// A false answer from this and the following getters means either that the step is not done or
// that no tutorial manager was found; callers cannot tell the two apart.
bool SceneReferences::InitClickBattle() const {
    return Flag(&ITutorialFlags::InitClickBattle);
}
bool SceneReferences::InitClickSpawnUnit() const {
    return Flag(&ITutorialFlags::InitClickSpawnUnit);
}
bool SceneReferences::InitClickUpgrade() const {
    return Flag(&ITutorialFlags::InitClickUpgrade);
}
bool SceneReferences::InitClickUpgradeLevel() const {
    return Flag(&ITutorialFlags::InitClickUpgradeLevel);
}
bool SceneReferences::InitClickCollectReward() const {
    return Flag(&ITutorialFlags::InitClickCollectReward);
}
bool SceneReferences::InitClickGacha() const {
    return Flag(&ITutorialFlags::InitClickGacha);
}
bool SceneReferences::InitClickSummon() const {
    return Flag(&ITutorialFlags::InitClickSummon);
}
bool SceneReferences::InitGetRewardAfterDoneBattle() const {
    return Flag(&ITutorialFlags::InitGetRewardAfterDoneBattle);
}

} // namespace lb
