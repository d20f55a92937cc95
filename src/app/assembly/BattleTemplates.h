#pragma once
// The battle's templates, built from the battle content: one unit template per UnitPrefab of the
// timelines, one castle look (CastleVisualData) per BasePrefab, one scenery per MapPrefab and the
// dungeon's, and the war factory's projectiles, shell, effects, coin drop and corpse mark.

namespace lb {

class Scene;
struct AuthoredTables;
struct BattleContent;

/// Registers every battle template in `scene`'s registry. `content` and `tables` must be the
/// validated pair of one load and outlive the scene (the builders read them when instancing).
void RegisterBattleTemplates(Scene& scene, const BattleContent& content, const AuthoredTables& tables);

} // namespace lb
