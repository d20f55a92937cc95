#pragma once
// Layout of the notice that progress cannot be saved: a dimmed screen with a card, on a canvas above
// every other, hidden until the store reports a lasting failure.

#include "platform/scene/Node.h"

namespace lb {

class Scene;

/// Builds the notice on its own canvas; returns the node that carries SaveFailureNotice.
NodeHandle BuildSaveFailureNotice(Scene& scene);

} // namespace lb
