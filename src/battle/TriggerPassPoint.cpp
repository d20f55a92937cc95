/*
 * Sets PassRandomPoint on the unit whose collider, possibly on a child node, enters the area.
 */
#include "battle/TriggerPassPoint.h"

#include "battle/Entity.h"
#include "platform/physics/Collider.h"

namespace lb {

void TriggerPassPoint::OnTriggerEnter(Collider& other) {
    if (Entity* unit = other.GetNode().GetComponentInParent<Entity>()) unit->PassRandomPoint = true;
}

} // namespace lb
