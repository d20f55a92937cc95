#pragma once
// The authored battle content (assets/data/): the battlefield layout, the castle look of every age,
// the war factory's objects, the unit factories, the enemy scenarios and the parameters of every unit
// template. Loaded and checked once at start, against the timelines (every template they name needs
// its parameters and its art), so that the scene assembly can build from it without further checks.
// Positions are world units unless a field says castle or unit art pixels.

#include "battle/core/FloatRange.h"
#include "battle/core/MoveType.h"
#include "config/UnitConfig.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionMatrix.h"

#include <optional>
#include <string>
#include <vector>

namespace lb {

struct AuthoredTables;

/// The battle content file names, relative to the content folder.
namespace battle_files {
inline constexpr const char* Battlefield = "battlefield.json";
inline constexpr const char* CastleLooks = "castle_looks.json";
inline constexpr const char* BattleObjects = "battle_objects.json";
inline constexpr const char* Factories = "factories.json";
inline constexpr const char* Scenarios = "scenarios.json";
inline constexpr const char* UnitTemplates = "unit_templates.json";
} // namespace battle_files

struct BattleRect {
    Vec2 Min;
    Vec2 Max;
};

struct BattleArea {
    Vec2 Center;
    Vec2 Size;
};

struct SceneryPlacement {
    std::string Template; // empty for the per-age maps (their templates come from the timelines)
    Vec2 Position;
    float Scale = 1.0f;
};

struct BattlefieldLayout {
    Vec2 CameraPosition;
    Color CameraBackground;
    float CastleScale = 1.0f;
    Vec2 OwnCastle;
    Vec2 EnemyCastle;
    Vec2 CastleGate; // castle art pixels: where a side's units appear
    std::vector<Vec2> WaypointsOwn;
    std::vector<Vec2> WaypointsEnemy;
    std::vector<Vec2> DungeonSpawnPoints;
    BattleArea PassArea;
    BattleRect BoundsBasic;
    BattleRect BoundsDungeon;
    SceneryPlacement Environment;
    SceneryPlacement DungeonEnvironment;
    CollisionMatrix Matrix;
};

/// One age's castle look, in castle art pixels (512 x 768, base line y = 740).
struct CastleLook {
    std::string Template;
    std::vector<Vec2> Outline;
    Vec2 TargetPoint;
    Vec2 HealthBar;
    Vec2 WallOne;
    Vec2 WallTwo;
    Vec2 ExitTrigger;
    float ExitTriggerRotation = 0.0f;
    Vec2 Mask;
};

struct CastleLooks {
    Vec2 WallSize;        // pixels
    Vec2 ExitTriggerSize; // pixels
    Vec2 MaskSize;        // pixels
    std::vector<CastleLook> Looks;
    const CastleLook* Find(const std::string& templateName) const;
};

/// A particle burst's look.
struct BurstLook {
    std::string Sprite;
    int Count = 8;
    FloatRange Speed;
    FloatRange Lifetime;
    Vec2 Size; // start and end size
    Vec2 Gravity;
    Color StartColor;
    Color EndColor;
};

struct SpriteObject {
    std::string Template;
    std::string Sprite;
    Vec2 Size;
    float Speed = 1.5f;
};

struct ArtifactTemplate {
    std::string Template;
    std::string Sprite;
    Vec2 Size;
    lb::MoveType MoveType = lb::MoveType::Linear;
    float Speed = 1.5f;
    float Curvature = -1.0f;
    float RotateTime = 1.0f;
};

struct EffectTemplate {
    std::string Template;
    BurstLook Burst;
};

struct CoinTemplate {
    std::string Template;
    std::string Sprite;
    float Size = 56.0f; // interface units
    float Speed = 1.5f;
    std::string InitSound;
    std::string CollectedSound;
};

struct CorpseTemplate {
    std::string Template;
    std::string Sprite;
    Vec2 Size;
    float DisappearTime = 2.0f;
};

struct BattleObjects {
    SpriteObject Shell;
    std::vector<ArtifactTemplate> Artifacts;
    std::vector<EffectTemplate> Effects;
    EffectTemplate EffectDie;
    BurstLook CastleDust;
    CoinTemplate CoinFall;
    CorpseTemplate Corpse;
};

struct FactoryKind {
    FloatRange Scale{1.0f};
    FloatRange Speed{1.0f};
};

struct FactoryContent {
    std::string Name;
    FactoryKind Small, Medium, Large;
};

struct SpawnSequenceContent {
    std::string Factory;
    EnemyType Type = EnemyType::Medium;
    int Amount = 1;
    float Cooldown = 1.0f;
};

struct WaveContent {
    std::vector<SpawnSequenceContent> Sequences;
};

struct ScenarioContent {
    std::string Name;
    float SpawnTime = 0.0f;
    float LoopCooldownTime = 0.0f;
    int Cycles = 1;
    float CycleSpeedUp = 0.5f;
    std::vector<WaveContent> Waves;
};

/// Clip lengths of a unit, in seconds.
struct UnitTiming {
    float Entry = 0.35f; // ends with "EnabledMove"
    float Walk = 0.5f;   // one bob
    float Attack = 0.6f; // one swing
    float Hit = 0.3f;    // "LaunchAttack" within the swing
};

/// The parameters of one unit template. Pixels are of the unit art (256 x 256, feet at (128, 240)).
struct UnitTemplateContent {
    std::string Template;
    float BodySize = 0.5f; // collider radius before the body node's 0.25 scale
    Vec2 Shoulder;         // body pixels: the weapon's pivot
    float HealthBarY = 0;  // body pixels: the bar's centre
    int Projectile = -1;   // ranged units: projectile index
    Vec2 AttackPoint;      // weapon pixels: where a projectile starts
    int HitEffect = -1;
    float Swing = -80.0f; // degrees the weapon turns at the hit
    std::string AttackSound;
    UnitTiming Timing;
};

struct BattleContent {
    BattlefieldLayout Layout;
    CastleLooks Castles;
    BattleObjects Objects;
    std::vector<FactoryContent> Factories;
    std::string OwnFactory;
    std::vector<ScenarioContent> Normal;
    std::vector<ScenarioContent> Dungeon;
    std::vector<UnitTemplateContent> Units;

    const UnitTemplateContent* FindUnit(const std::string& templateName) const;
};

struct BattleContentResult {
    std::optional<BattleContent> content;
    /// Empty on success, else one line naming the file and the field.
    std::string error;
};

/// Loads and checks the battle files of `dataFolder` against `tables` (already loaded) and the SVG files
/// under `artFolder`. The caller stops the start when `error` is set.
BattleContentResult LoadBattleContent(const std::string& dataFolder, const std::string& artFolder,
                                      const AuthoredTables& tables);

} // namespace lb
