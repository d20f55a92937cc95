#pragma once
// The one scene the game runs in, as the level designer assembles it from the content files.

#include "app/BattleScene.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace lb {

class Scene;

/// What the built scene points into (content, factories, scenarios); must outlive the scene.
struct GameSceneParts {
    std::unique_ptr<BattleSetup> battle;
    Battlefield field;
};

/// Loads the content and builds the game into `scene`, whose stored preferences must already be set.
/// Returns "" or one line naming the file and field at fault.
std::string BuildGameScene(Scene& scene, GameSceneParts& parts);

/// The battle's state for scripted sessions: {begin, dungeon, own, enemy, ownCastle, enemyCastle,
/// food, coinCollected}.
nlohmann::ordered_json BattleState();

} // namespace lb
