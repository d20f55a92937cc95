/*
 * Plays small physics scenes step by step and compares the events that nodes hear with the exact
 * lines expected. Recorder components write into one log shared by the scene, and Take hands over
 * its lines and empties it, so each check sees only what came since the last one. Where the two
 * sides of an event may come in either order the lines are sorted or matched unordered; elsewhere
 * the order is part of the check. The later tests change the scene from inside callbacks or in the
 * middle of a touch.
 */
#include "PhysicsTestKit.h"
#include "platform/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(Triggers, EnterOnceThenStayEveryStepThenExitOnce) {
    PhysicsScene s;
    s.Box("gate", {1, 0}, {0.5f, 4}, true);
    auto& rb = *s.Ball("ball", {0, 0}, 0.25f).GetComponent<Rigidbody>();
    // The gate covers x from 0.75 to 1.25, which the ball's radius of 0.25 widens to 0.5 and 1.5.
    rb.SetVelocity({10, 0}); // 0.2 per step: overlapping at x = 0.6, 0.8, 1.0, 1.2 and 1.4
    std::vector<std::string> all;
    for (int i = 0; i < 12; ++i) {
        s.Step();
        auto lines = s.Take();
        std::sort(lines.begin(), lines.end()); // the two sides of one event come in either order
        // Sorted step by step and then appended, so the order between steps is still checked.
        all.insert(all.end(), lines.begin(), lines.end());
    }
    std::vector<std::string> expected{"ball TriggerEnter gate", "gate TriggerEnter ball"};
    // Five overlapping steps give one enter and four stays, because the step that enters sends no
    // stay.
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), {"ball TriggerStay gate", "gate TriggerStay ball"});
    expected.insert(expected.end(), {"ball TriggerExit gate", "gate TriggerExit ball"});
    EXPECT_EQ(all, expected);
}

TEST(Triggers, StaysOfEveryTouchingAreaComeEachStepWhileAreasComeAndGo) {
    PhysicsScene s;
    Node& a = s.Box("a", {0, 0}, {1, 1}, true);
    s.Box("b", {5, 0}, {1, 1}, true);
    s.Ball("one", {0, 0}, 0.2f);
    Node& two = s.Ball("two", {0, -5}, 0.2f);
    // Drops enters and exits, so a step that only begins or ends a touch comes out empty.
    const auto stepStays = [&] { // the stays of one step
        s.Step();
        std::vector<std::string> lines;
        for (const std::string& line : s.Take())
            if (line.find("Stay") != std::string::npos) lines.push_back(line);
        std::sort(lines.begin(), lines.end()); // the two sides of one stay come in either order
        return lines;
    };
    EXPECT_THAT(stepStays(), IsEmpty());
    EXPECT_THAT(stepStays(), ElementsAre("a TriggerStay one", "one TriggerStay a"));
    // Ball two enters b during this step, so its first stay comes one step later.
    two.SetPosition({5, 0});
    EXPECT_THAT(stepStays(), ElementsAre("a TriggerStay one", "one TriggerStay a"));
    EXPECT_THAT(stepStays(), ElementsAre("a TriggerStay one", "b TriggerStay two", "one TriggerStay a",
                                         "two TriggerStay b"));
    s.scene.Destroy(a); // silent at once, gone at the end of the next step
    // The destroyed area hears nothing more, but the ball inside it still gets one last stay until
    // the node is gone.
    EXPECT_THAT(stepStays(), ElementsAre("b TriggerStay two", "one TriggerStay a", "two TriggerStay b"));
    EXPECT_THAT(stepStays(), ElementsAre("b TriggerStay two", "two TriggerStay b"));
    two.SetPosition({0, -5});
    EXPECT_THAT(stepStays(), IsEmpty());
    EXPECT_THAT(stepStays(), IsEmpty());
}

TEST(Triggers, AColliderOnAChildReportsToItsNodeAndToTheBodyNode) {
    PhysicsScene s;
    s.Box("area", {0, 0}, {1, 1}, true);
    Node& unit = s.scene.CreateNode("unit");
    unit.AddComponent<Rigidbody>();
    unit.AddComponent<Recorder>(s.log);
    // The collider sits on the child and the body on its parent. Both of them hear the area, while
    // the area hears only of feet, the collider's own node: three lines, not four.
    Node& feet = s.scene.CreateNode("feet", &unit);
    feet.AddComponent<CircleCollider>(0.1f);
    feet.AddComponent<Recorder>(s.log);
    s.Step();
    EXPECT_THAT(s.Take(), UnorderedElementsAre("area TriggerEnter feet", "feet TriggerEnter area",
                                               "unit TriggerEnter area"));
}

TEST(Triggers, ANonConvexAreaMadeOfManyPiecesEntersAndExitsOnce) {
    PhysicsScene s;
    Node& area = s.scene.CreateNode("area");
    // A U: the ball sits across the bottom bar and both posts at once.
    area.AddComponent<PolygonCollider>(
        std::vector<std::vector<Vec2>>{{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        ColliderDef{.isTrigger = true});
    area.AddComponent<Recorder>(s.log);
    // The centre lies 0.2 above the bar and 0.5 from each post, so a radius of 0.7 reaches all
    // three parts.
    Node& ball = s.Ball("ball", {1.5f, 1.2f}, 0.7f);
    // One enter and two stays: the touch is counted for the whole collider and not for each piece
    // it is made of.
    s.Step(3);
    EXPECT_THAT(s.Take(),
                ElementsAre("area TriggerEnter ball", "ball TriggerEnter area", "area TriggerStay ball",
                            "ball TriggerStay area", "area TriggerStay ball", "ball TriggerStay area"));
    ball.SetPosition({1.5f, 6});
    // The second step would show an exit sent twice.
    s.Step(2);
    EXPECT_THAT(s.Take(), ElementsAre("area TriggerExit ball", "ball TriggerExit area"));
}

TEST(Triggers, AStaticColliderFollowsItsNodeAndItsPathCanBeReplaced) {
    PhysicsScene s;
    Node& castle = s.scene.CreateNode("castle");
    auto& outline = castle.AddComponent<PolygonCollider>(
        std::vector<std::vector<Vec2>>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, ColliderDef{.isTrigger = true});
    castle.AddComponent<Recorder>(s.log);
    s.Ball("ball", {5.5f, 0.5f}, 0.1f);
    s.Step();
    EXPECT_THAT(s.Take(), IsEmpty());
    // The unit square now covers x from 5 to 6 and so the ball at 5.5. The castle has no body;
    // moving its node is enough.
    castle.SetLocalPosition({5, 0});
    s.Step();
    EXPECT_THAT(s.Take(), UnorderedElementsAre("castle TriggerEnter ball", "ball TriggerEnter castle"));
    // A new outline that no longer covers the ball: the old touch ends at once.
    outline.SetPath(0, {{-3, 0}, {-2, 0}, {-2, 1}});
    EXPECT_THAT(s.Take(), UnorderedElementsAre("castle TriggerExit ball", "ball TriggerExit castle"));
    // The exit already came out of SetPath, so the step must not send it again.
    s.Step();
    EXPECT_THAT(s.Take(), IsEmpty());
}

TEST(Layers, TheMatrixDecidesWhichLayersTouch) {
    struct Case {
        int a, b;
        std::vector<std::pair<int, int>> ignore;
        bool touch;
    };
    // Ignoring 8 with 9 works in both directions and leaves 8 with 8 alone. Layers 0 and 31 are
    // the ends of the range.
    const Case cases[] = {
        {8, 8, {}, true},        {8, 9, {{8, 9}}, false}, {9, 8, {{8, 9}}, false},     {8, 8, {{8, 9}}, true},
        {9, 9, {{9, 9}}, false}, {0, 31, {{8, 9}}, true}, {31, 31, {{31, 31}}, false},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        CollisionMatrix m;
        for (auto [x, y] : c.ignore)
            m.Set(x, y, false);
        s.world.SetCollisionMatrix(m);
        s.world.SetLayer(s.Ball("a", {0, 0}), c.a);
        s.world.SetLayer(s.Ball("b", {0.5f, 0}), c.b);
        s.Step();
        EXPECT_EQ(s.world.TouchingPairCount(), c.touch ? 1u : 0u) << c.a << " " << c.b;
    }
}

TEST(Layers, ALayerSetAfterCreationEndsTouchesInTheNextStep) {
    PhysicsScene s;
    CollisionMatrix m;
    m.Set(8, 9, false);
    s.world.SetCollisionMatrix(m);
    Node& own = s.Ball("own", {0, 0});
    Node& enemy = s.Ball("enemy", {0.5f, 0});
    s.world.SetLayer(own, 8);
    s.Step();
    EXPECT_THAT(s.Take(), UnorderedElementsAre("own ContactEnter enemy", "enemy ContactEnter own"));
    // The two balls still overlap, so only the new layer can end this touch.
    s.world.SetLayer(enemy, 9);
    EXPECT_EQ(s.world.Layer(enemy), 9);
    s.Step();
    EXPECT_THAT(s.Take(), UnorderedElementsAre("own ContactExit enemy", "enemy ContactExit own"));
    LogCapture log;
    // A layer out of range changes nothing: the node stays on 9 and the log names both the number
    // and the node.
    s.world.SetLayer(enemy, 40); // refused
    EXPECT_EQ(s.world.Layer(enemy), 9);
    EXPECT_TRUE(log.Contains("Physics layer 40 of enemy is outside 0..31"));
}

TEST(Contacts, SolidBodiesPushApartAndTheNormalPointsAtTheOther) {
    PhysicsScene s;
    Node& left = s.Ball("left", {0, 0});
    Node& right = s.Ball("right", {0.8f, 0});
    Vec2 normal;
    // Hands the normal out through a pointer, since the component belongs to the node and the test
    // only keeps the variable.
    struct Probe : Component {
        Vec2* out;
        explicit Probe(Vec2* o) : out(o) {}
        void OnContactEnter(const Contact& c) override { *out = c.normal; }
    };
    left.AddComponent<Probe>(&normal);
    s.Step(10);
    // The listener is the left ball, so a normal pointing at the other one has x = +1.
    EXPECT_NEAR(normal.x, 1.0f, 1e-4f);
    EXPECT_GT(right.Position().x - left.Position().x, 0.95f); // no longer overlapping
}

TEST(Contacts, CirclesGrowWithTheLargerScaleFactorOfTheirNode) {
    struct Case {
        Vec2 scale;
        float distance;
        bool touch;
    };
    // Two circles touch when they are closer than twice their scaled radius. At 0.25 that is 0.5,
    // so 0.45 touches and 0.55 does not. For {0.25, 1} the larger factor counts and the limit is
    // 2. A mirrored node counts by the size of its factor, not its sign.
    const Case cases[] = {
        {{0.25f, 0.25f}, 0.45f, true},  {{0.25f, 0.25f}, 0.55f, false},
        {{-0.25f, 0.25f}, 0.45f, true}, // facing left
        {{0.25f, 1.0f}, 1.9f, true},    {{1.0f, 1.0f}, 1.9f, true},
        {{0.1f, 0.1f}, 0.25f, false},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        for (const float x : {0.0f, c.distance}) {
            Node& unit = s.scene.CreateNode("unit");
            unit.SetPosition({x, 0});
            unit.AddComponent<Rigidbody>();
            Node& model = s.scene.CreateNode("model", &unit);
            model.SetLocalScale(c.scale);
            // Triggers are not pushed apart, so the distance stays as the case gives it.
            model.AddComponent<CircleCollider>(1.0f, ColliderDef{.isTrigger = true});
        }
        s.Step();
        EXPECT_EQ(s.world.TouchingPairCount(), c.touch ? 1u : 0u) << c.scale.x << " " << c.distance;
    }
}

// --- the hazards of callbacks that change the scene

TEST(Hazards, AListenerThatDestroysTheOtherNodeLeavesItUncalledAndHearsItsExit) {
    PhysicsScene s;
    Node& a = s.Ball("a", {0, 0});
    Node& b = s.Ball("b", {0.5f, 0});
    // Kept because the reference b dangles once the node is freed, while a handle can still be
    // looked up and then gives null.
    const NodeHandle bHandle = b.Handle();
    a.GetComponent<Recorder>()->then = [&](const std::string& what, Collider& other) {
        if (what == "ContactEnter") s.scene.Destroy(other.GetNode());
    };
    s.Step();               // a is told first (its collider was created first) and b is then skipped
    s.scene.RunFrame(0.0f); // b is freed at the end of this frame
    // The listener still hears the exit it needs to balance its enter, and b, which was never told
    // of the touch, hears neither.
    EXPECT_THAT(s.Take(), ElementsAre("a ContactEnter b", "a ContactExit b"));
    EXPECT_EQ(s.scene.Get(bHandle), nullptr);
    EXPECT_EQ(s.world.TouchingPairCount(), 0u);
    s.Step(3);
    EXPECT_THAT(s.Take(), IsEmpty());
}

TEST(Hazards, AListenerThatDestroysItselfOrDisablesEitherSideIsSafe) {
    struct Case {
        const char* name;
        bool destroySelf;
        bool disableOther;
        std::vector<std::string> expected;
    };
    // The side that is destroyed or disabled gets no exit, while the one that remains hears an
    // enter and an exit in both cases.
    const Case cases[] = {
        {"destroy self", true, false, {"a ContactEnter b", "b ContactEnter a", "b ContactExit a"}},
        // b is disabled while a hears its enter: inactive, b hears nothing more; a hears the exit
        {"disable other", false, true, {"a ContactEnter b", "a ContactExit b"}},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        Node& a = s.Ball("a", {0, 0});
        s.Ball("b", {0.5f, 0});
        a.GetComponent<Recorder>()->then = [&](const std::string& what, Collider& other) {
            if (what != "ContactEnter") return;
            if (c.destroySelf) s.scene.Destroy(a);
            if (c.disableOther) other.GetNode().SetActive(false);
        };
        s.Step();
        // Further steps would show a pair left behind or an event sent twice.
        s.Step(2);
        EXPECT_EQ(s.Take(), c.expected) << c.name;
        EXPECT_EQ(s.world.TouchingPairCount(), 0u) << c.name;
    }
}

TEST(Hazards, ACountOfTouchingFriendsReturnsToZeroWhateverEndsTheTouch) {
    // The push list of the units: added on enter, removed on exit; it must never keep a ghost.
    struct Counter : Component {
        int touching = 0;
        void OnContactEnter(const Contact&) override { ++touching; }
        void OnContactExit(const Contact&) override { --touching; }
    };
    // Each entry ends one touch in a different way: by destroying or disabling the node, by
    // disabling the collider, by moving away with or without a working body, and by becoming a
    // trigger, which ends the solid contact although the two still overlap.
    const std::function<void(PhysicsScene&, Node&)> enders[] = {
        [](PhysicsScene& s, Node& n) { s.scene.Destroy(n); },
        [](PhysicsScene&, Node& n) { n.SetActive(false); },
        [](PhysicsScene&, Node& n) { n.GetComponent<CircleCollider>()->SetEnabled(false); },
        [](PhysicsScene&, Node& n) {
            n.GetComponent<Rigidbody>()->SetEnabled(false);
            n.SetPosition({9, 9});
        },
        [](PhysicsScene&, Node& n) { n.GetComponent<CircleCollider>()->SetTrigger(true); },
        [](PhysicsScene&, Node& n) {
            n.SetPosition({9, 9});
        },
    };
    for (size_t i = 0; i < std::size(enders); ++i) {
        PhysicsScene s;
        Node& me = s.Ball("me", {0, 0});
        auto& counter = me.AddComponent<Counter>();
        // These two are about 0.67 from me and 1.2 from each other, and the leaving one is 0.8
        // from me on the far side. That makes three touches, and ending one must leave exactly
        // two.
        for (const float y : {-0.6f, 0.6f})
            s.Ball("friend", {0.3f, y});
        Node& leaving = s.Ball("leaving", {-0.8f, 0});
        s.Step();
        EXPECT_EQ(counter.touching, 3) << i;
        enders[i](s, leaving);
        s.Step(2);
        EXPECT_EQ(counter.touching, 2) << i;
    }
}

TEST(Hazards, DisablingANodeEndsItsTouchesAtOnceAndEnablingBeginsThemAgain) {
    PhysicsScene s;
    s.Box("area", {0, 0}, {2, 2}, true);
    Node& ball = s.Ball("ball", {0, 0}, 0.2f);
    s.Step();
    // Throws away the enter lines, so the next check sees only what SetActive itself sends.
    s.Take();
    ball.SetActive(false);
    EXPECT_THAT(s.Take(), ElementsAre("area TriggerExit ball")); // the inactive ball hears nothing
    // The exit was sent inside SetActive, so the step has nothing to add.
    s.Step();
    EXPECT_THAT(s.Take(), IsEmpty());
    ball.SetActive(true);
    // Unlike the end of a touch, its new beginning is looked for after a step, and both sides hear
    // it as a fresh enter.
    s.Step();
    EXPECT_THAT(s.Take(), UnorderedElementsAre("area TriggerEnter ball", "ball TriggerEnter area"));
}

TEST(Hazards, CollidersMadeInsideACallbackJoinTheNextStep) {
    PhysicsScene s;
    s.Box("area", {0, 0}, {2, 2}, true);
    Node& ball = s.Ball("ball", {0, 0}, 0.2f);
    ball.GetComponent<Recorder>()->then = [&](const std::string& what, Collider&) {
        // The new ball lies inside the area but about 0.71 from the first one, well beyond their
        // radii of 0.2 and 0.1, so it can only touch the area.
        if (what == "TriggerEnter") s.Ball("spawned", {0.5f, 0.5f}, 0.1f);
    };
    s.Step();
    EXPECT_THAT(s.Take(), UnorderedElementsAre("area TriggerEnter ball", "ball TriggerEnter area"));
    s.Step();
    const auto lines = s.Take();
    // Counted and not matched as a whole, because this step also brings the stays of the first
    // ball.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "spawned TriggerEnter area"), 1);
}

} // namespace
} // namespace lb::test
