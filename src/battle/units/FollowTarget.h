#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lb {

/// Keeps its node at `Target`'s position plus `Offset`, every frame.
class FollowTarget : public Component {
public:
    NodeHandle Target;
    Vec2 Offset;

protected:
    void Update() override;
};

} // namespace lb
