/*
 * Ties a node's shape to its place in the physics world: Awake registers it and obtains the _id
 * that later calls use, enabling and disabling attach and detach it, and destruction unregisters
 * it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

namespace lb {

Collider::~Collider() {
    // Both are still unset if Awake never ran.
    if (_world && _id) _world->_impl->Unregister(*this);
}

void Collider::Awake() {
    _world = &PhysicsWorld::Of(GetScene());
    _id = _world->_impl->Register(*this);
}

void Collider::OnEnable() {
    _world->_impl->Attach(*this);
    _world->_impl->Flush();
}

void Collider::OnDisable() {
    _world->_impl->Detach(*this);
    _world->_impl->Flush();
}

bool Collider::IsInWorld() const {
    return _world && _world->_impl->colliders[_id.index].body >= 0;
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (!IsInWorld()) return nullptr;
    // IsInWorld has ruled out a negative body, which size_t would turn into a huge index.
    return _world->_impl->bodies[size_t(_world->_impl->colliders[_id.index].body)].rigidbody;
}

void Collider::Refresh() {
    if (!IsInWorld()) return;
    _world->_impl->Detach(*this);
    _world->_impl->Attach(*this);
    _world->_impl->Flush();
}

void Collider::SetTrigger(bool isTrigger) {
    // An unchanged flag must not reach Refresh, which would end current touches.
    if (_def.isTrigger == isTrigger) return;
    _def.isTrigger = isTrigger;
    Refresh();
}

void Collider::SetOffset(Vec2 offset) {
    _def.offset = offset;
    Refresh();
}

} // namespace lb
