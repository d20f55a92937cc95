#pragma once
// A fighting unit of either side (and the base of the castles): it walks under physics toward a
// waypoint and then its target, picks the nearest opposing unit or the opposing castle, attacks on a
// timer through its attack animation ("LaunchAttack" event), takes hits, dies and, as an enemy outside
// a dungeon, drops coins.
//
// Template set-up (done by the scene assembly): a root node carrying a Rigidbody, the body's
// CircleCollider, a NoCollisionByFriend, a SortingGroup, a TargetPoint (on the root or a child), an
// Animator somewhere below, and the Entity (or EntityArcher) built from an EntityDef naming the nodes.
// The Animator's clips call the handlers "EnabledMove", "DisabledMove", "LaunchAttack", "PrepareIntro"
// and "EnabledTargetPointCollider", which the unit registers at its creation step.

#include "battle/core/EnemyState.h"
#include "battle/core/EntityStatsss.h"
#include "battle/core/GameBehavior.h"
#include "battle/core/TypeEntity.h"
#include "config/UnitConfig.h"
#include "platform/core/Math.h"
#include "platform/scene/ComponentRef.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace lb {

class Animator;
class Canvas;
class CircleCollider;
class Constant;
class GameObjectFactory;
class HealthBar;
class Rigidbody;
class SortingGroup;
class SpriteRenderer;
class TargetPoint;

/// The authored part of a unit (or castle). Node handles name nodes of the same template.
struct EntityDef {
    TypeEntity _typeEntity = TypeEntity::Own; // decides which waypoint list the creation step uses
    EntityStatsss entityStats;
    NodeHandle healthBar;                       // node carrying the HealthBar
    NodeHandle _canvasWorld;                    // node carrying the unit's world-space Canvas (may be empty)
    NodeHandle _model;                          // the visual model; every position test uses it
    std::vector<NodeHandle> _visual;            // SpriteRenderer nodes that flash on a hit
    std::vector<NodeHandle> _visualColorChange; // SpriteRenderer nodes tinted with the side's colour
    std::string _attackSound;                   // sound name; empty plays nothing
    NodeHandle _rigidbody;                      // node carrying the Rigidbody
    NodeHandle _sortingLayer;                   // node carrying the SortingGroup
    bool _useArtifactTesting = false;
    int _effectHitIndex = -1;
    NodeHandle _colliderBody; // node carrying the body's CircleCollider (its radius is BodySize)
};

class Entity : public GameBehavior {
public:
    explicit Entity(EntityDef def = {}) : _def(std::move(def)) {}

    bool GameUpdate() override;
    bool GameFixedUpdate() override;
    /// Leaves its side's list, destroys its health bar and goes back to its factory (destroyed).
    void Recycle() override;

    /// The creation step; the factory runs it right after instancing and binding the world (it runs
    /// once).
    virtual void Create();
    /// `speed` is the walking force; the unit does not walk until its entry clip calls EnabledMove.
    virtual void Initialize(float scale, float speed);
    /// Sets the unit up; `attackSpeed` is the attack duration in seconds. Call after SpawnOn.
    void InitStat(float health, float damage, float attackSpeed, float targetingRange, Color colorEntity,
                  TypeEntity typeEntity, lb::UnitType unitType, EnemyType enemyType);
    void SpawnOn(Vec2 position);
    /// A reach test's outcome: whether the target counts (it lives and is a valid target), and
    /// whether it is in reach.
    struct Reach {
        bool counts = false;
        bool inReach = false;
    };
    /// Chooses the target; true when one is set. When it tested the reach of the target it chose,
    /// that outcome goes to `chosen` (if given) and `tested` is set; nothing moves a unit before its
    /// next reach test in the same step, so the outcome holds for it.
    bool AcquireTargetEntity(ComponentRef<TargetPoint>& target, TypeEntity targetEntityType,
                             Reach* chosen = nullptr, bool* tested = nullptr) {
        return AcquireTargetEntity(target, targetEntityType, StepModelPosition(), chosen, tested);
    }
    /// Reach test; also decides whether the unit walks this frame.
    bool TrackTargetEntity(const ComponentRef<TargetPoint>& target) {
        return Walk(ReachOf(target, StepModelPosition()));
    }
    virtual void Attack();
    /// Delivers the attack; called by the attack clip at its hit frame.
    virtual void LaunchAttack();
    /// Takes a hit; ignored when `source` is gone or has no health left.
    virtual void ApplyDamage(float damage, Entity* source);
    bool IsDead() const { return _health <= 0.0f; }

    void EnabledMove();
    void DisabledMove() { _canMove = false; }
    void PrepareIntro() {}
    void EnabledTargetPointCollider() {}
    /// Push-list maintenance, reported by NoCollisionByFriend.
    void AddingPushEntity(Entity& entity);
    void RemovePushEntity(Entity& entity);
    void SetTargetPoint(TargetPoint* target);

    Vec2 GetModelPosition() const;
    /// The node every position test uses (see EntityDef::_model), once bound.
    NodeHandle ModelHandle() const { return _model; }
    /// Where the parts a step reads of this unit are (null for those unbound); only for reading ahead.
    std::array<const void*, 4> StepParts() const {
        return {_rigidbody.Hint(), _target.Hint(), _sortingLayer.Hint(), _canvasWorld.Hint()};
    }
    TypeEntity GetTypeEntity() const { return _typeEntity; }
    float BodySize() const;
    /// The TargetPoint found on this unit at its creation step.
    TargetPoint* OwnTargetPoint() const { return _ownTargetPoint.Get(); }
    TargetPoint* CurrentTarget() const { return _target.Get(); }
    GameObjectFactory* OriginFactory() const { return _originFactory; }
    void SetOriginFactory(GameObjectFactory* factory) { _originFactory = factory; }
    /// The side the template stands for; only before the creation step.
    void SetAuthoredSide(TypeEntity side) { _def._typeEntity = _typeEntity = side; }
    float Health() const { return _health; }
    /// Outside writes (surrender, console) go here; the next step acts on them.
    void SetHealth(float health) { _health = health; }
    float MaxHealth() const { return maxHealth; }
    float LaunchProgress() const { return _launchProgress; }
    void SetLaunchProgress(float progress) { _launchProgress = progress; }
    bool CanMove() const { return _canMove; }
    float TargetingRange() const { return _targetingRange; }
    Vec2 TargetPointMoveTo() const { return _targetPointMoveTo; }
    EnemyType GetEnemyType() const { return _enemyType; }
    const EntityDef& Def() const { return _def; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Plays `_attackSound` unless in the test scene.
    void PlayAttackSound();
    /// Tints the `_visual` sprites, punches the model's scale by `scale`, and restores both.
    void FlashHit(Color tint, float scale);
    void BindNodes();
    /// Binds `point` as this unit's own target point, and this unit as the one it stands for.
    void BindOwnTargetPoint(TargetPoint* point);
    /// Binds the named nodes again (the template may have gained components since Awake).
    void Rebind();
    void TintAll(const std::vector<ComponentRef<SpriteRenderer>>& sprites, Color c);
    void AdjustLayer(Vec2 model);
    /// `model` is this unit's model position in the step (StepModelPosition, read once per pass).
    bool AcquireTargetEntity(ComponentRef<TargetPoint>& target, TypeEntity targetEntityType, Vec2 model,
                             Reach* chosen, bool* tested);
    Reach ReachOf(const ComponentRef<TargetPoint>& target, Vec2 model) const;
    /// A reach test's effect: a target that counts stops the unit in reach and lets it walk out of it.
    bool Walk(Reach r) {
        if (r.counts) _canMove = !r.inReach;
        return r.counts && r.inReach;
    }
    /// Writes `_cacheScale` to the model.
    void ApplyCacheScale();
    /// The node's and the model's positions: the world's snapshot while it steps a listed unit
    /// (nothing moves a unit during the step), read from the nodes otherwise.
    Vec2 StepModelPosition() const;
    /// Both at once (one question to the world).
    void StepPositions(Vec2& at, Vec2& model) const;
    /// The registry's Constant, through the world; nullptr when absent.
    Constant* ConstantOf() const;

    // What a step reads, of this unit and of the units aiming at it, comes first and together, what a
    // foe reads at the very start: with thousands of units each line of a unit read is a cache miss.
public:
    /// Slot in the world's list of its side; kept by the world (-1 when not listed).
    int ListIndex = -1;
    bool IsValidTarget = true;
    bool CanPush = false;
    bool PassRandomPoint = false;

protected:
    bool _canMove = false;
    TypeEntity _typeEntity = TypeEntity::Own;
    float _bodySize = 0.0f; // the body collider's radius, read at binding
    ComponentRef<CircleCollider> _colliderBody;
    ComponentRef<TargetPoint> _ownTargetPoint;
    bool _stillInCastle = false;
    bool _hasDebugText = false; // the health bar shows a debug label
    float _targetingRange = 1.5f;
    float _launchProgress = 0.0f;
    float _health = 0.0f;
    int _layerOrder = std::numeric_limits<int>::min(); // last order written; none yet
    ComponentRef<TargetPoint> _target;
    ComponentRef<Rigidbody> _rigidbody;
    Vec2 _targetPointMoveTo;
    Vec2 _cacheScale{0.25f, 0.25f};
    // The model's scale as this unit last wrote it; only a hit flash's tween writes it besides.
    Vec2 _modelScale{std::numeric_limits<float>::quiet_NaN(), 0.0f};
    int _flashes = 0; // hit flashes scaling the model now

public:
    float speed = 0.0f;
    EntityStatsss entityStats;

protected:
    std::vector<NodeHandle> _amountEntityPush;
    ComponentRef<SortingGroup> _sortingLayer;
    ComponentRef<Canvas> _canvasWorld;
    NodeHandle _model;

public:
    lb::UnitType UnitType = lb::UnitType::Melee;
    float maxHealth = 0.0f;
    EnemyState enemyState = EnemyState::Moving;

protected:
    EntityDef _def;
    ComponentRef<Animator> animator;
    ComponentRef<HealthBar> healthBar;
    ComponentRef<TargetPoint> _targetCacheInAttack;
    std::vector<ComponentRef<SpriteRenderer>> _visual;
    std::vector<ComponentRef<SpriteRenderer>> _visualColorChange;
    std::vector<Color> _colorVisualCache;
    EnemyType _enemyType = EnemyType::Small;
    GameObjectFactory* _originFactory = nullptr;
    bool _bound = false;
    bool _created = false;
};

} // namespace lb
