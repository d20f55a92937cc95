#pragma once
// Inside of PhysicsWorld, shared by the sources of this folder only (it includes Box2D).
//
//   records   bodies and colliders by slot; Box2D user data holds packed ids, never pointers
//   pairs     collider pairs touching now, counted over their fixture pairs
//   events    touches that changed, waiting for delivery

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

namespace lb {

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    struct BodyRecord {
        b2Body* body = nullptr;
        Node* node = nullptr;           // the record is removed before its node is freed
        Rigidbody* rigidbody = nullptr; // nullptr: the static body of one collider
        std::vector<uint32_t> colliders;
        Vec2 syncedPosition;
        float syncedRotation = 0.0f;
        int32_t nextOnNode = -1; // the next body on the same node (a node's static colliders have one each)
    };
    struct ColliderRecord {
        Collider* collider = nullptr; // cleared by the collider's destructor
        uint32_t generation = 0;
        NodeHandle node; // the collider's
        int32_t body = -1;
        std::vector<b2Fixture*> fixtures;
    };
    struct PairKey {
        uint64_t a, b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct PairRecord {
        int touching = 0; // fixture pairs of the two colliders that touch
        bool trigger = false;
        uint64_t enteredStep = 0;
        uint64_t stayedStep = 0;
    };
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        uint64_t a, b;           // packed collider ids
        NodeHandle bodyA, bodyB; // the nodes carrying their bodies when the event was recorded
        Vec2 normal, point;      // normal from a towards b
        int pointCount;
    };
    struct LayerSlot {
        uint32_t generation = 0;
        int layer = 0;
    };

    Impl(Scene& s, const PhysicsWorldDef& def);

    // records
    static uint64_t Pack(ColliderId id) { return uint64_t(id.generation) << 32 | id.index; }
    static ColliderId Unpack(uint64_t v) { return {uint32_t(v & 0xFFFFFFFFu), uint32_t(v >> 32)}; }
    Collider* Resolve(uint64_t packed) const;
    ColliderId Register(Collider& c);
    void Unregister(Collider& c);
    int32_t CreateBody(Node& node, Rigidbody* rigidbody);
    void DestroyBody(int32_t index);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void BuildFixtures(Collider& c, ColliderRecord& rec, BodyRecord& body);
    void DestroyFixtures(ColliderRecord& rec);
    void UpdateMass(BodyRecord& body);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    Rigidbody* FindRigidbody(const Node& node) const;
    int LayerOf(const Node& node) const;
    b2Filter FilterFor(const Node& node) const;
    void Refilter(Collider& c);

    // stepping and delivery
    void Step(float dt);
    void SyncIn();
    /// Adds the bodies on `node` and below to syncScratch.
    void CollectCarried(const Node& node);
    void SyncOut();
    void CollectStays();
    void CollectStay(b2Contact* contact, uint16_t heard);
    void CountSensorTouch(b2Contact* contact, int change);
    /// A component on the fixture's collider node or body node overrides the stay hook `bit`.
    bool HearsStay(b2Fixture& f, uint16_t bit) const;
    void Flush();
    void Deliver(const Event& e);
    void DeliverSide(Collider& self, Collider& other, NodeHandle bodyNode, const Event& e, float sign);
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    Event MakeEvent(Kind kind, bool trigger, b2Contact* contact) const;

    Scene& scene;
    PhysicsWorldDef def;
    b2World world;
    CollisionMatrix matrix;
    std::vector<BodyRecord> bodies;
    std::vector<int32_t> freeBodies;
    std::vector<int32_t> firstBodyOfSlot; // by node slot index, -1: none
    std::vector<NodeHandle> movedScratch;
    std::vector<int32_t> syncScratch;
    std::vector<ColliderRecord> colliders;
    std::vector<uint32_t> freeColliders;
    std::vector<LayerSlot> layers; // by node slot index
    std::unordered_map<PairKey, PairRecord, PairKeyHash> pairs;
    std::unordered_map<b2Body*, int> sensorTouches; // touching contacts of each body's sensor fixtures
    std::vector<Event> events;
    std::vector<ColliderShape> shapeScratch;
    uint64_t stepIndex = 0;
    size_t bodyCount = 0;
    bool delivering = false;
};

} // namespace lb
