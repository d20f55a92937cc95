#pragma once
// The look of one age's castle, on the age's castle template (BasePrefab). Only the sprites, the
// outline and the local positions of the named nodes are read.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lb {

struct CastleVisualData : public Component {
    NodeHandle SpriteMask; // node carrying a SpriteMask
    NodeHandle Background; // node carrying a SpriteRenderer
    NodeHandle Foreground; // node carrying a SpriteRenderer
    NodeHandle Collider;   // node carrying a PolygonCollider
    NodeHandle TargetPoint;
    NodeHandle ColliderWallOne; // nodes carrying BoxColliders
    NodeHandle ColliderWallTwo;
    NodeHandle HealthBarTransform;
    NodeHandle TriggerExitCastle;
};

} // namespace lb
