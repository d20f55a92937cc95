#pragma once
// Base of the battle objects that are not units: projectiles, shells, effects, coin drops, corpse
// marks. Recycling hands the object back to its factory, which destroys it.

#include "battle/core/GameBehavior.h"

namespace lb {

class GameObjectFactory;

class WarEntity : public GameBehavior {
public:
    GameObjectFactory* OriginFactory() const { return originFactory; }
    void SetOriginFactory(GameObjectFactory* factory) { originFactory = factory; }
    /// Destroys the object through its factory (its node alone when it has none).
    void Recycle() override;

protected:
    GameObjectFactory* originFactory = nullptr;
};

} // namespace lb
