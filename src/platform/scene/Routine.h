#pragma once
// Routines: timed sequences written as C++20 coroutines that run on the frame loop.
//
//   Routine Blink() {
//       co_await wait::Seconds{0.5f};      // scaled time: stands still while paused
//       co_await wait::RealSeconds{1.0f};  // real time: ignores the time scale
//       co_await wait::NextFrame{};
//       co_await wait::EndOfFrame{};
//       co_await wait::Until{[this] { return _ready; }};
//       co_await StartRoutine(Other());    // waits until the other routine has ended
//   }
//
// A routine belongs to the component that started it and is stopped when that component's node is
// destroyed or deactivated. Starting runs the body at once up to its first wait. Every wait but
// EndOfFrame resumes in a later frame, right after Update; EndOfFrame resumes at the end of the frame
// in which it was reached (or of the next one when reached during the end of a frame).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace lb {

class Component;
class Time;
class RoutineScheduler;

/// Names one started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

/// Where a routine is in its life. Finished: it ran to its end. Stopped: it was stopped, or its node
/// was destroyed or deactivated. Gone: the handle is older than the slot's current routine.
enum class RoutineState { Running, Finished, Stopped, Gone };

namespace wait {
struct NextFrame {};
struct EndOfFrame {};
/// Seconds of scaled time; never ends while the time scale is 0.
struct Seconds {
    float seconds;
};
/// Seconds of real (unscaled) time.
struct RealSeconds {
    float seconds;
};
/// Checked once per frame after Update; the routine resumes in the first frame it returns true.
struct Until {
    std::function<bool()> condition;
};
} // namespace wait

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Routine };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitKind kind = WaitKind::None;
        double target = 0.0;
        std::function<bool()> condition;
        RoutineHandle awaited;
        int64_t waitFrame = 0;
        uint64_t waitPhase = 0;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }

        std::suspend_always await_transform(wait::NextFrame);
        std::suspend_always await_transform(wait::EndOfFrame);
        std::suspend_always await_transform(wait::Seconds w);
        std::suspend_always await_transform(wait::RealSeconds w);
        std::suspend_always await_transform(wait::Until w);
        std::suspend_always await_transform(RoutineHandle other);

    private:
        void Begin(WaitKind k);
    };

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    Handle _handle;
};

/// Runs the routines of one scene. Owned by the Scene; components reach it through StartRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes `routine` over, runs it up to its first wait and returns its handle (which may already
    /// name a finished routine).
    RoutineHandle Start(const Component* owner, Routine routine);
    /// Stops one routine; a routine may stop itself, it then ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Stops every routine started by `owner`.
    void StopAll(const Component* owner);
    RoutineState State(RoutineHandle handle) const;
    bool IsRunning(RoutineHandle handle) const { return State(handle) == RoutineState::Running; }
    size_t RunningCount() const { return _running; }

    /// Frame phases, called by the scene's frame loop.
    void ResumeAfterUpdate();
    void ResumeEndOfFrame();

private:
    friend struct Routine::promise_type;

    struct Slot {
        Routine::Handle handle;
        const Component* owner = nullptr;
        uint32_t generation = 0;
        RoutineState state = RoutineState::Finished;
        bool resuming = false;
    };

    void Resume(uint32_t index);
    void End(uint32_t index, RoutineState state);
    bool Due(const Slot& s, bool endOfFrame) const;

    const Time& _time;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _running = 0;
    uint64_t _phase = 1;
};

} // namespace lb
