// Battle content loading, in sections:
//   1. reading helpers: typed fields with the path of the field for the error line
//   2. one parser per file
//   3. checks against the timelines and the art folder
//   4. LoadBattleContent
#include "battle/waves/BattleContent.h"

#include "config/ContentReader.h"
#include "config/ScriptTableObjectReference.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <utility>

namespace lb {

// Returns the first match, and ParseCastleLooks rejects repeated names, so at most one parsed look
// fits. The pointer leads into Looks and is good only while that list is neither changed nor
// destroyed.
const CastleLook* CastleLooks::Find(const std::string& templateName) const {
    for (const CastleLook& look : Looks)
        if (look.Template == templateName) return &look;
    return nullptr;
}

// Same lookup and pointer lifetime as CastleLooks::Find. Null means no entry, which
// CheckAgainstTimelines turns into a fault for a unit that a timeline names.
const UnitTemplateContent* BattleContent::FindUnit(const std::string& templateName) const {
    for (const UnitTemplateContent& unit : Units)
        if (unit.Template == templateName) return &unit;
    return nullptr;
}

namespace {

using nlohmann::json;

// --- 1. reading helpers ------------------------------------------------------------------------

using content_reader::Fail;
using content_reader::Index;
using content_reader::Obj;
using content_reader::ParseFile;

// Battle files have always called a number beyond 32 bits "expected a whole number" (the other
// content files say "out of range"); kept so their messages stay as they are.
int WholeNumber(Obj& o, std::string_view name) {
    const json& v = o.Get(name);
    // The type test comes first, so 3.0 is a fault just like text. The range is compared in 64
    // bits before narrowing, so 2147483648 is reported instead of turning into a negative int.
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        Fail(o.PathOf(name), "expected a whole number");
    return v.get<int>();
}
int WholeNumber(Obj& o, std::string_view name, int fallback) {
    // The fallback covers only an absent field; one that is present goes through the full check.
    return o.Has(name) ? WholeNumber(o, name) : fallback;
}

FloatRange Range(Obj& o, std::string_view name) {
    const Vec2 v = o.Point(name);
    // Equal values pass and give a fixed range: 2 and 2 are accepted, 3 and 2 are a fault. Callers
    // that need positive values can therefore test Min alone.
    if (v.y < v.x) Fail(o.PathOf(name), "the second value must not be below the first");
    return FloatRange(v.x, v.y);
}

std::vector<Vec2> Points(Obj& o, std::string_view name, size_t atLeast) {
    const json& list = o.List(name, atLeast);
    std::vector<Vec2> points;
    for (size_t i = 0; i < list.size(); ++i)
        points.push_back(Obj::PointAt(list[i], Index(o.PathOf(name), i)));
    return points;
}

/// Names that key a list are unique: the second use of `name` in `field` is the fault.
template <typename List, typename Key>
void RequireUnlisted(const List& list, Key key, const std::string& name, const Obj& o,
                     std::string_view field) {
    // Must run before the new entry is appended, or the entry would match itself. The key function
    // lets one check serve looks, factories and units.
    for (const auto& item : list)
        if (key(item) == name) Fail(o.PathOf(field), fmt::format("'{}' is listed twice", name));
}

constexpr std::pair<std::string_view, EnemyType> EnemyTypeNames[] = {
    {"Small", EnemyType::Small}, {"Medium", EnemyType::Medium}, {"Large", EnemyType::Large}};
constexpr std::pair<std::string_view, MoveType> MoveTypeNames[] = {{"Curve", MoveType::Curve},
                                                                   {"Linear", MoveType::Linear},
                                                                   {"Cut", MoveType::Cut},
                                                                   {"LinearRotate", MoveType::LinearRotate}};

// --- 2. one parser per file ---------------------------------------------------------------------

BattleRect ParseRect(const json& j, const std::string& path) {
    Obj o(j, path);
    BattleRect r{o.Point("Min"), o.Point("Max")};
    // Touching edges fail as well: Min (0, 0) with Max (5, 0) has no height and is a fault.
    if (!(r.Max.x > r.Min.x && r.Max.y > r.Min.y)) Fail(path, "Max must lie above and right of Min");
    return r;
}

SceneryPlacement ParsePlacement(const json& j, const std::string& path, bool named) {
    Obj o(j, path);
    SceneryPlacement p;
    // Environment is read without a name and leaves Template at its default; DungeonEnvironment
    // names its map, whose art CheckAgainstTimelines looks for.
    if (named) p.Template = o.Name("Template");
    p.Position = o.Point("Position");
    p.Scale = o.Positive("Scale");
    return p;
}

// Reads the layout and checks the relations between its fields as they become available. The code
// counts on Fail not returning: the first fault ends the parse, and later lines rely on earlier
// checks, as with the size of PassArea before its half is used.
BattlefieldLayout ParseBattlefield(const json& doc) {
    Obj o(doc, "");
    BattlefieldLayout l;
    {
        Obj camera(o.Get("Camera"), "Camera");
        l.CameraPosition = camera.Point("Position");
        l.CameraBackground = camera.Colour("BackgroundColor");
    }
    l.CastleScale = o.Positive("CastleScale");
    // A castle drawn beyond this covers the battlefield many times over and breaks its physics shapes.
    if (l.CastleScale > 100.0f) Fail(o.PathOf("CastleScale"), "must be at most 100");
    l.OwnCastle = o.Point("OwnCastle");
    l.EnemyCastle = o.Point("EnemyCastle");
    // The camera fit divides by their distance.
    if (std::fabs(l.EnemyCastle.x - l.OwnCastle.x) < 0.5f)
        Fail("EnemyCastle", "must stand apart from OwnCastle");
    l.CastleGate = o.Point("CastleGate");
    l.WaypointsOwn = Points(o, "WaypointsOwn", 1);
    l.WaypointsEnemy = Points(o, "WaypointsEnemy", 1);
    l.DungeonSpawnPoints = Points(o, "DungeonSpawnPoints", 1);
    {
        Obj pass(o.Get("PassArea"), "PassArea");
        l.PassArea.Center = pass.Point("Center");
        l.PassArea.Size = pass.Point("Size");
        if (!(l.PassArea.Size.x > 0 && l.PassArea.Size.y > 0))
            Fail("PassArea.Size", "must be greater than 0");
    }
    // A unit heads for its waypoint until it has crossed the pass area; a waypoint outside the area
    // would keep a unit far from its target waiting there. Both sides may draw from either list (the
    // list follows the template's authored side), so every waypoint must lie in the area.
    const Vec2 half = l.PassArea.Size * 0.5f;
    // Edges count as inside. With Center (1, 0) and Size (4, 2), half is (2, 1), so x may run from
    // -1 to 3 and y from -1 to 1.
    auto inPass = [&](Vec2 p) {
        return std::fabs(p.x - l.PassArea.Center.x) <= half.x &&
               std::fabs(p.y - l.PassArea.Center.y) <= half.y;
    };
    for (const char* list : {"WaypointsOwn", "WaypointsEnemy"}) {
        const auto& points = std::string_view(list) == "WaypointsOwn" ? l.WaypointsOwn : l.WaypointsEnemy;
        for (size_t i = 0; i < points.size(); ++i)
            if (!inPass(points[i])) Fail(Index(list, i), "must lie inside PassArea");
    }
    l.BoundsBasic = ParseRect(o.Get("BoundsBasic"), "BoundsBasic");
    l.BoundsDungeon = ParseRect(o.Get("BoundsDungeon"), "BoundsDungeon");
    l.Environment = ParsePlacement(o.Get("Environment"), "Environment", false);
    l.DungeonEnvironment = ParsePlacement(o.Get("DungeonEnvironment"), "DungeonEnvironment", true);
    std::string error;
    // The result may be empty, so it is dereferenced only after the test; error then supplies the
    // reason for the message.
    const auto matrix = CollisionMatrix::FromJson(o.Get("CollisionMatrix"), error);
    if (!matrix) Fail("CollisionMatrix", error);
    l.Matrix = *matrix;
    return l;
}

// Reads the sizes shared by the castles first, then one look per castle template. A look is built
// completely before it joins the list, and its duplicate check sees only earlier looks.
CastleLooks ParseCastleLooks(const json& doc) {
    Obj o(doc, "");
    CastleLooks c;
    c.WallSize = o.Point("WallSize");
    c.ExitTriggerSize = o.Point("ExitTriggerSize");
    c.MaskSize = o.Point("MaskSize");
    const json& list = o.List("CastleLooks", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        Obj e(list[i], Index("CastleLooks", i));
        CastleLook look;
        look.Template = e.Name("Template");
        look.Outline = Points(e, "Outline", 3);
        look.TargetPoint = e.Point("TargetPoint");
        look.HealthBar = e.Point("HealthBar");
        look.WallOne = e.Point("WallOne");
        look.WallTwo = e.Point("WallTwo");
        {
            Obj exit(e.Get("ExitTrigger"), e.PathOf("ExitTrigger"));
            look.ExitTrigger = exit.Point("Position");
            look.ExitTriggerRotation = exit.Float("Rotation", 0.0f);
        }
        look.Mask = e.Point("Mask");
        RequireUnlisted(
            c.Looks, [](const CastleLook& l) { return l.Template; }, look.Template, e, "Template");
        c.Looks.push_back(std::move(look));
    }
    return c;
}

// Works on an object the caller has already opened, so the burst fields can sit beside Template in
// an effect or stand alone in CastleDust.
BurstLook ParseBurst(Obj& o) {
    BurstLook b;
    b.Sprite = o.Name("Sprite");
    b.Count = WholeNumber(o, "Count");
    if (b.Count < 1) Fail(o.PathOf("Count"), "must be at least 1");
    b.Speed = Range(o, "Speed");
    b.Lifetime = Range(o, "Lifetime");
    // Testing the lower end is enough, since Range has made sure that the upper end is not below
    // it.
    if (!(b.Lifetime.Min() > 0.0f)) Fail(o.PathOf("Lifetime"), "must be greater than 0");
    b.Size = o.Point("Size");
    b.Gravity = o.Point("Gravity");
    b.StartColor = o.Colour("StartColor");
    b.EndColor = o.Colour("EndColor");
    return b;
}

EffectTemplate ParseEffect(const json& j, const std::string& path) {
    Obj o(j, path);
    EffectTemplate e;
    e.Template = o.Name("Template");
    e.Burst = ParseBurst(o);
    return e;
}

// Reads the shell, projectiles, effects, dust, coin and corpse from one file. Artifacts and
// Effects keep file order because units refer to them by position, so inserting an entry in the
// middle shifts what later indices in the units file point to.
BattleObjects ParseObjects(const json& doc) {
    Obj o(doc, "");
    BattleObjects b;
    {
        Obj s(o.Get("Shell"), "Shell");
        // Filled by position, so this order must match the struct. Braces evaluate from left to
        // right, so the first bad field in this order is the one reported.
        b.Shell = {s.Name("Template"), s.Name("Sprite"), s.Point("Size"), s.Positive("Speed")};
    }
    const json& artifacts = o.List("Artifacts", 1);
    for (size_t i = 0; i < artifacts.size(); ++i) {
        Obj a(artifacts[i], Index("Artifacts", i));
        ArtifactTemplate t;
        t.Template = a.Name("Template");
        t.Sprite = a.Name("Sprite");
        t.Size = a.Point("Size");
        t.MoveType = a.Enum("MoveType", MoveTypeNames);
        t.Speed = a.Positive("Speed");
        // A curve of 0 has no arc (it divides by k); a spin of 0 s never turns.
        t.Curvature = a.Float("Curvature", t.Curvature);
        // An omitted Curvature keeps the struct's default. Zero is a fault only for Curve; other
        // move types may hold it.
        if (t.MoveType == MoveType::Curve && t.Curvature == 0.0f)
            Fail(a.PathOf("Curvature"), "must not be 0");
        // Unlike Curvature, this is checked whatever the MoveType is.
        t.RotateTime = a.Float("RotateTime", t.RotateTime);
        if (!(t.RotateTime > 0.0f)) Fail(a.PathOf("RotateTime"), "must be greater than 0");
        b.Artifacts.push_back(std::move(t));
    }
    const json& effects = o.List("Effects", 1);
    for (size_t i = 0; i < effects.size(); ++i)
        b.Effects.push_back(ParseEffect(effects[i], Index("Effects", i)));
    b.EffectDie = ParseEffect(o.Get("EffectDie"), "EffectDie");
    {
        Obj d(o.Get("CastleDust"), "CastleDust");
        b.CastleDust = ParseBurst(d);
    }
    {
        Obj c(o.Get("CoinFall"), "CoinFall");
        b.CoinFall.Template = c.Name("Template");
        b.CoinFall.Sprite = c.Name("Sprite");
        b.CoinFall.Size = c.Positive("Size");
        b.CoinFall.Speed = c.Positive("Speed");
        b.CoinFall.InitSound = c.Text("InitSound", "");
        b.CoinFall.CollectedSound = c.Text("CollectedSound", "");
    }
    {
        Obj c(o.Get("Corpse"), "Corpse");
        b.Corpse.Template = c.Name("Template");
        b.Corpse.Sprite = c.Name("Sprite");
        b.Corpse.Size = c.Point("Size");
        b.Corpse.DisappearTime = c.Positive("DisappearTime");
    }
    return b;
}

// Opens the nested object with the full path of its parent, so a fault in one size of one factory
// can be located. Speed must be positive at its lower end, which covers the whole range.
FactoryKind ParseKind(Obj& o, std::string_view name) {
    Obj k(o.Get(name), o.PathOf(name));
    FactoryKind kind;
    kind.Scale = Range(k, "Scale");
    kind.Speed = Range(k, "Speed");
    if (!(kind.Speed.Min() > 0.0f)) Fail(k.PathOf("Speed"), "must be greater than 0");
    return kind;
}

std::pair<std::vector<FactoryContent>, std::string> ParseFactories(const json& doc) {
    Obj o(doc, "");
    std::vector<FactoryContent> factories;
    const json& list = o.List("Factories", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        Obj f(list[i], Index("Factories", i));
        FactoryContent c;
        c.Name = f.Name("Name");
        RequireUnlisted(
            factories, [](const FactoryContent& x) { return x.Name; }, c.Name, f, "Name");
        c.Small = ParseKind(f, "Small");
        c.Medium = ParseKind(f, "Medium");
        c.Large = ParseKind(f, "Large");
        factories.push_back(std::move(c));
    }
    // Read after the list is complete, because the name must belong to one of its entries.
    std::string own = o.Name("OwnFactory");
    bool known = false;
    for (const FactoryContent& f : factories)
        known = known || f.Name == own;
    if (!known) Fail("OwnFactory", fmt::format("'{}' is not one of Factories", own));
    return {std::move(factories), std::move(own)};
}

// Walks scenarios, waves and sequences as three nested loops, each building its element fully
// before moving it into the parent. The factories are passed in to check names, so they must have
// been parsed already. Normal and Dungeon both go through here and differ in field name and least
// length.
std::vector<ScenarioContent> ParseScenarioList(Obj& o, std::string_view name, size_t atLeast,
                                               const std::vector<FactoryContent>& factories) {
    const json& list = o.List(name, atLeast);
    std::vector<ScenarioContent> scenarios;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = Index(o.PathOf(name), i);
        Obj s(list[i], path);
        ScenarioContent c;
        c.Name = s.Text("Name", "");
        c.SpawnTime = s.Float("SpawnTime");
        c.LoopCooldownTime = s.Float("LoopCooldownTime");
        if (c.SpawnTime < 0.0f) Fail(s.PathOf("SpawnTime"), "must not be negative");
        if (c.LoopCooldownTime < 0.0f) Fail(s.PathOf("LoopCooldownTime"), "must not be negative");
        c.Cycles = WholeNumber(s, "Cycles", c.Cycles);
        c.CycleSpeedUp = s.Float("CycleSpeedUp", c.CycleSpeedUp);
        const json& waves = s.List("Waves", 1);
        for (size_t w = 0; w < waves.size(); ++w) {
            Obj wave(waves[w], Index(s.PathOf("Waves"), w));
            WaveContent wc;
            const json& sequences = wave.List("Sequences", 1);
            for (size_t q = 0; q < sequences.size(); ++q) {
                Obj seq(sequences[q], Index(wave.PathOf("Sequences"), q));
                SpawnSequenceContent sc;
                sc.Factory = seq.Name("Factory");
                bool known = false;
                for (const FactoryContent& f : factories)
                    known = known || f.Name == sc.Factory;
                if (!known)
                    Fail(seq.PathOf("Factory"),
                         fmt::format("'{}' is not a factory of factories.json", sc.Factory));
                sc.Type = seq.Enum("Type", EnemyTypeNames);
                sc.Amount = WholeNumber(seq, "Amount");
                // An amount of 0 passes, so a sequence can be authored that asks for no units.
                if (sc.Amount < 0) Fail(seq.PathOf("Amount"), "must not be negative");
                // A cooldown of 0 would spawn without end in one frame.
                sc.Cooldown = seq.Positive("Cooldown");
                wc.Sequences.push_back(std::move(sc));
            }
            c.Waves.push_back(std::move(wc));
        }
        scenarios.push_back(std::move(c));
    }
    return scenarios;
}

// Checks each unit on its own terms; the upper limits of its indices and the match with the
// timelines need other files and wait for CheckAgainstTimelines.
std::vector<UnitTemplateContent> ParseUnits(const json& doc) {
    Obj o(doc, "");
    std::vector<UnitTemplateContent> units;
    const json& list = o.List("Units", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        Obj u(list[i], Index("Units", i));
        UnitTemplateContent c;
        c.Template = u.Name("Template");
        RequireUnlisted(
            units, [](const UnitTemplateContent& x) { return x.Template; }, c.Template, u, "Template");
        c.BodySize = u.Positive("BodySize");
        c.Shoulder = u.Point("Shoulder");
        c.HealthBarY = u.Float("HealthBarY");
        // -1 stands for no projectile. The upper limit is unknown here, since the artifacts live
        // in another file.
        c.Projectile = WholeNumber(u, "Projectile", -1);
        if (u.Has("AttackPoint")) c.AttackPoint = u.Point("AttackPoint");
        c.HitEffect = WholeNumber(u, "HitEffect", -1);
        c.Swing = u.Float("Swing");
        c.AttackSound = u.Text("AttackSound", "");
        Obj t(u.Get("Timing"), u.PathOf("Timing"));
        c.Timing.Entry = t.Positive("Entry");
        c.Timing.Walk = t.Positive("Walk");
        c.Timing.Attack = t.Positive("Attack");
        c.Timing.Hit = t.Positive("Hit");
        // Equality fails too: with Attack 0.6, a Hit of 0.6 is a fault and 0.5 passes.
        if (!(c.Timing.Hit < c.Timing.Attack)) Fail(t.PathOf("Hit"), "must come before the end of Attack");
        units.push_back(std::move(c));
    }
    return units;
}

// --- 3. checks against the timelines and the art ------------------------------------------------

class Checks {
public:
    Checks(const std::string& dataFolder, const std::string& artFolder)
        : _data(dataFolder), _art(artFolder) {}

    /// The SVG `sprite` (a catalog name: path below the art folder) exists; else a fault on `file`.
    void Art(const std::string& sprite, const char* file, const std::string& path) const {
        const std::string svg = fmt::format("{}/{}.svg", _art, sprite);
        if (!std::filesystem::is_regular_file(svg))
            Throw(file, path, fmt::format("the art file {} does not exist", svg));
    }
    // Joins folder, file, path and reason into one line and throws the type LoadBattleContent
    // catches. Because it does not return, callers can use a looked-up pointer right after the
    // null test.
    [[noreturn]] void Throw(const char* file, const std::string& path, const std::string& reason) const {
        throw std::runtime_error(fmt::format("{}/{}: {}: {}", _data, file, path, reason));
    }

private:
    std::string _data;
    std::string _art;
};

// Compares the parsed files with each other, the timelines and the art folder, so it runs after
// the content files are read. It has three stages: the indices of each unit, then each age of each
// timeline with its castle, map and units, and last the art of the battle objects and the dungeon
// map. The first fault throws and ends the check.
void CheckAgainstTimelines(const BattleContent& c, const AuthoredTables& tables, const Checks& checks) {
    namespace f = battle_files;
    constexpr const char* Timelines = "timelines.json";
    // Converted to int because the indices are signed: compared with a size_t, -1 would become a
    // huge number and be reported as out of range.
    const int artifacts = static_cast<int>(c.Objects.Artifacts.size());
    const int effects = static_cast<int>(c.Objects.Effects.size());
    for (size_t i = 0; i < c.Units.size(); ++i) {
        const UnitTemplateContent& u = c.Units[i];
        const std::string path = Index("Units", i);
        // With three artifacts, 0 to 2 pass and 3 is a fault. Negative values pass here and mean
        // no projectile, which is rejected further down only for ranged units.
        if (u.Projectile >= artifacts)
            checks.Throw(f::UnitTemplates, path + ".Projectile", "is not an index of Artifacts");
        if (u.HitEffect < -1 || u.HitEffect >= effects)
            checks.Throw(f::UnitTemplates, path + ".HitEffect", "is not an index of Effects (or -1)");
    }
    for (size_t t = 0; t < tables.TimelineEvolveConfig.size(); ++t) {
        const auto& ages = tables.TimelineEvolveConfig[t].AgeConfigs;
        for (size_t a = 0; a < ages.size(); ++a) {
            const std::string agePath = fmt::format("TimelineEvolveConfig[{}].AgeConfigs[{}]", t, a);
            const AgeConfig& age = ages[a];
            // The name comes from the timelines but the gap is in the castle looks, so the fault
            // is filed there and its message gives the timeline path.
            if (!c.Castles.Find(age.BasePrefab))
                checks.Throw(f::CastleLooks, "CastleLooks",
                             fmt::format("no look for '{}' ({}.BasePrefab of {})", age.BasePrefab, agePath,
                                         Timelines));
            checks.Art("castles/" + age.BasePrefab + "_back", Timelines, agePath + ".BasePrefab");
            checks.Art("castles/" + age.BasePrefab + "_front", Timelines, agePath + ".BasePrefab");
            checks.Art("maps/" + age.MapPrefab, Timelines, agePath + ".MapPrefab");
            for (size_t s = 0; s < age.Units.size(); ++s) {
                const UnitConfig& unit = age.Units[s];
                const std::string unitPath = fmt::format("{}.Units[{}]", agePath, s);
                const UnitTemplateContent* params = c.FindUnit(unit.UnitPrefab);
                if (!params)
                    checks.Throw(f::UnitTemplates, "Units",
                                 fmt::format("no entry for '{}' ({}.UnitPrefab of {})", unit.UnitPrefab,
                                             unitPath, Timelines));
                const std::string where = fmt::format("the entry of '{}'", unit.UnitPrefab);
                // The need depends on the timeline's UnitType, so ParseUnits cannot test it. A
                // ranged unit may lack a HitEffect, and a melee unit may lack a Projectile.
                if (unit.UnitType == UnitType::Ranged && params->Projectile < 0)
                    checks.Throw(f::UnitTemplates, where, "a ranged unit needs a Projectile");
                if (unit.UnitType != UnitType::Ranged && params->HitEffect < 0)
                    checks.Throw(f::UnitTemplates, where, "a melee unit needs a HitEffect");
                // The hit must land before the next attack can begin (the shortest is the buffed one).
                const float shortest = unit.AttackDuration * std::min(1.0f, age.BuffOwnEntity);
                if (!(params->Timing.Hit < shortest))
                    checks.Throw(
                        f::UnitTemplates, where + ".Timing.Hit",
                        fmt::format("must come before the unit's shortest attack time {}", shortest));
                for (const char* layer : {"_body", "_tint", "_weapon"})
                    checks.Art("units/" + unit.UnitPrefab + layer, Timelines, unitPath + ".UnitPrefab");
            }
        }
    }
    // These names come from the content files, not the timelines, so they are checked once,
    // outside the loops.
    const BattleObjects& o = c.Objects;
    checks.Art(o.Shell.Sprite, f::BattleObjects, "Shell.Sprite");
    for (size_t i = 0; i < o.Artifacts.size(); ++i)
        checks.Art(o.Artifacts[i].Sprite, f::BattleObjects, Index("Artifacts", i) + ".Sprite");
    for (size_t i = 0; i < o.Effects.size(); ++i)
        checks.Art(o.Effects[i].Burst.Sprite, f::BattleObjects, Index("Effects", i) + ".Sprite");
    checks.Art(o.EffectDie.Burst.Sprite, f::BattleObjects, "EffectDie.Sprite");
    checks.Art(o.CastleDust.Sprite, f::BattleObjects, "CastleDust.Sprite");
    checks.Art(o.CoinFall.Sprite, f::BattleObjects, "CoinFall.Sprite");
    checks.Art(o.Corpse.Sprite, f::BattleObjects, "Corpse.Sprite");
    checks.Art("maps/" + c.Layout.DungeonEnvironment.Template, f::Battlefield, "DungeonEnvironment.Template");
}

} // namespace

// --- 4. loading ---------------------------------------------------------------------------------

BattleContentResult LoadBattleContent(const std::string& dataFolder, const std::string& artFolder,
                                      const AuthoredTables& tables) {
    namespace f = battle_files;
    // Everything is parsed into a local value and moved into the result only after the last check,
    // so a failure fills error and leaves no half-read data in content.
    BattleContentResult result;
    try {
        BattleContent c;
        c.Layout = ParseFile(dataFolder, f::Battlefield, ParseBattlefield);
        c.Castles = ParseFile(dataFolder, f::CastleLooks, ParseCastleLooks);
        c.Objects = ParseFile(dataFolder, f::BattleObjects, ParseObjects);
        // Must come before the scenarios, whose sequences are checked against these names.
        std::tie(c.Factories, c.OwnFactory) = ParseFile(dataFolder, f::Factories, ParseFactories);
        // The parser fills two fields through its captures, so the 0 it returns is not used.
        ParseFile(dataFolder, f::Scenarios, [&](const json& doc) {
            Obj o(doc, "");
            c.Normal = ParseScenarioList(o, "Normal", 3, c.Factories);
            // The dungeon uses the index the battle screen chose for the normal battle.
            c.Dungeon = ParseScenarioList(o, "Dungeon", c.Normal.size(), c.Factories);
            return 0;
        });
        c.Units = ParseFile(dataFolder, f::UnitTemplates, ParseUnits);
        CheckAgainstTimelines(c, tables, Checks(dataFolder, artFolder));
        result.content = std::move(c);
    } catch (const std::runtime_error& e) {
        // Only runtime_error and types derived from it become an error text; other exceptions
        // leave this function.
        result.error = e.what();
    }
    return result;
}

} // namespace lb
