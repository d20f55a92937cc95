/*
 * Covers the one-per-scene rule of SceneReferences and the way it passes calls on to managers. A
 * component registers when it wakes; a second one that wakes marks its own node for destruction,
 * and Instance falls back to finding or creating one when none is registered. Managers are held as
 * node handles and looked up by interface, so the forwarding test attaches fakes to nodes and
 * assigns their handles. Destruction is deferred, so tests run a frame or flush before they check
 * that a node is gone.
 */
#include "config/SceneReferences.h"
#include "config/SceneServices.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

TEST(Singleton, SecondInstanceDestroysItsOwnNode) {
    Scene scene;
    Node& first = scene.CreateNode("Registry");
    SceneReferences& registered = first.AddComponent<SceneReferences>();
    Node& second = scene.CreateNode("Duplicate");
    // The duplicate wakes as it is added, since its node is active, and by the next line its node
    // is already marked.
    second.AddComponent<SceneReferences>();
    EXPECT_TRUE(second.IsDestroyPending());
    EXPECT_FALSE(first.IsDestroyPending());
    EXPECT_EQ(&SceneReferences::Instance(scene), &registered);
    // The frame carries out the pending destruction; until then the duplicate node is still part
    // of the scene.
    scene.RunFrame(0.016f);
    EXPECT_EQ(scene.Find("Duplicate"), nullptr);
    EXPECT_EQ(&SceneReferences::Instance(scene), &registered);
}

TEST(Singleton, DestroyedInstanceIsReplacedByTheNextFoundOrANewEmptyOne) {
    Scene scene;
    Node& first = scene.CreateNode("Registry");
    first.AddComponent<SceneReferences>().NoAds = true;
    // An inactive second registry does not wake, so it is not destroyed as a duplicate.
    Node& spare = scene.CreateNode("Spare");
    // The node must be inactive before the component is added, or the component would wake at once
    // and count as a duplicate.
    spare.SetActive(false);
    SceneReferences& spareRefs = spare.AddComponent<SceneReferences>();
    scene.Destroy(first);
    // Destroy marks the node and the flush removes it, which also clears the registration.
    scene.FlushDestroyed();
    // Registered reports null although the spare still exists, because an inactive component has
    // not registered itself.
    EXPECT_EQ(SceneReferences::Registered(scene), nullptr);
    spare.SetActive(true);
    EXPECT_EQ(&SceneReferences::Instance(scene), &spareRefs);

    scene.Destroy(spare);
    scene.FlushDestroyed();
    // With both registries gone, Instance makes a node named after the type. NoAds is false on it,
    // so nothing carries over from the first registry, where it was true.
    SceneReferences& created = SceneReferences::Instance(scene);
    EXPECT_EQ(created.GetNode().Name(), "SceneReferences");
    EXPECT_FALSE(created.NoAds);
    EXPECT_EQ(&SceneReferences::Instance(scene), &created);
}

TEST(Singleton, LookupSearchesTheSceneBeforeCreating) {
    Scene scene;
    Node& holder = scene.CreateNode("Holder");
    Node& child = scene.CreateNode("Child", &holder);
    SceneReferences& refs = child.AddComponent<SceneReferences>();
    EXPECT_EQ(&SceneReferences::Instance(scene), &refs);
    // Still the two nodes made above: finding the component on a child node must not create
    // another registry.
    EXPECT_EQ(scene.NodeCount(), 2u);
}

// The answers alternate between true and false in declaration order, so a forward wired to the
// neighbouring flag gives the wrong value.
struct FakeTutorial : Component, ITutorialFlags {
    bool InitClickBattle() const override { return true; }
    bool InitClickSpawnUnit() const override { return false; }
    bool InitClickUpgrade() const override { return true; }
    bool InitClickUpgradeLevel() const override { return false; }
    bool InitClickCollectReward() const override { return true; }
    bool InitClickGacha() const override { return false; }
    bool InitClickSummon() const override { return true; }
    bool InitGetRewardAfterDoneBattle() const override { return false; }
};

// Writes each call down as a short text, so a single comparison checks which method was reached,
// with what arguments and in what order.
struct FakeSound : Component, ISoundPlayer {
    std::vector<std::string> calls;
    void PlayOneShotTargetAudio(std::string_view clip) override {
        calls.push_back("once " + std::string(clip));
    }
    void PlayBackgroundTargetAudio(std::string_view clip, float delay) override {
        // The delay is cut to a whole number to keep the text simple: 5.0 is recorded as 5.
        calls.push_back("loop " + std::string(clip) + " " + std::to_string(static_cast<int>(delay)));
    }
    void StopBackgroundTargetAudio(std::string_view clip) override {
        calls.push_back("stop " + std::string(clip));
    }
    void PlayButtonClickSoundTapDown() override { calls.push_back("down"); }
    void PlayButtonClickSoundTapUp() override { calls.push_back("up"); }
    void PlayInterfaceSound(InterfaceSound sound) override {
        calls.push_back("interface " + std::to_string(static_cast<int>(sound)));
    }
    void PlayVolumeSample(bool music) override { calls.push_back(music ? "sample music" : "sample sound"); }
};

TEST(SceneReferences, ForwardsToTheManagersItNamesAndSkipsAbsentOnes) {
    Scene scene;
    SceneReferences& refs = scene.CreateNode("Registry").AddComponent<SceneReferences>();
    // Nothing registered yet: forwards are harmless and every tutorial step reads as not done.
    refs.PlayOneShotTargetAudio("hit");
    refs.LogEventTelemetry("event");
    EXPECT_FALSE(refs.InitClickBattle());

    Node& tutorialNode = scene.CreateNode("Tutorial");
    tutorialNode.AddComponent<FakeTutorial>();
    // The registry keeps a handle to the node, not a pointer to the component, and finds the
    // interface on that node.
    refs.TutorialManager = tutorialNode.Handle();
    Node& soundNode = scene.CreateNode("Sound");
    FakeSound& sound = soundNode.AddComponent<FakeSound>();
    refs.SoundManager = soundNode.Handle();

    // Read in the order in which the fake declares them, so the expected list alternates in the
    // same way.
    const bool flags[] = {refs.InitClickBattle(),        refs.InitClickSpawnUnit(),
                          refs.InitClickUpgrade(),       refs.InitClickUpgradeLevel(),
                          refs.InitClickCollectReward(), refs.InitClickGacha(),
                          refs.InitClickSummon(),        refs.InitGetRewardAfterDoneBattle()};
    EXPECT_EQ(std::vector<bool>(std::begin(flags), std::end(flags)),
              (std::vector<bool>{true, false, true, false, true, false, true, false}));

    refs.PlayOneShotTargetAudio("hit");
    refs.PlayBackgroundTargetAudio("music", 5.0f);
    refs.StopBackgroundTargetAudio("music");
    refs.PlayButtonClickSoundTapDown();
    refs.PlayButtonClickSoundTapUp();
    refs.PlayInterfaceSound(InterfaceSound::Refused);
    refs.PlayVolumeSample(true);
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"once hit", "loop music 5", "stop music", "down", "up",
                                                     "interface 4", "sample music"}));

    // From here on the sound reference is dead, so its calls had to be compared before this. The
    // stale handle must give null instead of the old component.
    scene.Destroy(soundNode);
    scene.FlushDestroyed();
    EXPECT_EQ(refs.Get<ISoundPlayer>(refs.SoundManager), nullptr);
}

} // namespace
} // namespace lb
