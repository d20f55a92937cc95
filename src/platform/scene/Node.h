#pragma once
// Scene nodes: a name, an active flag, a place in the hierarchy, a 2D transform and components.
// Nodes are created and destroyed only through their Scene, which owns them; hold a node across
// frames by its NodeHandle, never by pointer.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace lb {

class Scene;
class PhysicsWorld;

/// Index and generation of a node slot; a handle to a destroyed node resolves to nothing.
struct NodeHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const NodeHandle&) const = default;
};

/// A 2D transform as a 2x3 matrix [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Local(Vec2 pos, float degrees, Vec2 scale);
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// (0, 0) for a matrix that cannot be inverted.
    Vec2 ApplyInverse(Vec2 p) const;
};

class alignas(64) Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    NodeHandle Handle() const { return _handle; }
    Scene& GetScene() const { return *_scene; }

    // --- activation
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and all its ancestors.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Calls OnEnable / OnDisable on every component whose activity changes, children included.
    void SetActive(bool active);
    /// Destroy was called on this node or an ancestor; it disappears at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    // --- hierarchy
    Node* Parent() const { return _parent; }
    const std::vector<Node*>& Children() const { return _children; }
    /// Moves this node under `parent` (nullptr: a root). With keepWorld the world transform is kept.
    void SetParent(Node* parent, bool keepWorld = false);
    /// Descendant reached by a path of names joined by "/"; each step matches the first node of
    /// that name at any depth below the previous one (breadth first). Skips nodes pending destroy.
    Node* Find(std::string_view path) const;
    /// Names from the root down to this node, joined by "/".
    std::string Path() const;

    // --- transform (2D: position, rotation in degrees counter-clockwise, scale)
    Vec2 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec2 p) {
        if (Same(p, _localPosition)) return;
        _localPosition = p;
        Moved();
    }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        if (Same(degrees, _localRotation)) return;
        _localRotation = degrees;
        Moved();
    }
    Vec2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec2 s) {
        if (Same(s, _localScale)) return;
        _localScale = s;
        Moved();
    }
    Vec2 Position() const;
    void SetPosition(Vec2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    /// Product of the scales up the hierarchy (rotation ignored).
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // --- components
    /// Constructs a T on this node; Awake and OnEnable run at once when the node is active.
    template <typename T, typename... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), HooksOf<T>());
        return ref;
    }
    /// First component of type T (or derived) on this node, or nullptr.
    template <typename T> T* GetComponent() const {
        for (const Found& f : _found)
            if (f.type == &TypeKey<T>) return static_cast<T*>(f.component);
        T* first = nullptr;
        for (const auto& c : _components)
            if ((first = dynamic_cast<T*>(c.get()))) break;
        _found.push_back({&TypeKey<T>, first});
        return first;
    }
    /// First T on this node or its descendants (depth first); inactive nodes only with includeInactive.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || _activeInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        for (Node* child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T on this node and its descendants, depth first.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Node* child : _children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    /// First T on this node or its ancestors.
    template <typename T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    /// The hooks (Component::HookBit) that some component of this node overrides: a pass may skip a
    /// node without the bit it calls.
    uint16_t Hooks() const { return _hooks; }

private:
    friend class Scene;
    friend class Component;
    friend class PhysicsWorld;
    Node(Scene& scene, std::string name, NodeHandle handle);

    // Components are only ever appended, so the first T of a node, once found, stays the first: each
    // lookup is remembered by type. A T found missing is remembered until the next component comes.
    template <typename T> static constexpr char TypeKey = 0;
    struct Found {
        const char* type;
        void* component; // a T*, or nullptr: none yet
    };

    void Attach(std::unique_ptr<Component> component, uint16_t hooks);
    // The per-frame and physics hooks T overrides. Naming &T::Update gives Component's own hook, of
    // type void (Component::*)(), exactly when no class down to T declares one; a hook declared on
    // the way is of that class (or protected there, so not nameable here) and fails the test, as
    // does anything unclear: such a hook counts as overridden and is called.
    template <typename T> static constexpr uint16_t HooksOf() {
        using Tick = void (Component::*)();
        using Trigger = void (Component::*)(Collider&);
        using Touch = void (Component::*)(const Contact&);
        uint16_t hooks = 0;
        const auto mark = [&hooks](bool inherited, Component::HookBit bit) {
            if (!inherited) hooks |= bit;
        };
        mark(
            requires { requires std::is_same_v<decltype(&T::FixedUpdate), Tick>; },
            Component::FixedUpdateBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::Update), Tick>; }, Component::UpdateBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::LateUpdate), Tick>; }, Component::LateUpdateBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>; },
            Component::TriggerEnterBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Trigger>; },
            Component::TriggerStayBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Trigger>; },
            Component::TriggerExitBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::OnContactEnter), Touch>; },
            Component::ContactEnterBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::OnContactStay), Touch>; },
            Component::ContactStayBit);
        mark(
            requires { requires std::is_same_v<decltype(&T::OnContactExit), Touch>; },
            Component::ContactExitBit);
        return hooks;
    }
    // The world matrix is kept until this node or an ancestor moves. A stale node's subtree is all
    // stale (a matrix is made only after its parent's), so marking stops at the first stale node; and
    // while no child has made its matrix since the last marking, the children are not visited at all.
    // Bit for bit: writing back what is there (an animator's held key, a body at rest) keeps the
    // world matrices; -0 over 0 is a change.
    template <typename V> static bool Same(const V& x, const V& y) {
        return std::memcmp(&x, &y, sizeof(V)) == 0;
    }
    void Moved() {
        if ((_carriesBody || _bodyBelow) && !_moveNoted) NoteMove();
        if (!_worldStale) MarkMoved();
    }
    // Tells the scene that bodies may have to follow this node (see Scene::_movedCarriers).
    void NoteMove();
    void MarkMoved();
    const Affine& World() const;
    Affine ParentWorld() const;
    void RefreshActivity(bool parentActive);
    /// Tells the components whether this node is live (active in the hierarchy, not pending destroy).
    void ShareLiveness() {
        const bool live = _activeInHierarchy && !_destroyPending;
        for (const auto& c : _components)
            c->_nodeLive = live;
    }
    void Activate(Component& c);
    void Deactivate(Component& c);

    // What the frame reads of every node comes first, within one cache line.
    Node* _parent = nullptr;
    Vec2 _localPosition;
    float _localRotation = 0.0f;
    Vec2 _localScale{1.0f, 1.0f};
    mutable Affine _world;
    mutable bool _worldStale = true;
    mutable bool _childrenStale = true; // every child's world is stale
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    uint16_t _hooks = 0;   // union of the components' hooks; only grows, as components are only appended
    bool _freeing = false; // its destroy hooks have run; released at the end of the flush
    // A physics body follows this node / some node below; set by the physics (the second only ever
    // grows, and holds for every ancestor of a node that has either), so that only the moves that
    // can reach a body are listed for the physics to look at.
    bool _carriesBody = false;
    bool _bodyBelow = false;
    bool _moveNoted = false; // listed in the scene's moved carriers
    Scene* _scene;
    NodeHandle _handle;
    std::vector<Node*> _children;
    std::vector<std::unique_ptr<Component>> _components; // only appended, never removed (see Found)
    mutable std::vector<Found> _found;
    std::string _name;
};

/// Path lookup shared by Node::Find and Scene::Find: the first step searches `start` and everything
/// below it.
Node* FindByPath(const std::vector<Node*>& start, std::string_view path);

} // namespace lb
