// Battle content loading, in sections:
//   1. reading helpers: typed fields with the path of the field for the error line
//   2. one parser per file
//   3. checks against the timelines and the art folder
//   4. LoadBattleContent
#include "battle/BattleContent.h"

#include "config/ScriptTableObjectReference.h"
#include "platform/AtomicFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <set>
#include <utility>

namespace lb {

// Compares exact names from the front and gives null when nothing matches. The pointer leads into
// Looks, so adding a look can leave it dangling. ParseCastleLooks calls this before each push to
// keep the names unique.
const CastleLook* CastleLooks::Find(const std::string& templateName) const {
    for (const CastleLook& look : Looks)
        if (look.Template == templateName) return &look;
    return nullptr;
}

// Works like CastleLooks::Find: null for an unknown name, otherwise a pointer into Units that
// stays valid only while that vector is unchanged. ParseUnits refuses duplicates, so at most one
// entry can match.
const UnitTemplateContent* BattleContent::FindUnit(const std::string& templateName) const {
    for (const UnitTemplateContent& unit : Units)
        if (unit.Template == templateName) return &unit;
    return nullptr;
}

namespace {

using nlohmann::json;

// --- 1. reading helpers ------------------------------------------------------------------------

struct Fault {
    std::string file; // empty: the file being parsed
    // Where the field sits inside the document, such as "Units[2].Timing.Hit"; ParseFile puts the
    // file's path in front of it.
    std::string path;
    std::string reason;
};

// Fault is not a std::exception, and only ParseFile catches it, so this may be called only from
// code that runs inside a ParseFile call. Being noreturn, it also lets Obj::Enum end without a
// return value.
[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw Fault{{}, path, reason};
}

// An empty path stands for the top level and adds no dot: ("", "Units") gives "Units", while
// ("Units[2]", "Timing") gives "Units[2].Timing".
std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}
std::string At(const std::string& path, size_t i) {
    return fmt::format("{}[{}]", path, i);
}

/// An object read by name; members never read are reported as unknown, so a misspelt field is caught.
class Obj {
public:
    // Keeps a reference to the JSON, not a copy, so the document must outlive the object. When
    // this throws, the destructor does not run, because construction never finished.
    Obj(const json& j, std::string path) : _j(j), _path(std::move(path)) {
        if (!j.is_object()) Fail(_path.empty() ? "(top level)" : _path, "expected an object");
    }
    // Destructors are noexcept by default, and a throw from one would end the program, hence
    // noexcept(false). During unwinding from another fault the check is skipped: a second
    // exception would also terminate, and the first fault is the one worth reporting.
    ~Obj() noexcept(false) {
        if (std::uncaught_exceptions() > 0) return;
        for (const auto& [key, _] : _j.items())
            if (!_read.contains(key)) Fail(Join(_path, key), "unknown field");
    }
    // A copy would carry its own set of read names and run its own check when destroyed, reporting
    // fields that were read later through the original.
    Obj(const Obj&) = delete;

    std::string PathOf(std::string_view name) const { return Join(_path, name); }
    // Does not mark the field as read. A caller that finds an optional field present must still
    // read it through a getter, or the destructor reports it as unknown.
    bool Has(std::string_view name) const { return _j.contains(name); }
    // Every getter goes through here, which is what marks a field as known. The reference points
    // into the document and stays valid after this Obj is gone.
    const json& Get(std::string_view name) {
        _read.insert(std::string(name));
        const auto it = _j.find(name);
        if (it == _j.end()) Fail(PathOf(name), "missing");
        return *it;
    }
    float Float(std::string_view name) { return Number(Get(name), PathOf(name)); }
    // The fallback covers only an absent field. One that is present with the wrong type, null
    // included, still fails.
    float Float(std::string_view name, float fallback) { return Has(name) ? Float(name) : fallback; }
    // Tests the value after its conversion to float, so a number too small for a float, such as
    // 1e-60, becomes 0 and is refused.
    float Positive(std::string_view name) {
        const float v = Float(name);
        if (!(v > 0.0f)) Fail(PathOf(name), "must be greater than 0");
        return v;
    }
    // A number written as 3.0 is refused because JSON parsing stores it as floating point. The
    // range is tested in 64 bits before narrowing, so 3000000000 fails here instead of turning
    // into some other int.
    int Int(std::string_view name) {
        const json& v = Get(name);
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
            Fail(PathOf(name), "expected a whole number");
        return v.get<int>();
    }
    int Int(std::string_view name, int fallback) { return Has(name) ? Int(name) : fallback; }
    std::string Text(std::string_view name) {
        const json& v = Get(name);
        if (!v.is_string()) Fail(PathOf(name), "expected a text");
        return v.get<std::string>();
    }
    // May return an empty text, either from the fallback or from the file; use Name where an empty
    // one is not acceptable.
    std::string Text(std::string_view name, const std::string& fallback) {
        return Has(name) ? Text(name) : fallback;
    }
    std::string Name(std::string_view name) {
        std::string text = Text(name);
        if (text.empty()) Fail(PathOf(name), "must not be empty");
        return text;
    }
    // Checks only that this is an array of enough entries. The entries themselves are still
    // unchecked, so the caller has to validate each one.
    const json& List(std::string_view name, size_t atLeast) {
        const json& v = Get(name);
        if (!v.is_array()) Fail(PathOf(name), "expected a list");
        if (v.size() < atLeast)
            Fail(PathOf(name), fmt::format("has {} entries, at least {} are needed", v.size(), atLeast));
        return v;
    }
    Vec2 Point(std::string_view name) { return PointAt(Get(name), PathOf(name)); }
    // Written as [min, max]. Equal values pass and give a fixed value: [2, 2] is accepted, [2, 1]
    // is not.
    FloatRange Range(std::string_view name) {
        const Vec2 v = Point(name);
        if (v.y < v.x) Fail(PathOf(name), "the second value must not be below the first");
        return FloatRange(v.x, v.y);
    }
    // Channels run from 0 to 1, not to 255, and alpha has to be given: [1, 0, 0] fails for its
    // length and [255, 0, 0, 1] fails at index 0.
    Color Colour(std::string_view name) {
        const json& v = Get(name);
        const std::string path = PathOf(name);
        if (!v.is_array() || v.size() != 4) Fail(path, "expected [red, green, blue, alpha]");
        float c[4];
        for (size_t i = 0; i < 4; ++i) {
            c[i] = Number(v[i], At(path, i));
            if (c[i] < 0.0f || c[i] > 1.0f) Fail(At(path, i), "must be between 0 and 1");
        }
        return {c[0], c[1], c[2], c[3]};
    }
    // Matches the text exactly, upper and lower case included. The table's length is deduced from
    // the array, so a new value needs only a new row there.
    template <typename E, size_t N>
    E Enum(std::string_view name, const std::pair<std::string_view, E> (&names)[N]) {
        const std::string text = Text(name);
        for (const auto& [n, value] : names)
            if (n == text) return value;
        Fail(PathOf(name), fmt::format("'{}' is not a known value", text));
    }

    // Reads a double first and then narrows it, so a number that JSON can hold but a float cannot,
    // such as 1e39, is reported as out of range rather than entering the content as infinity.
    static float Number(const json& v, const std::string& path) {
        if (!v.is_number()) Fail(path, "expected a number");
        const auto f = static_cast<float>(v.get<double>());
        if (!std::isfinite(f)) Fail(path, "out of range");
        return f;
    }
    // Static, like Number, so that list entries, which have no field name of their own, can be
    // read with an indexed path.
    static Vec2 PointAt(const json& v, const std::string& path) {
        if (!v.is_array() || v.size() != 2) Fail(path, "expected [x, y]");
        return {Number(v[0], At(path, 0)), Number(v[1], At(path, 1))};
    }

private:
    // Belongs to the document that ParseFile holds until the parser has returned.
    const json& _j;
    std::string _path;
    // The names asked for so far; the destructor compares the object's members with this set.
    std::set<std::string, std::less<>> _read;
};

// Takes the caller's Obj by reference so that the list is marked as read there. A bad entry is
// reported with its index, for example "Outline[2]".
std::vector<Vec2> Points(Obj& o, std::string_view name, size_t atLeast) {
    const json& list = o.List(name, atLeast);
    std::vector<Vec2> points;
    for (size_t i = 0; i < list.size(); ++i)
        points.push_back(Obj::PointAt(list[i], At(o.PathOf(name), i)));
    return points;
}

// The spellings accepted in the data files. Obj::Enum refuses a text without a row here, so a new
// enum value cannot be used in the data until it is added.
constexpr std::pair<std::string_view, EnemyType> EnemyTypeNames[] = {
    {"Small", EnemyType::Small}, {"Medium", EnemyType::Medium}, {"Large", EnemyType::Large}};
constexpr std::pair<std::string_view, MoveType> MoveTypeNames[] = {{"Curve", MoveType::Curve},
                                                                   {"Linear", MoveType::Linear},
                                                                   {"Cut", MoveType::Cut},
                                                                   {"LinearRotate", MoveType::LinearRotate}};

// --- 2. one parser per file ---------------------------------------------------------------------

BattleRect ParseRect(const json& j, const std::string& path) {
    // Both comparisons are strict, so a rectangle without width or height is refused: Min [0, 0]
    // with Max [5, 0] fails on y.
    Obj o(j, path);
    BattleRect r{o.Point("Min"), o.Point("Max")};
    if (!(r.Max.x > r.Min.x && r.Max.y > r.Min.y)) Fail(path, "Max must lie above and right of Min");
    return r;
}

// With `named` false the Template field is never read, so a file that gives one is refused with
// "unknown field" instead of having it silently ignored.
SceneryPlacement ParsePlacement(const json& j, const std::string& path, bool named) {
    Obj o(j, path);
    SceneryPlacement p;
    if (named) p.Template = o.Name("Template");
    p.Position = o.Point("Position");
    p.Scale = o.Positive("Scale");
    return p;
}

BattlefieldLayout ParseBattlefield(const json& doc) {
    Obj o(doc, "");
    BattlefieldLayout l;
    {
        // The braces end this object's life here, so an unknown field inside Camera is reported
        // before the rest of the file is read. The other nested blocks work the same way.
        Obj camera(o.Get("Camera"), "Camera");
        l.CameraPosition = camera.Point("Position");
        l.CameraBackground = camera.Colour("BackgroundColor");
    }
    l.CastleScale = o.Positive("CastleScale");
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
    // The edges count as inside: with a Center of 0 and a Size of 4, x may run from -2 to 2
    // inclusive.
    auto inPass = [&](Vec2 p) {
        return std::fabs(p.x - l.PassArea.Center.x) <= half.x &&
               std::fabs(p.y - l.PassArea.Center.y) <= half.y;
    };
    // The name serves twice, to pick the list and to build the path in the error line, so it has
    // to match the field name in the file.
    for (const char* list : {"WaypointsOwn", "WaypointsEnemy"}) {
        const auto& points = std::string_view(list) == "WaypointsOwn" ? l.WaypointsOwn : l.WaypointsEnemy;
        for (size_t i = 0; i < points.size(); ++i)
            if (!inPass(points[i])) Fail(At(list, i), "must lie inside PassArea");
    }
    l.BoundsBasic = ParseRect(o.Get("BoundsBasic"), "BoundsBasic");
    l.BoundsDungeon = ParseRect(o.Get("BoundsDungeon"), "BoundsDungeon");
    l.Environment = ParsePlacement(o.Get("Environment"), "Environment", false);
    l.DungeonEnvironment = ParsePlacement(o.Get("DungeonEnvironment"), "DungeonEnvironment", true);
    std::string error;
    // FromJson gives nothing on failure and explains it in `error`, which is passed on under this
    // field's path.
    const auto matrix = CollisionMatrix::FromJson(o.Get("CollisionMatrix"), error);
    if (!matrix) Fail("CollisionMatrix", error);
    l.Matrix = *matrix;
    return l;
}

CastleLooks ParseCastleLooks(const json& doc) {
    Obj o(doc, "");
    CastleLooks c;
    c.WallSize = o.Point("WallSize");
    c.ExitTriggerSize = o.Point("ExitTriggerSize");
    c.MaskSize = o.Point("MaskSize");
    const json& list = o.List("CastleLooks", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        Obj e(list[i], At("CastleLooks", i));
        CastleLook look;
        look.Template = e.Name("Template");
        // Fewer than three points enclose no area, so they cannot form a polygon.
        look.Outline = Points(e, "Outline", 3);
        look.TargetPoint = e.Point("TargetPoint");
        look.HealthBar = e.Point("HealthBar");
        look.WallOne = e.Point("WallOne");
        look.WallTwo = e.Point("WallTwo");
        {
            Obj exit(e.Get("ExitTrigger"), e.PathOf("ExitTrigger"));
            look.ExitTrigger = exit.Point("Position");
            // The rotation may be left out and is then 0, while Position is required.
            look.ExitTriggerRotation = exit.Float("Rotation", 0.0f);
        }
        look.Mask = e.Point("Mask");
        // Has to come before the push below, or each look would find itself and be reported as a
        // duplicate.
        if (c.Find(look.Template))
            Fail(e.PathOf("Template"), fmt::format("'{}' is listed twice", look.Template));
        c.Looks.push_back(std::move(look));
    }
    return c;
}

// Reads from the caller's object instead of opening its own, so the burst fields sit beside fields
// such as Template in one JSON object and a single unknown-field check covers them all.
BurstLook ParseBurst(Obj& o) {
    BurstLook b;
    b.Sprite = o.Name("Sprite");
    b.Count = o.Int("Count");
    if (b.Count < 1) Fail(o.PathOf("Count"), "must be at least 1");
    b.Speed = o.Range("Speed");
    b.Lifetime = o.Range("Lifetime");
    // Range has already ensured that the maximum is not below the minimum, so testing the minimum
    // covers both ends.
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

BattleObjects ParseObjects(const json& doc) {
    Obj o(doc, "");
    BattleObjects b;
    {
        Obj s(o.Get("Shell"), "Shell");
        // Braced initialisation evaluates from left to right, so the fields are read, and the
        // first fault reported, in the order written.
        b.Shell = {s.Name("Template"), s.Name("Sprite"), s.Point("Size"), s.Positive("Speed")};
    }
    // An artifact's position in this list is the number a unit's Projectile refers to. Inserting
    // or reordering entries changes what existing units fire unless their numbers are changed too.
    const json& artifacts = o.List("Artifacts", 1);
    for (size_t i = 0; i < artifacts.size(); ++i) {
        Obj a(artifacts[i], At("Artifacts", i));
        ArtifactTemplate t;
        t.Template = a.Name("Template");
        t.Sprite = a.Name("Sprite");
        t.Size = a.Point("Size");
        t.MoveType = a.Enum("MoveType", MoveTypeNames);
        t.Speed = a.Positive("Speed");
        // A curve of 0 has no arc (it divides by k); a spin of 0 s never turns.
        t.Curvature = a.Float("Curvature", t.Curvature);
        if (t.MoveType == MoveType::Curve && t.Curvature == 0.0f)
            Fail(a.PathOf("Curvature"), "must not be 0");
        // The fallback is the default the struct already holds. The check below applies whatever
        // the MoveType, whereas a Curvature of 0 is refused only for Curve.
        t.RotateTime = a.Float("RotateTime", t.RotateTime);
        if (!(t.RotateTime > 0.0f)) Fail(a.PathOf("RotateTime"), "must be greater than 0");
        b.Artifacts.push_back(std::move(t));
    }
    // As with Artifacts, the order matters: a unit's HitEffect is an index into this list.
    const json& effects = o.List("Effects", 1);
    for (size_t i = 0; i < effects.size(); ++i)
        b.Effects.push_back(ParseEffect(effects[i], At("Effects", i)));
    b.EffectDie = ParseEffect(o.Get("EffectDie"), "EffectDie");
    {
        Obj d(o.Get("CastleDust"), "CastleDust");
        // Has no Template: the burst fields are read straight from the CastleDust object.
        b.CastleDust = ParseBurst(d);
    }
    {
        Obj c(o.Get("CoinFall"), "CoinFall");
        b.CoinFall.Template = c.Name("Template");
        b.CoinFall.Sprite = c.Name("Sprite");
        b.CoinFall.Size = c.Positive("Size");
        b.CoinFall.Speed = c.Positive("Speed");
        // Both sounds may be left out, which gives an empty text; the template, sprite, size and
        // speed may not.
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

FactoryKind ParseKind(Obj& o, std::string_view name) {
    Obj k(o.Get(name), o.PathOf(name));
    FactoryKind kind;
    kind.Scale = k.Range("Scale");
    kind.Speed = k.Range("Speed");
    // Only the lower end needs a test, since Range guarantees that the upper one is at least as
    // large.
    if (!(kind.Speed.Min() > 0.0f)) Fail(k.PathOf("Speed"), "must be greater than 0");
    return kind;
}

// Returns the factories together with the name of the own one, which must be among them.
// ParseScenarioList later checks its sequences against the same list.
std::pair<std::vector<FactoryContent>, std::string> ParseFactories(const json& doc) {
    Obj o(doc, "");
    std::vector<FactoryContent> factories;
    const json& list = o.List("Factories", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        Obj f(list[i], At("Factories", i));
        FactoryContent c;
        c.Name = f.Name("Name");
        // Compares with the factories accepted so far; the current one is added only at the end of
        // the loop, so it cannot match itself.
        for (const FactoryContent& other : factories)
            if (other.Name == c.Name) Fail(f.PathOf("Name"), fmt::format("'{}' is listed twice", c.Name));
        c.Small = ParseKind(f, "Small");
        c.Medium = ParseKind(f, "Medium");
        c.Large = ParseKind(f, "Large");
        factories.push_back(std::move(c));
    }
    std::string own = o.Name("OwnFactory");
    bool known = false;
    for (const FactoryContent& f : factories)
        known = known || f.Name == own;
    if (!known) Fail("OwnFactory", fmt::format("'{}' is not one of Factories", own));
    return {std::move(factories), std::move(own)};
}

// Shared by the Normal and Dungeon lists, which differ only in name and minimum length.
// `factories` must already be filled, because every sequence has to name one of them.
std::vector<ScenarioContent> ParseScenarioList(Obj& o, std::string_view name, size_t atLeast,
                                               const std::vector<FactoryContent>& factories) {
    const json& list = o.List(name, atLeast);
    std::vector<ScenarioContent> scenarios;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = At(o.PathOf(name), i);
        Obj s(list[i], path);
        ScenarioContent c;
        c.Name = s.Text("Name", "");
        c.SpawnTime = s.Float("SpawnTime");
        c.LoopCooldownTime = s.Float("LoopCooldownTime");
        if (c.SpawnTime < 0.0f) Fail(s.PathOf("SpawnTime"), "must not be negative");
        if (c.LoopCooldownTime < 0.0f) Fail(s.PathOf("LoopCooldownTime"), "must not be negative");
        // Cycles and CycleSpeedUp may be left out and then keep the struct's defaults. The two
        // times above are required and may be 0.
        c.Cycles = s.Int("Cycles", c.Cycles);
        c.CycleSpeedUp = s.Float("CycleSpeedUp", c.CycleSpeedUp);
        const json& waves = s.List("Waves", 1);
        for (size_t w = 0; w < waves.size(); ++w) {
            Obj wave(waves[w], At(s.PathOf("Waves"), w));
            WaveContent wc;
            const json& sequences = wave.List("Sequences", 1);
            for (size_t q = 0; q < sequences.size(); ++q) {
                Obj seq(sequences[q], At(wave.PathOf("Sequences"), q));
                SpawnSequenceContent sc;
                sc.Factory = seq.Name("Factory");
                bool known = false;
                for (const FactoryContent& f : factories)
                    known = known || f.Name == sc.Factory;
                if (!known)
                    Fail(seq.PathOf("Factory"),
                         fmt::format("'{}' is not a factory of factories.json", sc.Factory));
                sc.Type = seq.Enum("Type", EnemyTypeNames);
                sc.Amount = seq.Int("Amount");
                // An Amount of 0 is accepted.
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

std::vector<UnitTemplateContent> ParseUnits(const json& doc) {
    Obj o(doc, "");
    std::vector<UnitTemplateContent> units;
    const json& list = o.List("Units", 1);
    for (size_t i = 0; i < list.size(); ++i) {
        Obj u(list[i], At("Units", i));
        UnitTemplateContent c;
        c.Template = u.Name("Template");
        for (const UnitTemplateContent& other : units)
            if (other.Template == c.Template)
                Fail(u.PathOf("Template"), fmt::format("'{}' is listed twice", c.Template));
        c.BodySize = u.Positive("BodySize");
        c.Shoulder = u.Point("Shoulder");
        c.HealthBarY = u.Float("HealthBarY");
        // A missing Projectile or HitEffect becomes -1, meaning none. Whether the unit needs one,
        // and whether the index exists, depends on other files, so CheckAgainstTimelines decides
        // that.
        c.Projectile = u.Int("Projectile", -1);
        // When the field is absent, AttackPoint keeps whatever the struct starts with.
        if (u.Has("AttackPoint")) c.AttackPoint = u.Point("AttackPoint");
        c.HitEffect = u.Int("HitEffect", -1);
        c.Swing = u.Float("Swing");
        c.AttackSound = u.Text("AttackSound", "");
        // Declared after `u` and therefore destroyed before it, so unknown fields in Timing are
        // reported ahead of those of the unit around it.
        Obj t(u.Get("Timing"), u.PathOf("Timing"));
        c.Timing.Entry = t.Positive("Entry");
        c.Timing.Walk = t.Positive("Walk");
        c.Timing.Attack = t.Positive("Attack");
        c.Timing.Hit = t.Positive("Hit");
        // Strict: with an Attack of 0.5 a Hit of 0.5 is refused. The comparison with the unit's
        // actual attack time comes later, in CheckAgainstTimelines.
        if (!(c.Timing.Hit < c.Timing.Attack)) Fail(t.PathOf("Hit"), "must come before the end of Attack");
        units.push_back(std::move(c));
    }
    return units;
}

/// Reads and parses one file; a fault names the file (and the field).
template <typename Parse> auto ParseFile(const std::string& folder, const char* name, Parse parse) {
    const std::string path = folder + "/" + name;
    const auto text = ReadWholeFile(path);
    if (!text) throw std::runtime_error(fmt::format("{}: cannot be read", path));
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next line reports in the same form as the other errors.
    const json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(fmt::format("{}: is not valid JSON", path));
    try {
        // `doc` lives only until this function returns, so a parser must copy what it keeps and
        // return no reference into it. Unknown-field faults are caught here too, because each Obj
        // is destroyed before the parser has returned.
        return parse(doc);
    } catch (const Fault& fault) {
        // Gives a line such as "data/factories.json: OwnFactory: 'x' is not one of Factories".
        throw std::runtime_error(fmt::format("{}: {}: {}", path, fault.path, fault.reason));
    }
}

// --- 3. checks against the timelines and the art ------------------------------------------------

class Checks {
public:
    Checks(const std::string& dataFolder, const std::string& artFolder)
        : _data(dataFolder), _art(artFolder) {}

    /// The SVG `sprite` (a catalog name: path below the art folder) exists; else a fault on `file`.
    void Art(const std::string& sprite, const char* file, const std::string& path) const {
        // For an art folder "art" and a sprite "units/a_body" this gives "art/units/a_body.svg".
        const std::string svg = fmt::format("{}/{}.svg", _art, sprite);
        if (!std::filesystem::is_regular_file(svg))
            Throw(file, path, fmt::format("the art file {} does not exist", svg));
    }
    // Throws a runtime_error directly instead of a Fault, because these checks run outside
    // ParseFile and nothing there would translate one.
    [[noreturn]] void Throw(const char* file, const std::string& path, const std::string& reason) const {
        throw std::runtime_error(fmt::format("{}/{}: {}: {}", _data, file, path, reason));
    }

private:
    std::string _data;
    std::string _art;
};

// Checks what no single file can show: that indexes, names and art files referred to elsewhere
// exist. It needs all the content parsed, and it stops at the first mismatch.
void CheckAgainstTimelines(const BattleContent& c, const AuthoredTables& tables, const Checks& checks) {
    namespace f = battle_files;
    constexpr const char* Timelines = "timelines.json";
    // The sizes are cast to int because the indexes may be -1; compared with an unsigned size, -1
    // would turn into a huge number and fail.
    const int artifacts = static_cast<int>(c.Objects.Artifacts.size());
    const int effects = static_cast<int>(c.Objects.Effects.size());
    for (size_t i = 0; i < c.Units.size(); ++i) {
        const UnitTemplateContent& u = c.Units[i];
        const std::string path = At("Units", i);
        if (u.Projectile >= artifacts)
            checks.Throw(f::UnitTemplates, path + ".Projectile", "is not an index of Artifacts");
        // With 3 effects, the values -1 to 2 pass.
        if (u.HitEffect < -1 || u.HitEffect >= effects)
            checks.Throw(f::UnitTemplates, path + ".HitEffect", "is not an index of Effects (or -1)");
    }
    for (size_t t = 0; t < tables.TimelineEvolveConfig.size(); ++t) {
        const auto& ages = tables.TimelineEvolveConfig[t].AgeConfigs;
        for (size_t a = 0; a < ages.size(); ++a) {
            const std::string agePath = fmt::format("TimelineEvolveConfig[{}].AgeConfigs[{}]", t, a);
            const AgeConfig& age = ages[a];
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
                // Everything below reads through `params`, so the null case has to leave first;
                // Throw never returns.
                if (!params)
                    checks.Throw(f::UnitTemplates, "Units",
                                 fmt::format("no entry for '{}' ({}.UnitPrefab of {})", unit.UnitPrefab,
                                             unitPath, Timelines));
                const std::string where = fmt::format("the entry of '{}'", unit.UnitPrefab);
                // The earlier loop lets -1 through for any unit; only here, where the unit's type
                // is known, can a needed index be demanded.
                if (unit.UnitType == UnitType::Ranged && params->Projectile < 0)
                    checks.Throw(f::UnitTemplates, where, "a ranged unit needs a Projectile");
                if (unit.UnitType != UnitType::Ranged && params->HitEffect < 0)
                    checks.Throw(f::UnitTemplates, where, "a melee unit needs a HitEffect");
                // The hit must land before the next attack can begin (the shortest is the buffed one).
                const float shortest = unit.AttackDuration * std::min(1.0f, age.BuffOwnEntity);
                // With an AttackDuration of 1 and a BuffOwnEntity of 0.8 the limit is 0.8, so a
                // Hit of 0.7 passes and 0.8 fails. A factor above 1 is capped at 1, so the limit
                // never exceeds the unbuffed duration.
                if (!(params->Timing.Hit < shortest))
                    checks.Throw(
                        f::UnitTemplates, where + ".Timing.Hit",
                        fmt::format("must come before the unit's shortest attack time {}", shortest));
                // Each unit needs all three layers as separate files, so a new unit in the
                // timelines fails to load until each of them exists.
                for (const char* layer : {"_body", "_tint", "_weapon"})
                    checks.Art("units/" + unit.UnitPrefab + layer, Timelines, unitPath + ".UnitPrefab");
            }
        }
    }
    const BattleObjects& o = c.Objects;
    checks.Art(o.Shell.Sprite, f::BattleObjects, "Shell.Sprite");
    for (size_t i = 0; i < o.Artifacts.size(); ++i)
        checks.Art(o.Artifacts[i].Sprite, f::BattleObjects, At("Artifacts", i) + ".Sprite");
    // The reported path has no "Burst" in it, because the file keeps the sprite directly in the
    // effect's object.
    for (size_t i = 0; i < o.Effects.size(); ++i)
        checks.Art(o.Effects[i].Burst.Sprite, f::BattleObjects, At("Effects", i) + ".Sprite");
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
    BattleContentResult result;
    try {
        // Filled locally and moved into the result only after the last check, so a failed load
        // never hands out half-filled content.
        BattleContent c;
        c.Layout = ParseFile(dataFolder, f::Battlefield, ParseBattlefield);
        c.Castles = ParseFile(dataFolder, f::CastleLooks, ParseCastleLooks);
        c.Objects = ParseFile(dataFolder, f::BattleObjects, ParseObjects);
        // Must come before the scenarios, whose parser looks up factory names in c.Factories.
        std::tie(c.Factories, c.OwnFactory) = ParseFile(dataFolder, f::Factories, ParseFactories);
        // The lambda writes both lists straight into `c`; the 0 it returns is ignored.
        ParseFile(dataFolder, f::Scenarios, [&](const json& doc) {
            Obj o(doc, "");
            c.Normal = ParseScenarioList(o, "Normal", 3, c.Factories);
            // The dungeon uses the index the battle screen chose for the normal battle.
            c.Dungeon = ParseScenarioList(o, "Dungeon", c.Normal.size(), c.Factories);
            return 0;
        });
        c.Units = ParseFile(dataFolder, f::UnitTemplates, ParseUnits);
        // Comes last because it compares the castles, objects, units and layout with each other
        // and with the timelines.
        CheckAgainstTimelines(c, tables, Checks(dataFolder, artFolder));
        result.content = std::move(c);
    } catch (const std::runtime_error& e) {
        // Covers what ParseFile and Checks throw, as well as file system errors, which derive from
        // runtime_error. Exceptions of other kinds pass through to the caller.
        result.error = e.what();
    }
    return result;
}

} // namespace lb
