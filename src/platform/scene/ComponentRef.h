#pragma once
// A component held across frames: the node's handle plus the component found on it. Get() resolves
// the handle each time, so a destroyed (or destroying) node yields nothing instead of a dangling pointer.

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace lb {

template <typename T> class ComponentRef {
public:
    ComponentRef() = default;
    /// Binds to the first T on the node of `handle` (nothing when the node is gone or has no T).
    void Bind(Scene& scene, NodeHandle handle) {
        _scene = &scene;
        Node* node = scene.Get(handle);
        _ptr = node ? node->GetComponent<T>() : nullptr;
        _node = _ptr ? handle : NodeHandle{};
    }
    /// Binds to `component` (nullptr clears).
    void Bind(T* component) {
        _ptr = component;
        _scene = component ? &component->GetScene() : nullptr;
        _node = component ? component->GetNode().Handle() : NodeHandle{};
    }
    void Reset() { *this = {}; }
    /// The component while its node lives and is not being destroyed; nullptr otherwise.
    T* Get() const { return _ptr && _scene->GetLive(_node) ? _ptr : nullptr; }
    NodeHandle Handle() const { return _node; }
    /// The component bound, unchecked: only for reading ahead, never to be used.
    const void* Hint() const { return _ptr; }
    bool operator==(const ComponentRef& o) const { return _node == o._node; }

private:
    Scene* _scene = nullptr;
    NodeHandle _node;
    T* _ptr = nullptr;
};

/// The node of `handle` while it lives and is not being destroyed.
inline Node* LiveNode(Scene& scene, NodeHandle handle) {
    return scene.GetLive(handle);
}

} // namespace lb
