#pragma once
// Everything that moves in a battle is a GameBehavior: a component that the battle driver ticks
// through a GameBehaviorCollection instead of the scene's Update.

#include "platform/scene/Component.h"

namespace lb {

class BattleWorld;

class GameBehavior : public Component {
public:
    /// The battle this behaviour acts in, handed over by whoever spawned or found it; nullptr before
    /// that and once the battle is gone (the calls that need it then do nothing).
    BattleWorld* World() const { return _world; }
    void BindWorld(BattleWorld* world) { _world = world; }

    /// Per-frame step; returning false takes the behaviour out of its collection, which recycles it.
    virtual bool GameUpdate() { return true; }
    /// Movement step, run once per frame after the update pass; its result is ignored.
    virtual bool GameFixedUpdate() { return true; }
    /// Disposes of the behaviour (for battle objects: destroys it through its factory).
    virtual void Recycle() = 0;

protected:
    BattleWorld* _world = nullptr;
};

} // namespace lb
