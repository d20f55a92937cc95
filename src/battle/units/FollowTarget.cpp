/*
 * Moves the node to its target plus the offset; once the target is gone, the node stays where it
 * was.
 */
#include "battle/units/FollowTarget.h"

#include "platform/scene/ComponentRef.h"

namespace lb {

void FollowTarget::Update() {
    if (const Node* target = LiveNode(GetScene(), Target)) GetNode().SetPosition(target->Position() + Offset);
}

} // namespace lb
