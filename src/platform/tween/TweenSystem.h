#pragma once
// Tweens: timed changes of a value (a node's position, scale or rotation, a colour, any float)
// advanced by the scene once per frame after LateUpdate (see Scene.h).
//
//   auto& tweens = TweenSystem::Of(GetScene());
//   tweens.Scale(node.Handle(), {1.1f, 1.1f}, {.duration = 0.1f, .ease = Ease::InOutSine,
//                                             .onComplete = [this] { Restore(); }});
//   tweens.PunchLocalPosition(rect, {0, -20}, 0, 1.0f, {.duration = 0.15f, .realTime = true});
//
// Contents: the definition of a tween; the system with its node factories (move, scale, rotate,
// punch, jump, path), its free factories (floats, vectors, colours through accessors), and control
// (kill, queries).
//
// Timing. A tween counts time from the frame phase in which it was made: one made during a frame
// first writes its start value in that frame's tween phase and advances from the next frame on. The
// start value is read when the delay has passed, so a tween queued behind another starts from where
// the first one ended. A delay is waited once, before the first loop. Scaled tweens stand still at
// time scale 0; real-time ones advance by the unscaled frame time.
//
// Targets. A tween is keyed by its target node's handle, never a pointer: when the node is destroyed
// the tween is dropped without its completion, and KillTarget stops every tween of one node. Tweens
// keep running on inactive nodes; a screen that hides a node kills its tweens when it must.
//
// Reduced motion (the player's setting) is read here and nowhere else: punches and shakes hold their
// node at rest, jumps go straight, and overshooting eases (back, elastic, bounce) run without the
// overshoot. Every tween keeps its timing and callbacks, so what waits on one is not hurried.

#include "platform/core/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tween/Ease.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lb {

class CubicPath;

enum class LoopType {
    Restart, // every loop plays from the start value to the end value
    Yoyo,    // every second loop plays back from the end to the start
};

/// Names one tween; stays valid (and harmless) after the tween has ended.
struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenHandle&) const = default;
};

/// What every tween shares. The factories below fill `target` for node tweens.
struct TweenDef {
    /// The node the tween belongs to. Free tweens should set it to the node whose state their
    /// accessors touch, so that they die with it.
    NodeHandle target;
    float duration = 1.0f;
    /// Seconds waited before the start value is read and the first loop begins.
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    /// An authored curve; when set it replaces `ease`.
    EaseCurve curve;
    /// Number of plays; -1 plays forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    /// Advance by the unscaled frame time, ignoring the time scale.
    bool realTime = false;
    /// The end value is an offset from the start value (moves, rotations, scales, jumps, paths).
    bool relative = false;
    /// Once, when the delay has passed, after the start value was read.
    std::function<void()> onStart;
    /// After every frame's new value was written (also after the last).
    std::function<void()> onUpdate;
    /// Once, after the last loop; never for a tween killed without `complete` or dropped with its node.
    std::function<void()> onComplete;
};

class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The tween system of `scene`, added to it on first use.
    static TweenSystem& Of(Scene& scene);

    // --- node tweens (degrees counter-clockwise; rotations go the long way: 720 is two turns)
    /// World position of `target` to `to`.
    TweenHandle Move(NodeHandle target, Vec2 to, TweenDef def = {});
    TweenHandle LocalMove(NodeHandle target, Vec2 to, TweenDef def = {});
    /// One axis of the local position; the other axis is left free for other code or tweens.
    TweenHandle LocalMoveX(NodeHandle target, float x, TweenDef def = {});
    TweenHandle LocalMoveY(NodeHandle target, float y, TweenDef def = {});
    TweenHandle Scale(NodeHandle target, Vec2 to, TweenDef def = {});
    TweenHandle Rotate(NodeHandle target, float degrees, TweenDef def = {});
    TweenHandle LocalRotate(NodeHandle target, float degrees, TweenDef def = {});

    /// A push by `amount` that swings back to rest: 1 + `vibrato` swings, each smaller than the last;
    /// swings past rest are scaled by `elasticity` (0: never past rest, 1: as far as the push). Ends
    /// exactly at the start value.
    TweenHandle PunchLocalPosition(NodeHandle target, Vec2 amount, int vibrato, float elasticity,
                                   TweenDef def = {});
    TweenHandle PunchScale(NodeHandle target, Vec2 amount, int vibrato, float elasticity, TweenDef def = {});
    TweenHandle PunchLocalRotation(NodeHandle target, float degrees, int vibrato, float elasticity,
                                   TweenDef def = {});

    /// World position to `to` in `hops` arcs of `height` above the straight line; ends exactly at `to`.
    TweenHandle Jump(NodeHandle target, Vec2 to, float height, int hops, TweenDef def = {});
    TweenHandle LocalJump(NodeHandle target, Vec2 to, float height, int hops, TweenDef def = {});

    /// Along a smooth curve from the start position through `points` at an even speed; `resolution`
    /// samples per segment measure the curve.
    TweenHandle Path(NodeHandle target, std::vector<Vec2> points, TweenDef def = {}, int resolution = 10);
    TweenHandle LocalPath(NodeHandle target, std::vector<Vec2> points, TweenDef def = {},
                          int resolution = 10);

    // --- interface and sprite tweens (TweenSystemUi.cpp); an empty handle and one warning when the
    // node lacks the component
    /// Alpha of the node's Graphic (image, label), else its SpriteRenderer, else its CanvasGroup.
    TweenHandle Fade(NodeHandle target, float alpha, TweenDef def = {});
    /// Colour of the node's Graphic, else its SpriteRenderer.
    TweenHandle ColourTo(NodeHandle target, Color to, TweenDef def = {});
    /// Fill amount of the node's Image.
    TweenHandle FillAmount(NodeHandle target, float fill, TweenDef def = {});
    /// Size and anchored position of the node's RectTransform.
    TweenHandle Size(NodeHandle target, Vec2 size, TweenDef def = {});
    TweenHandle AnchoredPosition(NodeHandle target, Vec2 to, TweenDef def = {});
    TweenHandle PunchAnchoredPosition(NodeHandle target, Vec2 amount, int vibrato, float elasticity,
                                      TweenDef def = {});
    /// Normalised scroll position of the node's ScrollView (both axes, or one).
    TweenHandle Scroll(NodeHandle target, Vec2 normalized, TweenDef def = {});
    TweenHandle ScrollHorizontal(NodeHandle target, float normalized, TweenDef def = {});
    TweenHandle ScrollVertical(NodeHandle target, float normalized, TweenDef def = {});

    // --- free tweens through accessors (set def.target to the node the accessors reach into)
    TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to,
                      TweenDef def = {});
    /// A value from `from` to `to` handed to `set` (no state of its own to read).
    TweenHandle FloatFromTo(float from, float to, std::function<void(float)> set, TweenDef def = {});
    TweenHandle Vector(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, TweenDef def = {});
    TweenHandle PunchVector(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 amount,
                            int vibrato, float elasticity, TweenDef def = {});
    TweenHandle JumpVector(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float height,
                           int hops, TweenDef def = {});
    TweenHandle Colour(std::function<Color()> get, std::function<void(Color)> set, Color to,
                       TweenDef def = {});
    /// Only the alpha of a colour; the other channels are read fresh on every step.
    TweenHandle Alpha(std::function<Color()> get, std::function<void(Color)> set, float alpha,
                      TweenDef def = {});

    // --- control; allowed at any time, also from a tween's own callbacks
    /// Stops one tween. With `complete` its end value is written and its completion runs. False when
    /// it had already ended.
    bool Kill(TweenHandle handle, bool complete = false);
    /// Stops every tween of `target` (as Kill); returns how many were running.
    int KillTarget(NodeHandle target, bool complete = false);
    void KillAll();

    /// The player's reduced motion; takes effect from the next frame's step, also for running tweens.
    void SetReducedMotion(bool reduced) { _reducedMotion = reduced; }
    bool ReducedMotion() const { return _reducedMotion; }

    /// Waiting for its delay or running.
    bool IsPlaying(TweenHandle handle) const;
    /// Share of the playing time gone by, delay excluded (for endless loops: of the current loop);
    /// 1 once the tween has ended.
    float Progress(TweenHandle handle) const;
    size_t PlayingCount() const;
    size_t PlayingCount(NodeHandle target) const;

    void OnAfterLateUpdate(Scene& scene) override;
    void OnNodeDestroyed(Node& node) override;

    /// Up to four channels of the driven value (x, y of a vector; r, g, b, a of a colour).
    using Value = std::array<float, 4>;
    /// How a tween reads and writes its value; `node` is the live target (nullptr without target).
    struct Access {
        std::function<Value(Node* node)> get;
        std::function<void(Node* node, const Value&)> set;
    };

private:
    enum class Shape { Lerp, Punch, Jump, Path };
    struct Tween;

    Tween& Add(TweenDef def, Access access, Shape shape, Value to, int firstChannel, int channels);
    TweenHandle AddHandle(TweenDef def, Access access, Shape shape, Value to, int firstChannel, int channels);
    /// Turns a fresh tween into a punch (its end value is the push).
    TweenHandle MakePunch(TweenHandle handle, int vibrato, float elasticity);
    TweenHandle MakeJump(TweenHandle handle, float height, int hops);
    TweenHandle MakePath(TweenHandle handle, std::vector<Vec2> points, int resolution);
    TweenHandle NodeVector(NodeHandle target, Vec2 (Node::*get)() const, void (Node::*set)(Vec2), Vec2 to,
                           TweenDef def);
    template <typename C>
    TweenHandle OnComponent(NodeHandle target, const char* what, Shape shape, Value to, int firstChannel,
                            int channels, TweenDef def, Value (*get)(C&), void (*set)(C&, const Value&));
    Tween* Find(TweenHandle handle) const;
    void Step(Tween& t, const Time& time);
    void Start(Tween& t, Node* node);
    void Write(Tween& t, Node* node, float eased) const;
    void Finish(Tween& t, Node* node);
    void Compact();

    Scene& _scene;
    std::vector<std::unique_ptr<Tween>> _tweens; // in creation order, so ids ascend
    uint64_t _nextId = 0;
    bool _updating = false;
    bool _reducedMotion = false;
};

} // namespace lb
