/*
 * Runs coroutines on a component of a scene and checks when they resume and when they end.
 * StartRoutine runs a body at once up to its first wait; after that RunFrame drives it, between
 * Update and LateUpdate for NextFrame and after LateUpdate for EndOfFrame. The routines report
 * through pointers to the test's locals, so those locals must stay alive as long as a routine may
 * still run.
 */
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb {
namespace {

constexpr float Frame = 1.0f / 60.0f;

// A component whose tests start routines on it from outside.
struct Host : Component {
    // Stays null in tests that follow only the routine's own entries; the hooks then record
    // nothing.
    std::vector<std::string>* log = nullptr;
    void Update() override {
        if (log) log->push_back("Update");
    }
    void LateUpdate() override {
        if (log) log->push_back("LateUpdate");
    }
};

// Counts its destruction, to prove a stopped routine's frame (and its locals) is released.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

// The pointers are copied into the coroutine's frame, and the frame count is read only after the
// wait, so it tells the frame of the resume and not that of the start.
Routine WaitScaled(float seconds, int64_t* doneFrame, const Time* time) {
    co_await wait::Seconds{seconds};
    *doneFrame = time->FrameCount();
}

Routine WaitReal(float seconds, int64_t* doneFrame, const Time* time) {
    co_await wait::RealSeconds{seconds};
    *doneFrame = time->FrameCount();
}

struct WaitCase {
    float timeScale;
    bool realTime;
    int64_t expectedFrame; // -1: never within 600 frames
};

class Waits : public testing::TestWithParam<WaitCase> {};

TEST_P(Waits, OneSecondEndsAfterTheScaledOrRealSecond) {
    const WaitCase c = GetParam();
    Scene scene;
    auto& host = scene.CreateNode("host").AddComponent<Host>();
    scene.GetTime().SetTimeScale(c.timeScale);
    scene.RunFrame(Frame); // the wait starts during frame 1
    // Serves both as the loop's sign that the wait is still open and as the expected result when
    // it never ends.
    int64_t done = -1;
    const Time* time = &scene.GetTime();
    // The wait begins with the frame count at 1, so 60 further frames end it at 61. At speed 1.5
    // each frame adds 0.025 s, and 40 of them end it at 41. Real seconds ignore the scale, which
    // gives 61 even at speed 0.
    host.StartRoutine(c.realTime ? WaitReal(1.0f, &done, time) : WaitScaled(1.0f, &done, time));
    for (int i = 0; i < 600 && done < 0; ++i)
        scene.RunFrame(Frame);
    EXPECT_EQ(done, c.expectedFrame);
}

// 1 s at speed 1 is 60 frames; at 1.5 it is 40 frames (0.667 s); at 0 it never ends.
INSTANTIATE_TEST_SUITE_P(TimeScales, Waits,
                         testing::Values(WaitCase{1.0f, false, 61}, WaitCase{1.5f, false, 41},
                                         WaitCase{0.0f, false, -1}, WaitCase{0.0f, true, 61},
                                         WaitCase{1.5f, true, 61}));

Routine Phases(std::vector<std::string>* log) {
    log->push_back("start");
    co_await wait::EndOfFrame{};
    log->push_back("end of frame");
    // Asked for at the end of a frame, this resumes in the following one, after its Update. The
    // next EndOfFrame is then reached before that same frame ends, so two frames are enough for
    // the whole routine.
    co_await wait::NextFrame{};
    log->push_back("next frame");
    co_await wait::EndOfFrame{};
    log->push_back("end of frame 2");
}

TEST(Routines, ResumeAfterUpdateOrAtTheEndOfTheFrame) {
    Scene scene;
    std::vector<std::string> log;
    auto& host = scene.CreateNode("host").AddComponent<Host>();
    scene.RunFrame(Frame);
    // Attached only after the first frame, so that the hooks of that frame stay out of the
    // expected log.
    host.log = &log;
    host.StartRoutine(Phases(&log));
    scene.RunFrame(Frame);
    scene.RunFrame(Frame);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "Update", "LateUpdate", "end of frame", "Update",
                                             "next frame", "LateUpdate", "end of frame 2"}));
}

Routine Child(std::vector<std::string>* log, int id) {
    log->push_back("child " + std::to_string(id) + " begins");
    co_await wait::NextFrame{};
    log->push_back("child " + std::to_string(id) + " ends");
}

Routine Parent(Component* owner, std::vector<std::string>* log) {
    // Starting routines while this one runs must not disturb the scheduler.
    const RoutineHandle a = owner->StartRoutine(Child(log, 1));
    owner->StartRoutine(Child(log, 2));
    // Child 1 is still parked at its own wait here, so the parent is suspended until that child
    // has ended. Child 2 is not waited for, yet its end is logged before the parent resumes.
    co_await a;
    log->push_back("parent resumes");
}

TEST(Routines, ARoutineMayStartRoutinesAndWaitForThem) {
    Scene scene;
    std::vector<std::string> log;
    auto& host = scene.CreateNode("host").AddComponent<Host>();
    const RoutineHandle parent = host.StartRoutine(Parent(&host, &log));
    // All three count already, before any frame has run: starting the parent ran it up to its
    // wait, and that started both children.
    EXPECT_EQ(scene.Routines().RunningCount(), 3u);
    scene.RunFrame(Frame);
    scene.RunFrame(Frame);
    EXPECT_EQ(log, (std::vector<std::string>{"child 1 begins", "child 2 begins", "child 1 ends",
                                             "child 2 ends", "parent resumes"}));
    EXPECT_EQ(scene.Routines().State(parent), RoutineState::Finished);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// The loop has no exit, so the guard is destroyed only when the suspended coroutine's frame is.
Routine Forever(int* destroyed, int* ticks) {
    Guard guard{destroyed};
    for (;;) {
        co_await wait::NextFrame{};
        ++*ticks;
    }
}

TEST(Routines, StopWithTheirNodeOnDestroyAndOnDeactivation) {
    Scene scene;
    int destroyed = 0, ticks = 0;
    Node& node = scene.CreateNode("host");
    auto& host = node.AddComponent<Host>();
    const RoutineHandle h = host.StartRoutine(Forever(&destroyed, &ticks));
    scene.RunFrame(Frame);
    EXPECT_EQ(ticks, 1);

    node.SetActive(false);
    // Deactivation releases the frame at once; no further RunFrame is needed.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.Routines().State(h), RoutineState::Stopped);
    node.SetActive(true);
    scene.RunFrame(Frame);
    EXPECT_EQ(ticks, 1) << "reactivation does not restart a stopped routine";

    host.StartRoutine(Forever(&destroyed, &ticks));
    // Destroy only marks the node until the end of the frame. The frame run next must therefore
    // leave the waiting routine alone and then release it.
    scene.Destroy(node);
    scene.RunFrame(Frame);
    EXPECT_EQ(ticks, 1) << "no resume once the node is pending destroy";
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// The first wait is needed: the body starts inside StartRoutine, before the caller has stored the
// returned handle in *self. After one frame the handle is there to be read.
Routine StopsItself(Component* owner, RoutineHandle* self, int* after) {
    co_await wait::NextFrame{};
    owner->StopRoutine(*self);
    ++*after; // runs on to the next wait, then ends
    co_await wait::NextFrame{};
    ++*after;
}

TEST(Routines, ARoutineMayStopItself) {
    Scene scene;
    auto& host = scene.CreateNode("host").AddComponent<Host>();
    RoutineHandle self;
    int after = 0;
    self = host.StartRoutine(StopsItself(&host, &self, &after));
    for (int i = 0; i < 5; ++i)
        scene.RunFrame(Frame);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(scene.Routines().State(self), RoutineState::Stopped);
}

TEST(Routines, UntilChecksItsConditionEachFrameAndRefusesInactiveOwners) {
    Scene scene;
    Node& node = scene.CreateNode("host");
    auto& host = node.AddComponent<Host>();
    bool ready = false, done = false;
    // The pointers come in as parameters, which the coroutine's frame keeps, while lambda captures
    // would live in the closure object and have to outlive the routine with it.
    auto waiter = [](bool* r, bool* d) -> Routine {
        co_await wait::Until{[r] { return *r; }};
        *d = true;
    };
    host.StartRoutine(waiter(&ready, &done));
    scene.RunFrame(Frame);
    EXPECT_FALSE(done);
    ready = true;
    scene.RunFrame(Frame);
    EXPECT_TRUE(done);

    node.SetActive(false);
    // The handle converts to false when the start is refused.
    EXPECT_FALSE(host.StartRoutine(waiter(&ready, &done)));
}

} // namespace
} // namespace lb
