/*
 * Loads the battle content, builds the battlefield into the scene and keeps both in the caller's
 * parts; a running battle is reported as JSON read through Game.
 */
#include "app/GameScene.h"

#include "battle/Castle.h"
#include "battle/Game.h"
#include "platform/Assets.h"
#include "platform/Scene.h"

namespace lb {

std::string BuildGameScene(Scene& scene, GameSceneParts& parts) {
    std::string error;
    parts.battle = BattleSetup::Load(AssetPath("data"), AssetPath("art"), error);
    if (!parts.battle) return error;
    // A failed load has returned by now, with parts.battle null and parts.field unchanged.
    parts.field = parts.battle->Build(scene);
    return {};
}

nlohmann::ordered_json BattleState() {
    // A castle that is not found gives null, so a script can tell it from one whose health is 0.
    auto health = [](int type) -> nlohmann::ordered_json {
        const Castle* castle = Game::GetCastle(type);
        return castle ? nlohmann::ordered_json(castle->Health()) : nlohmann::ordered_json();
    };
    nlohmann::ordered_json state;
    state["begin"] = Game::GetGameBegin();
    state["dungeon"] = Game::InDungeonBattle();
    state["own"] = Game::GetOwnEntity().size();
    state["enemy"] = Game::GetnemyEntity().size();
    state["ownCastle"] = health(1);
    state["enemyCastle"] = health(2);
    state["food"] = nullptr; // the in-battle toolbar is not part of the scene yet
    state["coinCollected"] = Game::GetCoinCollected();
    return state;
}

} // namespace lb
