#pragma once
// A body in the physics world carried by a node: colliders on the node and below join it. Moving the
// node teleports the body before the next step; a dynamic or kinematic body moves its node after it.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>

class b2Body;

namespace lb {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

struct RigidbodyDef {
    BodyType type = BodyType::Dynamic;
    /// Mass whatever the collider sizes (so a force gives the same push to big and small units).
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
};

class Rigidbody : public Component {
public:
    explicit Rigidbody(const RigidbodyDef& def = {}) : _def(def) {}
    ~Rigidbody() override;

    /// Adds a force at the centre; it acts in the next fixed step only (forces are cleared after each).
    /// Ignored while the body is not in the world.
    void AddForce(Vec2 force);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    BodyType Type() const { return _def.type; }
    void SetType(BodyType type);
    float Mass() const { return _def.mass; }
    void SetMass(float mass);
    float GravityScale() const { return _def.gravityScale; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return _def.linearDamping; }
    void SetLinearDamping(float damping);
    bool FixedRotation() const { return _def.fixedRotation; }
    void SetFixedRotation(bool fixed);
    /// The body's place in the world (equal to the node's after each step); the node's while not in
    /// the world.
    Vec2 Position() const;
    /// In the world now: enabled on an active node.
    bool IsInWorld() const { return _body >= 0; }
    bool IsAwake() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    RigidbodyDef _def;
    PhysicsWorld* _world = nullptr;
    int32_t _body = -1;
    b2Body* _b2 = nullptr; // its record's body, kept here as a unit pushes its own every step
    Vec2 _keptVelocity;    // while out of the world
    float _keptAngularVelocity = 0.0f;
};

} // namespace lb
