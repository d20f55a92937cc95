#include "battle/war/WarEntity.h"

#include "battle/war/WarFactory.h"
#include "platform/scene/Scene.h"

namespace lb {

void WarEntity::Recycle() {
    if (originFactory)
        originFactory->Reclaim(*this);
    else
        GetScene().Destroy(GetNode());
}

} // namespace lb
