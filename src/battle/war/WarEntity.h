#pragma once
// Base of the battle objects that are not units: projectiles, shells, effects, coin drops, corpse
// marks. Recycling hands the object back to its factory, which destroys it.

#include "battle/core/GameBehavior.h"

namespace lb {

class WarFactory;

class WarEntity : public GameBehavior {
public:
    WarFactory* OriginFactory() const { return originFactory; }
    void SetOriginFactory(WarFactory* factory) { originFactory = factory; }
    /// Destroys the object through its factory (its node alone when it has none).
    void Recycle() override;

protected:
    WarFactory* originFactory = nullptr;
};

} // namespace lb
