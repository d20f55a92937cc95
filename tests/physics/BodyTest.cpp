/*
 * Puts nodes with rigidbodies and colliders into a small physics scene, advances it by fixed steps
 * and compares speeds and places with values worked out by hand. The first tests cover forces and
 * the link between node and body, which runs both ways: a step moves the node, and moving the node
 * or an ancestor teleports the body. Others follow which body a collider belongs to while
 * components come and go. The last two need no scene and check the collision matrix reader and the
 * triangulation of outlines against tables of cases.
 */
#include "PhysicsTestKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lb::test {
namespace {

TEST(Bodies, AForceGivesTheSameSpeedWhateverTheColliderSize) {
    // Mass is the body's, not the area's: a force of 1 for 1 s gives a mass-1 body a speed of 1.
    for (const float radius : {0.05f, 0.5f, 3.0f}) {
        PhysicsScene s;
        Node& ball = s.Ball("ball", {0, 0}, radius);
        auto& rb = *ball.GetComponent<Rigidbody>();
        // Fifty steps of 0.02 s make up the second. The force is added before each one because it
        // lasts for a single step.
        for (int i = 0; i < 50; ++i) {
            rb.AddForce({1, 0});
            s.Step();
        }
        EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-3f) << radius;
        // Speed is updated before place, so the path is 0.02 * 0.02 * (1 + 2 + ... + 50) = 0.0004
        // * 1275 = 0.51, which is the 0.5 * 1.02 here.
        EXPECT_NEAR(ball.Position().x, 0.5f * 1.02f, 0.02f) << radius; // ~ a t^2 / 2, one step ahead
        EXPECT_EQ(ball.Position(), rb.Position());
    }
}

TEST(Bodies, AForceActsInOneStepOnlyAndNotWhileTimeStands) {
    PhysicsScene s;
    auto& rb = *s.Ball("ball", {0, 0}).GetComponent<Rigidbody>();
    s.scene.GetTime().SetTimeScale(0.0f);
    rb.AddForce({10, 0});
    s.Step(3);
    EXPECT_EQ(rb.Velocity(), Vec2{});
    s.scene.GetTime().SetTimeScale(1.0f);
    s.Step(3);
    // The force added while time stood still is kept and then used in one step: 10 * 0.02 = 0.2.
    // Acting in all three steps it would give 0.6.
    EXPECT_NEAR(rb.Velocity().x, 10.0f * Time::FixedDeltaTime(), 1e-5f);
}

TEST(Bodies, MovingTheNodeTeleportsTheBodyAlsoUnderATransformedParent) {
    PhysicsScene s;
    Node& parent = s.scene.CreateNode("parent");
    parent.SetLocalPosition({5, -2});
    // With the parent turned, scaled and shifted, local and world values differ, so mixing up the
    // two would show in the positions below.
    parent.SetLocalRotation(90.0f);
    parent.SetLocalScale({2, 2});
    Node& ball = s.scene.CreateNode("ball", &parent);
    auto& rb = ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>(0.1f);
    rb.SetVelocity({1, 0});
    s.Step();
    ball.SetPosition({-3, 4}); // between frames, as a spawn does
    s.Step();
    // The teleport keeps the velocity, so the same step carries the body on by 1 * 0.02, from -3
    // to -2.98.
    EXPECT_NEAR(rb.Position().x, -3.0f + Time::FixedDeltaTime(), 1e-4f);
    EXPECT_NEAR(rb.Position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(ball.Position().x, rb.Position().x, 1e-4f);
    EXPECT_NEAR(ball.Position().y, rb.Position().y, 1e-4f);
}

TEST(Bodies, MovingOrReparentingAnAncestorTeleportsTheBodiesBelow) {
    PhysicsScene s;
    Node& parent = s.scene.CreateNode("parent");
    Node& other = s.scene.CreateNode("other");
    other.SetLocalPosition({0, 10});
    Node& holder = s.scene.CreateNode("holder", &parent);
    Node& ball = s.scene.CreateNode("ball", &holder);
    auto& rb = ball.AddComponent<Rigidbody>();
    ball.AddComponent<CircleCollider>(0.1f);
    Node& gate = s.scene.CreateNode("gate", &parent); // a static trigger, far from the ball
    gate.SetLocalPosition({0, -20});
    gate.AddComponent<BoxCollider>(Vec2{1, 1}, ColliderDef{.isTrigger = true});
    gate.AddComponent<Recorder>(s.log);
    s.Step();

    parent.SetLocalPosition({5, 0});
    s.Step();
    EXPECT_NEAR(rb.Position().x, 5.0f, 1e-4f);
    holder.SetParent(&other); // keeps its local place, so the ball lands 10 up
    s.Step();
    EXPECT_NEAR(rb.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb.Position().y, 10.0f, 1e-4f);
    // The gate went along to (5, -20) when its parent moved, but met nothing there.
    EXPECT_TRUE(s.Take().empty());
    // The gate's local (0, -20) plus the parent's (0, 30) gives (0, 10), where the ball has been
    // since its holder changed parents. The ball has no Recorder, so only the gate's line is
    // expected.
    parent.SetLocalPosition({0, 30}); // brings the gate onto the ball
    s.Step();
    EXPECT_EQ(s.Take(), std::vector<std::string>{"gate TriggerEnter ball"});
}

TEST(Bodies, CollidersJoinTheNearestBodyAboveAndStandAloneWithoutOne) {
    PhysicsScene s;
    Node& unit = s.scene.CreateNode("unit");
    Node& model = s.scene.CreateNode("model", &unit);
    auto& circle = model.AddComponent<CircleCollider>(0.2f);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr); // static for now, on its own body
    EXPECT_EQ(s.world.BodyCount(), 1u);

    auto& rb = unit.AddComponent<Rigidbody>();
    EXPECT_EQ(circle.AttachedRigidbody(), &rb);
    // Still one: the static body the collider had to itself is gone now that it belongs to the
    // unit's body.
    EXPECT_EQ(s.world.BodyCount(), 1u);
    rb.SetVelocity({0, 1});
    s.Step(50);
    EXPECT_NEAR(unit.Position().y, 1.0f, 1e-3f); // the collider rides along with the unit

    rb.SetEnabled(false); // the collider falls back to a static body where it is
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(circle.IsInWorld());
    EXPECT_EQ(s.world.BodyCount(), 1u);
    unit.SetActive(false);
    EXPECT_FALSE(circle.IsInWorld());
    EXPECT_EQ(s.world.BodyCount(), 0u);
}

TEST(Bodies, ARigidbodyOutOfTheWorldKeepsItsVelocity) {
    PhysicsScene s;
    Node& ball = s.Ball("ball", {0, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    rb.SetVelocity({2, 0});
    ball.SetActive(false);
    EXPECT_EQ(rb.Velocity(), (Vec2{2, 0}));
    ball.SetActive(true);
    s.Step();
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);
}

TEST(CollisionMatrixJson, ReadsIgnoredPairsAndNamesTheBadField) {
    struct Case {
        const char* json;
        bool ok;
        const char* errorPart;
    };
    // Layers run from 0 to 31, so 32 and -1 are refused, as are a pair with one entry and a layer
    // given as text. The number in the message is the place of the bad pair in the list, [1] for
    // the second.
    const Case cases[] = {
        {R"({"ignore": [[8, 9], [9, 9]]})", true, ""},
        {R"({})", true, ""},
        {R"([])", false, "object"},
        {R"({"ignore": {"8": 9}})", false, "\"ignore\" must be an array"},
        {R"({"ignore": [[8, 9], [8]]})", false, "\"ignore\"[1]"},
        {R"({"ignore": [[8, 32]]})", false, "\"ignore\"[0]"},
        {R"({"ignore": [[-1, 3]]})", false, "\"ignore\"[0]"},
        {R"({"ignore": [[8, "9"]]})", false, "\"ignore\"[0]"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto m = CollisionMatrix::FromJson(nlohmann::json::parse(c.json), error);
        EXPECT_EQ(m.has_value(), c.ok) << c.json;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    const auto m = CollisionMatrix::FromJson(nlohmann::json::parse(cases[0].json), error);
    // An ignored pair holds in both orders, and ignoring 8 with 9 leaves 8 with 8 touching.
    EXPECT_FALSE(m->Collides(8, 9));
    EXPECT_FALSE(m->Collides(9, 8));
    EXPECT_FALSE(m->Collides(9, 9));
    EXPECT_TRUE(m->Collides(8, 8));
    EXPECT_TRUE(m->Collides(0, 9));
}

TEST(Triangulate, CutsOutlinesOfEitherWindingIntoTrianglesCoveringTheArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        float area;
    };
    // The areas can be checked by hand: the castle is 4 * 3 less a notch of 2 * 1, so 10. A point
    // on a straight edge or a repeated first point adds no area, and two points must yield no
    // triangle.
    const Case cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4.0f},
        {"L clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 3.0f},
        {"castle outline", {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 2}, {1, 2}, {1, 3}, {0, 3}}, 10.0f},
        {"straight corner and closing copy", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}, 2.0f},
        {"two points", {{0, 0}, {1, 1}}, 0.0f},
    };
    for (const Case& c : cases) {
        float area = 0.0f;
        for (const auto& t : Triangulate(c.outline)) {
            // The cross product of two edges is twice the signed area, positive when
            // counter-clockwise. For (0,0), (2,0), (2,2) it is 2 * 2 - 0 * 2 = 4, so an area of 2,
            // half of the square.
            const float twice = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
            EXPECT_GT(twice, 0.0f) << c.name; // counter-clockwise, never flat
            area += twice * 0.5f;
        }
        EXPECT_NEAR(area, c.area, 1e-5f) << c.name;
    }
}

} // namespace
} // namespace lb::test
