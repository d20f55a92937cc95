/*
 * Plays clips as states: Update first lets a pending trigger switch the state, then Advance moves
 * the time, fires the events passed and has Pose write the sampled tracks to the nodes. Enter is
 * the one place that changes state; it resolves the track nodes once and raises _entries. Event
 * handlers may call back into the Animator, so FireEvents compares _entries around each call and
 * Advance stops when it changed. Shared clips are never modified here, and keys and events must be
 * sorted by time, which Share sees to.
 */
#include "platform/animation/Animator.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace lb {
namespace {

// Cycles one Advance may run through; more would mean a clip far shorter than a frame.
constexpr int MaxCyclesPerAdvance = 64;

Vec2 Sample(const AnimationTrack& track, float t) {
    const auto& keys = track.keys;
    const auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const Keyframe& k) { return time < k.time; });
    if (after == keys.begin()) return keys.front().value;
    // An Active track keeps the value of the last key passed until the next key is reached.
    if (after == keys.end() || track.property == TrackProperty::Active) return std::prev(after)->value;
    const Keyframe& a = *std::prev(after);
    const Keyframe& b = *after;
    const float span = b.time - a.time;
    return span > 0.0f ? Vec2::Lerp(a.value, b.value, (t - a.time) / span) : b.value;
}

} // namespace

std::shared_ptr<const AnimationClip> Animator::Share(AnimationClip clip) {
    auto byTime = [](const auto& x, const auto& y) { return x.time < y.time; };
    // Stable, so events marked at the same time fire in the order they were given.
    std::stable_sort(clip.events.begin(), clip.events.end(), byTime);
    for (auto& track : clip.tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
    return std::make_shared<const AnimationClip>(std::move(clip));
}

void Animator::AddClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    const std::string& name = clip->name;
    if (_entry.empty()) _entry = name;
    if (name == _state) ++_entries; // a running playback of the old clip must notice
    const auto added = _clips.insert_or_assign(name, std::move(clip)).first;
    // The replaced clip may just have been freed, so _current must point to the new one.
    if (added->first == _state) _current = added->second.get();
    // Templates add the Animator first and its clips after: the entry state starts with its clip.
    if (_state.empty() && added->first == _entry && IsActiveAndEnabled()) {
        Enter(added->first, 0.0f);
        Pose();
    }
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    _transitions.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::SetOnEnd(std::string state, std::string next) {
    _onEnd.insert_or_assign(std::move(state), std::move(next));
}

void Animator::SetEntryState(std::string state) {
    _entry = std::move(state);
}

void Animator::SetHandler(std::string name, std::function<void()> handler) {
    _handlers.insert_or_assign(std::move(name), std::move(handler));
}

void Animator::SetChannel(std::string name, std::function<void(Node&, float)> setter) {
    _channels.insert_or_assign(std::move(name), std::move(setter));
}

void Animator::SetTrigger(std::string_view trigger) {
    // Kept in the order first set, because TakeTrigger looks at the oldest first.
    if (std::find(_pendingTriggers.begin(), _pendingTriggers.end(), trigger) == _pendingTriggers.end())
        _pendingTriggers.emplace_back(trigger);
    _anyPending = true;
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase(_pendingTriggers, trigger);
    _anyPending = !_pendingTriggers.empty();
}

void Animator::Play(std::string_view state, float time) {
    if (!HasState(state)) {
        Log::Warning("Animator on {} has no state {}", GetNode().Path(), state);
        return;
    }
    Enter(std::string(state), time);
    Pose();
}

const AnimationClip* Animator::Current() const {
    return _current;
}

// Makes `state` current and binds its tracks, but neither poses nor fires events; callers pose
// afterwards. A name without a clip leaves _current null, which Advance and Pose check.
void Animator::Enter(const std::string& state, float time) {
    _state = state;
    _time = time;
    ++_entries;
    _boundCount = 0;
    _sameAsFirst = 0;
    _firstBound = {};
    _moreBound.clear();
    const auto it = _clips.find(_state);
    _current = it == _clips.end() ? nullptr : it->second.get();
    const AnimationClip* clip = _current;
    if (!clip) return;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationTrack& track = clip->tracks[i];
        Node* node = track.path.empty() ? &GetNode() : GetNode().Find(track.path);
        // insert succeeds only the first time, so a missing path is reported once per Animator and
        // not on every entry.
        if (!node && _warned.insert("path " + track.path).second)
            Log::Warning("Clip {} on {} animates missing node {}", clip->name, GetNode().Path(), track.path);
        const NodeHandle bound = node ? node->Handle() : NodeHandle{};
        if (i == 0)
            _firstBound = bound;
        else
            _moreBound.push_back(bound);
        // Track 3 on the first track's node sets bit 2. The handle is stored in _moreBound all the
        // same, because Bound looks up later tracks by position.
        if (i >= 1 && i <= 8 && bound == _firstBound) _sameAsFirst |= uint8_t(1u << (i - 1));
        // Stops at the largest value instead of wrapping round to 0, which would leave the clip
        // unposed.
        if (_boundCount < UINT16_MAX) ++_boundCount;
    }
}

// Each enabling starts afresh: triggers left from before are dropped and the entry state plays
// from 0.
void Animator::OnEnable() {
    _pendingTriggers.clear();
    _anyPending = false;
    if (!HasState(_entry)) return;
    Enter(_entry, 0.0f);
    Pose();
}

void Animator::Update() {
    const float dt = GetTime().DeltaTime();
    if (dt <= 0.0f) return; // paused: nothing moves and triggers wait
    TakeTrigger();
    // The trigger goes first, so a newly entered state already gets this frame's time.
    Advance(dt * _speed);
}

// Takes at most one trigger per call. With "hit" and "die" pending and a transition for "die"
// alone, "die" is consumed and "hit" keeps waiting.
bool Animator::TakeTrigger() {
    if (!_anyPending) return false;
    for (size_t i = 0; i < _pendingTriggers.size(); ++i) {
        const std::string& trigger = _pendingTriggers[i];
        const Transition* found = nullptr;
        // The current state is searched before AnyState, which gives its own transitions priority;
        // within each, the first one added wins.
        for (const std::string_view from : {std::string_view(_state), AnyState}) {
            for (const Transition& t : _transitions)
                if (t.from == from && t.trigger == trigger && HasState(t.to)) {
                    found = &t;
                    break;
                }
            if (found) break;
        }
        if (!found) continue;
        const std::string to = found->to;
        _pendingTriggers.erase(_pendingTriggers.begin() + static_cast<std::ptrdiff_t>(i));
        _anyPending = !_pendingTriggers.empty();
        Enter(to, 0.0f);
        return true;
    }
    return false;
}

bool Animator::FireEvents(float from, float to, bool closed) {
    const AnimationClip* clip = Current();
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const AnimationEvent& e = clip->events[i];
        if (e.time < from) continue;
        // The open end makes an event fire once: at 0.5 it is left out of the step from 0.3 to 0.5
        // and fires in the step that starts at 0.5. The break relies on events being sorted.
        if (e.time > to || (e.time == to && !closed)) break;
        const auto handler = _handlers.find(e.name);
        if (handler == _handlers.end()) {
            if (_warned.insert("event " + e.name).second)
                Log::Warning("Animation event {} of clip {} has no handler on {}", e.name, clip->name,
                             GetNode().Path());
            continue;
        }
        const std::function<void()> call = handler->second; // the handler may replace itself
        const uint64_t entry = _entries;
        call();
        // Checked before the clip is touched again, since the handler may have replaced and freed
        // it. The remaining events of the old state are dropped.
        if (_entries != entry || !IsActiveAndEnabled()) return false;
    }
    return true;
}

// A looping clip of 1 s at 0.8, advanced by 0.5, fires the events from 0.8 through 1, wraps to 0
// with 0.3 left, fires those before 0.3 and stops there.
void Animator::Advance(float seconds) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0.0f)) return;
    float left = seconds;
    for (int cycle = 0; cycle < MaxCyclesPerAdvance && left > 0.0f; ++cycle) {
        const AnimationClip* clip = Current();
        if (!clip) return;
        const float end = std::max(clip->duration, 0.0f);
        // Without this break, an event at the very end of a held clip would fire again on every
        // frame.
        if (!clip->loop && _time >= end && !_onEnd.contains(_state)) break; // holds its last pose
        if (_time + left < end) {
            // _time moves only after the events, so a handler still reads the start of the step.
            // On false the return keeps a time set by Play from being overwritten.
            if (!FireEvents(_time, _time + left, false)) return;
            _time += left;
            break;
        }
        left -= end - _time;
        if (!FireEvents(_time, end, true)) return;
        if (clip->loop) {
            // A loop of no length would never use up the time left.
            if (end <= 0.0f) break;
            _time = 0.0f;
            continue;
        }
        _time = end;
        const auto next = _onEnd.find(_state);
        if (next == _onEnd.end() || !HasState(next->second)) break;
        Pose(); // the clip's last pose stays on what the next clip does not animate
        Enter(std::string(next->second), 0.0f);
    }
    // A handler that switched states never gets here; Play has already posed the new state.
    if (IsActiveAndEnabled()) Pose();
}

void Animator::Pose() {
    const AnimationClip* clip = Current();
    if (!clip) return;
    Scene& scene = GetScene();
    // The second bound matters when AddClip has replaced the playing clip with one of more tracks:
    // those beyond the bound ones are skipped until the state is entered again.
    for (size_t i = 0; i < clip->tracks.size() && i < _boundCount; ++i) {
        const AnimationTrack& track = clip->tracks[i];
        // Looked up by handle each time, because a node may have been destroyed since Enter.
        Node* node = scene.Get(Bound(i));
        if (!node || track.keys.empty()) continue;
        const Vec2 v = Sample(track, _time);
        switch (track.property) {
        case TrackProperty::LocalPosition:
            node->SetLocalPosition(v);
            break;
        case TrackProperty::Rotation:
            node->SetLocalRotation(v.x);
            break;
        case TrackProperty::Scale:
            node->SetLocalScale(v);
            break;
        case TrackProperty::Active:
            node->SetActive(v.x >= 0.5f);
            break;
        case TrackProperty::Float:
            if (const auto it = _channels.find(track.channel); it != _channels.end())
                it->second(*node, v.x);
            else if (_warned.insert("channel " + track.channel).second)
                Log::Warning("Animator on {} has no channel {}", GetNode().Path(), track.channel);
            break;
        }
    }
}

} // namespace lb
