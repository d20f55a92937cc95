/*
 * Reads the node's position at each call, so aim follows movement.
 */
#include "battle/units/TargetPoint.h"

namespace lb {

Vec2 TargetPoint::Position() const {
    return GetNode().Position();
}

} // namespace lb
