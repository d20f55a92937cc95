#pragma once
// Clips: tracks of keyframes on nodes below an Animator, and named events at marked times.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace lb {

enum class TrackProperty {
    LocalPosition, ///< value
    Rotation,      ///< value.x, degrees
    Scale,         ///< value
    Active,        ///< value.x >= 0.5; steps, never blends
    Float,         ///< value.x, handed to the Animator's channel named `channel` (colour, alpha ...)
};

struct Keyframe {
    float time = 0.0f;
    Vec2 value;
};

/// Keys in time order, blended linearly; before the first key the first value holds, after the last
/// the last.
struct AnimationTrack {
    std::string path; ///< from the Animator's node, as Node::Find takes it; empty: that node itself
    TrackProperty property = TrackProperty::LocalPosition;
    std::string channel; ///< for Float tracks
    std::vector<Keyframe> keys;
};

/// Calls the handler `name` registered on the Animator when the clip passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

} // namespace lb
