/*
 * Turns contact starts and ends into additions to and removals from its unit's push list.
 */
#include "battle/units/NoCollisionByFriend.h"

#include "battle/units/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

void NoCollisionByFriend::Touch(const Contact& contact, bool touching) {
    if (!contact.other) return;
    Node* mine = LiveNode(GetScene(), _myEntity);
    Entity* self = mine ? mine->GetComponent<Entity>() : nullptr;
    Entity* other = contact.other->GetNode().GetComponentInParent<Entity>();
    // Skips the unit's own colliders and opposing units; a contact without a unit on either end is
    // dropped too.
    if (!self || !other || other == self || other->GetTypeEntity() != self->GetTypeEntity()) return;
    if (touching)
        self->AddingPushEntity(*other);
    else
        self->RemovePushEntity(*other);
}

} // namespace lb
