/*
 * Steps a scene by chosen frame times and checks where tweened values stand, on which frame a
 * tween completes and how often its callbacks run. Tests start tweens through the scene's
 * TweenSystem, describing timing, ease, loops and callbacks in a TweenDef, and then call RunFrame
 * to let time pass. The parameterised suites share one fixture and add a table of cases. Callbacks
 * capture local variables by reference, so the frames that run them have to stay inside the test
 * body.
 */
#include "platform/tween/TweenSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace lb {
namespace {

// Binary-exact frame times keep the frame on which a tween ends unambiguous.
constexpr float Quarter = 0.25f;
// Sixty-four of these add up to exactly one second, and the steps are small enough to catch the
// peak of a swing.
constexpr float Fine = 1.0f / 64.0f;

class Tweens : public testing::Test {
protected:
    // Declared first because `tweens` and `node` are references into the scene and members are
    // initialised in this order.
    Scene scene;
    TweenSystem& tweens = TweenSystem::Of(scene);
    Node& node = scene.CreateNode("target");

    // Frames until `done` turns true (the frame that sets it counts), or -1 within `limit`.
    int FramesUntil(const bool& done, float dt = Quarter, int limit = 400) {
        // `done` is a reference, so the loop sees the change a completion callback makes inside
        // RunFrame. A copy would leave it running to the limit.
        for (int i = 1; i <= limit; ++i) {
            scene.RunFrame(dt);
            if (done) return i;
        }
        return -1;
    }
};

TEST_F(Tweens, LinearMoveWritesEveryFrameAndCompletesOnceAtItsEnd) {
    int starts = 0, updates = 0, completions = 0;
    tweens.Move(node.Handle(), {4, 8},
                {.duration = 1.0f,
                 .ease = Ease::Linear,
                 .onStart = [&] { ++starts; },
                 .onUpdate = [&] { ++updates; },
                 .onComplete = [&] { ++completions; }});
    scene.RunFrame(Quarter);
    scene.RunFrame(Quarter);
    // Two of four quarters have passed, so a linear move from the origin is half way to (4, 8).
    EXPECT_EQ(node.Position(), (Vec2{2, 4}));
    scene.RunFrame(Quarter);
    EXPECT_EQ(completions, 0);
    scene.RunFrame(Quarter);
    EXPECT_EQ(node.Position(), (Vec2{4, 8}));
    // One frame beyond the end. A tween that lived on would raise the updates to 5 or complete a
    // second time.
    scene.RunFrame(Quarter);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.PlayingCount(), 0u);
}

// A tween made during a frame counts from that frame: the frame's own time passed before it existed.
TEST_F(Tweens, MadeDuringAFrameAdvancesFromTheNextOne) {
    struct Starter : Component {
        bool done = false;
        bool made = false;
        void Update() override {
            // Update runs again on later frames, and without this guard each would start another
            // tween.
            if (made) return;
            made = true;
            TweenSystem::Of(GetScene())
                .Float(
                    [] { return 0.0f; }, [](float) {}, 1.0f,
                    {.target = GetNode().Handle(), .duration = 0.5f, .onComplete = [this] { done = true; }});
        }
    };
    auto& starter = scene.CreateNode("starter").AddComponent<Starter>();
    // Frame 1 makes the tween, frames 2 and 3 bring 0.25 s each and reach the 0.5 s. Counting the
    // first frame's time as well would give 2.
    EXPECT_EQ(FramesUntil(starter.done), 3);
}

// The frame count follows from (delay + duration * loops) / 0.25. DelayedRestarts, for example,
// needs (0.75 + 2 * 1.0) / 0.25 = 11 frames, which shows that the delay is waited for once and not
// before each loop.
struct LoopCase {
    const char* name;
    float delay;
    float duration;
    int loops;
    LoopType loopType;
    int framesToComplete; // of 0.25 s
    float endX;           // the tween goes from x 0 to x 1
    // Play time excludes the delay. With loops of 1 s, 1.25 s lies a quarter into the second loop:
    // a restart stands at 0.25, a yoyo is on its way back at 1 - 0.25 = 0.75. With loops of 0.5 s
    // it is the middle of the third, a forward one even for a yoyo, so 0.5.
    float xAfterOneAndAQuarterSecondsOfPlay;
};

class Loops : public Tweens, public testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, DelayAndLoopsAddUp) {
    const LoopCase c = GetParam();
    bool done = false;
    std::vector<float> xs; // x at the end of every frame
    tweens.LocalMoveX(node.Handle(), 1.0f,
                      {.duration = c.duration,
                       .delay = c.delay,
                       .ease = Ease::Linear,
                       .loops = c.loops,
                       .loopType = c.loopType,
                       .onComplete = [&] { done = true; }});
    // The cap ends the loop if the tween never completes; the frame count below then fails.
    for (int i = 0; i < 200 && !done; ++i) {
        scene.RunFrame(Quarter);
        xs.push_back(node.LocalPosition().x);
    }
    EXPECT_EQ(static_cast<int>(xs.size()), c.framesToComplete);
    EXPECT_FLOAT_EQ(node.LocalPosition().x, c.endX);
    // Frame n is stored at index n - 1. A delay of 0.5 gives 1.75 / 0.25 = 7 frames, hence index
    // 6.
    const size_t sample = static_cast<size_t>((c.delay + 1.25f) / Quarter) - 1;
    // Stops the test here, since the next line would read past the end of the vector.
    ASSERT_LT(sample, xs.size());
    EXPECT_NEAR(xs[sample], c.xAfterOneAndAQuarterSecondsOfPlay, 1e-5f);
}

// The names become part of the test names, where GoogleTest accepts no spaces.
INSTANTIATE_TEST_SUITE_P(
    Tween, Loops,
    testing::Values(LoopCase{"DelayThenOnePlay", 0.5f, 1.5f, 1, LoopType::Restart, 8, 1.0f, 1.25f / 1.5f},
                    LoopCase{"ThreeRestarts", 0.0f, 1.0f, 3, LoopType::Restart, 12, 1.0f, 0.25f},
                    LoopCase{"DelayedRestarts", 0.75f, 1.0f, 2, LoopType::Restart, 11, 1.0f, 0.25f},
                    LoopCase{"YoyoEvenEndsAtStart", 0.5f, 1.0f, 2, LoopType::Yoyo, 10, 0.0f, 0.75f},
                    LoopCase{"YoyoOddEndsAtEnd", 0.0f, 0.5f, 3, LoopType::Yoyo, 6, 1.0f, 0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Tweens, EndlessLoopsNeverComplete) {
    bool done = false;
    // `relative` makes -360 an offset from the angle at the start, and a loop count of -1 repeats
    // without end.
    const TweenHandle h = tweens.LocalRotate(
        node.Handle(), -360.0f,
        {.duration = 0.5f, .ease = Ease::Linear, .loops = -1, .relative = true, .onComplete = [&] {
             done = true;
         }});
    EXPECT_EQ(FramesUntil(done, Quarter, 100), -1);
    EXPECT_TRUE(tweens.IsPlaying(h));
    scene.RunFrame(Quarter); // 101 quarters: half way through a turn
    // 25.25 s at 0.5 s a loop is 50.5 loops, so the angle stands at half of -360. A drift from
    // loop to loop would show here.
    EXPECT_NEAR(node.LocalRotation(), -180.0f, 1e-3f);
}

// The tween lasts 1 s and a frame brings 0.25 s of real time. At a scale of 2 the scaled clock
// gains 0.5 s a frame and needs 2 frames, while the real clock still needs 4. At a scale of 0 the
// scaled clock stands still.
struct ClockCase {
    const char* name;
    bool realTime;
    float timeScale;
    int framesToComplete; // -1: never within 40 frames
};

class Clocks : public Tweens, public testing::WithParamInterface<ClockCase> {};

TEST_P(Clocks, RealTimeIgnoresTheTimeScale) {
    const ClockCase c = GetParam();
    scene.GetTime().SetTimeScale(c.timeScale);
    bool done = false;
    tweens.Scale(node.Handle(), {2, 2},
                 {.duration = 1.0f, .realTime = c.realTime, .onComplete = [&] { done = true; }});
    EXPECT_EQ(FramesUntil(done, Quarter, 40), c.framesToComplete);
    if (c.framesToComplete < 0) {
        // Forty paused frames must leave the node at the scale it started with.
        EXPECT_EQ(node.LocalScale(), (Vec2{1, 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(Tween, Clocks,
                         testing::Values(ClockCase{"RealWhilePaused", true, 0.0f, 4},
                                         ClockCase{"ScaledWhilePaused", false, 0.0f, -1},
                                         ClockCase{"ScaledBoosted", false, 2.0f, 2},
                                         ClockCase{"RealBoosted", true, 2.0f, 4}),
                         [](const auto& p) { return std::string(p.param.name); });

struct PunchCase {
    const char* name;
    int vibrato;
    float elasticity;
    Ease ease;
};

class Punches : public Tweens, public testing::WithParamInterface<PunchCase> {};

TEST_P(Punches, SwingsOutAndReturnsExactlyToRest) {
    const PunchCase c = GetParam();
    // A rest away from the origin shows that the punch is added to where the node stood and that
    // it returns there.
    node.SetLocalPosition({3, 5});
    bool done = false;
    tweens.PunchLocalPosition(node.Handle(), {0, 10}, c.vibrato, c.elasticity,
                              {.duration = 1.0f, .ease = c.ease, .onComplete = [&] { done = true; }});
    float highest = 0.0f, lowest = 0.0f;
    while (!done) {
        scene.RunFrame(Fine);
        // The push points along y, so x may not move on any frame.
        EXPECT_FLOAT_EQ(node.LocalPosition().x, 3.0f);
        highest = std::max(highest, node.LocalPosition().y - 5.0f);
        lowest = std::min(lowest, node.LocalPosition().y - 5.0f);
    }
    // A remainder left here would add up when the same node is punched again and again.
    EXPECT_EQ(node.LocalPosition(), (Vec2{3, 5}));
    EXPECT_GT(highest, 9.0f); // the first swing goes (almost) the whole push
    // With an elasticity of 0 the node stays on the side of the push. With some elasticity and
    // vibrato it has to swing back past its rest, here by more than 1 for a push of 10. With a
    // vibrato of 0 no swing to the far side is asked for.
    if (c.elasticity == 0.0f) {
        EXPECT_GE(lowest, 0.0f);
    } else if (c.vibrato > 0) {
        EXPECT_LT(lowest, -1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tween, Punches,
                         testing::Values(PunchCase{"OneDip", 0, 1.0f, Ease::Linear},
                                         PunchCase{"Vibrating", 5, 0.2f, Ease::OutQuad},
                                         PunchCase{"NeverPastRest", 3, 0.0f, Ease::InBack},
                                         PunchCase{"Flashing", 1, 1.0f, Ease::OutFlash}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(Tweens, PunchScaleOfButtonReturnsToItsScale) {
    node.SetLocalScale({1.5f, 1.5f});
    bool done = false;
    tweens.PunchScale(node.Handle(), {0.3f, 0.3f}, 0, 0.4f,
                      {.duration = 0.35f, .realTime = true, .onComplete = [&] { done = true; }});
    // Steps of 0.1 s do not divide 0.35 s: the tween ends inside the fourth frame, and the surplus
    // time must not carry the scale past its rest.
    FramesUntil(done, 0.1f);
    EXPECT_EQ(node.LocalScale(), (Vec2{1.5f, 1.5f}));
}

TEST_F(Tweens, JumpHopsAboveTheLineAndLandsExactlyOnTarget) {
    node.SetPosition({0, 0});
    bool done = false;
    std::vector<Vec2> at;
    tweens.Jump(
        node.Handle(), {60, 0}, 15.0f, 2,
        {.duration = 0.8f, .ease = Ease::Linear, .realTime = true, .onComplete = [&] { done = true; }});
    while (!done) {
        scene.RunFrame(0.05f);
        // Entry i holds the position after i + 1 frames of 0.05 s. So at[3] is 0.2 s, a quarter of
        // the 0.8 s, and at[7] is half way.
        at.push_back(node.Position());
    }
    EXPECT_EQ(node.Position(), (Vec2{60, 0}));
    // Two hops: up at a quarter, down between them at half way, up again at three quarters.
    EXPECT_NEAR(at[3].y, 15.0f, 1e-3f);
    EXPECT_NEAR(at[7].y, 0.0f, 1e-3f);
    EXPECT_NEAR(at[11].y, 15.0f, 1e-3f);
    // The way along the line runs evenly through both hops, so half the time is half of 60.
    EXPECT_NEAR(at[7].x, 30.0f, 1e-3f);
}

// Under reduced motion a node never leaves the straight way from its start to its end: a punch holds it
// at rest, a jump goes along the line, an overshooting ease stops at its end; each completes when it
// would have.
TEST_F(Tweens, ReducedMotionHoldsPunchesStillAndTakesTheOvershootOut) {
    struct Case {
        const char* name;
        // Takes the definition by value, so a case may change it and then move it into the tween.
        std::function<void(TweenDef)> make;
        // Points to the getter of the property this tween writes, which lets one loop watch
        // positions and scales alike.
        Vec2 (Node::*read)() const;
        // These bound the straight way: y has to keep its start value and x has to stay between
        // the two. For a punch they are equal, so the node may not move at all.
        Vec2 start, end;
    };
    const NodeHandle h = node.Handle();
    const Case cases[] = {
        {"shake",
         [&](TweenDef d) {
             tweens.PunchLocalPosition(h, {22, 0}, 6, 1.0f, std::move(d));
         },
         &Node::LocalPosition,
         {0, 0},
         {0, 0}},
        {"pop",
         [&](TweenDef d) {
             tweens.PunchScale(h, {0.3f, 0.3f}, 1, 0.6f, std::move(d));
         },
         &Node::LocalScale,
         {1, 1},
         {1, 1}},
        {"jump",
         [&](TweenDef d) {
             tweens.LocalJump(h, {60, 0}, 15.0f, 2, std::move(d));
         },
         &Node::LocalPosition,
         {0, 0},
         {60, 0}},
        {"spring",
         [&](TweenDef d) {
             // Replaces the linear ease the loop passes in, because this case needs an ease that
             // overshoots.
             d.ease = Ease::OutBack;
             tweens.LocalMove(h, {60, 0}, std::move(d));
         },
         &Node::LocalPosition,
         {0, 0},
         {60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both arrays are indexed by `reduced`: entry 0 is the full motion, entry 1 the reduced
        // one.
        int frames[2] = {0, 0};
        bool strayed[2] = {false, false};
        for (const bool reduced : {false, true}) {
            // Set before the tween is made. Position and scale are reset as well, since the
            // previous run has left the node at its end.
            tweens.SetReducedMotion(reduced);
            node.SetLocalPosition({0, 0});
            node.SetLocalScale({1, 1});
            bool done = false;
            c.make({.duration = 0.5f, .ease = Ease::Linear, .onComplete = [&] { done = true; }});
            // Half a second is 32 of these frames, so 100 leaves ample room and still ends the
            // loop if the tween never completes.
            while (!done && frames[reduced] < 100) {
                scene.RunFrame(Fine);
                ++frames[reduced];
                const Vec2 at = (node.*c.read)();
                // The |= remembers a stray on a single frame through the rest of the run.
                strayed[reduced] |= at.y != c.start.y || at.x < c.start.x || at.x > c.end.x;
            }
            EXPECT_EQ((node.*c.read)(), c.end);
        }
        // The control run: if the full motion stayed on the straight way, the check on the reduced
        // one would prove nothing.
        EXPECT_TRUE(strayed[false]) << "the motion itself leaves the way";
        EXPECT_FALSE(strayed[true]);
        EXPECT_EQ(frames[true], frames[false]) << "completes on the frame it would have";
    }
}

TEST_F(Tweens, PathPassesThroughItsPointsAndEndsOnTheLast) {
    Node& parent = scene.CreateNode("parent");
    // The offset tells local points from world points: written as a world position, (0, -100)
    // would come out as local (-100, -200).
    parent.SetPosition({100, 100});
    node.SetParent(&parent);
    const std::vector<Vec2> points{{-150, -100}, {0, -100}};
    bool done = false;
    float nearestToMiddle = 1e9f;
    tweens.LocalPath(node.Handle(), points,
                     {.duration = 1.0f, .ease = Ease::Linear, .onComplete = [&] { done = true; }});
    while (!done) {
        scene.RunFrame(Fine);
        // Keeps the closest approach over the whole run. A frame need not fall exactly on the
        // middle point, which is why the check below allows a distance of 4.
        nearestToMiddle = std::min(nearestToMiddle, Vec2::Distance(node.LocalPosition(), points[0]));
    }
    EXPECT_LT(nearestToMiddle, 4.0f);
    EXPECT_EQ(node.LocalPosition(), points[1]);
}

TEST_F(Tweens, StartValueIsReadWhenTheDelayHasPassed) {
    // Two moves queued by delays: the second starts from where the first ended.
    tweens.LocalMove(node.Handle(), {0, -100}, {.duration = 0.25f, .delay = 0.25f, .ease = Ease::Linear});
    // Its delay ends at 0.5 s, just when the first move has arrived at -100. After four frames it
    // has played half of its 1 s, covering half of the 1100 to go: -100 + 550 = 450. A start value
    // read at creation would give 500.
    tweens.LocalMove(node.Handle(), {0, 1000}, {.duration = 1.0f, .delay = 0.5f, .ease = Ease::Linear});
    for (int i = 0; i < 4; ++i)
        scene.RunFrame(Quarter);
    EXPECT_NEAR(node.LocalPosition().y, -100.0f + 0.5f * 1100.0f, 1e-3f);
}

TEST_F(Tweens, NodeTweensWriteTheirOwnProperty) {
    Node& parent = scene.CreateNode("parent");
    parent.SetPosition({10, 0});
    node.SetParent(&parent);
    // Set after the parent, so the world position is (11, 1). The world target (20, 3) is then
    // (10, 3) in local terms.
    node.SetLocalPosition({1, 1});
    Color colour{0.2f, 0.4f, 0.6f, 1.0f};
    float value = 3.0f;
    const TweenDef linear{.duration = 1.0f, .ease = Ease::Linear};
    tweens.Move(node.Handle(), {20, 3}, linear);       // world: local x goes 1 -> 10
    tweens.LocalRotate(node.Handle(), 720.0f, linear); // the long way: two full turns
    tweens.Scale(node.Handle(), {3, 0}, linear);
    // Alpha and Float work through a getter and a setter, so they can drive a plain variable. The
    // variable has to live as long as the tween.
    tweens.Alpha([&] { return colour; }, [&](Color c) { colour = c; }, 0.0f, linear);
    tweens.Float([&] { return value; }, [&](float v) { value = v; }, 5.0f, linear);
    scene.RunFrame(Quarter);
    scene.RunFrame(Quarter);
    // All five are half way: x is 1 + 9 / 2 = 5.5 and y is 1 + 2 / 2 = 2.
    EXPECT_EQ(node.LocalPosition(), (Vec2{5.5f, 2.0f}));
    // A full turn is reported as 360 and not folded back to 0, or a tween over several turns would
    // lose its place.
    EXPECT_FLOAT_EQ(node.LocalRotation(), 360.0f);
    EXPECT_EQ(node.LocalScale(), (Vec2{2.0f, 0.5f}));
    // The tween changes alpha and leaves the other three channels as the getter returned them.
    EXPECT_EQ(colour, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(Tweens, KillTargetStopsEveryTweenOfThatTargetWithoutCompletion) {
    Node& other = scene.CreateNode("other");
    int completions = 0;
    float free = 0.0f;
    const auto count = [&] { ++completions; };
    tweens.Move(node.Handle(), {10, 0}, {.onComplete = count});
    // Its delay has just run out when the kill comes. It has changed nothing yet but still counts
    // as one of the three.
    tweens.Scale(node.Handle(), {2, 2}, {.delay = 0.5f, .onComplete = count});
    // A float tween writes through a setter and has no node of its own; `target` ties it to one so
    // that KillTarget can find it.
    tweens.Float([&] { return free; }, [&](float v) { free = v; }, 1.0f,
                 {.target = node.Handle(), .onComplete = count});
    const TweenHandle kept = tweens.Move(other.Handle(), {10, 0}, {.onComplete = count});
    scene.RunFrame(Quarter);
    scene.RunFrame(Quarter);
    const Vec2 stoppedAt = node.Position();
    const float freeAt = free;

    // The result is the number of tweens stopped: the move, the scale and the float.
    EXPECT_EQ(tweens.KillTarget(node.Handle()), 3);
    EXPECT_EQ(tweens.PlayingCount(node.Handle()), 0u);
    // Long enough for the tween that was kept to complete, and for a killed one that still ran to
    // give itself away.
    for (int i = 0; i < 8; ++i)
        scene.RunFrame(Quarter);
    EXPECT_EQ(node.Position(), stoppedAt);
    EXPECT_EQ(node.LocalScale(), (Vec2{1, 1}));
    EXPECT_EQ(free, freeAt);
    EXPECT_EQ(completions, 1); // only the other node's tween
    EXPECT_FALSE(tweens.IsPlaying(kept));
}

TEST_F(Tweens, KillWithCompleteWritesTheEndAndCompletes) {
    int completions = 0;
    const TweenHandle h = tweens.Move(node.Handle(), {10, 0}, {.onComplete = [&] { ++completions; }});
    scene.RunFrame(Quarter);
    // Passing true writes the end value within the call, before another frame runs.
    EXPECT_TRUE(tweens.Kill(h, true));
    EXPECT_EQ(node.Position(), (Vec2{10, 0}));
    // The handle no longer names a live tween, so a second kill reports false and must not
    // complete it again.
    EXPECT_FALSE(tweens.Kill(h, true));
    scene.RunFrame(Quarter);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, TweenKilledFromItsOwnUpdateRunsNoCompletion) {
    // Killed on a middle step, and on the last one (when its end value is already written).
    for (float duration : {1.0f, 0.25f}) {
        bool completed = false;
        // Declared before the tween is made, because the update callback refers to it. The
        // callback first runs inside RunFrame, when the handle has been assigned.
        TweenHandle h;
        h = tweens.Float([] { return 0.0f; }, [](float) {}, 1.0f,
                         {.duration = duration,
                          .onUpdate = [&] { tweens.Kill(h); },
                          .onComplete = [&] { completed = true; }});
        // Six quarters are 1.5 s, past the end of the longer tween, so a completion that was
        // merely late would be noticed.
        for (int i = 0; i < 6; ++i)
            scene.RunFrame(Quarter);
        EXPECT_FALSE(completed) << duration;
        EXPECT_EQ(tweens.PlayingCount(), 0u);
    }
}

TEST_F(Tweens, DestroyedTargetDropsItsTweensSilently) {
    int completions = 0;
    Node* raw = &node; // only touched while the tween's target lives
    tweens.Float([raw] { return raw->LocalPosition().x; },
                 [raw](float x) {
                     raw->SetLocalPosition({x, 0});
                 },
                 5.0f, {.target = node.Handle(), .onComplete = [&] { ++completions; }});
    tweens.Scale(node.Handle(), {2, 2}, {.onComplete = [&] { ++completions; }});
    scene.RunFrame(Quarter);
    // `raw` dangles once the node is gone, so the system has to drop the float tween by its target
    // before it calls the getter or setter again.
    scene.Destroy(node);
    for (int i = 0; i < 8; ++i)
        scene.RunFrame(Quarter);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.PlayingCount(), 0u);
}

TEST_F(Tweens, ProgressCountsPlayingTimeOnly) {
    const TweenHandle h = tweens.FloatFromTo(0.0f, 100.0f, [](float) {},
                                             {.duration = 1.0f, .delay = 0.5f, .ease = Ease::Linear});
    // This frame lies wholly inside the delay, so no progress may show.
    scene.RunFrame(Quarter);
    EXPECT_FLOAT_EQ(tweens.Progress(h), 0.0f);
    for (int i = 0; i < 2; ++i)
        scene.RunFrame(Quarter);
    // 0.75 s have passed, of which 0.5 s were delay: 0.25 s of 1 s are played.
    EXPECT_FLOAT_EQ(tweens.Progress(h), 0.25f);
    for (int i = 0; i < 3; ++i)
        scene.RunFrame(Quarter);
    // Delay and duration are used up and the tween is over, yet its handle answers 1 and not 0.
    EXPECT_FLOAT_EQ(tweens.Progress(h), 1.0f);
}

TEST_F(Tweens, InterfaceTweensDriveTheirComponentAndRefuseANodeWithout) {
    Image& image = node.AddComponent<Image>();
    image.SetColor({1, 0, 0, 1});
    image.SetFillAmount(0.0f);
    const TweenDef linear{.duration = 1.0f, .ease = Ease::Linear};
    // The returned handle tests true when a tween was made, and both may run on one Image since
    // they write different properties.
    EXPECT_TRUE(tweens.FillAmount(node.Handle(), 1.0f, linear));
    EXPECT_TRUE(tweens.Fade(node.Handle(), 0.0f, linear));
    scene.RunFrame(Quarter);
    scene.RunFrame(Quarter);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    // Fade moves alpha alone: the red stays while 1 goes half way to 0.
    EXPECT_EQ(image.GetColor(), (Color{1, 0, 0, 0.5f}));

    Node& bare = scene.CreateNode("bare");
    LogCapture log;
    // Without an Image no tween is made. The handle tests false, and the log names the node so
    // that the mistake can be found.
    EXPECT_FALSE(tweens.FillAmount(bare.Handle(), 1.0f, linear));
    EXPECT_TRUE(log.Contains("bare has no Image"));
}

} // namespace
} // namespace lb
