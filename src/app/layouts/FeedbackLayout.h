#pragma once
// Layout of the one-line toast that answers refused taps and cheers a level-up: a pill low on the
// screen, on a canvas over the screens, the header and the bursts, under the loading cover.

#include "platform/scene/Node.h"

namespace lb {

class Scene;

struct FeedbackLayoutDef {
    int sortingOrder = 960; // over the rating prompt (950), under the loading overlay (1000)
};

/// Builds the toast and its TapFeedback and registers it in the scene's SceneReferences; returns the
/// node that carries the TapFeedback.
NodeHandle BuildTapFeedback(Scene& scene, const FeedbackLayoutDef& def = {});

} // namespace lb
