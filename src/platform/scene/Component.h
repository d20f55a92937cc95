#pragma once
// Components: the behaviour attached to scene nodes. The scene calls the hooks below; see Scene.h
// for the order within a frame.
//
// Life of a component:
//   Awake      once, when it is added to a node that is active in the hierarchy, or else when the node
//              first becomes active.
//   OnEnable   right after Awake, and again each time the component or its node becomes active.
//   Start      once, at the start of the first frame that begins while the component is active
//              (components added during Start of others start in the same frame).
//   FixedUpdate, Update, LateUpdate  every frame while active, from the frame of Start on.
//   OnDisable  when the component or its node is deactivated, and before OnDestroy.
//   OnDestroy  once, at the end of the frame in which its node was destroyed (only if it had awoken).
// Deactivation and destruction stop the component's routines.

#include "platform/scene/Routine.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace lb {

class Node;
struct NodeHandle;
class Scene;
class Time;
class Collider;
struct Contact;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// Components of one size come from shared blocks, side by side in the order they are made: the
    /// frame's passes read them kind by kind and unit after unit.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) { ::operator delete(p, align); }

    /// The node this component is attached to; valid for the component's whole life.
    Node& GetNode() const { return *_node; }
    Scene& GetScene() const { return *_scene; }
    const Time& GetTime() const;

    bool IsEnabled() const { return _enabled; }
    /// Enabling or disabling calls OnEnable / OnDisable when the node is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled, on a node active in the hierarchy, and not waiting to be destroyed.
    bool IsActiveAndEnabled() const { return _enabled && _nodeLive; }

    /// Starts `routine` owned by this component; refused (empty handle, one warning) while inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    /// Shows or hides `node` (a node this component refers to); a node already destroyed is skipped.
    void SetActive(NodeHandle node, bool active) const;
    /// Whether `node` still exists and is itself active.
    bool IsActive(NodeHandle node) const;
    /// Leaves this component out of the Update pass until WakeUpdate, keeping its place in the order:
    /// one idle for long stretches then costs the frame nothing. From Awake on; either takes effect at
    /// once, also in the middle of the pass.
    void RestUpdate();
    void WakeUpdate();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Physics callbacks, delivered during the fixed step that detected them.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnContactEnter(const Contact& /*contact*/) {}
    virtual void OnContactStay(const Contact& /*contact*/) {}
    virtual void OnContactExit(const Contact& /*contact*/) {}

private:
    friend class Node;
    friend class Scene;
    friend class PhysicsWorld;

    // Bits of the hooks its class overrides, set when it is attached: the empty ones are not called.
    enum HookBit : uint16_t {
        FixedUpdateBit = 1 << 0,
        UpdateBit = 1 << 1,
        LateUpdateBit = 1 << 2,
        TriggerEnterBit = 1 << 3,
        TriggerStayBit = 1 << 4,
        TriggerExitBit = 1 << 5,
        ContactEnterBit = 1 << 6,
        ContactStayBit = 1 << 7,
        ContactExitBit = 1 << 8,
    };

    Node* _node = nullptr;
    Scene* _scene = nullptr; // its node's, kept here so the hot lookups need not visit the node
    uint16_t _hooks = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _onEnableCalled = false; // between OnEnable and OnDisable
    // Its node's ActiveInHierarchy and not IsDestroyPending, kept by the node whenever either changes:
    // the passes test every component each frame and need not visit its node for it.
    bool _nodeLive = false;
    bool _startQueued : 1 = false;   // in the scene's start queue
    bool _updateResting : 1 = false; // left out of the Update pass (RestUpdate)
    // Creation order in its scene, which starts and passes follow; compared by difference, so it may
    // wrap as long as a scene's living components were made fewer than 2^31 apart.
    uint32_t _sequence = 0;
};

} // namespace lb
