#pragma once
// The game's speed, held in one place. Everything that pauses or speeds up the game goes through
// PauseGame and BoostSpeedGame; the value is applied to the engine's time scale every frame, so any
// other change of the time scale lasts at most one frame. The same component carries the test-scene
// mode, in which projectiles and hit effects come from its own factory and are ticked by it.
// (The developer console grows on this component.)

#include "battle/core/GameBehaviorCollection.h"
#include "platform/scene/Component.h"

namespace lb {

class WarFactory;
class EffectEntity;
class ArtifactEntity;

struct CheatingDef {
    float timeScale = 1.0f;
    bool usingTestingScene = false;
    WarFactory* warFactory = nullptr; // test scene only; must outlive the component
};

class Cheating : public Component {
public:
    explicit Cheating(const CheatingDef& def = {})
        : _timeScale(def.timeScale), _usingTestingScene(def.usingTestingScene), _warFactory(def.warFactory) {}

    /// 0 when paused, 1 when not. Acts on the live component; ignored when there is none.
    static void PauseGame(bool pause);
    /// 1.5 when boosted, 1 when not.
    static void BoostSpeedGame(bool boost);
    static bool UsingTestingScene();
    /// Test scene only: a hit effect / projectile from the component's factory, already in its
    /// collection; the caller initialises it.
    static EffectEntity* SpawnEffect(int index);
    static ArtifactEntity* SpawnArtifact(int index);

    /// The live component (set each time one is enabled), or nullptr.
    static Cheating* Instance() { return _instance; }
    float GetTimeScale() const { return _timeScale; }
    /// Sets the lasting speed to any value (the console's "settimescale").
    void SetTimeScale(float scale);

protected:
    void OnEnable() override { _instance = this; }
    void OnDestroy() override;
    void Update() override;

private:
    static inline Cheating* _instance = nullptr;
    float _timeScale;
    bool _usingTestingScene;
    WarFactory* _warFactory;
    GameBehaviorCollection _nonEntity;
};

} // namespace lb
