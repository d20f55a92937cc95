#pragma once
// The scene registry: where every manager of the one scene is found. Each field names the node that
// carries the manager (by handle, so a destroyed manager resolves to nothing); Get<T> resolves it.

#include "config/SceneServices.h"
#include "config/Singleton.h"

#include <string>
#include <string_view>

namespace lb {

class SceneReferences : public Singleton<SceneReferences> {
public:
    static constexpr std::string_view TypeName = "SceneReferences";

    NodeHandle UIManager;
    NodeHandle HeaderUI;
    NodeHandle DataManager;
    NodeHandle Constant;
    NodeHandle CanvasUI;
    NodeHandle CoinFallParent;
    NodeHandle ScriptTableObjectReference;
    NodeHandle MissionManager;
    NodeHandle SoundManager;
    NodeHandle TutorialManager;
    NodeHandle NavigationBar;
    NodeHandle TapFeedback;
    /// When true, interstitial advertisements are not shown. Set by the scene assembly only.
    bool NoAds = false;

    /// The first T (a manager class or one of the interfaces of SceneServices.h) on the node `field`
    /// names; nullptr when the node is gone or carries no T.
    template <typename T> T* Get(NodeHandle field) const {
        Node* node = GetScene().Get(field);
        return node ? node->GetComponent<T>() : nullptr;
    }
    /// The manager of class T on the node its own field names (T::RegistryField); nullptr as for Get.
    template <typename T> T* Find() const { return Get<T>(this->*T::RegistryField); }

    // Forwards to the sound manager; nothing happens while there is none.
    void PlayOneShotTargetAudio(std::string_view audioClip);
    void PlayBackgroundTargetAudio(std::string_view audioClip, float delay);
    void StopBackgroundTargetAudio(std::string_view audioClip);
    void PlayButtonClickSoundTapDown();
    void PlayButtonClickSoundTapUp();
    /// The interface's sounds: a refused tap is `PlayInterfaceSound(InterfaceSound::Refused)`.
    void PlayInterfaceSound(InterfaceSound sound);
    void PlayVolumeSample(bool music);

    /// Forwards to the save game's analytics hook.
    void LogEventTelemetry(const std::string& value);

    // The tutorial step flags; false (not done) while there is no tutorial manager.
    bool InitClickBattle() const;
    bool InitClickSpawnUnit() const;
    bool InitClickUpgrade() const;
    bool InitClickUpgradeLevel() const;
    bool InitClickCollectReward() const;
    bool InitClickGacha() const;
    bool InitClickSummon() const;
    bool InitGetRewardAfterDoneBattle() const;

private:
    bool Flag(bool (ITutorialFlags::*flag)() const) const;
};

} // namespace lb
