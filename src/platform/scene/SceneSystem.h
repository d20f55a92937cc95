#pragma once
// Engine facilities that take part in the frame loop (input, physics, tweens, rendering) plug into
// a Scene as systems. Each hook is called at its place in Scene::RunFrame; the default does nothing.

namespace lb {

class Node;
class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Phase 1: deliver this frame's input.
    virtual void OnInput(Scene&) {}
    /// Phase 3, once per fixed step after every FixedUpdate (physics steps and reports contacts here).
    virtual void OnFixedStep(Scene&, float /*dt*/) {}
    /// Phase 7: after LateUpdate (tweens advance here).
    virtual void OnAfterLateUpdate(Scene&) {}
    /// Phase 8: draw the frame.
    virtual void OnRender(Scene&) {}
    /// Called for every node right before it is freed at the end of a frame (and at scene teardown).
    virtual void OnNodeDestroyed(Node&) {}
};

} // namespace lb
