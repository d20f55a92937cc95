/*
 * Checks how Cheating steers the scene's time scale through its static calls. One test reads delta
 * times after a boost, a pause and a direct change to the scale; the other runs a scaled and a
 * real-time wait side by side through a pause.
 */
#include "battle/step/Cheating.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

constexpr float Frame = 1.0f / 60.0f;

TEST(GameSpeed, TheLastingSpeedIsReappliedEveryFrame) {
    Scene scene;
    auto& cheating = scene.CreateNode("Cheating").AddComponent<Cheating>();
    scene.RunFrame(Frame);

    Cheating::BoostSpeedGame(true);
    scene.RunFrame(Frame); // applied during this frame's Update, felt from the next
    scene.RunFrame(Frame);
    EXPECT_FLOAT_EQ(scene.GetTime().DeltaTime(), Frame * 1.5f);

    Cheating::PauseGame(false); // ends the boost
    EXPECT_EQ(cheating.GetTimeScale(), 1.0f);

    Cheating::PauseGame(true);
    scene.GetTime().SetTimeScale(2.0f); // a direct change lasts one frame at most
    scene.RunFrame(Frame);
    scene.RunFrame(Frame);
    EXPECT_EQ(scene.GetTime().DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), Frame);
    EXPECT_FALSE(Cheating::UsingTestingScene());
}

TEST(GameSpeed, PauseFreezesScaledWaitsWhileRealTimeWaitsGoOn) {
    Scene scene;
    auto& cheating = scene.CreateNode("Cheating").AddComponent<Cheating>();
    bool scaledDone = false, realDone = false;
    // The flag comes in as a parameter because a coroutine copies its parameters into its own
    // frame, while captures would stay in the lambda object.
    auto scaled = [](bool* done) -> Routine {
        co_await wait::Seconds{0.5f};
        *done = true;
    };
    auto real = [](bool* done) -> Routine {
        co_await wait::RealSeconds{0.5f};
        *done = true;
    };
    Cheating::PauseGame(true);
    scene.RunFrame(Frame);
    cheating.StartRoutine(scaled(&scaledDone));
    cheating.StartRoutine(real(&realDone));
    // One second of frames, twice the wait: the real-time routine finishes, while the scaled one
    // has counted nothing.
    for (int i = 0; i < 60; ++i)
        scene.RunFrame(Frame);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Cheating::PauseGame(false);
    for (int i = 0; i < 60; ++i)
        scene.RunFrame(Frame);
    EXPECT_TRUE(scaledDone);
}

} // namespace
} // namespace lb
