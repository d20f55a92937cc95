/*
 * Checks the Animator: when clip events fire, how triggers and clip ends change the state, and how
 * tracks pose the nodes below the animator. Some tests call Advance or Play directly to control
 * the exact time; others run scene frames, so that time scale, speed and triggers take part.
 * Handlers append to a list of names, and the tests compare that list with the expected order.
 * UnitRig supplies a small intro, walk and attack machine to the tests that need several linked
 * states.
 */
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A unit's animator: an entry clip that ends with "EnabledMove", a walking loop, and an attack whose
// hit frame calls "LaunchAttack".
struct UnitRig {
    // Declared first because the nodes and the animator below are built from it, and members are
    // initialised in the order of their declaration.
    Scene scene;
    Node& unit = scene.CreateNode("unit");
    Node& model = scene.CreateNode("model", &unit);
    Node& arm = scene.CreateNode("arm", &model);
    Animator& animator = unit.AddComponent<Animator>();
    std::vector<std::string> calls;

    // Nothing is played here: the clip added first, "intro", is the one the animator starts in.
    // The handlers hold this rig's address, so a rig has to stay where it was built.
    UnitRig() {
        animator.AddClip({"intro", 0.5f, false, {}, {{0.5f, "EnabledMove"}}});
        animator.AddClip({"move", 1.0f, true, {}, {{0.1f, "Step"}}});
        // The hit at 0.21 s lies between two frames of 0.02 s, so rounding in the summed time
        // can't decide which one fires it: the tenth frame ends near 0.20 and the eleventh near
        // 0.22.
        animator.AddClip(
            {"attack",
             0.4f,
             false,
             {{"model/arm", TrackProperty::Rotation, "", {{0.0f, {0, 0}}, {0.2f, {-90, 0}}, {0.4f, {0, 0}}}}},
             {{0.21f, "LaunchAttack"}}});
        animator.SetOnEnd("intro", "move");
        animator.SetOnEnd("attack", "move");
        animator.AddTransition("move", "Attack", "attack");
        for (const char* name : {"EnabledMove", "Step", "LaunchAttack"})
            animator.SetHandler(name, [this, name] { calls.push_back(name); });
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(dt);
    }
};

// A span fires the events up to and including its end, sorted by time whatever order the clip
// lists them in. At a loop's seam the end belongs to the span that reaches it and the start to the
// next one: with spans of 0.5 on a 1 s loop, "end" fires in span 1 and "start" again in span 2. In
// the wrap case the third span runs from 0.9 to 0.2 of the next cycle and so misses the event at
// 0.25.
TEST(Animator, EventsFireOnceForEverySpanThatPassesThem) {
    struct Case {
        const char* name;
        AnimationClip clip;
        std::vector<float> spans;
        std::vector<std::string> fired; // "<span index>:<event>"
    };
    const Case cases[] = {
        {"once, in order, the end included",
         {"c", 1.0f, false, {}, {{0.5f, "b"}, {0.0f, "a"}, {1.0f, "c"}}},
         {0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
         {"0:a", "1:b", "3:c"}},
        {"one span over several events",
         {"c", 1.0f, false, {}, {{0.1f, "a"}, {0.2f, "b"}, {0.3f, "c"}}},
         {0.25f, 0.25f},
         {"0:a", "0:b", "1:c"}},
        {"loop wrap", {"c", 1.0f, true, {}, {{0.25f, "a"}}}, {0.3f, 0.6f, 0.3f, 0.3f}, {"0:a", "3:a"}},
        {"a span over several cycles",
         {"c", 1.0f, true, {}, {{0.1f, "a"}, {0.9f, "b"}}},
         {2.5f},
         {"0:a", "0:b", "0:a", "0:b", "0:a"}},
        {"events at the start and at the end of a loop",
         {"c", 1.0f, true, {}, {{0.0f, "start"}, {1.0f, "end"}}},
         {0.5f, 0.5f, 0.5f, 0.5f},
         {"0:start", "1:end", "2:start", "3:end"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto& animator = scene.CreateNode("n").AddComponent<Animator>();
        animator.AddClip(c.clip);
        std::vector<std::string> fired;
        // Lives outside the loop because the handlers capture it by reference and label an event
        // with the span being advanced.
        size_t span = 0;
        for (const auto& e : c.clip.events)
            animator.SetHandler(e.name,
                                [&, name = e.name] { fired.push_back(std::to_string(span) + ":" + name); });
        animator.Play("c");
        for (span = 0; span < c.spans.size(); ++span)
            animator.Advance(c.spans[span]);
        EXPECT_THAT(fired, ElementsAreArray(c.fired)) << c.name;
    }
}

TEST(Animator, TheEntryClipEndsWithEnabledMoveAndEachAttackHitsOnce) {
    UnitRig rig;
    rig.animator.SetTrigger("Attack"); // too early: the intro has no way to attack, so it waits
    rig.Frames(24);                    // 0.48 s
    EXPECT_EQ(rig.animator.CurrentState(), "intro");
    EXPECT_TRUE(rig.calls.empty());
    rig.Frames(1); // 0.50: the intro ends, the walk starts
    EXPECT_THAT(rig.calls, ElementsAre("EnabledMove"));
    EXPECT_EQ(rig.animator.CurrentState(), "move");
    rig.Frames(1); // the waiting trigger is taken now
    EXPECT_EQ(rig.animator.CurrentState(), "attack");
    // The frame that took the trigger already moved the attack on by 0.02 s, so four more make 0.1
    // s, halfway to the key of -90 degrees at 0.2 s.
    rig.Frames(4);
    EXPECT_NEAR(rig.arm.LocalRotation(), -45.0f, 0.01f); // 0.1 s into the swing
    rig.Frames(5);
    EXPECT_THAT(rig.calls, ElementsAre("EnabledMove"));
    rig.Frames(1); // passes the hit frame
    EXPECT_THAT(rig.calls, ElementsAre("EnabledMove", "LaunchAttack"));
    // The attack has now had 21 frames, 0.42 s, which is past its length of 0.4 s; its last key
    // has put the arm back to 0.
    rig.Frames(10); // the swing ends and the walk goes on
    EXPECT_EQ(rig.animator.CurrentState(), "move");
    EXPECT_EQ(rig.arm.LocalRotation(), 0.0f);
    // The first walk was left before it reached its "Step" at 0.1 s. This one runs for about a
    // second, which passes that event once and stops short of the next at 1.1 s.
    rig.Frames(50);
    EXPECT_EQ(std::count(rig.calls.begin(), rig.calls.end(), "LaunchAttack"), 1);
    EXPECT_EQ(std::count(rig.calls.begin(), rig.calls.end(), "Step"), 1);
}

TEST(Animator, StandsStillWhileTimeStandsAndFollowsItsSpeed) {
    UnitRig rig;
    rig.scene.GetTime().SetTimeScale(0.0f);
    rig.animator.SetTrigger("Attack");
    rig.Frames(100);
    EXPECT_EQ(rig.animator.StateTime(), 0.0f);
    EXPECT_TRUE(rig.calls.empty());
    rig.scene.GetTime().SetTimeScale(1.5f);
    rig.animator.SetSpeed(2.0f);
    // Time scale and speed multiply: 0.1 s of frames becomes 0.3 s of state time. That is still
    // inside the 0.5 s intro, so no state change resets the time being measured.
    rig.Frames(5);
    EXPECT_NEAR(rig.animator.StateTime(), 5 * 0.02f * 1.5f * 2.0f, 1e-5f);
}

TEST(Animator, TracksPoseChildrenByPath) {
    Scene scene;
    Node& root = scene.CreateNode("root");
    Node& body = scene.CreateNode("body", &root);
    Node& flash = scene.CreateNode("flash", &body);
    auto& animator = root.AddComponent<Animator>();
    // Has to exist before the clip is added and played, to catch the message about the path that
    // matches no node.
    LogCapture log;
    float alpha = -1.0f;
    // The track names just "flash", which is not a direct child of the root, so this also checks
    // that a bare name finds a deeper node.
    animator.SetChannel("alpha", [&](Node& n, float v) {
        EXPECT_EQ(&n, &flash);
        alpha = v;
    });
    animator.AddClip(
        {"c",
         2.0f,
         false,
         {
             {"body", TrackProperty::LocalPosition, "", {{0.0f, {0, 0}}, {1.0f, {2, 4}}}},
             {"body", TrackProperty::Scale, "", {{1.0f, {1, 1}}, {2.0f, {3, 1}}}},
             {"body/flash", TrackProperty::Active, "", {{0.0f, {1, 0}}, {0.5f, {0, 0}}, {1.5f, {1, 0}}}},
             {"flash", TrackProperty::Float, "alpha", {{0.0f, {1, 0}}, {2.0f, {0, 0}}}},
             {"nowhere", TrackProperty::Rotation, "", {{0.0f, {45, 0}}}},
         },
         {}});
    struct Sample {
        float at;
        Vec2 position, scale;
        bool flashOn;
        float alpha;
    };
    // Values between keys are linear, and outside the keys the nearest one holds: at 0.25 the
    // scale is still its first key's, though that key is at 1.0. Active flags switch at their keys
    // without blending. At 0.75 alpha is 1 - 0.75 / 2 = 0.625, written although the flash node is
    // inactive then.
    const Sample samples[] = {
        {0.25f, {0.5f, 1.0f}, {1, 1}, true, 0.875f},
        {0.75f, {1.5f, 3.0f}, {1, 1}, false, 0.625f},
        {1.5f, {2, 4}, {2, 1}, true, 0.25f},
        {9.0f, {2, 4}, {3, 1}, true, 0.0f}, // held at the end
    };
    for (const Sample& s : samples) {
        // Play with a start time poses the nodes at once, so no frame is run before the checks.
        animator.Play("c", s.at);
        EXPECT_NEAR(body.LocalPosition().x, s.position.x, 1e-5f) << s.at;
        EXPECT_NEAR(body.LocalPosition().y, s.position.y, 1e-5f) << s.at;
        EXPECT_NEAR(body.LocalScale().x, s.scale.x, 1e-5f) << s.at;
        EXPECT_EQ(flash.ActiveSelf(), s.flashOn) << s.at;
        EXPECT_NEAR(alpha, s.alpha, 1e-5f) << s.at;
    }
    EXPECT_TRUE(log.Contains("nowhere"));
}

TEST(Animator, ASharedClipPosesEachAnimatorsOwnNodesAtItsOwnTime) {
    Scene scene;
    // Written out of time order: sharing sorts the keys once for every player.
    const auto lift =
        Animator::Share({"lift",
                         1.0f,
                         false,
                         {{"arm", TrackProperty::LocalPosition, "", {{1.0f, {0, 2}}, {0.0f, {0, 0}}}}},
                         {}});
    struct Figure {
        Node* arm;
        Animator* animator;
    };
    std::vector<Figure> figures;
    for (const char* name : {"a", "b"}) {
        Node& root = scene.CreateNode(name);
        Node& arm = scene.CreateNode("arm", &root);
        auto& animator = root.AddComponent<Animator>();
        animator.AddClip(lift);
        figures.push_back({&arm, &animator});
    }
    figures[0].animator->Play("lift", 0.25f);
    figures[1].animator->Play("lift", 0.75f);
    // One frame moves both on by 0.1 s, to 0.35 and 0.85. The lift rises 2 units per second, which
    // gives 0.7 and 1.7, so neither the time nor the target node is shared along with the clip.
    scene.RunFrame(0.1f);
    EXPECT_NEAR(figures[0].arm->LocalPosition().y, 0.7f, 1e-5f);
    EXPECT_NEAR(figures[1].arm->LocalPosition().y, 1.7f, 1e-5f);
}

// "Hit" is entered both for any state and for "move". From "move" the state's own entry leads to
// "flinch"; "attack" has none, so the any-state entry leads to "dying". A trigger without an entry
// leaves the state as it is.
TEST(Animator, TriggersFollowTheTableAndAStatesOwnTransitionWins) {
    struct Case {
        const char* trigger;
        const char* from;
        const char* expected;
    };
    const Case cases[] = {
        {"Attack", "move", "attack"}, {"Die", "move", "dying"},  // from any state
        {"Die", "attack", "dying"},   {"Hit", "move", "flinch"}, // own transition over the any-state one
        {"Hit", "attack", "dying"},   {"Unknown", "move", "move"},
    };
    for (const Case& c : cases) {
        UnitRig rig;
        rig.animator.AddClip({"dying", 1.0f, false, {}, {}});
        rig.animator.AddClip({"flinch", 1.0f, false, {}, {}});
        rig.animator.AddTransition("*", "Die", "dying");
        rig.animator.AddTransition("*", "Hit", "dying");
        rig.animator.AddTransition("move", "Hit", "flinch");
        rig.animator.Play(c.from);
        rig.animator.SetTrigger(c.trigger);
        // One frame is enough to take the trigger, and too short for any target clip to end and
        // move on by itself.
        rig.Frames(1);
        EXPECT_EQ(rig.animator.CurrentState(), c.expected) << c.trigger << " from " << c.from;
    }
}

TEST(Animator, HandlersThatChangeTheSceneStopTheRestOfTheSpan) {
    struct Case {
        const char* name;
        int action; // 0 play another state, 1 destroy the node, 2 deactivate it
    };
    for (const Case& c : {Case{"play", 0}, Case{"destroy", 1}, Case{"deactivate", 2}}) {
        Scene scene;
        Node& node = scene.CreateNode("n");
        auto& animator = node.AddComponent<Animator>();
        animator.AddClip({"a", 1.0f, false, {}, {{0.1f, "first"}, {0.2f, "second"}}});
        animator.AddClip({"b", 1.0f, false, {}, {}});
        std::vector<std::string> calls;
        animator.SetHandler("first", [&] {
            calls.push_back("first");
            if (c.action == 0) animator.Play("b");
            if (c.action == 1) scene.Destroy(node);
            if (c.action == 2) node.SetActive(false);
        });
        animator.SetHandler("second", [&] { calls.push_back("second"); });
        // The single span of 0.3 s covers both events, so "second" would fire too if the animator
        // went on with its old clip after the first handler returned.
        scene.RunFrame(0.3f);
        EXPECT_THAT(calls, ElementsAre("first")) << c.name;
    }
}

} // namespace
} // namespace lb
