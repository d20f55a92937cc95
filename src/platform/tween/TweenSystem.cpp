/*
 * Animates node properties and free values over time. The making methods boil down to a tween with
 * a getter, a setter, a shape and an end value, where a value is four float channels whatever it
 * stands for. Once a frame, after the late update, every live tween is stepped: it waits out its
 * delay, reads its start value, writes eased values and finally lands on its exact end. Handles
 * carry only an id, so one to an ended tween simply finds nothing. Ended tweens are marked first
 * and removed from the list later, never during the pass.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/scene/Scene.h"
#include "platform/tween/CubicPath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lb {
namespace {

// Frame times are floats summed in doubles; this much short of the end still counts as the end.
constexpr double Epsilon = 1e-5;

float PunchCurve(float u, int vibrato, float elasticity) {
    u = math::Clamp01(u);
    if (u >= 1.0f) return 0.0f;
    const int swings = 1 + std::max(0, vibrato);
    const float x = u * static_cast<float>(swings);
    const float swing = std::floor(x);
    const float size = 1.0f - swing / static_cast<float>(swings);
    const float s = std::sin(math::Pi * (x - swing)) * size;
    return static_cast<int>(swing) % 2 == 1 ? -s * elasticity : s;
}

TweenSystem::Value FromVec2(Vec2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
Vec2 ToVec2(const TweenSystem::Value& v) {
    return {v[0], v[1]};
}
// Alpha travels in channel 3; a tween of alpha alone relies on that.
TweenSystem::Value FromColor(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(const TweenSystem::Value& v) {
    return {v[0], v[1], v[2], v[3]};
}

// For values that belong to no node: the node argument is ignored, and whatever the two functions
// refer to must outlive the tween.
TweenSystem::Access VectorAccess(std::function<Vec2()> get, std::function<void(Vec2)> set) {
    return {[get = std::move(get)](Node*) { return FromVec2(get()); },
            [set = std::move(set)](Node*, const TweenSystem::Value& v) { set(ToVec2(v)); }};
}

TweenSystem::Access ColorAccess(std::function<Color()> get, std::function<void(Color)> set) {
    return {[get = std::move(get)](Node*) { return FromColor(get()); },
            [set = std::move(set)](Node*, const TweenSystem::Value& v) { set(ToColor(v)); }};
}

// Works for world and local rotation alike; the angle sits in channel 0.
TweenSystem::Access RotationAccess(float (Node::*get)() const, void (Node::*set)(float)) {
    return {[get](Node* n) {
                return TweenSystem::Value{(n->*get)(), 0.0f, 0.0f, 0.0f};
            },
            [set](Node* n, const TweenSystem::Value& v) { (n->*set)(v[0]); }};
}

} // namespace

// The running state of one tween. The settings are fixed when it is made, but `from`, the final
// `to` and the path are settled only when the delay is over.
struct TweenSystem::Tween {
    uint64_t id = 0;
    TweenDef def;
    Access access;
    Shape shape = Shape::Lerp;
    // Only the channels from here on, `channels` of them, are changed; the others are written back
    // as just read.
    int firstChannel = 0;
    int channels = 1;
    Value from{};
    Value to{}; // end value; the push of a punch
    float height = 0.0f;
    int hops = 1;
    int vibrato = 0;
    float elasticity = 1.0f;
    // Kept as given until the start, because the curve begins at wherever the target is by then.
    std::vector<Vec2> pathPoints;
    int pathResolution = 10;
    std::unique_ptr<CubicPath> path;
    // In the frame it was made a tween gains no time, so its first step without a delay shows the
    // start value.
    int64_t createdFrame = 0;
    double elapsed = 0.0; // before the start: toward the delay; after it: playing time
    bool started = false;
    bool finishing = false; // the end value is written; the last update or the completion runs
    bool done = false;

    // A negative loop count plays forever, told by INT_MAX; 0 counts as one play.
    int Plays() const { return def.loops < 0 ? INT_MAX : std::max(1, def.loops); }
};

TweenSystem::TweenSystem(Scene& scene) : _scene(scene) {}
TweenSystem::~TweenSystem() = default;

// Finds the scene's tween system or adds one, so callers need not set it up beforehand.
TweenSystem& TweenSystem::Of(Scene& scene) {
    if (auto* system = scene.GetSystem<TweenSystem>()) return *system;
    return scene.AddSystem<TweenSystem>(scene);
}

// --- making tweens

TweenSystem::Tween& TweenSystem::Add(TweenDef def, Access access, Shape shape, Value to, int firstChannel,
                                     int channels) {
    // Each tween has its own heap block, so a reference to it survives the list growing while a
    // callback makes more tweens.
    auto t = std::make_unique<Tween>();
    // Ids only rise and new tweens go to the back, which keeps the list sorted for the binary
    // search in Find.
    t->id = ++_nextId;
    t->def = std::move(def);
    t->access = std::move(access);
    t->shape = shape;
    t->to = to;
    t->firstChannel = firstChannel;
    t->channels = channels;
    t->createdFrame = _scene.GetTime().FrameCount();
    _tweens.push_back(std::move(t));
    return *_tweens.back();
}

TweenHandle TweenSystem::AddHandle(TweenDef def, Access access, Shape shape, Value to, int firstChannel,
                                   int channels) {
    return {Add(std::move(def), std::move(access), shape, to, firstChannel, channels).id};
}

// Turns a tween just made into a punch: its end value is from now on read as the push away from
// the start.
TweenHandle TweenSystem::MakePunch(TweenHandle handle, int vibrato, float elasticity) {
    if (Tween* t = Find(handle)) {
        t->shape = Shape::Punch;
        t->vibrato = vibrato;
        t->elasticity = elasticity;
    }
    return handle;
}

TweenHandle TweenSystem::NodeVector(NodeHandle target, Vec2 (Node::*get)() const, void (Node::*set)(Vec2),
                                    Vec2 to, TweenDef def) {
    // Overrides any target in `def`. The handle must be a set one: an empty handle means a tween
    // without a node, and these accessors call through the node.
    def.target = target;
    Access access{[get](Node* n) { return FromVec2((n->*get)()); },
                  [set](Node* n, const Value& v) { (n->*set)(ToVec2(v)); }};
    return {Add(std::move(def), std::move(access), Shape::Lerp, FromVec2(to), 0, 2).id};
}

TweenHandle TweenSystem::Move(NodeHandle target, Vec2 to, TweenDef def) {
    return NodeVector(target, &Node::Position, &Node::SetPosition, to, std::move(def));
}

TweenHandle TweenSystem::LocalMove(NodeHandle target, Vec2 to, TweenDef def) {
    return NodeVector(target, &Node::LocalPosition, &Node::SetLocalPosition, to, std::move(def));
}

// Animates x alone and takes y fresh from the node at each write, so it can run beside a
// LocalMoveY on the same node.
TweenHandle TweenSystem::LocalMoveX(NodeHandle target, float x, TweenDef def) {
    def.target = target;
    Access access{[](Node* n) { return FromVec2(n->LocalPosition()); },
                  [](Node* n, const Value& v) { n->SetLocalPosition(ToVec2(v)); }};
    return {Add(std::move(def), std::move(access), Shape::Lerp, {x, 0, 0, 0}, 0, 1).id};
}

TweenHandle TweenSystem::LocalMoveY(NodeHandle target, float y, TweenDef def) {
    def.target = target;
    Access access{[](Node* n) { return FromVec2(n->LocalPosition()); },
                  [](Node* n, const Value& v) { n->SetLocalPosition(ToVec2(v)); }};
    return {Add(std::move(def), std::move(access), Shape::Lerp, {0, y, 0, 0}, 1, 1).id};
}

TweenHandle TweenSystem::Scale(NodeHandle target, Vec2 to, TweenDef def) {
    return NodeVector(target, &Node::LocalScale, &Node::SetLocalScale, to, std::move(def));
}

// Blends the plain number and looks for no shorter way round: from 350 to 10 it turns back through
// 340 degrees.
TweenHandle TweenSystem::Rotate(NodeHandle target, float degrees, TweenDef def) {
    def.target = target;
    return {Add(std::move(def), RotationAccess(&Node::Rotation, &Node::SetRotation), Shape::Lerp,
                {degrees, 0, 0, 0}, 0, 1)
                .id};
}

TweenHandle TweenSystem::LocalRotate(NodeHandle target, float degrees, TweenDef def) {
    def.target = target;
    return {Add(std::move(def), RotationAccess(&Node::LocalRotation, &Node::SetLocalRotation), Shape::Lerp,
                {degrees, 0, 0, 0}, 0, 1)
                .id};
}

TweenHandle TweenSystem::PunchLocalPosition(NodeHandle target, Vec2 amount, int vibrato, float elasticity,
                                            TweenDef def) {
    return MakePunch(LocalMove(target, amount, std::move(def)), vibrato, elasticity);
}

TweenHandle TweenSystem::PunchScale(NodeHandle target, Vec2 amount, int vibrato, float elasticity,
                                    TweenDef def) {
    return MakePunch(Scale(target, amount, std::move(def)), vibrato, elasticity);
}

TweenHandle TweenSystem::PunchLocalRotation(NodeHandle target, float degrees, int vibrato, float elasticity,
                                            TweenDef def) {
    return MakePunch(LocalRotate(target, degrees, std::move(def)), vibrato, elasticity);
}

// The handle must be fresh from its making, since it is looked up without a check.
TweenHandle TweenSystem::MakeJump(TweenHandle handle, float height, int hops) {
    Tween& t = *Find(handle);
    t.shape = Shape::Jump;
    t.height = height;
    t.hops = std::max(1, hops);
    return handle;
}

TweenHandle TweenSystem::Jump(NodeHandle target, Vec2 to, float height, int hops, TweenDef def) {
    return MakeJump(Move(target, to, std::move(def)), height, hops);
}

TweenHandle TweenSystem::LocalJump(NodeHandle target, Vec2 to, float height, int hops, TweenDef def) {
    return MakeJump(LocalMove(target, to, std::move(def)), height, hops);
}

TweenHandle TweenSystem::MakePath(TweenHandle handle, std::vector<Vec2> points, int resolution) {
    Tween& t = *Find(handle);
    t.shape = Shape::Path;
    t.pathPoints = std::move(points);
    t.pathResolution = resolution;
    return handle;
}

TweenHandle TweenSystem::Path(NodeHandle target, std::vector<Vec2> points, TweenDef def, int resolution) {
    // Copied out before `points` is moved from in the next statement. For an empty list the zero
    // is replaced by the start position in Start.
    const Vec2 end = points.empty() ? Vec2{} : points.back();
    return MakePath(Move(target, end, std::move(def)), std::move(points), resolution);
}

TweenHandle TweenSystem::LocalPath(NodeHandle target, std::vector<Vec2> points, TweenDef def,
                                   int resolution) {
    const Vec2 end = points.empty() ? Vec2{} : points.back();
    return MakePath(LocalMove(target, end, std::move(def)), std::move(points), resolution);
}

TweenHandle TweenSystem::Float(std::function<float()> get, std::function<void(float)> set, float to,
                               TweenDef def) {
    // `get` runs at the start and again before every write, so it should be cheap and free of side
    // effects.
    Access access{[get = std::move(get)](Node*) {
                      return Value{get(), 0, 0, 0};
                  },
                  [set = std::move(set)](Node*, const Value& v) { set(v[0]); }};
    return {Add(std::move(def), std::move(access), Shape::Lerp, {to, 0, 0, 0}, 0, 1).id};
}

TweenHandle TweenSystem::FloatFromTo(float from, float to, std::function<void(float)> set, TweenDef def) {
    // The getter answers the fixed `from`, so the current value is never asked for.
    Access access{[from](Node*) {
                      return Value{from, 0, 0, 0};
                  },
                  [set = std::move(set)](Node*, const Value& v) { set(v[0]); }};
    return {Add(std::move(def), std::move(access), Shape::Lerp, {to, 0, 0, 0}, 0, 1).id};
}

TweenHandle TweenSystem::Vector(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                                TweenDef def) {
    return {Add(std::move(def), VectorAccess(std::move(get), std::move(set)), Shape::Lerp, FromVec2(to), 0, 2)
                .id};
}

TweenHandle TweenSystem::PunchVector(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 amount,
                                     int vibrato, float elasticity, TweenDef def) {
    return MakePunch(Vector(std::move(get), std::move(set), amount, std::move(def)), vibrato, elasticity);
}

// `to` is the landing point, and `height` is added to the second channel along the way.
TweenHandle TweenSystem::JumpVector(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to,
                                    float height, int hops, TweenDef def) {
    Tween& t =
        Add(std::move(def), VectorAccess(std::move(get), std::move(set)), Shape::Jump, FromVec2(to), 0, 2);
    t.height = height;
    t.hops = std::max(1, hops);
    return {t.id};
}

TweenHandle TweenSystem::Colour(std::function<Color()> get, std::function<void(Color)> set, Color to,
                                TweenDef def) {
    return {Add(std::move(def), ColorAccess(std::move(get), std::move(set)), Shape::Lerp, FromColor(to), 0, 4)
                .id};
}

// Touches channel 3 only: red, green and blue are read anew at each write, so another tween or the
// game may change them meanwhile.
TweenHandle TweenSystem::Alpha(std::function<Color()> get, std::function<void(Color)> set, float alpha,
                               TweenDef def) {
    return {
        Add(std::move(def), ColorAccess(std::move(get), std::move(set)), Shape::Lerp, {0, 0, 0, alpha}, 3, 1)
            .id};
}

// --- control and queries

TweenSystem::Tween* TweenSystem::Find(TweenHandle handle) const {
    // A tween marked as ended may still be in the list; it counts as not found.
    const auto it = std::lower_bound(_tweens.begin(), _tweens.end(), handle.id,
                                     [](const std::unique_ptr<Tween>& t, uint64_t id) { return t->id < id; });
    if (it == _tweens.end() || (*it)->id != handle.id || (*it)->done) return nullptr;
    return it->get();
}

// Answers whether the tween was still alive. With `complete` it jumps to the end value and runs
// its callbacks; without, the value stays where it is.
bool TweenSystem::Kill(TweenHandle handle, bool complete) {
    Tween* t = Find(handle);
    if (!t) return false;
    if (t->finishing) {
        // Killed by its own last update: the end value stands, the completion is called off.
        if (!complete) t->done = true;
        return true;
    }
    Node* node = t->def.target ? _scene.Get(t->def.target) : nullptr;
    // With its node gone there is nothing to write to, so such a tween just ends without
    // callbacks.
    if (complete && (node || !t->def.target)) {
        // Still in its delay: the start value and the path must exist before the end can be
        // written.
        if (!t->started) {
            Start(*t, node);
            if (t->def.onStart) t->def.onStart();
        }
        // onStart may have killed the tween itself; then there is no completion.
        if (!t->done) Finish(*t, node);
    }
    t->done = true;
    return true;
}

int TweenSystem::KillTarget(NodeHandle target, bool complete) {
    int killed = 0;
    // By id: completions may add tweens (to this target too); those are left running.
    std::vector<TweenHandle> victims;
    for (const auto& t : _tweens)
        if (!t->done && t->def.target == target) victims.push_back({t->id});
    // A completion may end a later victim; Kill then answers false and it is not counted.
    for (TweenHandle h : victims)
        killed += Kill(h, complete) ? 1 : 0;
    return killed;
}

// Stops everything where it is: no end values, no callbacks. During the pass the tweens are only
// marked.
void TweenSystem::KillAll() {
    for (auto& t : _tweens)
        t->done = true;
    Compact();
}

bool TweenSystem::IsPlaying(TweenHandle handle) const {
    return Find(handle) != nullptr;
}

// Ended or unknown tweens answer 1, waiting ones 0. An endless tween gives the fraction of its
// current play; others count all plays together: two of 0.5 s, 0.75 s in, give 0.75.
float TweenSystem::Progress(TweenHandle handle) const {
    const Tween* t = Find(handle);
    if (!t) return 1.0f;
    if (!t->started) return 0.0f;
    const double d = t->def.duration;
    if (d <= 0.0) return 1.0f;
    if (t->def.loops < 0) return static_cast<float>(std::fmod(t->elapsed, d) / d);
    return static_cast<float>(std::min(1.0, t->elapsed / (d * t->Plays())));
}

size_t TweenSystem::PlayingCount() const {
    return static_cast<size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return !t->done; }));
}

size_t TweenSystem::PlayingCount(NodeHandle target) const {
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [target](const auto& t) {
        return !t->done && t->def.target == target;
    }));
}

// --- advancing

void TweenSystem::OnAfterLateUpdate(Scene& scene) {
    const Time& time = scene.GetTime();
    // Holds off Compact, so that a callback which kills tweens cannot shift the entries under the
    // index below.
    _updating = true;
    // Tweens made by callbacks during this pass join from the next frame on.
    const size_t count = _tweens.size();
    // By index, because a callback that adds a tween may reallocate the list and would break an
    // iterator.
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *_tweens[i];
        if (!t.done) Step(t, time);
    }
    // Must be cleared first, or Compact would return without removing anything.
    _updating = false;
    Compact();
}

// Ends the node's tweens silently, without end values or callbacks.
void TweenSystem::OnNodeDestroyed(Node& node) {
    const NodeHandle handle = node.Handle();
    for (auto& t : _tweens)
        if (t->def.target == handle) t->done = true;
    Compact();
}

void TweenSystem::Compact() {
    if (_updating) return;
    // Keeps the order of the rest, which Find depends on.
    std::erase_if(_tweens, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

// Moves one tween on by a frame. Callbacks may kill it at several points, hence the checks of
// `done` after them.
void TweenSystem::Step(Tween& t, const Time& time) {
    Node* node = nullptr;
    if (t.def.target) {
        node = _scene.Get(t.def.target);
        if (!node) {
            t.done = true;
            return;
        }
    }
    if (t.createdFrame != time.FrameCount())
        t.elapsed += t.def.realTime ? time.UnscaledDeltaTime() : time.DeltaTime();
    if (!t.started) {
        if (t.elapsed + Epsilon < t.def.delay) return;
        // What ran over the delay counts as playing time: a delay of 0.5 passed at 0.51 starts
        // 0.01 in. The floor of 0 is for a start let in slightly early by Epsilon.
        t.elapsed = std::max(0.0, t.elapsed - t.def.delay);
        Start(t, node);
        if (t.def.onStart) t.def.onStart();
        if (t.done) return;
    }
    const double d = t.def.duration;
    const int plays = t.Plays();
    // Also keeps a zero duration away from the divisions below; such a tween ends at once, even an
    // endless one.
    if (d <= 0.0 || (plays != INT_MAX && t.elapsed + Epsilon >= d * plays)) {
        Finish(t, node);
        return;
    }
    const double loops = std::floor(t.elapsed / d);
    // Odd plays of a yoyo run back in time: with a duration of 1, 1.25 elapsed is play 1 at
    // fraction 0.25, so the easing is asked for 0.75.
    const bool backward = t.def.loopType == LoopType::Yoyo && std::fmod(loops, 2.0) == 1.0;
    const float fraction = static_cast<float>((t.elapsed - loops * d) / d);
    const float time01 = backward ? 1.0f - fraction : fraction;
    // Only named easings are calmed; an authored curve takes precedence below and is used as it
    // is.
    const Ease ease = _reducedMotion ? WithoutOvershoot(t.def.ease) : t.def.ease;
    Write(t, node, t.def.curve ? t.def.curve(time01) : Evaluate(ease, time01));
    if (t.def.onUpdate) t.def.onUpdate();
}

void TweenSystem::Start(Tween& t, Node* node) {
    t.started = true;
    t.from = t.access.get(node);
    // Turns an offset into an absolute end. A punch is left out because its `to` is already an
    // offset from the start.
    if (t.def.relative && t.shape != Shape::Punch)
        for (int c = t.firstChannel; c < t.firstChannel + t.channels; ++c)
            t.to[c] += t.from[c];
    if (t.shape == Shape::Path && t.pathPoints.empty()) t.to = t.from;
    if (t.shape == Shape::Path) {
        const Vec2 start = ToVec2(t.from);
        // The start position is the curve's first point. Relative points are offsets from that
        // start, not from each other: from x = 10, offsets 5 and 10 lead to 15 and 20.
        std::vector<Vec2> points{start};
        for (Vec2 p : t.pathPoints)
            points.push_back(t.def.relative ? start + p : p);
        t.path = std::make_unique<CubicPath>(std::move(points), t.pathResolution);
    }
}

void TweenSystem::Write(Tween& t, Node* node, float eased) const {
    // Starts from the current value, so channels the tween does not own go back unchanged.
    Value v = t.access.get(node);
    const int end = t.firstChannel + t.channels;
    switch (t.shape) {
    case Shape::Lerp:
        for (int c = t.firstChannel; c < end; ++c)
            v[c] = math::Lerp(t.from[c], t.to[c], eased);
        break;
    case Shape::Punch: {
        // Under reduced motion a punch holds its start value, yet keeps its length and callbacks.
        const float k = _reducedMotion ? 0.0f : PunchCurve(eased, t.vibrato, t.elasticity);
        for (int c = t.firstChannel; c < end; ++c)
            v[c] = t.from[c] + t.to[c] * k;
        break;
    }
    case Shape::Jump:
        for (int c = t.firstChannel; c < end; ++c)
            v[c] = math::Lerp(t.from[c], t.to[c], eased);
        // Adds one arch per hop over the straight way: with two hops, eased 0.25 is the top of the
        // first. Reduced motion leaves the straight way alone.
        if (!_reducedMotion)
            v[1] += t.height * std::fabs(std::sin(math::Pi * static_cast<float>(t.hops) * eased));
        break;
    case Shape::Path: {
        // The curve goes on straight past its ends, so an overshooting easing would leave it; the
        // clamp holds the target at the last point.
        const Vec2 p = t.path->Evaluate(math::Clamp01(eased));
        v[0] = p.x;
        v[1] = p.y;
        break;
    }
    }
    t.access.set(node, v);
}

void TweenSystem::Finish(Tween& t, Node* node) {
    // The exact end: a punch at rest, a jump and a path on their last point, a yoyo that ends going
    // back on its start.
    const bool backward = t.def.loopType == LoopType::Yoyo && t.def.loops > 0 && t.Plays() % 2 == 0;
    // The stored values are written without easing, so rounding or a curve that misses 1 cannot
    // leave the target beside its end.
    Value v = t.access.get(node);
    for (int c = t.firstChannel; c < t.firstChannel + t.channels; ++c)
        v[c] = (backward || t.shape == Shape::Punch) ? t.from[c] : t.to[c];
    t.access.set(node, v);
    // Set before the last onUpdate, so that a Kill from inside it takes the short way out instead
    // of finishing a second time.
    t.finishing = true;
    if (t.def.onUpdate) t.def.onUpdate();
    if (t.done) return;
    // Marked before onComplete, so the callback already finds this tween ended and a Kill there
    // does nothing.
    t.done = true;
    if (t.def.onComplete) t.def.onComplete();
}

} // namespace lb
