/*
 * Forwards a component's motion settings to its Box2D body while it has one, and keeps them for
 * later while it has none. Enabling and disabling hand the component to the world's shared Impl,
 * which adds or removes the body. Velocities set without a body go to the kept fields; the other
 * settings go to _def, which is written whether or not a body exists.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace lb {
namespace {
b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
} // namespace

Rigidbody::~Rigidbody() {
    // _world is still null if Awake never ran, and a negative _body means there is no record to
    // remove.
    if (_world && _body >= 0) _world->_impl->RemoveRigidbody(*this);
}

void Rigidbody::Awake() {
    _world = &PhysicsWorld::Of(GetScene());
}

void Rigidbody::OnEnable() {
    _world->_impl->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    _world->_impl->RemoveRigidbody(*this);
}

void Rigidbody::AddForce(Vec2 force) {
    // The true wakes a sleeping body; Box2D would otherwise drop the force.
    if (b2Body* b = _b2) b->ApplyForceToCenter(B2(force), true);
}

Vec2 Rigidbody::Velocity() const {
    const b2Body* b = _b2;
    if (!b) return _keptVelocity;
    const b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 velocity) {
    if (b2Body* b = _b2)
        b->SetLinearVelocity(B2(velocity));
    else
        _keptVelocity = velocity;
}

float Rigidbody::AngularVelocity() const {
    const b2Body* b = _b2;
    // Box2D turns in radians per second: pi there reads as 180 here.
    return b ? b->GetAngularVelocity() * math::Rad2Deg : _keptAngularVelocity;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* b = _b2)
        b->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
    else
        _keptAngularVelocity = degreesPerSecond;
}

void Rigidbody::SetType(BodyType type) {
    if (_def.type == type) return;
    _def.type = type;
    if (_body < 0) return;
    auto& impl = *_world->_impl;
    // Box2D recomputes the mass from the fixtures when the type changes, so UpdateMass has to come
    // after this call.
    impl.bodies[size_t(_body)].body->SetType(type == BodyType::Static      ? b2_staticBody
                                             : type == BodyType::Kinematic ? b2_kinematicBody
                                                                           : b2_dynamicBody);
    impl.UpdateMass(impl.bodies[size_t(_body)]);
    impl.Flush(); // a new type ends the current touches
}

void Rigidbody::SetMass(float mass) {
    _def.mass = mass;
    if (_body >= 0) _world->_impl->UpdateMass(_world->_impl->bodies[size_t(_body)]);
}

void Rigidbody::SetGravityScale(float scale) {
    _def.gravityScale = scale;
    if (b2Body* b = _b2) b->SetGravityScale(scale);
}

void Rigidbody::SetLinearDamping(float damping) {
    _def.linearDamping = damping;
    if (b2Body* b = _b2) b->SetLinearDamping(damping);
}

void Rigidbody::SetFixedRotation(bool fixed) {
    _def.fixedRotation = fixed;
    if (b2Body* b = _b2) b->SetFixedRotation(fixed);
}

Vec2 Rigidbody::Position() const {
    const b2Body* b = _b2;
    if (!b) return GetNode().Position();
    const b2Vec2 p = b->GetPosition();
    return {p.x, p.y};
}

bool Rigidbody::IsAwake() const {
    const b2Body* b = _b2;
    return b && b->IsAwake();
}

} // namespace lb
