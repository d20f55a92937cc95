#pragma once
// Factories instantiate battle templates and keep every instance they make grouped under a container
// node of their own, named after the factory. Nothing is pooled: Reclaim destroys.

#include "platform/scene/Node.h"

#include <string>
#include <string_view>

namespace lb {

class Scene;

class GameObjectFactory {
public:
    /// `name` names the factory's container node; `scene` must outlive the factory's use.
    GameObjectFactory(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {}
    virtual ~GameObjectFactory() = default;

    const std::string& Name() const { return _name; }
    /// Instantiates `templateName` under the factory's container (created on first use, and again if
    /// it was destroyed). The template must be registered: content validation guarantees it.
    Node& CreateGameObjectInstance(std::string_view templateName);
    /// The container node, or nullptr before the first instance.
    Node* Container() const;
    /// Takes back an instance it made: destroys it.
    void Reclaim(Node& instance);

protected:
    Scene& GetScene() const { return *_scene; }

private:
    Scene* _scene;
    std::string _name;
    NodeHandle _container;
};

} // namespace lb
