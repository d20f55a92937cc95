#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// Writes "<name>.<Hook>" for every hook the scene calls on it.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& log, std::string name) : _log(log), _name(std::move(name)) {}
    std::function<void()> onUpdate;
    std::function<void()> onStart;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (auto f = onUpdate) f(); // a copy: the callback may replace itself
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { _log.push_back(_name + "." + hook); }
    std::vector<std::string>& _log;
    std::string _name;
};

using Log = std::vector<std::string>;

TEST(SceneHooks, RunInOrderAndStartBeforeTheFirstUpdate) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    scene.CreateNode("a").AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));

    log.clear();
    scene.RunFrame(0.025f); // one fixed step is due
    EXPECT_EQ(log, (Log{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    log.clear();
    scene.RunFrame(0.01f); // 0.005 carried + 0.01: still below a step
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"}));
}

TEST(SceneHooks, ComponentAddedDuringUpdateStartsNextFrame) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    Node& holder = scene.CreateNode("holder");
    auto& a = scene.CreateNode("a").AddComponent<Recorder>(log, "a");
    a.onUpdate = [&] {
        holder.AddComponent<Recorder>(log, "b");
        a.onUpdate = nullptr;
    };
    scene.RunFrame(0.005f); // no fixed step due
    EXPECT_EQ(log,
              (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    log.clear();
    scene.RunFrame(0.005f); // no fixed step due
    EXPECT_EQ(log, (Log{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// The passes skip components whose class leaves a hook alone; inherited and public overrides count.
class Inherited : public Recorder {
public:
    using Recorder::Recorder;
};
class Idle : public Component {};
class PublicUpdate : public Idle {
public:
    explicit PublicUpdate(Log& log) : _log(log) {}
    void Update() override { _log.push_back("p.Update"); }

private:
    Log& _log;
};

TEST(SceneHooks, InheritedAndPublicOverridesAreCalledInCreationOrder) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    Node& node = scene.CreateNode("n");
    node.AddComponent<Inherited>(log, "i");
    node.AddComponent<Idle>();
    node.AddComponent<PublicUpdate>(log);
    node.AddComponent<Recorder>(log, "r");
    log.clear();
    scene.RunFrame(0.025f); // one fixed step is due
    EXPECT_EQ(log, (Log{"i.Start", "r.Start", "i.FixedUpdate", "r.FixedUpdate", "i.Update", "p.Update",
                        "r.Update", "i.LateUpdate", "r.LateUpdate"}));
}

TEST(SceneActivation, ChildrenFollowAndAwakeWaitsForFirstActivation) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    Node& parent = scene.CreateNode("parent");
    Node& child = scene.CreateNode("child", &parent);
    parent.SetActive(false);
    child.AddComponent<Recorder>(log, "c");
    EXPECT_TRUE(log.empty()) << "no Awake on an inactive node";
    EXPECT_FALSE(child.ActiveInHierarchy());

    scene.RunFrame(Frame);
    EXPECT_TRUE(log.empty()) << "an inactive component neither starts nor updates";

    parent.SetActive(true);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable"}));
    log.clear();
    parent.SetActive(false);
    EXPECT_EQ(log, (Log{"c.OnDisable"}));
    log.clear();
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(log.empty()) << "a child inactive itself stays inactive";
    child.SetActive(true);
    EXPECT_EQ(log, (Log{"c.OnEnable"}));
}

TEST(SceneActivation, WaitingComponentsStartInCreationOrderOnceActive) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    Node& sleeper = scene.CreateNode("sleeper");
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(log, "a");
    auto& b = scene.CreateNode("b").AddComponent<Recorder>(log, "b");
    b.SetEnabled(false);
    log.clear();
    for (int i = 0; i < 2; ++i)
        scene.RunFrame(0.005f); // nothing changes while they wait
    EXPECT_TRUE(log.empty());

    b.SetEnabled(true);
    sleeper.SetActive(true);
    log.clear();
    scene.RunFrame(0.005f); // no fixed step due yet
    EXPECT_EQ(log, (Log{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(SceneActivation, AStartWakingOthersStartsTheLaterMadeAtOnceAndTheEarlierNextFrame) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    Node& early = scene.CreateNode("early");
    early.SetActive(false);
    early.AddComponent<Recorder>(log, "e");
    auto& starter = scene.CreateNode("starter").AddComponent<Recorder>(log, "s");
    Node& late = scene.CreateNode("late");
    late.SetActive(false);
    late.AddComponent<Recorder>(log, "l");
    starter.onStart = [&] {
        late.SetActive(true);
        early.SetActive(true);
    };
    log.clear();
    scene.RunFrame(0.005f); // no fixed step due
    EXPECT_EQ(log, (Log{"s.Start", "l.Awake", "l.OnEnable", "e.Awake", "e.OnEnable", "l.Start", "s.Update",
                        "l.Update", "s.LateUpdate", "l.LateUpdate"}));
    log.clear();
    scene.RunFrame(0.005f);
    EXPECT_EQ(log, (Log{"e.Start", "e.Update", "s.Update", "l.Update", "e.LateUpdate", "s.LateUpdate",
                        "l.LateUpdate"}));
}

// A component that may leave the Update pass and come back.
class Rester : public Recorder {
public:
    using Component::RestUpdate;
    using Component::WakeUpdate;
    using Recorder::Recorder;
};

TEST(SceneHooks, ARestingComponentIsLeftOutAndAWokenOneRejoinsInItsPlace) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    auto& a = scene.CreateNode("a").AddComponent<Rester>(log, "a");
    auto& b = scene.CreateNode("b").AddComponent<Rester>(log, "b");
    auto& c = scene.CreateNode("c").AddComponent<Rester>(log, "c");
    const auto updates = [&] {
        log.clear();
        scene.RunFrame(0.005f); // no fixed step due
        Log seen;
        for (const std::string& line : log)
            if (line.ends_with(".Update")) seen.push_back(line);
        return seen;
    };
    b.onUpdate = [&] { b.RestUpdate(); };
    EXPECT_EQ(updates(), (Log{"a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(updates(), (Log{"a.Update", "c.Update"}));
    a.onUpdate = [&] {
        b.WakeUpdate(); // later in this pass: called in it
        a.RestUpdate();
        a.onUpdate = nullptr;
    };
    b.onUpdate = nullptr;
    c.onUpdate = [&] {
        a.WakeUpdate(); // earlier in this pass: called from the next frame on
        c.onUpdate = nullptr;
    };
    EXPECT_EQ(updates(), (Log{"a.Update", "b.Update", "c.Update"}));
    EXPECT_EQ(updates(), (Log{"a.Update", "b.Update", "c.Update"}));
    scene.Destroy(b.GetNode());
    scene.RunFrame(0.005f);
    c.RestUpdate();
    EXPECT_EQ(updates(), (Log{"a.Update"}));
}

TEST(SceneComponents, LookupThatMissedFindsAComponentAddedLater) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    Node& node = scene.CreateNode("n");
    EXPECT_EQ(node.GetComponent<Recorder>(), nullptr);
    auto& r = node.AddComponent<Recorder>(log, "r");
    EXPECT_EQ(node.GetComponent<Recorder>(), &r);
}

TEST(SceneDestroy, IsDeferredToTheEndOfTheFrameAndSkipsLaterHooks) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    auto& killer = scene.CreateNode("killer").AddComponent<Recorder>(log, "k");
    Node& victim = scene.CreateNode("victim");
    victim.AddComponent<Recorder>(log, "v");
    scene.CreateNode("victimChild", &victim).AddComponent<Recorder>(log, "vc");
    const NodeHandle handle = victim.Handle();
    bool stillThere = false;
    killer.onUpdate = [&] {
        scene.Destroy(victim);
        scene.Destroy(victim); // twice is harmless
        stillThere = scene.Get(handle) != nullptr;
        killer.onUpdate = nullptr;
    };
    scene.RunFrame(Frame);
    log.erase(log.begin(), log.begin() + 6); // Awake and OnEnable of all three
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(log, (Log{"k.Start", "v.Start", "vc.Start", "k.Update", "k.LateUpdate", "v.OnDisable",
                        "vc.OnDisable", "v.OnDestroy", "vc.OnDestroy"}));
    EXPECT_EQ(scene.Get(handle), nullptr);
    EXPECT_EQ(scene.NodeCount(), 1u);

    // Freed slots are reused with a new generation: the old handle stays dead.
    Node& fresh1 = scene.CreateNode("fresh1");
    Node& fresh2 = scene.CreateNode("fresh2");
    EXPECT_TRUE(fresh1.Handle().index == handle.index || fresh2.Handle().index == handle.index);
    EXPECT_EQ(scene.Get(handle), nullptr);
    EXPECT_EQ(scene.Get(fresh1.Handle()), &fresh1);
}

TEST(SceneDestroy, OnDestroyMayDestroyAndCreateOthers) {
    Log log; // outlives the scene, whose teardown still calls hooks
    Scene scene;
    struct Chain : Component {
        Scene* scene;
        NodeHandle next;
        explicit Chain(Scene& s, NodeHandle n) : scene(&s), next(n) {}
        void OnDestroy() override {
            if (Node* n = scene->Get(next)) scene->Destroy(*n);
            scene->CreateNode("bornInDestroy");
        }
    };
    Node& b = scene.CreateNode("b");
    b.AddComponent<Recorder>(log, "b");
    Node& a = scene.CreateNode("a");
    a.AddComponent<Chain>(scene, b.Handle());
    scene.Destroy(a);
    scene.FlushDestroyed();
    EXPECT_EQ(log.back(), "b.OnDestroy");
    ASSERT_NE(scene.Find("bornInDestroy"), nullptr);
    EXPECT_EQ(scene.NodeCount(), 1u);
}

TEST(SceneFind, EachStepSearchesDescendantsAtAnyDepth) {
    Scene scene;
    Node& ui = scene.CreateNode("BattleUI");
    Node& panel = scene.CreateNode("Panel", &ui);
    Node& deep = scene.CreateNode("Inner", &panel);
    Node& button = scene.CreateNode("_battleBtn", &deep);
    scene.CreateNode("_battleBtn"); // a root of the same name elsewhere

    EXPECT_EQ(scene.Find("BattleUI/_battleBtn"), &button);
    EXPECT_EQ(scene.Find("Panel/Inner/_battleBtn"), &button);
    EXPECT_EQ(scene.Find("BattleUI/Missing"), nullptr);
    EXPECT_EQ(ui.Find("_battleBtn"), &button);
    EXPECT_EQ(button.Path(), "BattleUI/Panel/Inner/_battleBtn");
    scene.Destroy(deep);
    EXPECT_EQ(scene.Find("BattleUI/_battleBtn"), nullptr) << "nodes pending destroy are not found";
}

TEST(SceneTransform, WorldPositionFollowsParentsAndSetParentCanKeepIt) {
    Scene scene;
    Node& parent = scene.CreateNode("p");
    parent.SetLocalPosition({10, 0});
    parent.SetLocalRotation(90);
    parent.SetLocalScale({2, 2});
    Node& child = scene.CreateNode("c", &parent);
    child.SetLocalPosition({1, 0});
    EXPECT_NEAR(child.Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(child.Position().y, 2.0f, 1e-4f);

    child.SetPosition({0, 0});
    EXPECT_NEAR(child.Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child.Position().y, 0.0f, 1e-4f);

    child.SetPosition({5, 5});
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(child.Position().y, 5.0f, 1e-4f);
    EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST(SceneTransform, KeptWorldMatricesFollowEveryMoveAboveThem) {
    Scene scene;
    Node& a = scene.CreateNode("a");
    Node& b = scene.CreateNode("b", &a);
    Node& c = scene.CreateNode("c", &b);
    Node& d = scene.CreateNode("d", &a);
    Node* chain[] = {&a, &b, &c, &d};
    // The matrix made afresh from the root down, in the same order of products as the kept one.
    const auto fresh = [](const Node& n) {
        std::vector<const Node*> down;
        for (const Node* p = &n; p; p = p->Parent())
            down.insert(down.begin(), p);
        Affine m;
        for (const Node* p : down)
            m = m * Affine::Local(p->LocalPosition(), p->LocalRotation(), p->LocalScale());
        return m.Apply({1, 1});
    };
    struct Step {
        int moved; // index into chain
        Vec2 to;
        int read; // the node whose world is read after the move
    };
    // Reads at varying depths between moves leave some matrices kept and some stale.
    const Step steps[] = {{0, {1, 0}, 2}, {0, {2, 0}, 1}, {0, {3, 0}, 2}, {1, {0, 1}, 3}, {0, {4, 4}, 1},
                          {2, {1, 1}, 2}, {0, {5, 0}, 2}, {1, {2, 2}, 2}, {0, {6, 1}, 3}, {0, {7, 1}, 2}};
    a.SetLocalRotation(30);
    b.SetLocalScale({2, 1});
    for (const Step& s : steps) {
        chain[s.moved]->SetLocalPosition(s.to);
        const Vec2 got = chain[s.read]->TransformPoint({1, 1}), want = fresh(*chain[s.read]);
        EXPECT_EQ(got.x, want.x) << s.moved << " -> " << s.read;
        EXPECT_EQ(got.y, want.y) << s.moved << " -> " << s.read;
        for (Node* n : chain) { // and every other node agrees too
            EXPECT_EQ(n->TransformPoint({1, 1}).x, fresh(*n).x);
            EXPECT_EQ(n->TransformPoint({1, 1}).y, fresh(*n).y);
        }
    }
}

struct FixedStepCase {
    float timeScale;
    int expectedSteps;
};

class FixedSteps : public testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, OneSecondOfFramesRunsTheScaledNumberOfSteps) {
    Scene scene;
    int steps = 0;
    struct Counter : Component {
        int* steps;
        explicit Counter(int* s) : steps(s) {}
        void FixedUpdate() override { ++*steps; }
    };
    scene.CreateNode("n").AddComponent<Counter>(&steps);
    scene.GetTime().SetTimeScale(GetParam().timeScale);
    for (int i = 0; i < 60; ++i)
        scene.RunFrame(Frame);
    EXPECT_EQ(steps, GetParam().expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedSteps,
                         testing::Values(FixedStepCase{1.0f, 50}, FixedStepCase{1.5f, 75},
                                         FixedStepCase{0.0f, 0}, FixedStepCase{0.5f, 25}));

TEST(SceneTime, ScaledTimeIsUnscaledTimesScale) {
    Scene scene;
    scene.GetTime().SetTimeScale(1.5f);
    scene.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(scene.GetTime().DeltaTime(), 0.15f);
    scene.RunFrame(5.0f); // a hitch is cut
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), Time::MaximumDeltaTime);
}

} // namespace
} // namespace lb
