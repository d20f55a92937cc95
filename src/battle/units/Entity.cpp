/*
 * Runs a battle unit from binding its nodes to its death. GameUpdate picks a target into _target,
 * charges _launchProgress and starts an attack when the target is in reach; GameFixedUpdate pushes
 * the body toward that target while _canMove is set. The animator's events call back in between:
 * EnabledMove lets the unit walk, and LaunchAttack lands the hit that Attack began. ApplyDamage
 * only lowers the health, and the next GameUpdate that does not attack turns zero health into
 * death, effects and coins.
 */
#include "battle/units/Entity.h"

#include "battle/core/BattleWorld.h"
#include "battle/core/GameObjectFactory.h"
#include "battle/core/StatCastleAndFood.h"
#include "battle/units/AdjustLayerOrder.h"
#include "battle/units/HealthBar.h"
#include "battle/units/TargetPoint.h"
#include "config/Constant.h"
#include "config/EvolveConfig.h"
#include "config/SceneReferences.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Random.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "save/DataGame.h"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {

// Size of the model on both axes; the sign of the x scale carries the facing.
constexpr float ModelScale = 0.25f;

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

} // namespace

void Entity::BindNodes() {
    // Awake, InitStat and Create all lead here, so the flag keeps repeated calls cheap. Rebind
    // clears it to look everything up again.
    if (_bound) return;
    _bound = true;
    Scene& scene = GetScene();
    Node& self = GetNode();
    _visual.clear();
    _visualColorChange.clear();
    animator.Bind(self.GetComponentInChildren<Animator>(true));
    healthBar.Bind(scene, _def.healthBar);
    _canvasWorld.Bind(scene, _def._canvasWorld);
    // An empty handle in the definition means the unit's own node, here and for the sorting layer,
    // the collider and the model.
    _rigidbody.Bind(scene, _def._rigidbody ? _def._rigidbody : self.Handle());
    _sortingLayer.Bind(scene, _def._sortingLayer ? _def._sortingLayer : self.Handle());
    _colliderBody.Bind(scene, _def._colliderBody ? _def._colliderBody : self.Handle());
    _model = _def._model ? _def._model : self.Handle();
    for (NodeHandle h : _def._visual)
        _visual.emplace_back().Bind(scene, h);
    for (NodeHandle h : _def._visualColorChange)
        _visualColorChange.emplace_back().Bind(scene, h);
    BindOwnTargetPoint(self.GetComponentInChildren<TargetPoint>(true));
    const CircleCollider* body = _colliderBody.Get();
    _bodySize = body ? body->Radius() : 0.0f;
    const HealthBar* bar = healthBar.Get();
    // Remembered so that AcquireTargetEntity need not touch the health bar of a unit without debug
    // text.
    _hasDebugText = bar && bar->HasDebugText();
    // A value outside the normal range of orders, so the first AdjustLayer after binding writes
    // the order out.
    _layerOrder = std::numeric_limits<int>::min();
}

// Links both ways: an attacker holds only the TargetPoint and reaches the unit to damage through
// its _entity.
void Entity::BindOwnTargetPoint(TargetPoint* point) {
    _ownTargetPoint.Bind(point);
    if (point) point->_entity.Bind(this);
}

void Entity::Rebind() {
    _bound = false;
    BindNodes();
}

void Entity::Awake() {
    _typeEntity = _def._typeEntity;
    entityStats = _def.entityStats;
    BindNodes();
}

void Entity::Create() {
    if (_created) return;
    _created = true;
    Rebind(); // the template is complete now
    enemyState = EnemyState::Moving;
    PassRandomPoint = false;
    if (!_def._useArtifactTesting) _targetPointMoveTo = _world ? _world->RandomPoint(_typeEntity) : Vec2{};
    // Units given the same point get slightly different heights, up to 0.1 either way, and so do
    // not all walk to one spot.
    _targetPointMoveTo.y += Random::Range(-0.1f, 0.1f);
    if (Animator* a = animator.Get()) {
        // Clip events reach the unit through these names. A name that no longer matches the
        // animation's event would leave its step out, such as the hit in LaunchAttack.
        a->SetHandler("EnabledMove", [this] { EnabledMove(); });
        a->SetHandler("DisabledMove", [this] { DisabledMove(); });
        a->SetHandler("LaunchAttack", [this] { LaunchAttack(); });
        a->SetHandler("PrepareIntro", [this] { PrepareIntro(); });
        a->SetHandler("EnabledTargetPointCollider", [this] { EnabledTargetPointCollider(); });
    }
}

void Entity::Initialize(float /*scale*/, float walkSpeed) {
    speed = walkSpeed;
    _canMove = false;
    // Starts fully charged, so the first target in reach is attacked without waiting for a charge.
    _launchProgress = 1.0f;
}

void Entity::ApplyCacheScale() {
    // Records the scale last written, which GameFixedUpdate compares with _cacheScale to skip
    // needless writes.
    _modelScale = _cacheScale;
    if (Node* model = LiveNode(GetScene(), _model)) model->SetLocalScale(_cacheScale);
}

void Entity::TintAll(const std::vector<ComponentRef<SpriteRenderer>>& sprites, Color c) {
    for (const auto& ref : sprites)
        if (SpriteRenderer* s = ref.Get()) s->SetColor(c);
}

void Entity::InitStat(float health, float damage, float attackSpeed, float targetingRange, Color colorEntity,
                      TypeEntity typeEntity, lb::UnitType unitType, EnemyType enemyType) {
    BindNodes();
    _health = maxHealth = health;
    _enemyType = enemyType;
    UnitType = unitType;
    _typeEntity = typeEntity;
    // Turns an interval into a rate: 2 is stored as 0.5. GameUpdate charges _launchProgress by
    // rate times frame time, so a smaller interval attacks more often.
    entityStats.attackSpeed = 1.0f / attackSpeed;
    entityStats.attackDamage = damage;
    // The range is scaled by a quarter, so 4 becomes 1; ReachOf scales body radii by the same
    // factor.
    _targetingRange = targetingRange * 0.25f;
    PhysicsWorld::Of(GetScene()).SetLayer(GetNode(), typeEntity == TypeEntity::Own ? 8 : 9, true);
    // Own units start facing positive x and all others are mirrored; GameFixedUpdate later turns
    // them toward their goal.
    _cacheScale = {typeEntity == TypeEntity::Own ? ModelScale : -ModelScale, ModelScale};
    ApplyCacheScale();
    // Tinting comes before the colours are cached, so a sprite in both lists returns to its tinted
    // colour after a hit flash.
    TintAll(_visualColorChange, colorEntity);
    _colorVisualCache.clear();
    for (const auto& ref : _visual) {
        const SpriteRenderer* s = ref.Get();
        // A missing sprite still takes a place, which keeps the cache index equal to the _visual
        // index that FlashHit uses.
        _colorVisualCache.push_back(s ? s->GetColor() : Color::White());
    }
    if (HealthBar* bar = healthBar.Get()) bar->DisableVisual();
}

void Entity::SpawnOn(Vec2 position) {
    GetNode().SetPosition(position);
}

Vec2 Entity::GetModelPosition() const {
    const Node* model = LiveNode(GetScene(), _model);
    return model ? model->Position() : GetNode().Position();
}

Vec2 Entity::StepModelPosition() const {
    Vec2 at, model;
    // A listed unit reads the step's snapshot; an unlisted one, or one the world does not find,
    // falls back to its live nodes.
    if (ListIndex >= 0 && _world && _world->StepPositions(*this, at, model)) return model;
    return GetModelPosition();
}

void Entity::StepPositions(Vec2& at, Vec2& model) const {
    if (ListIndex >= 0 && _world && _world->StepPositions(*this, at, model)) return;
    at = GetNode().Position();
    model = GetModelPosition();
}

Constant* Entity::ConstantOf() const {
    SceneReferences* refs = _world ? _world->References() : nullptr;
    return refs ? refs->Find<Constant>() : nullptr;
}

float Entity::BodySize() const {
    // The radius was cached at binding, but it counts only while the collider still exists.
    return _colliderBody.Get() ? _bodySize : 0.0f;
}

void Entity::SetTargetPoint(TargetPoint* target) {
    _target.Bind(target);
}

void Entity::EnabledMove() {
    enemyState = EnemyState::Moving;
    _canMove = true;
    // ReachOf treats a unit without this flag as out of reach, so from here on others can attack
    // it.
    IsValidTarget = true;
}

void Entity::AdjustLayer(Vec2 model) {
    const int order = AdjustLayerOrder::Order(model.y);
    if (order == _layerOrder) return; // nothing else writes a unit's order
    _layerOrder = order;
    if (SortingGroup* g = _sortingLayer.Get()) g->SetSortingOrder(order);
    if (Canvas* c = _canvasWorld.Get()) c->SetSortingOrder(order);
}

bool Entity::GameUpdate() {
    BattleWorld* world = _world;
    if (world) world->ReadAhead(*this);
    // Nothing moves a unit during the step: one reading serves the whole pass.
    const Vec2 model = StepModelPosition();
    AdjustLayer(model);
    // Taken once per update from the push list; GameFixedUpdate uses it to decide whether a halted
    // body may keep its velocity.
    CanPush = !_amountEntityPush.empty();
    _launchProgress += entityStats.GetAttackSpeed() * GetTime().DeltaTime();
    Reach chosen;
    bool tested = false;
    // The target must be settled before the charge is tested, because the attack below goes to
    // whatever _target holds now.
    AcquireTargetEntity(_target, _typeEntity == TypeEntity::Own ? TypeEntity::Enemy : TypeEntity::Own, model,
                        &chosen, &tested);
    if (_launchProgress >= 1.0f) {
        // When a nearest unit was found its reach has already been measured and is reused. A
        // castle or a kept target was not measured, so that happens here.
        if (tested ? Walk(chosen) : Walk(ReachOf(_target, model))) {
            Attack();
            // Subtracting keeps the surplus: a charge of 1.03 leaves 0.03 toward the next attack.
            // Attack copies _target for LaunchAttack to compare.
            _launchProgress -= 1.0f;
            return true; // no death test in a frame that attacks
        }
        _launchProgress = 0.999f; // ready: fires on the first frame a target is in reach
    }
    if (_health > 0.0f) return true;

    // Cleared first, so that from now on ReachOf gives other units an empty result for this one.
    IsValidTarget = false;
    TweenSystem::Of(GetScene()).KillTarget(GetNode().Handle());
    _canMove = false;
    if (!world) return false;
    const Vec2 at = model;
    world->SpawnEffectDie(at);
    // A castle gets the die effect above, but no SpawnDie and no coins.
    if (_typeEntity == TypeEntity::Castle) return false;
    world->SpawnDie(at);

    if (_typeEntity != TypeEntity::Enemy || world->InDungeonBattle()) return false;
    const EvolveConfig* timeline = world->Timeline();
    const DataGame* data = world->Data();
    if (!timeline || !data) return false;
    const std::vector<float>* perKill[] = {&timeline->CoinPerKillUnitOne, &timeline->CoinPerKillUnitTwo,
                                           &timeline->CoinPerKillUnitThree};
    // The enemy type selects one of the three lists and the current age an entry in it, so the
    // type must be 0 to 2 and the age must lie within that list.
    const float value = (*perKill[static_cast<int>(_enemyType)])[static_cast<size_t>(data->CurrentAge)];
    if (Constant* constant = ConstantOf()) constant->EventOnKillUnit.Raise(UnitType);
    // Picks where the coins land: one unit toward x 0, and near height 1.1 or -1.1 on the side of
    // the kill. From (2, 0.5) that is x 1.9 to 2.1 - 1 + 1 shifted by -1, so 0.9 to 1.1, and y
    // 1.05 to 1.15.
    world->SpawnCoinFall(at, value * world->Stats().GoldGainedMultiplier, [](Vec2 from) -> Vec2 {
        const float tx = (from.x > 0.0f ? -1.0f : 1.0f) + from.x + Random::Range(-0.1f, 0.1f);
        const float ty = (from.y > 0.0f ? 1.1f : -1.1f) + Random::Range(-0.05f, 0.05f);
        return {tx, ty};
    });
    return false;
}

bool Entity::AcquireTargetEntity(ComponentRef<TargetPoint>& target, TypeEntity targetEntityType, Vec2 model,
                                 Reach* chosen, bool* tested) {
    if (GetNode().IsDestroyPending()) {
        target.Reset();
        return false;
    }
    BattleWorld* world = _world;
    const bool dungeon = world && world->InDungeonBattle();
    auto castlePoint = [world](int which) { return world ? world->CastlePoint(which) : nullptr; };
    // While a ranged unit overlaps its trigger it ignores enemy units and aims at the opposing
    // castle: point 1 for Enemy, point 2 for Own. In a dungeon an Own unit keeps the target it
    // had.
    if (_stillInCastle) {
        if (_typeEntity == TypeEntity::Enemy)
            target.Bind(castlePoint(1));
        else if (_typeEntity == TypeEntity::Own && !dungeon)
            target.Bind(castlePoint(2));
        return target.Get() != nullptr;
    }
    TargetPoint* nearest = world ? world->NearestTarget(model, targetEntityType) : nullptr;
    if (nearest) {
        target.Bind(nearest);
        TargetPoint* opposing = nullptr;
        if (_typeEntity == TypeEntity::Own && !dungeon)
            opposing = castlePoint(2);
        else if (_typeEntity == TypeEntity::Enemy)
            opposing = castlePoint(1);
        ComponentRef<TargetPoint> castleRef;
        castleRef.Bind(opposing);
        // Both reaches are measured from the same model position. Without an opposing castle the
        // reference is empty, and ReachOf reports it as not in reach.
        const Reach toNearest = ReachOf(target, model), toCastle = ReachOf(castleRef, model);
        const bool nearestInReach = Walk(toNearest);
        const bool castleInReach = Walk(toCastle);
        if (HealthBar* bar = _hasDebugText ? healthBar.Get() : nullptr; bar && bar->HasDebugText())
            bar->DebugText(std::string(BoolText(nearestInReach)) + ", " + BoolText(castleInReach));
        // The nearest unit wins whenever it can be hit. The castle replaces it only when the
        // castle is in reach and the unit is not.
        const bool toTheCastle = !nearestInReach && castleInReach;
        if (toTheCastle) target = castleRef;
        // Filled in only on this path; the caller's tested flag stays false on the others and
        // tells it to measure for itself.
        if (chosen) *chosen = toTheCastle ? toCastle : toNearest;
        if (tested) *tested = true;
        return true;
    }
    // No unit of the other side: head for its castle, if it still stands; else keep the last target.
    TargetPoint* castle = nullptr;
    if (_typeEntity == TypeEntity::Own && !dungeon)
        castle = castlePoint(2);
    else if (_typeEntity == TypeEntity::Enemy)
        castle = castlePoint(1);
    if (castle) target.Bind(castle);
    return target.Get() != nullptr;
}

Entity::Reach Entity::ReachOf(const ComponentRef<TargetPoint>& target, Vec2 model) const {
    TargetPoint* point = target.Get();
    lb::Entity* other = point ? point->Entity() : nullptr;
    // A missing point, a point without a unit and a unit that cannot be targeted all give an empty
    // result.
    if (!other || !other->IsValidTarget) return {};
    const float r = _targetingRange;
    const float b = BodySize() * 0.25f;
    const Vec2 at = point->Position();
    const bool castle = other->GetTypeEntity() == TypeEntity::Castle;
    // Against a castle the horizontal distance alone is enough, whatever the height. With range 1
    // and body radius 0.4, the limit is 1 + 0.1 + 0.2 = 1.3.
    if (castle && std::fabs(model.x - at.x) < r + b + 0.2f) return {true, true};
    // Against a unit both bodies count: range 1 and two radii of 0.4 give 1 + 0.1 + 0.1 = 1.2.
    const float reach = castle ? r + b + 0.2f : r + b + other->BodySize() * 0.25f;
    const Vec2 d = model - at;
    // Compares squares to avoid a root; a distance exactly equal to the reach counts as in reach.
    return {true, !(d.x * d.x + d.y * d.y > reach * reach)};
}

void Entity::Attack() {
    if (Animator* a = animator.Get()) a->SetTrigger("Attack");
    // LaunchAttack lands the hit only if _target still equals this copy. The unit stands still
    // until EnabledMove is called.
    _targetCacheInAttack = _target;
    _canMove = false;
}

void Entity::PlayAttackSound() {
    if ((_world && _world->TestScene()) || _def._attackSound.empty()) return;
    if (auto* audio = GetScene().GetSystem<AudioPlayer>())
        audio->PlayOneShot(AudioSource::Gameplay, _def._attackSound);
}

void Entity::LaunchAttack() {
    PlayAttackSound();
    TargetPoint* point = _target.Get();
    if (!point || !(_target == _targetCacheInAttack)) return; // the target changed during the swing
    const Vec2 at = point->Position();
    // The last argument is the side: -1 when the attacker stands at a larger x than its target,
    // otherwise 1.
    if (_world) _world->SpawnEffect(_def._effectHitIndex, at, (GetModelPosition() - at).x > 0.0f ? -1 : 1);
    if (lb::Entity* other = point->Entity()) other->ApplyDamage(entityStats.GetAttackDamage(), this);
}

void Entity::FlashHit(Color tint, float scale) {
    TintAll(_visual, tint);
    Node* model = LiveNode(GetScene(), _model);
    if (!model) return;
    // A counter rather than a flag, since a second hit can start a flash before the first ends.
    // While it is above zero, GameFixedUpdate keeps rewriting the scale of a walking unit.
    ++_flashes;
    TweenSystem::Of(GetScene())
        .Scale(model->Handle(), _cacheScale * scale,
               {.duration = 0.1f, .ease = Ease::InOutSine, .onComplete = [this] {
                    --_flashes;
                    // Uses _cacheScale as it is now, not as it was when the flash began, so a turn
                    // made meanwhile is kept.
                    ApplyCacheScale();
                    for (size_t i = 0; i < _visual.size() && i < _colorVisualCache.size(); ++i)
                        if (SpriteRenderer* s = _visual[i].Get()) s->SetColor(_colorVisualCache[i]);
                }});
}

void Entity::ApplyDamage(float damage, Entity* source) {
    if (!source || source->_health <= 0.0f) return; // a dead shooter's projectile deals nothing
    const Constant* constant = ConstantOf();
    FlashHit(constant ? constant->RedColor : Color{1, 0, 0, 1}, 1.1f);
    // Health may fall below zero: 30 less 50 leaves -20. Nothing dies here; GameUpdate tests for
    // it.
    _health -= damage;
    if (HealthBar* bar = healthBar.Get()) bar->SetValue(_health / maxHealth);
}

bool Entity::GameFixedUpdate() {
    Rigidbody* body = _rigidbody.Get();
    TargetPoint* point = _target.Get();
    if (_canMove && point && body) {
        const Vec2 at = point->Position();
        Vec2 self, model;
        StepPositions(self, model);
        // Walks to the random point while the target is more than 2 away and PassRandomPoint is
        // unset, then straight at the target. The distance is taken from the model, but the
        // direction from the root, which is what the body moves.
        const Vec2 goal = (Vec2::Distance(at, model) > 2.0f && !PassRandomPoint) ? _targetPointMoveTo : at;
        const Vec2 diff = goal - self;
        _cacheScale = {diff.x > 0.0f ? ModelScale : -ModelScale, ModelScale};
        // Unless a flash scales the model, it already holds an unchanged scale: leave its node unread.
        if (_flashes > 0 || !(_cacheScale == _modelScale)) ApplyCacheScale();
        const float length = diff.Length();
        // Too short a difference gives no direction, which avoids dividing by a length near zero.
        const Vec2 direction = length > 1e-5f ? diff / length : Vec2{};
        const float timeScale = GetTime().TimeScale();
        body->AddForce(direction * speed * timeScale);
        const float limit = 0.25f * timeScale;
        const Vec2 v = body->Velocity();
        const float vl = v.Length();
        // Shortens the velocity without turning it. At time scale 2 the limit is 0.5, so (0.6,
        // 0.8) with length 1 becomes (0.3, 0.4).
        if (vl > limit) body->SetVelocity(v * (limit / vl));
    }
    // A halted unit is stopped dead unless others are pushing it; then its velocity stays so that
    // the push can move it.
    if (!_canMove && !CanPush && body) body->SetVelocity({});
    return true;
}

void Entity::AddingPushEntity(Entity& entity) {
    const NodeHandle h = entity.GetNode().Handle();
    // Listed once per node, so a single RemovePushEntity is enough to undo repeated adds.
    if (std::find(_amountEntityPush.begin(), _amountEntityPush.end(), h) == _amountEntityPush.end())
        _amountEntityPush.push_back(h);
}

void Entity::RemovePushEntity(Entity& entity) {
    auto it = std::find(_amountEntityPush.begin(), _amountEntityPush.end(), entity.GetNode().Handle());
    if (it == _amountEntityPush.end()) return;
    *it = _amountEntityPush.back();
    // The last handle has filled the gap; order does not matter, as GameUpdate asks only whether
    // the list is empty.
    _amountEntityPush.pop_back();
}

void Entity::OnTriggerStay(Collider& other) {
    if (UnitType == lb::UnitType::Ranged && other.GetNode().GetComponentInParent<Entity>())
        _stillInCastle = true;
}

void Entity::OnTriggerExit(Collider& other) {
    // Leaving one collider clears the flag even if another still overlaps; the next OnTriggerStay
    // sets it again.
    if (UnitType == lb::UnitType::Ranged && other.GetNode().GetComponentInParent<Entity>())
        _stillInCastle = false;
}

void Entity::Recycle() {
    // Leaves the world's lists first, so they hold no pointer to a unit that is reclaimed or
    // destroyed below.
    if (_world) _world->Unlist(*this);
    if (HealthBar* bar = healthBar.Get()) GetScene().Destroy(bar->GetNode());
    if (_originFactory)
        _originFactory->Reclaim(GetNode());
    else
        GetScene().Destroy(GetNode());
}

void Entity::OnDestroy() {
    // Destroyed without Recycle (a cleared scene): never leave a dangling pointer in the world's lists.
    if (ListIndex >= 0 && _world) _world->Unlist(*this);
}

} // namespace lb
