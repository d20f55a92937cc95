#pragma once
// The corpse mark left where a unit died: it fades out in four steps over `_disapearTime` seconds of
// scaled time and then recycles itself.

#include "battle/war/WarEntity.h"
#include "platform/core/Math.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"

namespace lb {

struct InstanceVisualEntityDef {
    float _disapearTime = 2.0f;
    NodeHandle _visual; // node carrying a SpriteRenderer; may be empty
};

class InstanceVisualEntity : public WarEntity {
public:
    explicit InstanceVisualEntity(InstanceVisualEntityDef def = {}) : _def(def) {}

    void Initialize(Vec2 position);

private:
    Routine BeginRecycle();

    InstanceVisualEntityDef _def;
};

} // namespace lb
