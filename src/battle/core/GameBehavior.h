#pragma once
// Everything that moves in a battle is a GameBehavior: a component that the battle driver ticks
// through a GameBehaviorCollection instead of the scene's Update.

#include "platform/scene/Component.h"

namespace lb {

class GameBehavior : public Component {
public:
    /// Per-frame step; returning false takes the behaviour out of its collection, which recycles it.
    virtual bool GameUpdate() { return true; }
    /// Movement step, run once per frame after the update pass; its result is ignored.
    virtual bool GameFixedUpdate() { return true; }
    /// Disposes of the behaviour (for battle objects: destroys it through its factory).
    virtual void Recycle() = 0;
};

} // namespace lb
