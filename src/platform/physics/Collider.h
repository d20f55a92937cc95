#pragma once
// Colliders: the shapes of a node in the physics world. A collider joins the nearest enabled
// Rigidbody on its node or above; without one it is static and follows its own node. Shapes take the
// node's transform relative to the body when the collider is enabled (or rebuilt by Refresh).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <cstdint>
#include <vector>

namespace lb {

class PhysicsWorld;
class Rigidbody;

/// Slot and generation of a collider in its world; resolves to nothing once the collider is gone.
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ColliderId&) const = default;
};

/// The settings every collider kind shares.
struct ColliderDef {
    Vec2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

/// One convex piece in the collider node's local space: a circle when `points` is empty.
struct ColliderShape {
    Vec2 center;
    float radius = 0.0f;
    std::vector<Vec2> points;
};

/// What a touching pair reports to the components of one side. Valid only during the callback.
struct Contact {
    Collider* other = nullptr; ///< the collider touched
    Collider* self = nullptr;  ///< the collider of the receiving side
    Vec2 normal;               ///< from self towards other; zero on exit
    Vec2 point;                ///< a world point of the touch; meaningful when pointCount > 0
    int pointCount = 0;
};

class Collider : public Component {
public:
    explicit Collider(const ColliderDef& def) : _def(def) {}
    ~Collider() override;

    ColliderId Id() const { return _id; }
    bool IsTrigger() const { return _def.isTrigger; }
    /// A trigger reports overlaps (OnTrigger*) and pushes nothing; changing it ends current touches.
    void SetTrigger(bool isTrigger);
    Vec2 Offset() const { return _def.offset; }
    void SetOffset(Vec2 offset);
    /// The Rigidbody whose body carries this collider; nullptr when static or not in the world.
    Rigidbody* AttachedRigidbody() const;
    /// In the world now: enabled on an active node.
    bool IsInWorld() const;
    /// Rebuilds the shapes from the current transform and settings (touches end and begin again).
    void Refresh();

    /// The convex pieces of this collider in its node's local space, offset included.
    virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    ColliderDef _def;
    PhysicsWorld* _world = nullptr;
    ColliderId _id;
};

} // namespace lb
