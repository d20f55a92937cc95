#pragma once
// Plays clips on a node and its children. Each clip is a state of the same name; named triggers and
// the end of a clip move between states by a table. Runs in its Update on scaled time times its
// speed, so it stands still while the game is paused.
//
// One Update: (1) the oldest pending trigger that has a transition from the current state (or from
// any state) switches to the next state from time 0 and is consumed; triggers without one wait;
// (2) time advances and every event in the passed span fires once, in time order, also across loop
// wraps and across the end of a clip into its next state; (3) the tracks pose the nodes.
// A handler may set triggers, play states, or destroy and deactivate nodes; playback goes on from
// the state it leaves behind and stops when the Animator is no longer active.

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Animator : public Component {
public:
    /// Written in transitions for "from any state".
    static constexpr std::string_view AnyState = "*";

    /// Adds (or replaces) the state named after the clip; the first state added is the entry state.
    void AddClip(AnimationClip clip) { AddClip(Share(std::move(clip))); }
    /// The same with a clip made by Share, which any number of Animators may play at once.
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    /// A clip ready to be shared: its keys and events sorted by time, read-only from then on. Every unit
    /// of a kind plays the same few clips; one copy of them stays in the cache.
    static std::shared_ptr<const AnimationClip> Share(AnimationClip clip);
    /// From `from` (or AnyState), trigger `trigger` goes to `to`; a state's own transitions win over
    /// those from any state.
    void AddTransition(std::string from, std::string trigger, std::string to);
    /// When the non-looping clip `state` ends, play `next`; without this it holds its last pose.
    void SetOnEnd(std::string state, std::string next);
    /// The state entered when the Animator is enabled; the first clip unless set.
    void SetEntryState(std::string state);
    /// Registers the function an event of that name calls. The owner registers its own members and
    /// must live as long as this Animator (both sit in one template).
    void SetHandler(std::string name, std::function<void()> handler);
    /// Registers the setter of a Float track channel.
    void SetChannel(std::string name, std::function<void(Node& target, float value)> setter);

    /// Remembers the trigger until a transition consumes it (setting it twice keeps one).
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    /// Switches to `state` at once at `time` seconds, without firing the events before it.
    void Play(std::string_view state, float time = 0.0f);

    float Speed() const { return _speed; }
    /// Negative speeds count as 0.
    void SetSpeed(float speed) { _speed = speed < 0.0f ? 0.0f : speed; }
    const std::string& CurrentState() const { return _state; }
    /// Seconds into the current state's clip.
    float StateTime() const { return _time; }
    bool HasState(std::string_view state) const { return _clips.find(state) != _clips.end(); }

    /// Advances by `seconds` of clip time as Update does; public for tools and tests.
    void Advance(float seconds);

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Transition {
        std::string from, trigger, to;
    };
    const AnimationClip* Current() const;
    void Enter(const std::string& state, float time);
    bool TakeTrigger();
    /// Fires the events in [from, to) of the current clip (to inclusive when `closed`); false when a
    /// handler left the state or turned this Animator off.
    bool FireEvents(float from, float to, bool closed);
    void Pose();

    // The nodes of the current clip's tracks, resolved on entering the state (a node destroyed since
    // is skipped). A unit's clips move one node, or two: whether a track moves the first track's node
    // is kept as a bit, so that Update reads no more than its first cache line.
    NodeHandle Bound(size_t track) const {
        return track == 0 || (track <= 8 && (_sameAsFirst >> (track - 1) & 1u)) ? _firstBound
                                                                                : _moreBound[track - 1];
    }

    float _time = 0.0f;
    const AnimationClip* _current = nullptr; // the clip of _state, held by _clips
    float _speed = 1.0f;
    uint16_t _boundCount = 0; // tracks bound (a clip of more is posed in its first 65535)
    uint8_t _sameAsFirst = 0; // bit t - 1: track t is bound to _firstBound
    bool _anyPending = false; // _pendingTriggers is not empty
    NodeHandle _firstBound;
    std::vector<NodeHandle> _moreBound; // tracks from the second on
    uint64_t _entries = 0;              // counts state entries, so a handler that switches states is noticed
    std::vector<std::string> _pendingTriggers;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> _clips;
    std::vector<Transition> _transitions;
    std::map<std::string, std::string, std::less<>> _onEnd;
    std::map<std::string, std::function<void()>, std::less<>> _handlers;
    std::map<std::string, std::function<void(Node&, float)>, std::less<>> _channels;
    std::set<std::string, std::less<>> _warned;
    std::string _entry;
    std::string _state;
};

} // namespace lb
