// Battle templates, in sections:
//   1. art coordinates (unit and castle pixels to local units)
//   2. units: body, tint and weapon layers, collider, health bar, clips, the Entity
//   3. castle looks and sceneries
//   4. the war factory's objects
//   5. registration
#include "app/assembly/BattleTemplates.h"

#include "battle/castles/CastleVisualData.h"
#include "battle/units/Entity.h"
#include "battle/units/EntityArcher.h"
#include "battle/units/HealthBar.h"
#include "battle/units/NoCollisionByFriend.h"
#include "battle/units/TargetPoint.h"
#include "battle/war/ArtifactEntity.h"
#include "battle/war/CoinFall.h"
#include "battle/war/EffectEntity.h"
#include "battle/war/InstanceVisualEntity.h"
#include "battle/war/Shell.h"
#include "battle/waves/BattleContent.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <map>
#include <memory>

namespace lb {
namespace {

// Sorting orders of what does not sort by height (units span about -10 .. 210).
constexpr int SceneryOrder = -3000;
// Corpses lie under the castle backs (-100) and the living units, but over the scenery.
constexpr int CorpseOrder = -200;
// Projectiles pass over the units and the castle dust (1000), and effects cover the projectiles.
constexpr int ProjectileOrder = 1500;
constexpr int EffectOrder = 2000;
constexpr float UnitDamping = 2.0f;

// --- 1. art coordinates -------------------------------------------------------------------------

constexpr float Ppu = SpriteRenderer::PixelsPerUnit;

/// A unit art pixel (256 x 256, feet at (128, 240)) relative to the feet, in model units.
Vec2 UnitPx(Vec2 px) {
    // Pixels count downwards, so y is flipped. The middle of the art, (128, 128), becomes (0, 112
    // / Ppu): the body sprite is centred that far above the feet.
    return {(px.x - 128.0f) / Ppu, (240.0f - px.y) / Ppu};
}
/// A weapon art pixel relative to the weapon's centre (the shoulder).
Vec2 WeaponPx(Vec2 px) {
    // Unlike UnitPx the origin is the middle of the art, because the result is a position below
    // the weapon node. Pixel (192, 128) becomes (64 / Ppu, 0), straight in front of the shoulder.
    return {(px.x - 128.0f) / Ppu, (128.0f - px.y) / Ppu};
}
/// A castle art pixel (512 x 768, base line 740, centre of the base at the origin), in castle units.
Vec2 CastlePx(Vec2 px) {
    // Must stay equal to the conversion the battlefield builder uses, since both place the parts
    // of a castle from the same CastleLook pixels.
    return {(px.x - 256.0f) / Ppu, (740.0f - px.y) / Ppu};
}

SpriteRenderer& AddSprite(Node& node, const std::string& sprite, int order, Vec2 size = {}) {
    auto& s = node.AddComponent<SpriteRenderer>();
    s.SetSprite(sprite);
    s.SetSortingOrder(order);
    s.SetSize(size);
    return s;
}

// Copies by field name, so fields of ParticleBurstDef that are not named here keep their defaults.
ParticleBurstDef BurstDef(const BurstLook& look) {
    ParticleBurstDef d;
    d.sprite = look.Sprite;
    d.count = look.Count;
    d.minSpeed = look.Speed.Min();
    d.maxSpeed = look.Speed.Max();
    d.minLifetime = look.Lifetime.Min();
    d.maxLifetime = look.Lifetime.Max();
    // Size is not a width and a height: x is the size at the particle's start and y the size at
    // its end.
    d.startSize = look.Size.x;
    d.endSize = look.Size.y;
    d.gravity = look.Gravity;
    d.startColor = look.StartColor;
    d.endColor = look.EndColor;
    return d;
}

// --- 2. units -----------------------------------------------------------------------------------

/// Entry, walk and attack of one unit template, shared by all its units.
using UnitClips = std::vector<std::shared_ptr<const AnimationClip>>;

/// The clips: the entry pops the figure up and ends with "EnabledMove"; the walk bobs it; the attack
/// swings the weapon and fires "LaunchAttack" at the hit.
UnitClips UnitClipsOf(const UnitTemplateContent& u) {
    const UnitTiming& t = u.Timing;
    // The event sits at the clip's last moment, so "EnabledMove" fires when the figure has grown
    // from 0.4 to full size, not before.
    AnimationClip entry{"Entry", t.Entry, false, {}, {{t.Entry, "EnabledMove"}}};
    entry.tracks.push_back(
        {"Rig", TrackProperty::Scale, "", {{0.0f, {0.4f, 0.4f}}, {t.Entry, {1.0f, 1.0f}}}});
    // The walk loops, so its last key repeats the first position. The rig rises 0.07 at half time
    // and is back at 0 at the end, which lets the loop restart without a jump.
    AnimationClip walk{"Walk", t.Walk, true, {}, {}};
    walk.tracks.push_back({"Rig",
                           TrackProperty::LocalPosition,
                           "",
                           {{0.0f, {0.0f, 0.0f}}, {t.Walk * 0.5f, {0.0f, 0.07f}}, {t.Walk, {0.0f, 0.0f}}}});
    // A single key holds the rig at full scale during the walk, so no shrunken scale is carried
    // over from the entry clip.
    walk.tracks.push_back({"Rig", TrackProperty::Scale, "", {{0.0f, {1.0f, 1.0f}}}});
    // The weapon's keys derive from the hit time and the swing. With Hit 0.5 and Swing 60 it turns
    // to -30 at 0.3, reaches 60 at 0.5 as "LaunchAttack" fires, and is back at 0 at t.Attack. The
    // keys are in time order as long as the hit lies between 0 and the attack's length.
    AnimationClip attack{"Attack", t.Attack, false, {}, {{t.Hit, "LaunchAttack"}}};
    // Wind up away from the swing, strike at the hit, come back to rest.
    attack.tracks.push_back({"Weapon",
                             TrackProperty::Rotation,
                             "",
                             {{0.0f, {0.0f, 0.0f}},
                              {t.Hit * 0.6f, {-u.Swing * 0.5f, 0.0f}},
                              {t.Hit, {u.Swing, 0.0f}},
                              {t.Attack, {0.0f, 0.0f}}}});
    // Holds the rig at rest height. An attack can interrupt the walk in mid-bob, and without this
    // track the figure could stay raised during the swing.
    attack.tracks.push_back({"Rig", TrackProperty::LocalPosition, "", {{0.0f, {0.0f, 0.0f}}}});
    // The clips are shared and const, so the units of one template play the same data and no unit
    // can alter it for the others.
    return {Animator::Share(std::move(entry)), Animator::Share(std::move(walk)),
            Animator::Share(std::move(attack))};
}

/// Attacks wait until the entry is over.
void AddClips(Animator& animator, const UnitClips& clips) {
    for (const auto& clip : clips)
        animator.AddClip(clip);
    // Both one-shot clips lead back to the walk, so a unit returns to walking without a further
    // request.
    animator.SetOnEnd("Entry", "Walk");
    animator.SetOnEnd("Attack", "Walk");
    // The transitions start from Walk and from Attack, with none from Entry; that is what makes
    // attacks wait. The one from Attack to itself lets a new attack begin while the last swing is
    // still running.
    animator.AddTransition("Walk", "Attack", "Attack");
    animator.AddTransition("Attack", "Attack", "Attack");
}

/// The health bar: a small world canvas above the head with a fast and a slow fill.
NodeHandle AddHealthBar(Scene& scene, Node& root, float y) {
    Node& node = scene.CreateNode("HealthBar", &root);
    node.SetLocalPosition({0.0f, y});
    // The bar is laid out in large units and scaled down: 124 x 22 becomes about 0.52 x 0.09 world
    // units.
    node.SetLocalScale({0.0042f, 0.0042f});
    node.AddComponent<Canvas>(CanvasMode::WorldSpace);
    Image& back = CreateImage(node, {{"Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {124, 22}, {}},
                                     "",
                                     Color::FromRgba8(42, 35, 32),
                                     1.0f,
                                     false});
    // Stretched over the bar with a size of -6, a fill keeps a margin of 3 units on each side, 118
    // x 16 inside the 124 x 22 plate. The slow fill is created first so that the fast one lies
    // over it.
    const RectDef fill{"", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-6, -6}, {}};
    RectDef slowRect = fill, fastRect = fill;
    slowRect.name = "Slow";
    fastRect.name = "Fill";
    Image& slow = CreateImage(back.GetNode(), {slowRect, "", Color::FromRgba8(255, 214, 90), 1.0f, false});
    Image& fast = CreateImage(back.GetNode(), {fastRect, "", Color::FromRgba8(92, 214, 92), 1.0f, false});
    node.AddComponent<HealthBar>(
        HealthBarDef{fast.GetNode().Handle(), slow.GetNode().Handle(), 0.8f, {}, back.GetNode().Handle()});
    return node.Handle();
}

Node& BuildUnit(Scene& scene, Node* parent, const UnitTemplateContent& u, const UnitClips& clips, bool ranged,
                int artifactCount) {
    // The root stands at the feet and carries the rigid body, the sorting group and the entity.
    // Collider, figure and health bar hang below it as separate branches. The clips find their
    // targets by the node names "Rig" and "Weapon", so renaming either node here means changing
    // the tracks too.
    const std::string art = "units/" + u.Template;
    Node& root = scene.CreateNode(u.Template, parent);
    // The damping gives a walking force f a top speed of f / UnitDamping below the rules' limit, so
    // factories can author slow walkers.
    root.AddComponent<Rigidbody>(RigidbodyDef{BodyType::Dynamic, 1.0f, 0.0f, UnitDamping, 0.05f, true});
    root.AddComponent<SortingGroup>();
    root.AddComponent<TargetPoint>();

    // The collider has its own branch beside the model, so the clips that scale and lift the rig
    // do not change the unit's physical shape. It is scaled by 0.25 like the model, so BodySize is
    // authored in model units.
    Node& body = scene.CreateNode("Body", &root);
    body.SetLocalScale({0.25f, 0.25f});
    body.AddComponent<CircleCollider>(u.BodySize);
    body.AddComponent<NoCollisionByFriend>(root.Handle());

    Node& model = scene.CreateNode("Model", &root);
    model.SetLocalScale({0.25f, 0.25f});
    // One node above body, tint and weapon lets the entry and walk clips move the figure as a
    // whole. The model above it holds the 0.25 scale, which the rig's scale keys therefore do not
    // overwrite.
    Node& rig = scene.CreateNode("Rig", &model);
    Node& bodySprite = scene.CreateNode("BodySprite", &rig);
    bodySprite.SetLocalPosition(UnitPx({128, 128}));
    AddSprite(bodySprite, art + "_body", 0);
    Node& tint = scene.CreateNode("TintSprite", &rig);
    tint.SetLocalPosition(UnitPx({128, 128}));
    // The layers are stacked body 0, tint 1, weapon 2. The sorting group on the root keeps these
    // numbers among the unit's own sprites, so they do not compete with those of other units.
    AddSprite(tint, art + "_tint", 1);
    Node& weapon = scene.CreateNode("Weapon", &rig);
    // The weapon node sits on the shoulder and its sprite has no offset, so rotating the node
    // swings the weapon about the middle of its art.
    weapon.SetLocalPosition(UnitPx(u.Shoulder));
    Node& weaponSprite = scene.CreateNode("WeaponSprite", &weapon);
    AddSprite(weaponSprite, art + "_weapon", 2);
    // A child of the weapon, so the point follows the swing, and its pixel is measured in the
    // weapon's art and not in the body's.
    Node& attackPoint = scene.CreateNode("AttackPoint", &weapon);
    attackPoint.SetLocalPosition(WeaponPx(u.AttackPoint));
    AddClips(model.AddComponent<Animator>(), clips);

    // The bar hangs from the unscaled root, so the model's 0.25 has to be applied by hand. A
    // HealthBarY of 40 gives (240 - 40) / Ppu * 0.25 = 50 / Ppu above the feet.
    const NodeHandle bar = AddHealthBar(scene, root, UnitPx({128, u.HealthBarY}).y * 0.25f);

    EntityDef def;
    def._typeEntity = TypeEntity::Own; // each factory authors its own side onto the instances
    def.healthBar = bar;
    def._canvasWorld = bar;
    def._model = model.Handle();
    def._visual = {bodySprite.Handle(), tint.Handle(), weaponSprite.Handle()};
    // Just the tint layer is listed for colour changes, while _visual names the three sprites that
    // make up the figure.
    def._visualColorChange = {tint.Handle()};
    def._attackSound = u.AttackSound;
    def._rigidbody = root.Handle();
    def._sortingLayer = root.Handle();
    def._effectHitIndex = u.HitEffect;
    def._colliderBody = body.Handle();
    // An archer needs a projectile that exists. With 3 artifacts the indices 0 to 2 qualify; -1 or
    // 3 makes the unit a plain Entity even if its type is ranged. The definition is moved in one
    // branch or the other, so it must not be used afterwards.
    if (ranged && u.Projectile >= 0 && u.Projectile < artifactCount)
        root.AddComponent<EntityArcher>(std::move(def), EntityArcherDef{u.Projectile, attackPoint.Handle()});
    else
        root.AddComponent<Entity>(std::move(def));
    return root;
}

// --- 3. castle looks and sceneries --------------------------------------------------------------

Node& BuildCastleLook(Scene& scene, Node* parent, const CastleLook& look, const CastleLooks& shared) {
    // Builds one look as a tree of named parts and lists their handles in CastleVisualData.
    // Positions are in castle units without the layout's scale or mirroring, which belong to the
    // standing castle's model node.
    Node& root = scene.CreateNode(look.Template, parent);
    auto child = [&](const char* name, Vec2 px) -> Node& {
        Node& n = scene.CreateNode(name, &root);
        n.SetLocalPosition(CastlePx(px));
        return n;
    };
    Node& mask = child("SpriteMask", look.Mask);
    mask.AddComponent<SpriteMask>().SetSize(shared.MaskSize / Ppu);
    const std::string art = "castles/" + look.Template;
    AddSprite(child("Background", {256, 384}), art + "_back", 0);
    AddSprite(child("Foreground", {256, 384}), art + "_front", 0);
    std::vector<Vec2> outline;
    for (Vec2 p : look.Outline)
        outline.push_back(CastlePx(p));
    // The pixel (256, 740) is the origin, so the collider node adds no offset to outline points
    // that are already relative to it.
    child("Collider", {256, 740}).AddComponent<PolygonCollider>(std::vector<std::vector<Vec2>>{outline});
    child("TargetPoint", look.TargetPoint);
    child("ColliderWallOne", look.WallOne).AddComponent<BoxCollider>(shared.WallSize / Ppu);
    child("ColliderWallTwo", look.WallTwo).AddComponent<BoxCollider>(shared.WallSize / Ppu);
    child("HealthBarTransform", look.HealthBar);
    Node& exit = child("TriggerExitCastle", look.ExitTrigger);
    exit.SetLocalRotation(look.ExitTriggerRotation);
    auto& visual = root.AddComponent<CastleVisualData>();
    // Finds a part by name and uses the result directly, so the name must be one created above.
    // Renaming a child means renaming it in this list as well.
    auto handle = [&](const char* name) { return root.Find(name)->Handle(); };
    visual.SpriteMask = mask.Handle();
    visual.Background = handle("Background");
    visual.Foreground = handle("Foreground");
    visual.Collider = handle("Collider");
    visual.TargetPoint = handle("TargetPoint");
    visual.ColliderWallOne = handle("ColliderWallOne");
    visual.ColliderWallTwo = handle("ColliderWallTwo");
    visual.HealthBarTransform = handle("HealthBarTransform");
    visual.TriggerExitCastle = exit.Handle();
    return root;
}

/// A backdrop whose bottom edge sits on its parent's origin.
Node& BuildScenery(Scene& scene, Node* parent, const std::string& name, float scale) {
    Node& root = scene.CreateNode(name, parent);
    root.SetLocalScale({scale, scale});
    Node& sprite = scene.CreateNode("Backdrop", &root);
    // Backdrops are taken as 900 pixels high: lifting the centre by 450 / Ppu puts the bottom edge
    // at the origin. The scale is on the root, so the edge stays there at whatever scale the
    // layout gives.
    sprite.SetLocalPosition({0.0f, 900.0f * 0.5f / Ppu});
    AddSprite(sprite, "maps/" + name, SceneryOrder);
    return root;
}

// --- 4. the war factory's objects ---------------------------------------------------------------

Node& BuildArtifact(Scene& scene, Node* parent, const ArtifactTemplate& a) {
    Node& root = scene.CreateNode(a.Template, parent);
    AddSprite(root, a.Sprite, ProjectileOrder, a.Size);
    root.AddComponent<ArtifactEntity>(ArtifactEntityDef{a.MoveType, a.RotateTime, a.Curvature, a.Speed});
    return root;
}

Node& BuildShell(Scene& scene, Node* parent, const SpriteObject& s) {
    Node& root = scene.CreateNode(s.Template, parent);
    AddSprite(root, s.Sprite, ProjectileOrder, s.Size);
    root.AddComponent<Shell>(s.Speed);
    return root;
}

Node& BuildEffect(Scene& scene, Node* parent, const EffectTemplate& e) {
    Node& root = scene.CreateNode(e.Template, parent);
    // The burst has a node of its own below the effect, and EffectEntity is given its handle to
    // reach it.
    Node& burst = scene.CreateNode("Burst", &root);
    burst.AddComponent<ParticleBurst>(BurstDef(e.Burst)).SetSortingOrder(EffectOrder);
    root.AddComponent<EffectEntity>(burst.Handle());
    return root;
}

Node& BuildCoin(Scene& scene, Node* parent, const CoinTemplate& c) {
    Node& root = scene.CreateNode(c.Template, parent);
    // A coin is an interface element and not a world sprite, so it has a rectangle and an image
    // and its size is in canvas units.
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({c.Size, c.Size});
    auto& image = root.AddComponent<Image>();
    image.SetSprite(c.Sprite);
    // Keeps flying coins from catching pointer input meant for the interface beneath them.
    image.SetRaycastTarget(false);
    root.AddComponent<CoinFall>(CoinFallDef{c.Speed, {}, c.CollectedSound, c.InitSound});
    return root;
}

Node& BuildCorpse(Scene& scene, Node* parent, const CorpseTemplate& c) {
    Node& root = scene.CreateNode(c.Template, parent);
    Node& sprite = scene.CreateNode("Visual", &root);
    // The sprite is raised by half its height so that the root marks the ground: a corpse 0.6 high
    // is centred at 0.3 and its lower edge is at 0.
    sprite.SetLocalPosition({0.0f, c.Size.y * 0.5f});
    AddSprite(sprite, c.Sprite, CorpseOrder, c.Size);
    root.AddComponent<InstanceVisualEntity>(InstanceVisualEntityDef{c.DisappearTime, sprite.Handle()});
    return root;
}

} // namespace

// --- 5. registration ----------------------------------------------------------------------------

void RegisterBattleTemplates(Scene& scene, const BattleContent& content, const AuthoredTables& tables) {
    // The builders registered below run later, whenever a template is instantiated. Several hold
    // references or pointers into `content`, which must therefore stay alive and unmoved as long
    // as the scene can instantiate them.
    TemplateRegistry& registry = scene.Templates();
    // A template may serve several ages; it is ranged when its unit is.
    std::map<std::string, bool> ranged;
    for (const EvolveConfig& timeline : tables.TimelineEvolveConfig)
        for (const AgeConfig& age : timeline.AgeConfigs) {
            // A name not seen before starts as false in the map, and |= never turns true back into
            // false. A template used by a melee unit in one age and a ranged one in another is
            // therefore ranged, whichever comes first.
            for (const UnitConfig& unit : age.Units)
                ranged[unit.UnitPrefab] |= unit.UnitType == UnitType::Ranged;
            // An age whose BasePrefab has no look in the content registers no castle template. The
            // captured pointer refers to the look inside `content`, not to a copy.
            if (const CastleLook* look = content.Castles.Find(age.BasePrefab))
                registry.Register(look->Template, [look, &content](Scene& s, Node* parent) -> Node& {
                    return BuildCastleLook(s, parent, *look, content.Castles);
                });
            const float scale = content.Layout.Environment.Scale;
            // Name and scale are captured by value, so this builder does not depend on the tables
            // or on the loop's variables.
            registry.Register(age.MapPrefab, [name = age.MapPrefab, scale](Scene& s, Node* parent) -> Node& {
                return BuildScenery(s, parent, name, scale);
            });
        }
    // Taken once and copied into each unit's builder, where it is the upper limit for the
    // projectile index.
    const int artifacts = static_cast<int>(content.Objects.Artifacts.size());
    for (const UnitTemplateContent& unit : content.Units) {
        // The table pass above has to be finished first. A unit template that no age mentions gets
        // false here and is built as a plain Entity.
        const bool isRanged = ranged[unit.Template];
        // The clips are made once, at registration, and live in the builder, so repeated instances
        // share them. Since `unit` is itself a reference, the capture binds to the element in
        // content.Units and not to a variable that ends with the loop.
        registry.Register(
            unit.Template,
            [&unit, clips = UnitClipsOf(unit), isRanged, artifacts](Scene& s, Node* parent) -> Node& {
                return BuildUnit(s, parent, unit, clips, isRanged, artifacts);
            });
    }
    const SceneryPlacement& dungeon = content.Layout.DungeonEnvironment;
    // The dungeon's backdrop uses the same builder as the ages' maps but brings its own scale.
    registry.Register(dungeon.Template,
                      [name = dungeon.Template, scale = dungeon.Scale](Scene& s, Node* parent) -> Node& {
                          return BuildScenery(s, parent, name, scale);
                      });

    const BattleObjects& o = content.Objects;
    for (const ArtifactTemplate& a : o.Artifacts)
        registry.Register(a.Template,
                          [&a](Scene& s, Node* parent) -> Node& { return BuildArtifact(s, parent, a); });
    for (const EffectTemplate& e : o.Effects)
        registry.Register(e.Template,
                          [&e](Scene& s, Node* parent) -> Node& { return BuildEffect(s, parent, e); });
    // The capture names the member itself, so it refers to the content and stays valid after the
    // local `o` is gone. The shell, coin and corpse below are captured the same way.
    registry.Register(o.EffectDie.Template, [&e = o.EffectDie](Scene& s, Node* parent) -> Node& {
        return BuildEffect(s, parent, e);
    });
    registry.Register(o.Shell.Template, [&shell = o.Shell](Scene& s, Node* parent) -> Node& {
        return BuildShell(s, parent, shell);
    });
    registry.Register(o.CoinFall.Template, [&coin = o.CoinFall](Scene& s, Node* parent) -> Node& {
        return BuildCoin(s, parent, coin);
    });
    registry.Register(o.Corpse.Template, [&corpse = o.Corpse](Scene& s, Node* parent) -> Node& {
        return BuildCorpse(s, parent, corpse);
    });
}

} // namespace lb
