#pragma once
// The scene's one physics world (Box2D underneath; only this folder's sources see it).
//
// Timing, within each fixed step of the frame (after every FixedUpdate):
//   1. bodies whose node was moved since the last step are teleported to it
//   2. the world steps by the fixed step
//   3. dynamic and kinematic bodies move their nodes
//   4. trigger and contact enter / stay / exit go to the components of the collider's node and of
//      its body's node (when that is another node), in the order the touches changed, stays last.
// A touch that ends because a collider leaves the world (disabled, destroyed, rebuilt, its body
// removed) reports its exit at once, while that collider still exists; one that ends because layers
// stop colliding reports it in the next step.
// Callbacks may create, disable and destroy nodes freely: events are collected first and each
// receiver is checked (active, enabled, not being destroyed) right before it is called.

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneSystem.h"

#include <memory>
#include <vector>

class b2World;

namespace lb {

class Rigidbody;

struct PhysicsWorldDef {
    /// The battlefield is walked in depth, so by default nothing falls.
    Vec2 gravity{0.0f, 0.0f};
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Sweeps fast bodies against static ones so they cannot tunnel; slow walkers can do without it,
    /// and a crowd pressed against static walls then steps several times faster.
    bool continuousPhysics = true;
};

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld(Scene& scene, const PhysicsWorldDef& def = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, added with default settings on first use.
    static PhysicsWorld& Of(Scene& scene);

    /// Puts the colliders of `node` (and of its subtree with includeChildren) on `layer` 0..31; other
    /// values are refused with one error line. A node's layer is 0 until set.
    void SetLayer(Node& node, int layer, bool includeChildren = false);
    int Layer(const Node& node) const;
    /// Replaces the collision matrix; touches between layers that no longer collide end in the next step.
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    const CollisionMatrix& GetCollisionMatrix() const;
    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    /// The live collider for `id`, or nullptr.
    Collider* Get(ColliderId id) const;
    /// Bodies in the world: one per Rigidbody in the world and one per static collider.
    size_t BodyCount() const;
    /// Pairs of colliders touching now.
    size_t TouchingPairCount() const;
    /// Copies every body and fixture as they are now (place, velocity, mass, settings, filter, sensor)
    /// into the empty `out`, in the same order, with this world's stepping settings; no user data. For
    /// benchmarks that weigh what the game adds to the same physics. Gives the node carrying each
    /// body, in the order of out's body list.
    std::vector<NodeHandle> CopyBodiesTo(b2World& out) const;

    void OnFixedStep(Scene& scene, float dt) override;
    void OnNodeDestroyed(Node& node) override;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    /// The one place that calls the physics hooks of components.
    enum class Hook { TriggerEnter, TriggerStay, TriggerExit, ContactEnter, ContactStay, ContactExit };
    static void Call(Component& receiver, Hook hook, const Contact& contact);
    // What the sync reads and writes of nodes and the scene (see Scene::_movedCarriers).
    static void SetCarriesBody(Node& node, bool carries);
    static std::vector<NodeHandle>& MovedCarriers(Scene& scene);
    static bool BodyBelow(const Node& node);
    static void ClearMoveNoted(Node& node);
    static void FollowBody(Node& node, Vec2 position, float degrees, Vec2& readPosition, float& readRotation);

    std::unique_ptr<Impl> _impl;
};

} // namespace lb
