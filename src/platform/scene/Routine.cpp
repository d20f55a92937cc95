/*
 * Keeps suspended coroutines in reusable slots and resumes each once its wait is over. A co_await
 * records the wait in the promise through await_transform; the two frame passes then ask Due about
 * every running slot and hand the due ones to Resume. Resume and the stop calls all finish in End,
 * which frees the slot and destroys the coroutine. Frame count and pass number, stored with each
 * wait, keep a routine from resuming twice in one pass.
 */
#include "platform/scene/Routine.h"

#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <utility>

namespace lb {
namespace {
// Sums of frame times drift by far less than this; without it 60 frames of 1/60 s could miss 1 s.
constexpr double TimeEpsilon = 1e-7;
} // namespace

void Routine::promise_type::Begin(WaitKind k) {
    kind = k;
    waitFrame = scheduler->_time.FrameCount();
    waitPhase = scheduler->_phase;
}

std::suspend_always Routine::promise_type::await_transform(wait::NextFrame) {
    Begin(WaitKind::NextFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(wait::EndOfFrame) {
    Begin(WaitKind::EndOfFrame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(wait::Seconds w) {
    Begin(WaitKind::Seconds);
    target = scheduler->_time.Now() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(wait::RealSeconds w) {
    Begin(WaitKind::RealSeconds);
    target = scheduler->_time.UnscaledNow() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(wait::Until w) {
    Begin(WaitKind::Until);
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle other) {
    Begin(WaitKind::Routine);
    awaited = other;
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : _slots)
        if (s.handle) s.handle.destroy();
}

// A slot's generation goes up with every use, so if slot 3 is reused and goes from generation 1 to
// 2, a handle {3, 1} reads as Gone.
RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s.handle = routine.Release();
    // Must be set before the first resume: the body is held at its initial suspend until then, and
    // its first co_await reads the scheduler.
    s.handle.promise().scheduler = this;
    s.owner = owner;
    ++s.generation;
    s.state = RoutineState::Running;
    ++_running;
    // Built before Resume, since the body may grow the slot vector and leave `s` dangling, or end
    // at once and free the slot.
    const RoutineHandle result{index, s.generation};
    Resume(index);
    return result;
}

void RoutineScheduler::Resume(uint32_t index) {
    _slots[index].resuming = true;
    Routine::Handle h = _slots[index].handle;
    h.resume();
    // The body may have started routines: the vector may have moved, so index again.
    Slot& s = _slots[index];
    s.resuming = false;
    // A stop requested from within the body takes precedence, even if the body then ran to its
    // end.
    if (s.state != RoutineState::Running)
        End(index, s.state);
    else if (h.done())
        End(index, RoutineState::Finished);
}

void RoutineScheduler::End(uint32_t index, RoutineState state) {
    Slot& s = _slots[index];
    if (!s.handle) return;
    s.state = state;
    // The state already reads Stopped, but the slot stays occupied and counted until Resume calls
    // End again.
    if (s.resuming) return; // a routine stopping itself is destroyed once it suspends
    Routine::Handle h = std::exchange(s.handle, {});
    s.owner = nullptr;
    --_running;
    _free.push_back(index);
    // Comes last, with the slot already released: destructors of the coroutine's locals run here
    // and may call back into the scheduler.
    h.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (State(handle) == RoutineState::Running) End(handle.index, RoutineState::Stopped);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].handle && _slots[i].owner == owner && _slots[i].state == RoutineState::Running)
            End(i, RoutineState::Stopped);
}

// An ended slot keeps its last state until it is reused, so Finished and Stopped stay readable for
// a while.
RoutineState RoutineScheduler::State(RoutineHandle handle) const {
    if (!handle || handle.index >= _slots.size()) return RoutineState::Gone;
    const Slot& s = _slots[handle.index];
    return s.generation == handle.generation ? s.state : RoutineState::Gone;
}

bool RoutineScheduler::Due(const Slot& s, bool endOfFrame) const {
    using K = Routine::WaitKind;
    // A routine whose node is being destroyed never resumes; it is stopped when the node is freed.
    if (s.owner && s.owner->GetNode().IsDestroyPending()) return false;
    const Routine::promise_type& p = s.handle.promise();
    // Reached in pass 5, the wait is due in end pass 6; reached during pass 6 itself, it holds
    // until the next end pass, 8.
    if (endOfFrame) return p.kind == K::EndOfFrame && _phase > p.waitPhase;
    // Even a wait of zero seconds reached in frame 10 resumes in frame 11 at the earliest.
    if (p.kind == K::EndOfFrame || _time.FrameCount() <= p.waitFrame) return false;
    switch (p.kind) {
    case K::NextFrame:
        return true;
    case K::Seconds:
        return _time.Now() + TimeEpsilon >= p.target;
    case K::RealSeconds:
        return _time.UnscaledNow() + TimeEpsilon >= p.target;
    case K::Until:
        return p.condition();
    case K::Routine: {
        const RoutineState st = State(p.awaited);
        // Finished, Stopped and Gone all end the wait, so awaiting an empty handle merely costs
        // one frame.
        return st != RoutineState::Running;
    }
    default:
        return true;
    }
}

void RoutineScheduler::ResumeAfterUpdate() {
    ++_phase;
    // Routines started during this pass already ran to their first wait; their waits are not due
    // before the next frame, so reading the size anew at each step is safe.
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (s.handle && s.state == RoutineState::Running && !s.resuming && Due(s, false)) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++_phase;
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        if (s.handle && s.state == RoutineState::Running && !s.resuming && Due(s, true)) Resume(i);
    }
}

} // namespace lb
