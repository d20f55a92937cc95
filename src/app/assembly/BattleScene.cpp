// The battlefield builder, in sections:
//   1. loading and the driver's authored data (factories, scenarios)
//   2. managers: registry, tables, constants, save game, game speed
//   3. the castles
//   4. the field: camera, physics, canvases, environment, bounds, pass area, points
//   5. Build
#include "app/assembly/BattleScene.h"

#include "app/assembly/BattleTemplates.h"
#include "battle/castles/Castle.h"
#include "battle/core/CanvasWorldSpace.h"
#include "battle/step/Cheating.h"
#include "battle/step/Game.h"
#include "battle/units/AdjustLayerOrder.h"
#include "battle/units/TargetPoint.h"
#include "battle/units/TriggerPassPoint.h"
#include "config/Constant.h"
#include "config/SceneReferences.h"
#include "config/ScriptTableObjectReference.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "save/DataManager.h"

#include <fmt/format.h>

#include <cmath>

namespace lb {

// --- 1. loading and the driver's authored data --------------------------------------------------

std::unique_ptr<BattleSetup> BattleSetup::Load(const std::string& dataFolder, const std::string& artFolder,
                                               std::string& error) {
    // The game's content loads first because the battle loader is handed its Tables. A failure at
    // either stage copies that loader's message into `error` and returns null, so a caller holds
    // either a setup with both contents or none.
    ContentResult game = LoadContent(dataFolder);
    if (!game.content) {
        error = game.error;
        return nullptr;
    }
    BattleContentResult battle = LoadBattleContent(dataFolder, artFolder, game.content->Tables);
    if (!battle.content) {
        error = battle.error;
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not call, hence the plain new. Both
    // contents move into the setup, whose members the registered templates later point into.
    return std::unique_ptr<BattleSetup>(
        new BattleSetup(std::move(*game.content), std::move(*battle.content)));
}

// A linear search by exact name, where the first match wins. The pointer stays valid while more
// factories are added because _factories is a std::list, whose elements do not move. Before Build
// the list is empty, so the result is null.
EntityFactory* BattleSetup::Factory(const std::string& name) {
    for (EntityFactory& f : _factories)
        if (f.Name() == name) return &f;
    return nullptr;
}

// Turns loaded scenarios into the driver's form, replacing factory names by pointers. Build must
// have filled _factories first: a name that Factory does not find is stored as a null pointer in
// its spawn sequence.
std::vector<GameScenario> BattleSetup::MakeScenarios(const std::vector<ScenarioContent>& list) {
    std::vector<GameScenario> scenarios;
    for (const ScenarioContent& s : list) {
        // The initialiser is positional, so its order has to match the fields of GameScenario. The
        // waves start empty and are filled in content order below.
        GameScenario scenario{s.Name, {}, s.Cycles, s.CycleSpeedUp, s.LoopCooldownTime, s.SpawnTime};
        for (const WaveContent& w : s.Waves) {
            EntityWave wave{{}};
            for (const SpawnSequenceContent& q : w.Sequences)
                wave.spawnSequences.push_back({Factory(q.Factory), q.Type, q.Amount, q.Cooldown});
            scenario.waves.push_back(std::move(wave));
        }
        scenarios.push_back(std::move(scenario));
    }
    return scenarios;
}

namespace {

constexpr float Ppu = SpriteRenderer::PixelsPerUnit;
// Castle backs lie above the corpses (-200) and the scenery (-3000) but below the units (about -10
// to 210). Dust at 1000 covers the units, and the world canvas at 3000 lies over projectiles
// (1500) and effects (2000) as well.
constexpr int CastleBackOrder = -100;
constexpr int CastleDustOrder = 1000;
constexpr int WorldCanvasOrder = 3000;

// Converts a castle art pixel to local units. The origin is the middle of the base line, pixel
// (256, 740), and y is flipped because pixels count downwards: (256, 384) becomes (0, 356 / Ppu).
// The castle templates convert the same CastleLook pixels with an equal formula, so the two must
// change together.
Vec2 CastlePx(Vec2 px) {
    return {(px.x - 256.0f) / Ppu, (740.0f - px.y) / Ppu};
}

Node& Child(Scene& scene, Node& parent, const char* name, Vec2 localPosition = {}) {
    Node& n = scene.CreateNode(name, &parent);
    n.SetLocalPosition(localPosition);
    return n;
}

// --- 2. managers --------------------------------------------------------------------------------

SceneReferences& AddManagers(Scene& scene, const GameContent& content, Battlefield& field) {
    Node& refsNode = scene.CreateNode("SceneReferences");
    auto& refs = refsNode.AddComponent<SceneReferences>();
    Node& tablesNode = scene.CreateNode("ScriptTableObjectReference");
    // Assigning through the AuthoredTables reference replaces just that part of the component with
    // the loaded tables and leaves the rest of it as constructed. The colours below are set the
    // same way.
    static_cast<AuthoredTables&>(tablesNode.AddComponent<ScriptTableObjectReference>()) = content.Tables;
    Node& constantNode = scene.CreateNode("Constant");
    static_cast<ConstantColors&>(constantNode.AddComponent<Constant>()) = content.Colors;
    refs.ScriptTableObjectReference = tablesNode.Handle();
    refs.Constant = constantNode.Handle();
    Node& data = scene.CreateNode("DataManager");
    refs.DataManager = data.Handle();
    // Added after the tables, the constants and its own handle are in the registry, because the
    // save game reads its record at this moment.
    data.AddComponent<DataManager>();
    field.DataManager = data.Handle();
    Node& cheating = scene.CreateNode("Cheating");
    cheating.AddComponent<Cheating>();
    field.Cheating = cheating.Handle();
    return refs;
}

// --- 3. the castles -----------------------------------------------------------------------------

/// A castle with every node its fields name, dressed in `look` until the driver applies the age's.
Node& BuildCastle(Scene& scene, const BattleContent& content, TypeCastle type, const CastleLook& look) {
    const BattlefieldLayout& layout = content.Layout;
    const CastleLooks& shared = content.Castles;
    const bool own = type == TypeCastle::OwnCastle;
    Node& root = scene.CreateNode(own ? "OwnCastle" : "EnemyCastle");
    root.SetPosition(own ? layout.OwnCastle : layout.EnemyCastle);
    // The art faces right; the enemy's castle is its mirror image.
    Node& model = Child(scene, root, "Model");
    // The negative x scale flips the whole subtree, so one set of art pixels places the parts of
    // both castles. With a CastleScale of 2, a part at local x 1 lands 2 units right of the own
    // root and 2 units left of the enemy's.
    model.SetLocalScale({own ? layout.CastleScale : -layout.CastleScale, layout.CastleScale});

    Node& visual = Child(scene, model, "Visual");
    // Pixel (256, 384) is the middle of the 512 x 768 castle art, so both layers share one centre
    // and line up with the positions given in art pixels.
    Node& back = Child(scene, visual, "Background", CastlePx({256, 384}));
    auto& backSprite = back.AddComponent<SpriteRenderer>();
    backSprite.SetSprite("castles/" + look.Template + "_back");
    backSprite.SetSortingOrder(CastleBackOrder);
    // The back layer shows just where a sprite mask covers it; the MaskInCastle node below
    // supplies that mask.
    backSprite.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    Node& front = Child(scene, visual, "Foreground", CastlePx({256, 384}));
    auto& frontSprite = front.AddComponent<SpriteRenderer>();
    frontSprite.SetSprite("castles/" + look.Template + "_front");
    // In front of a unit standing in the gate, behind one walking past below it.
    frontSprite.SetSortingOrder(AdjustLayerOrder::Order(root.Position().y - 0.25f));

    Node& mask = Child(scene, model, "MaskInCastle", CastlePx(look.Mask));
    // Sizes in the content are art pixels too. Dividing by Ppu gives castle units, and the model's
    // scale then applies to them as it does to the positions.
    mask.AddComponent<SpriteMask>().SetSize(shared.MaskSize / Ppu);
    std::vector<Vec2> outline;
    for (Vec2 p : look.Outline)
        outline.push_back(CastlePx(p));
    // Pixel (256, 740) converts to (0, 0), so this node sits on the model's origin. The outline
    // points are already relative to that origin; another position here would shift them a second
    // time.
    Node& collider = Child(scene, model, "Collider", CastlePx({256, 740}));
    collider.AddComponent<PolygonCollider>(std::vector<std::vector<Vec2>>{outline});
    Node& wallOne = Child(scene, model, "ColliderWallOne", CastlePx(look.WallOne));
    wallOne.AddComponent<BoxCollider>(shared.WallSize / Ppu);
    Node& wallTwo = Child(scene, model, "ColliderWallTwo", CastlePx(look.WallTwo));
    wallTwo.AddComponent<BoxCollider>(shared.WallSize / Ppu);
    Child(scene, model, "TargetPoint", CastlePx(look.TargetPoint)).AddComponent<TargetPoint>();
    // A bare node that marks a place. Its world position sets the health display's start below,
    // and its handle goes into the castle's definition.
    Node& anchor = Child(scene, model, "HealthBarTransform", CastlePx(look.HealthBar));
    Node& exit = Child(scene, model, "TriggerExitCastle", CastlePx(look.ExitTrigger));
    exit.SetLocalRotation(look.ExitTriggerRotation);
    exit.AddComponent<BoxCollider>(shared.ExitTriggerSize / Ppu, ColliderDef{{}, true});
    // The gate comes from the layout and not from the look, so it does not depend on which look
    // the castle is built with.
    Node& gate = Child(scene, model, "InstantiateTransform", CastlePx(layout.CastleGate));
    ParticleBurstDef dustDef;
    Node& dust = Child(scene, model, "DustDestroy", CastlePx({256, 560}));
    {
        const BurstLook& d = content.Objects.CastleDust;
        // Positional, so the order must follow the fields of ParticleBurstDef. Size holds two
        // separate numbers here: x is the particle's start size and y its end size, as in BurstDef
        // of the templates.
        dustDef = {d.Count,  d.Speed.Min(), d.Speed.Max(), d.Lifetime.Min(), d.Lifetime.Max(),
                   d.Size.x, d.Size.y,      d.Gravity,     d.StartColor,     d.EndColor,
                   d.Sprite, false,         false};
    }
    dust.AddComponent<ParticleBurst>(dustDef).SetSortingOrder(CastleDustOrder);
    // Smoke and dust are separate nodes with the same burst at the same place, because the
    // castle's definition takes a handle for each.
    Node& smoke = Child(scene, model, "SmokeDestroy", CastlePx({256, 560}));
    smoke.AddComponent<ParticleBurst>(dustDef).SetSortingOrder(CastleDustOrder);

    // The health display; on the castle's first frame it moves onto the world-space canvas.
    Node& display = Child(scene, root, "HealthDisplay", anchor.Position() - root.Position());
    // The interface pieces are laid out in large units and shrunk here: the 200 unit wide bar
    // becomes 200 * 0.007 = 1.4 world units.
    display.SetLocalScale({0.007f, 0.007f});
    display.AddComponent<RectTransform>().SetSizeDelta({200, 34});
    Image& bar = CreateImage(display, {{"Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 26}, {0, -8}},
                                       "",
                                       Color::FromRgba8(42, 35, 32),
                                       1.0f,
                                       false});
    // Stretched over its parent with a size of -8, the fill keeps a margin of 4 units on each
    // side: inside the 200 x 26 bar it measures 192 x 18.
    const RectDef inner{"", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-8, -8}, {}};
    RectDef slowRect = inner, fastRect = inner;
    slowRect.name = "SliderHealthSlow";
    fastRect.name = "SliderHealth";
    // Created before the fast bar so that the fast one, the later sibling, lies over it. Swapping
    // the two calls would swap what covers what.
    Image& slow = CreateImage(bar.GetNode(), {slowRect, "", Color::FromRgba8(255, 214, 90), 1.0f, false});
    Image& fast = CreateImage(
        bar.GetNode(),
        {fastRect, "", own ? Color::FromRgba8(92, 170, 250) : Color::FromRgba8(235, 84, 70), 1.0f, false});
    // The figure stands over sky, walls and fighting units: a dark plate keeps it readable on each.
    Image& plate = CreateImage(
        display, {{"TextHealthPlate", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {104, 34}, {0, 22}},
                  "battleui/pill",
                  Color::White(),
                  1.0f,
                  false});
    // The plate starts hidden. The castle receives its handle in _textHealthPlate, and the figure
    // itself is a sibling, so hiding the plate does not hide the text.
    plate.GetNode().SetActive(false);
    Label& text =
        CreateLabel(display, {{"TextHealth", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 30}, {0, 22}},
                              "",
                              26.0f,
                              Color::White()});

    // The definitions are filled once the nodes exist, because they hold handles to them. Some
    // nodes serve several fields: `back` is in _visual, _backgroundVisual and _background, and
    // `mask` in _maskInCastle and _spriteInCastleMask. When a node is replaced, change each of its
    // fields.
    EntityDef entity;
    entity._typeEntity = TypeEntity::Castle;
    entity._model = model.Handle();
    entity._visual = {back.Handle(), front.Handle()};
    CastleDef def;
    def._typeCastle = type;
    def._textHealth = text.GetNode().Handle();
    def._textHealthPlate = plate.GetNode().Handle();
    def._healthPlaceholder = display.Handle();
    def._sliderHealth = fast.GetNode().Handle();
    def._sliderHealthSlow = slow.GetNode().Handle();
    def._speedHealthDown = 0.5f;
    def._maskInCastle = mask.Handle();
    def._visualTransform = visual.Handle();
    def._backgroundVisual = back.Handle();
    def._smokeDestroy = smoke.Handle();
    def._dustDestroy = dust.Handle();
    def._castleDestroySound = "castle_destroy";
    def._spriteInCastleMask = mask.Handle();
    def._background = back.Handle();
    def._foreground = front.Handle();
    def._collider = collider.Handle();
    def._colliderWallOne = wallOne.Handle();
    def._colliderWallTwo = wallTwo.Handle();
    def._healthBarLocalTransform = anchor.Handle();
    def._triggerExitCastle = exit.Handle();
    def.InstantiateTransform = gate.Handle();
    root.AddComponent<Castle>(std::move(entity), def);
    return root;
}

// --- 4. the field -------------------------------------------------------------------------------

/// Four static walls around `r`.
Node& BuildBounds(Scene& scene, const char* name, const BattleRect& r) {
    constexpr float t = 0.5f;
    Node& root = scene.CreateNode(name);
    // The walls stand outside the rectangle with their inner faces on its edges. For Min (-4, -2)
    // and Max (4, 2) the centre is (0, 0) and the size 8 x 4; the top wall is centred at y 2.25,
    // is 0.5 thick and so begins at y 2. Its width is 8 + 2 * 0.5 = 9, which closes the corners.
    const Vec2 c = (r.Min + r.Max) * 0.5f, size = r.Max - r.Min;
    const struct {
        const char* name;
        Vec2 at, size;
    } walls[] = {{"Top", {c.x, r.Max.y + t * 0.5f}, {size.x + 2 * t, t}},
                 {"Bottom", {c.x, r.Min.y - t * 0.5f}, {size.x + 2 * t, t}},
                 {"Left", {r.Min.x - t * 0.5f, c.y}, {t, size.y + 2 * t}},
                 {"Right", {r.Max.x + t * 0.5f, c.y}, {t, size.y + 2 * t}}};
    for (const auto& w : walls) {
        // The walls are children of one root, so switching that root on or off switches the four
        // of them together.
        Node& wall = scene.CreateNode(w.name, &root);
        wall.SetPosition(w.at);
        wall.AddComponent<BoxCollider>(w.size);
    }
    return root;
}

// Makes one node per point and returns the handles in the order of the input, so index i in the
// result is points[i]. An empty list still creates the root and returns no handles.
std::vector<NodeHandle> BuildPoints(Scene& scene, const char* name, const std::vector<Vec2>& points) {
    Node& root = scene.CreateNode(name);
    std::vector<NodeHandle> handles;
    for (size_t i = 0; i < points.size(); ++i) {
        Node& p = scene.CreateNode(fmt::format("Point{}", i), &root);
        p.SetPosition(points[i]);
        handles.push_back(p.Handle());
    }
    return handles;
}

} // namespace

// --- 5. Build -----------------------------------------------------------------------------------

Battlefield BattleSetup::Build(Scene& scene) {
    Battlefield field;
    // A second call returns a Battlefield of default handles and leaves the scene alone. Running
    // the rest again would append the factories a second time and register the templates anew.
    if (_built) return field;
    _built = true;
    const BattlefieldLayout& layout = _battle.Layout;
    // Units walk at a quarter unit a second: nothing can tunnel, and crowds against the castles and
    // the lane's walls step without the continuous sweeps.
    if (!scene.GetSystem<PhysicsWorld>())
        scene.AddSystem<PhysicsWorld>(scene, PhysicsWorldDef{{0.0f, 0.0f}, 8, 3, false});
    // Has to come before the dungeon scenery is instantiated below, which looks its template up by
    // name. The registered builders keep references into _battle, which is why the setup must
    // outlive the scene.
    RegisterBattleTemplates(scene, _battle, _content.Tables);
    SceneReferences& refs = AddManagers(scene, _content, field);

    // The visible width is the distance between the castles.
    Node& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetPosition(layout.CameraPosition);
    auto& camera = cameraNode.AddComponent<Camera>();
    // The orthographic size is half the visible height, so half the castle distance is divided by
    // the aspect ratio. With castles at x -8 and 8 and an aspect of 16:9 this gives 16 / (2 *
    // 1.778) = 4.5.
    camera.SetOrthographicSize(std::fabs(layout.OwnCastle.x - layout.EnemyCastle.x) /
                               (2.0f * Camera::Aspect()));
    camera.SetBackgroundColor(layout.CameraBackground);
    field.Camera = cameraNode.Handle();
    // Set before the bounds, the pass area and the castles add their colliders, so these are
    // created under the battle's layer rules.
    PhysicsWorld::Of(scene).SetCollisionMatrix(layout.Matrix);

    Node& environment = scene.CreateNode("EnvironmentPlaceHolder");
    environment.SetPosition(layout.Environment.Position);
    scene.CreateNode("Ground", &environment); // kept when the ages' sceneries are rebuilt
    Node& dungeonEnvironment = scene.CreateNode("EnvironmentDungeonPlaceHolder");
    dungeonEnvironment.SetPosition(layout.DungeonEnvironment.Position);
    scene.Instantiate(layout.DungeonEnvironment.Template, &dungeonEnvironment);
    // The dungeon scenery and, below, the dungeon bounds start switched off, which leaves the
    // basic field in place. The driver is given the handles of both sets.
    dungeonEnvironment.SetActive(false);
    Node& boundBasic = BuildBounds(scene, "BoundBattleBasic", layout.BoundsBasic);
    Node& boundDungeon = BuildBounds(scene, "BoundBattleDungeon", layout.BoundsDungeon);
    boundDungeon.SetActive(false);
    Node& pass = scene.CreateNode("TriggerPassPoint");
    pass.SetPosition(layout.PassArea.Center);
    pass.AddComponent<BoxCollider>(layout.PassArea.Size, ColliderDef{{}, true});
    pass.AddComponent<TriggerPassPoint>();

    // The content must hold at least one castle look. Both castles wear the first one to begin
    // with.
    const CastleLook& firstLook = _battle.Castles.Looks.front();
    Node& own = BuildCastle(scene, _battle, TypeCastle::OwnCastle, firstLook);
    Node& enemy = BuildCastle(scene, _battle, TypeCastle::EnemyCastle, firstLook);
    field.OwnCastle = own.Handle();
    field.EnemyCastle = enemy.Handle();

    Node& worldCanvas =
        CreateCanvas(scene, "CanvasWorldSpace", CanvasMode::WorldSpace, WorldCanvasOrder).GetNode();
    worldCanvas.AddComponent<CanvasWorldSpace>();
    Node& ui = CreateCanvas(scene, "CanvasUI", CanvasMode::ScreenSpace, 10).GetNode();
    Node& coinParent = CreateRect(ui, RectDef::Fill("CoinFallParent"));
    // Anchored to the top right corner with its right edge 250 units in, which leaves room for the
    // amount. The label starts 12 units right of the icon and is 200 wide, so it ends 38 units
    // before the canvas edge.
    Image& counter = CreateImage(ui, {{"CoinCounter", {1, 1}, {1, 1}, {1, 1}, {72, 72}, {-250, -60}},
                                      _battle.Objects.CoinFall.Sprite,
                                      Color::White(),
                                      1.0f,
                                      false});
    CreateLabel(counter.GetNode(), {{"Amount", {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {200, 64}, {12, 0}},
                                    "0",
                                    52.0f,
                                    Color::White(),
                                    TextAlign::Left});
    // The registry gets these two handles here and not in AddManagers, because the canvas and the
    // coin parent did not exist then.
    refs.CanvasUI = ui.Handle();
    refs.CoinFallParent = coinParent.Handle();
    field.CanvasUI = ui.Handle();
    field.CoinFallParent = coinParent.Handle();
    field.CoinCounter = counter.GetNode().Handle();

    for (const FactoryContent& f : _battle.Factories) {
        // The reference remains valid while later factories are added, since the container is a
        // list; scenarios and the driver keep pointers to these elements.
        EntityFactory& factory = _factories.emplace_back(scene, f.Name);
        // The scenarios' factories make the enemy's units; they walk to the enemy's waypoints.
        factory.side = f.Name == _battle.OwnFactory ? TypeEntity::Own : TypeEntity::Enemy;
        // Pairs each of the factory's configurations with its loaded counterpart, so one loop
        // copies scale and speed for the three sizes.
        const std::pair<EntityFactory::EnemyConfig*, const FactoryKind*> kinds[] = {
            {&factory.small, &f.Small}, {&factory.medium, &f.Medium}, {&factory.large, &f.Large}};
        for (const auto& [config, kind] : kinds) {
            config->scale = kind->Scale;
            config->speed = kind->Speed;
        }
    }
    const BattleObjects& o = _battle.Objects;
    // Positional: the two empty lists are the artifact and effect prefabs, filled below from the
    // content. They keep the content's order, and BuildUnit checks a unit's Projectile index
    // against the number of artifacts.
    WarFactoryDef war{o.Shell.Template, {}, {}, o.EffectDie.Template, o.CoinFall.Template, o.Corpse.Template};
    for (const ArtifactTemplate& a : o.Artifacts)
        war.artifactEntityPrefabs.push_back(a.Template);
    for (const EffectTemplate& e : o.Effects)
        war.effectEntityPrefabs.push_back(e.Template);
    _warFactory = std::make_unique<WarFactory>(scene, "WarFactory", std::move(war));
    // Must follow the factory loop, because MakeScenarios looks the factories up by name and would
    // store null pointers before it.
    _scenarios = MakeScenarios(_battle.Normal);
    _dungeonScenarios = MakeScenarios(_battle.Dungeon);

    GameDef def;
    def.OwnCastle = own.Handle();
    def.EnemyCastle = enemy.Handle();
    def._scenario = _scenarios;
    def._scenarioDungeon = _dungeonScenarios;
    def._randomInitPositionOwn = BuildPoints(scene, "RandomInitPositionOwn", layout.WaypointsOwn);
    def._randomInitPositionEnemy = BuildPoints(scene, "RandomInitPositionEnemy", layout.WaypointsEnemy);
    def._randomInstantiatePositionEnemy =
        BuildPoints(scene, "RandomInstantiatePositionEnemy", layout.DungeonSpawnPoints);
    // Null when no factory in the content carries the OwnFactory name. The same name decides above
    // which factory makes the player's side.
    def._ownEntityFactory = Factory(_battle.OwnFactory);
    def._warFactory = _warFactory.get();
    def._environmentPlaceHolder = environment.Handle();
    def._environmentDungeonPlaceHolder = dungeonEnvironment.Handle();
    def._boundBattleBasic = boundBasic.Handle();
    def._boundBattleDungeon = boundDungeon.Handle();
    Node& game = scene.CreateNode("Game");
    // The driver is added last, when the castles, points, bounds, factories and scenarios its
    // definition refers to exist.
    game.AddComponent<Game>(std::move(def));
    field.Game = game.Handle();
    return field;
}

} // namespace lb
