/*
 * Makes template instances under one container node, kept as a handle so that a container
 * destroyed elsewhere is noticed and replaced on the next creation.
 */
#include "battle/core/GameObjectFactory.h"

#include "platform/scene/Scene.h"

#include <stdexcept>

namespace lb {

Node* GameObjectFactory::Container() const {
    return _scene->Get(_container);
}

void GameObjectFactory::Reclaim(Node& instance) {
    _scene->Destroy(instance);
}

Node& GameObjectFactory::CreateGameObjectInstance(std::string_view templateName) {
    Node* container = Container();
    // A container awaiting destruction can still resolve, so a null check alone could parent the
    // instance to a dying node.
    if (!container || container->IsDestroyPending()) {
        container = &_scene->CreateNode(_name);
        _container = container->Handle();
    }
    Node* instance = _scene->Instantiate(templateName, container);
    // Validated content names only registered templates; reaching this is a programming error.
    if (!instance) throw std::logic_error("unregistered template " + std::string(templateName));
    return *instance;
}

} // namespace lb
