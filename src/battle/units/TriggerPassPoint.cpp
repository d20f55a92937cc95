/*
 * Marks the unit that owns the entering collider, searching up its parents; nothing here clears
 * the mark.
 */
#include "battle/units/TriggerPassPoint.h"

#include "battle/units/Entity.h"
#include "platform/physics/Collider.h"

namespace lb {

void TriggerPassPoint::OnTriggerEnter(Collider& other) {
    if (Entity* unit = other.GetNode().GetComponentInParent<Entity>()) unit->PassRandomPoint = true;
}

} // namespace lb
