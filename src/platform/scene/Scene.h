#pragma once
// The scene: owner of every node, the frame clock, the routines, the templates and the systems.
//
// One frame (RunFrame), in this order:
//   inputs : the real seconds since the last frame; whatever the systems read in OnInput.
//   0. clocks advance: unscaled by the real seconds (cut at Time::MaximumDeltaTime), scaled by
//      unscaled x time scale
//   1. systems OnInput
//   2. Start of every component that has not started and is active (in creation order)
//   3. fixed steps: as many 0.02 s steps of scaled time as are due (none at time scale 0);
//      each runs FixedUpdate of every started component, then systems OnFixedStep (physics)
//   4. Update
//   5. routines due after a frame (next frame, seconds, real seconds, condition, other routine)
//   6. LateUpdate
//   7. systems OnAfterLateUpdate (tweens)
//   8. systems OnRender
//   9. routines waiting for the end of the frame
//  10. nodes destroyed during the frame: OnDisable, OnDestroy, routines stopped, then freed
//   outputs: the scene's new state; whatever the systems drew or wrote.
// Hooks of components on inactive nodes, disabled components and nodes pending destroy are skipped.

#include "platform/core/Time.h"
#include "platform/files/Prefs.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSystem.h"
#include "platform/scene/Template.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Scene {
public:
    Scene();
    /// Destroys every node (OnDisable, OnDestroy) and then the systems.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an empty node under `parent` (nullptr: a root). Allowed at any time, also mid-frame.
    Node& CreateNode(std::string name, Node* parent = nullptr);
    /// Builds the template `name` under `parent`; nullptr (and one error line) if it is unknown.
    Node* Instantiate(std::string_view templateName, Node* parent = nullptr);
    /// Marks `node` and its subtree for destruction at the end of the current frame (or of the next
    /// frame when called between frames). Calling it again is harmless.
    void Destroy(Node& node);
    /// Destroys everything pending now; RunFrame does this at its end, tools may call it between
    /// frames. Ignored when called from inside a frame.
    void FlushDestroyed();

    /// The live node for `handle`, or nullptr once it has been freed.
    Node* Get(NodeHandle handle) const;
    /// Like Get, but also nullptr while the node is pending destroy; reads no more than the slot table.
    Node* GetLive(NodeHandle handle) const {
        if (!handle || handle.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[handle.index];
        return slot.generation == handle.generation && !slot.destroyPending ? slot.node : nullptr;
    }
    /// The hooks that some component of the node for `handle` overrides (see Node::Hooks); 0 once the
    /// node is freed. Reads no more than the slot table.
    uint16_t NodeHooks(NodeHandle handle) const {
        if (!handle || handle.index >= _slots.size()) return 0;
        const Slot& slot = _slots[handle.index];
        return slot.generation == handle.generation ? slot.hooks : 0;
    }
    /// Every hook that some component added to this scene so far overrides (Component::HookBit); only
    /// grows. A pass over what nobody overrides can be skipped.
    uint16_t HooksEverAdded() const { return _hooksEverAdded; }
    /// The first T on the live node for `handle`, or nullptr when the node is gone or has none.
    template <typename T> T* GetComponent(NodeHandle handle) const {
        Node* node = Get(handle);
        return node ? node->GetComponent<T>() : nullptr;
    }
    /// A node by path of names from the roots (see Node::Find).
    Node* Find(std::string_view path) const;
    const std::vector<Node*>& Roots() const { return _roots; }
    size_t NodeCount() const { return _liveNodes; }

    /// Runs one frame of `realSeconds` real time (see the order above).
    void RunFrame(float realSeconds);

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    RoutineScheduler& Routines() { return _routines; }
    /// The stored preferences of this run (in memory only until SetPrefs gives it a file).
    Prefs& GetPrefs() { return _prefs; }
    void SetPrefs(Prefs prefs) { _prefs = std::move(prefs); }
    TemplateRegistry& Templates() { return _templates; }
    /// Asks the program running the scene to stop after this frame (the player chose to quit).
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    /// Adds a system; the scene owns it. Systems run their hooks in the order they were added.
    template <typename T, typename... Args> T& AddSystem(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        _systems.push_back(std::move(owned));
        return ref;
    }
    template <typename T> T* GetSystem() const {
        for (const auto& s : _systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

private:
    friend class Node;
    friend class Component;
    friend class PhysicsWorld;

    struct Slot {
        Node* node = nullptr; // in _nodeBlocks; nullptr once freed
        uint32_t generation = 0;
        bool destroyPending = false; // mirrors the node's flag, so handle checks stay in this table
        uint16_t hooks = 0;          // mirrors Node::Hooks
    };
    // Nodes live side by side in blocks, at the place of their slot: the nodes of one template, made
    // one after another, lie together, and the frame walks them without a cache miss each.
    static constexpr uint32_t NodesPerBlock = 256;
    struct NodeBlock {
        alignas(Node) std::byte bytes[NodesPerBlock * sizeof(Node)];
    };
    void* NodePlace(uint32_t index) {
        return _nodeBlocks[index / NodesPerBlock]->bytes + index % NodesPerBlock * sizeof(Node);
    }

    void Register(Component& c) {
        _hooksEverAdded |= c._hooks;
        c._sequence = ++_componentsMade;
        if (c._hooks & Component::FixedUpdateBit) _fixedUpdaters.push_back({&c, c._sequence});
        if (c._hooks & Component::UpdateBit) _updaters.push_back({&c, c._sequence});
        if (c._hooks & Component::LateUpdateBit) _lateUpdaters.push_back({&c, c._sequence});
        QueueStart(c);
    }
    /// `c` has not started and may have become able to: the next start pass looks at it.
    void QueueStart(Component& c) {
        if (c._startQueued) return;
        c._startQueued = true;
        _startQueue.push_back(&c);
    }
    static bool MadeBefore(const Component& x, const Component& y);
    void RunStarts();
    void RunFixedSteps();
    // An entry of a pass: the component, its creation order (the order of the pass) and whether it
    // rests (Component::RestUpdate), so that resting ones are skipped without a visit.
    struct Hooked {
        Component* component;
        uint32_t sequence;
        bool resting = false;
    };
    template <typename Hook> void ForEachStarted(const std::vector<Hooked>& list, Hook hook);
    void SetResting(Component& c, bool resting);
    void MarkPending(Node& node);
    void Free(Node& node);
    void Release();

    Time _time;
    RoutineScheduler _routines{_time};
    TemplateRegistry _templates;
    Prefs _prefs;
    bool _quitRequested = false;
    std::vector<Slot> _slots;
    std::vector<std::unique_ptr<NodeBlock>> _nodeBlocks;
    std::vector<uint32_t> _freeSlots;
    std::vector<Node*> _roots;
    // The components whose class overrides FixedUpdate, Update or LateUpdate, each list in creation
    // order: the passes skip the empty hooks of the rest. Compacted when nodes are freed.
    std::vector<Hooked> _fixedUpdaters;
    std::vector<Hooked> _updaters;
    std::vector<Hooked> _lateUpdaters;
    // Components that may have become able to start since the last start pass (Register, and
    // Node::Activate of one not yet started), in no order. A component that cannot start yet leaves
    // the queue and comes back with its next activation: the pass never reads those still waiting.
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startScratch;
    uint32_t _componentsMade = 0;
    uint16_t _hooksEverAdded = 0;
    // Nodes that bodies follow (or that lie above one) moved since the physics last looked, other than
    // by the physics itself: its sync before each step reads only these, never every body's node.
    std::vector<NodeHandle> _movedCarriers;
    std::vector<NodeHandle> _destroyQueue;
    std::vector<Node*> _freeing; // detached subtrees whose hooks have run, released after the batch
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    size_t _liveNodes = 0;
    bool _inFrame = false;
    bool _tearingDown = false;
};

} // namespace lb
