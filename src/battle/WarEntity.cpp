/*
 * Ends a battle object through its factory, or directly when none is set.
 */
#include "battle/WarEntity.h"

#include "battle/WarFactory.h"
#include "platform/Scene.h"

namespace lb {

void WarEntity::Recycle() {
    if (originFactory)
        originFactory->Reclaim(*this);
    else
        GetScene().Destroy(GetNode());
}

} // namespace lb
