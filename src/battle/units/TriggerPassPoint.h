#pragma once
// The pass area of the battlefield: a unit that enters it heads for its target from then on.

#include "platform/scene/Component.h"

namespace lb {

class TriggerPassPoint : public Component {
protected:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace lb
