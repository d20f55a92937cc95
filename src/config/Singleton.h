#pragma once
// Scene singletons: components of which the scene holds one real instance, reached from anywhere by
// type. The first instance to wake registers itself; a later one destroys its own node.

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <string_view>

namespace lb {

namespace detail {
template <typename T> T* FindComponentBelow(const Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return nullptr;
    for (const auto& c : node.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    for (const Node* child : node.Children())
        if (T* t = FindComponentBelow<T>(*child)) return t;
    return nullptr;
}
} // namespace detail

/// The first component of type T (a class or an interface) on an active node of `scene`, searching the
/// roots in order, depth first; nodes pending destroy are skipped. nullptr when there is none.
template <typename T> T* FindComponentInScene(const Scene& scene) {
    for (const Node* root : scene.Roots())
        if (T* t = detail::FindComponentBelow<T>(*root)) return t;
    return nullptr;
}

/// Base of a scene singleton. T derives from Singleton<T> and provides
/// `static constexpr std::string_view TypeName`, the name of the node an empty instance is created on.
template <typename T> class Singleton : public Component {
public:
    /// The registered instance of `scene`; when there is none (or it was destroyed), the first T found
    /// in the scene, else a new empty T on a new node named T::TypeName. Never null.
    static T& Instance(Scene& scene) {
        if (T* live = Registered(scene)) return *live;
        T* found = FindComponentInScene<T>(scene);
        if (!found) found = &scene.CreateNode(std::string(T::TypeName)).template AddComponent<T>();
        _scene = &scene;
        _handle = found->GetNode().Handle();
        return *found;
    }

    /// The registered instance of `scene` without searching or creating; nullptr when none is live.
    static T* Registered(const Scene& scene) {
        if (_scene != &scene) return nullptr;
        Node* node = scene.Get(_handle);
        if (!node || node->IsDestroyPending()) return nullptr;
        return node->template GetComponent<T>();
    }

protected:
    void Awake() override {
        if (Registered(GetScene())) {
            GetScene().Destroy(GetNode());
            return;
        }
        _scene = &GetScene();
        _handle = GetNode().Handle();
        OnSingletonAwake();
    }
    void OnDestroy() override {
        if (_scene == &GetScene() && _handle == GetNode().Handle()) {
            _scene = nullptr;
            _handle = {};
        }
    }
    /// Awake of the registered instance only (a duplicate never gets it).
    virtual void OnSingletonAwake() {}

private:
    inline static const Scene* _scene = nullptr;
    inline static NodeHandle _handle{};
};

} // namespace lb
