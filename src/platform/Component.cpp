/*
 * Connects a component to its node and scene: time, routines and node handles are looked up
 * through the scene, while enabling also depends on the state of the component's own node.
 */
#include "platform/Component.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace lb {

const Time& Component::GetTime() const { return _scene->GetTime(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive or dying node only the flag changes, and no callback runs here.
    if (!_node->ActiveInHierarchy() || _node->IsDestroyPending()) return;
    if (enabled) {
        _node->Activate(*this);
    } else if (_onEnableCalled) {
        // Cleared before the call, so code run from OnDisable already finds it cleared.
        _onEnableCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_node->ActiveInHierarchy() || _node->IsDestroyPending()) {
        Log::Warning("Routine not started: node {} is inactive", _node->Path());
        return {};
    }
    return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { GetScene().Routines().StopAll(this); }

void Component::SetActive(NodeHandle node, bool active) const {
    // A handle the scene cannot resolve is ignored; IsActive answers false for it.
    if (Node* n = _scene->Get(node)) n->SetActive(active);
}

bool Component::IsActive(NodeHandle node) const {
    const Node* n = _scene->Get(node);
    return n && n->ActiveSelf();
}

} // namespace lb
