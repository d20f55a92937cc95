#pragma once
// The battlefield as the level designer lays it out: the managers the battle reads (registry, save
// game, tables, constants, game speed), the camera fitted to the castles, the physics layers, both
// castles, waypoints, spawn points, the pass area, the bounds, the environment placeholders, the
// world-space and interface canvases, the factories and the battle driver.
//
//   std::string error;
//   auto setup = BattleSetup::Load(AssetPath("data"), AssetPath("art"), error); // stop on error
//   Battlefield field = setup->Build(scene); // scene must not outlive setup

#include "battle/units/EntityFactory.h"
#include "battle/war/WarFactory.h"
#include "battle/waves/BattleContent.h"
#include "battle/waves/GameScenario.h"
#include "config/ContentLoader.h"
#include "platform/scene/Node.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class Scene;

/// The nodes of a built battlefield that callers (screens, tools, tests) reach for.
struct Battlefield {
    NodeHandle Game;        // node carrying the Game driver
    NodeHandle DataManager; // node carrying the DataManager
    NodeHandle Cheating;    // node carrying the game speed (and the console, where the game adds it)
    NodeHandle Camera;
    NodeHandle OwnCastle;
    NodeHandle EnemyCastle;
    NodeHandle CanvasUI;       // the screen-space interface canvas
    NodeHandle CoinFallParent; // where coin drops fly, under CanvasUI
    NodeHandle CoinCounter;    // the coin counter coin drops fly to
};

/// The loaded content and what the driver points into (factories, scenarios). One per scene; it
/// must outlive the scene it builds.
class BattleSetup {
public:
    /// Loads the game's and the battle's content; nullptr and one line in `error` on bad content.
    static std::unique_ptr<BattleSetup> Load(const std::string& dataFolder, const std::string& artFolder,
                                             std::string& error);

    /// Registers the templates and builds the battlefield into `scene` (once per setup). The scene's
    /// stored preferences must be set first: the save game reads the record when it is added.
    Battlefield Build(Scene& scene);

    const GameContent& Content() const { return _content; }
    const BattleContent& Battle() const { return _battle; }
    /// The factory named `name` in the content; nullptr after Build for an unknown name (and before).
    EntityFactory* Factory(const std::string& name);
    const std::vector<GameScenario>& Scenarios() const { return _scenarios; }
    const std::vector<GameScenario>& DungeonScenarios() const { return _dungeonScenarios; }

private:
    BattleSetup(GameContent content, BattleContent battle)
        : _content(std::move(content)), _battle(std::move(battle)) {}
    std::vector<GameScenario> MakeScenarios(const std::vector<ScenarioContent>& list);

    GameContent _content;
    BattleContent _battle;
    std::list<EntityFactory> _factories; // stable addresses: scenarios and units point into it
    std::unique_ptr<WarFactory> _warFactory;
    std::vector<GameScenario> _scenarios;
    std::vector<GameScenario> _dungeonScenarios;
    bool _built = false;
};

} // namespace lb
