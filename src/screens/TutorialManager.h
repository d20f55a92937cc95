#pragma once
// The eight tutorial flags, each kept in the stored preferences under its own name (1 = done). They
// load when the component is created and only ever go from not done to done.

#include "config/SceneReferences.h"
#include "config/SceneServices.h"
#include "missions/IMissionScreen.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

#include <array>
#include <string_view>

namespace lb {

/// The flags in their stored order; the first seven are the tutorial's steps.
enum class TutorialFlag {
    ClickSpawnUnit,
    ClickBattle,
    ClickUpgrade,
    ClickUpgradeLevel,
    ClickCollectReward,
    ClickGacha,
    ClickSummon,
    GetRewardAfterDoneBattle, // bookkeeping of the after-first-battle hand-over; not a step
};

struct TutorialManagerDef {
    /// The node carrying the rating prompt (an IRatePrompt); may be empty or set later.
    NodeHandle RateGame;
};

/// One per scene, on the node SceneReferences::TutorialManager names; add it once the preferences
/// of the run are in the scene.
class TutorialManager : public Component, public ITutorialFlags, public ITutorialCollectStep {
public:
    /// Its field in the scene registry, for SceneReferences::Find.
    static constexpr NodeHandle SceneReferences::*RegistryField = &SceneReferences::TutorialManager;
    static constexpr std::array<std::string_view, 8> Keys{
        "ClickSpawnUnit",     "ClickBattle", "ClickUpgrade", "ClickUpgradeLevel",
        "ClickCollectReward", "ClickGacha",  "ClickSummon",  "GetRewardAfterDoneBattle"};
    /// Stored integer that is 1 once the player has rated the game.
    static constexpr std::string_view RatedKey = "Rated";

    explicit TutorialManager(TutorialManagerDef def = {}) : _def(def) {}
    /// The assembly may build the rating prompt after this component.
    void SetRateGame(NodeHandle rateGame) { _def.RateGame = rateGame; }

    bool IsDone(TutorialFlag flag) const { return _flags[Index(flag)]; }
    /// Stores 1 under the flag's key, then sets the flag. Repeating it rewrites the same value.
    void Done(TutorialFlag flag);

    bool InitClickBattle() const override { return IsDone(TutorialFlag::ClickBattle); }
    bool InitClickSpawnUnit() const override { return IsDone(TutorialFlag::ClickSpawnUnit); }
    bool InitClickUpgrade() const override { return IsDone(TutorialFlag::ClickUpgrade); }
    bool InitClickUpgradeLevel() const override { return IsDone(TutorialFlag::ClickUpgradeLevel); }
    bool InitClickCollectReward() const override { return IsDone(TutorialFlag::ClickCollectReward); }
    bool InitClickGacha() const override { return IsDone(TutorialFlag::ClickGacha); }
    bool InitClickSummon() const override { return IsDone(TutorialFlag::ClickSummon); }
    bool InitGetRewardAfterDoneBattle() const override {
        return IsDone(TutorialFlag::GetRewardAfterDoneBattle);
    }

    void ClickBattleDone() { Done(TutorialFlag::ClickBattle); }
    void ClickSpawnUnitDone() { Done(TutorialFlag::ClickSpawnUnit); }
    void ClickUpgradeDone() { Done(TutorialFlag::ClickUpgrade); }
    void ClickUpgradeLevelDone() { Done(TutorialFlag::ClickUpgradeLevel); }
    void ClickCollectRewardDone() override { Done(TutorialFlag::ClickCollectReward); }
    void ClickGachaDone() { Done(TutorialFlag::ClickGacha); }
    /// Also opens the rating prompt unless the player has rated the game.
    void ClickSummonDone();
    void GetRewardAfterDoneBattleDone() { Done(TutorialFlag::GetRewardAfterDoneBattle); }

    /// True when the seven steps are done (the bookkeeping flag does not count).
    bool CheckDoneAllTutorial() const;
    /// Stores the seven steps' current values (0 or 1) under their keys; a maintenance hook.
    void SetupTutorial();

protected:
    void Awake() override;
    /// At the end of the first frame: a player past the tutorial gets the daily missions.
    void Start() override;

private:
    static constexpr size_t Index(TutorialFlag flag) { return static_cast<size_t>(flag); }
    static constexpr size_t StepCount = static_cast<size_t>(TutorialFlag::GetRewardAfterDoneBattle);
    Routine StartDailyMissions();

    TutorialManagerDef _def;
    std::array<bool, Keys.size()> _flags{};
};

} // namespace lb
