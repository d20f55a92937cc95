#pragma once
// Watching and playing one battle before the screens exist (lanekeep --battle N [--dungeon]): it starts
// the battle on the second frame, sends the player's units on keys 1, 2 and 3 (no food is spent),
// or plays them itself when there is no keyboard, shows the coins picked up, and stands in for the battle and
// dungeon screens. When the battle has ended and every coin still flying has arrived, it pays the coins into
// the wallet and saves.

#include "battle/core/IBattleScreen.h"
#include "battle/core/IDungeonScreen.h"
#include "battle/core/TypeCastle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <memory>
#include <optional>
#include <string>

namespace lb {

class BattleSetup;
class Scene;
struct Battlefield;

struct BattleWatchDef {
    int battle = 1; // the record's CurrentBattle for this run (1-based)
    bool dungeon = false;
    NodeHandle coinCounter; // node whose position coins fly to; its "Amount" label shows the total
    /// Without a keyboard (headless runs) the watcher sends the units itself: slot 1 at once, every
    /// slot k every AutoPlayPeriods[k] seconds of game time.
    bool autoPlay = false;
};

inline constexpr float AutoPlayPeriods[3] = {5.0f, 12.0f, 20.0f};

class BattleWatch : public Component, public IBattleScreen, public IDungeonScreen {
public:
    explicit BattleWatch(BattleWatchDef def) : _def(def) {}

    /// "Victory" or "Defeat" once the battle has ended (a dungeon battle always ends in victory).
    const std::optional<std::string>& Result() const { return _result; }
    /// True once the coins of the ended battle are in the wallet and the record is saved.
    bool Settled() const { return _settled; }

    void DoneGame(TypeCastle typeCastle) override;
    void DoneGame(bool victory) override;
    void UpdateEnvironmentData(const std::array<NodeHandle, 6>& environments) override;
    Vec2 CoinCollectPlaceHolderPosition() const override;

protected:
    void Start() override;
    void Update() override;

private:
    Routine Begin();
    Routine Settle();
    void Finish(bool victory);

    BattleWatchDef _def;
    float _autoPlayClock[3] = {0.0f, AutoPlayPeriods[1], AutoPlayPeriods[2]};
    std::optional<std::string> _result;
    bool _settled = false;
};

/// Loads the content into `setup`, builds the battlefield into `scene` and adds the watcher for battle
/// `battle` (clamped to the timeline's ages). An empty string, or the one line that stops the start.
std::string BuildBattleWatchScene(Scene& scene, std::unique_ptr<BattleSetup>& setup, int battle, bool dungeon,
                                  bool autoPlay);

} // namespace lb
