#pragma once
// The one scene the game runs in, as the level designer assembles it from the content files: the
// battlefield with its managers, the tutorial flags, the sound, the outside services with their
// stand-ins, the battle screen with its toolbar, the upgrade and dungeon screens, the menu (header,
// navigation bar, screen pages, transition cover), the shop page and the developer console.

#include "app/assembly/BattleScene.h"
#include "app/layouts/BattleScreenLayout.h"
#include "app/layouts/ConsoleLayout.h"
#include "app/layouts/DungeonLayout.h"
#include "app/layouts/GachaLayout.h"
#include "app/layouts/MenuLayout.h"
#include "app/layouts/MissionLayout.h"
#include "app/layouts/PauseMenuLayout.h"
#include "app/layouts/ShopLayout.h"
#include "app/layouts/UpgradeLayout.h"
#include "platform/audio/AudioBackend.h"
#include "services/GameServices.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace lb {

class Scene;
class UrlOpener;

/// What the built scene points into (content, factories, scenarios) and the nodes tools reach for;
/// must outlive the scene.
struct GameSceneParts {
    std::unique_ptr<BattleSetup> battle;
    Battlefield field;
    BattleScreen screen;
    UpgradeScreen upgrade;
    GachaScreen gacha;
    DungeonScreen dungeon;
    MenuHandles menu;
    GameServices services;
    MissionPanel missions;
    ShopPage shop;
    ConsoleHandles console;
    NodeHandle RateGame;
    NodeHandle LoadingGame;
    PauseMenuHandles pause;
};

struct GameSceneDef {
    /// The machine's sound device; null: silence, as headless runs have.
    std::unique_ptr<AudioBackend> audio;
    /// Where the outside services keep their settings and event files; empty: in memory only.
    std::string dataFolder;
    /// Opens the store page of the rating prompt; empty: the address is only logged.
    std::shared_ptr<UrlOpener> urlOpener;
};

/// Loads the content and builds the game into `scene`, whose stored preferences must already be set.
/// Returns "" or one line naming the file and field at fault.
std::string BuildGameScene(Scene& scene, GameSceneParts& parts, GameSceneDef def = {});

/// Class name of the current screen ("BattleUI", "UpgradeUI", ...); "" before the first screen.
std::string CurrentScreenName(const Scene& scene, const GameSceneParts& parts);

/// The screen class names, as the scene names their nodes.
const std::vector<std::string>& ScreenClassNames();

/// The battle's state for scripted sessions: {begin, dungeon, own, enemy, ownCastle, enemyCastle,
/// food, coinCollected}; food is null while the scene has no toolbar.
nlohmann::ordered_json BattleState(const Scene& scene, const GameSceneParts* parts);

} // namespace lb
