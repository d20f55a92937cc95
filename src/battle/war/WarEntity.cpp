/*
 * Ends a battle object through its factory, or directly when none is set.
 */
#include "battle/war/WarEntity.h"

#include "battle/core/GameObjectFactory.h"
#include "platform/scene/Scene.h"

namespace lb {

void WarEntity::Recycle() {
    if (originFactory)
        originFactory->Reclaim(GetNode());
    else
        GetScene().Destroy(GetNode());
}

} // namespace lb
