#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

// Sections: records (bodies, colliders, layers) · stepping (sync, step, stays) · delivery · public API

namespace lb {
namespace {

// The browser's Box2D is built with 64-bit user data (scripts/web): its pointers are 32 bits.
static_assert(sizeof(b2FixtureUserData::pointer) >= sizeof(uint64_t), "packed ids live in Box2D user data");
static_assert(sizeof(b2BodyUserData::pointer) >= sizeof(uint64_t), "packed ids live in Box2D user data");

uint64_t PackNode(NodeHandle h) {
    return uint64_t(h.generation) << 32 | h.index;
}
NodeHandle UnpackNode(uint64_t v) {
    return {uint32_t(v & 0xFFFFFFFFu), uint32_t(v >> 32)};
}

b2BodyType ToBox2D(BodyType t) {
    switch (t) {
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Active itself and up the chain and not being destroyed; unlike ActiveInHierarchy this is already
// false for the children of a node whose deactivation is still running.
bool ReallyActive(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (!n->ActiveSelf() || n->IsDestroyPending()) return false;
    return true;
}

// Box2D replaces a piece it cannot use (corners welded together, no area) by a unit box; such
// pieces are dropped before it sees them.
bool IsSliver(const std::vector<b2Vec2>& p) {
    float area2 = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& q = p[(i + 1) % p.size()];
        if (b2DistanceSquared(p[i], q) < b2_linearSlop * b2_linearSlop) return true;
        area2 += b2Cross(p[i], q);
    }
    return std::fabs(area2) < 4.0f * b2_linearSlop * b2_linearSlop;
}

} // namespace

// ---------------------------------------------------------------------------------------- records

PhysicsWorld::Impl::Impl(Scene& s, const PhysicsWorldDef& d)
    : scene(s), def(d), world(b2Vec2(d.gravity.x, d.gravity.y)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetContinuousPhysics(d.continuousPhysics);
}

Collider* PhysicsWorld::Impl::Resolve(uint64_t packed) const {
    const ColliderId id = Unpack(packed);
    if (!id || id.index >= colliders.size()) return nullptr;
    const ColliderRecord& rec = colliders[id.index];
    return rec.generation == id.generation ? rec.collider : nullptr;
}

ColliderId PhysicsWorld::Impl::Register(Collider& c) {
    uint32_t index;
    if (!freeColliders.empty()) {
        index = freeColliders.back();
        freeColliders.pop_back();
    } else {
        index = uint32_t(colliders.size());
        colliders.emplace_back();
    }
    ColliderRecord& rec = colliders[index];
    ++rec.generation;
    rec.collider = &c;
    rec.node = c.GetNode().Handle();
    rec.body = -1;
    return {index, rec.generation};
}

void PhysicsWorld::Impl::Unregister(Collider& c) {
    ColliderRecord& rec = colliders[c._id.index];
    if (rec.body >= 0) {
        // Only reached if a collider dies without OnDisable; nobody may hear about it then.
        const size_t mark = events.size();
        Detach(c);
        if (!delivering) events.resize(std::min(mark, events.size()));
    }
    rec.collider = nullptr;
    freeColliders.push_back(c._id.index);
}

int32_t PhysicsWorld::Impl::CreateBody(Node& node, Rigidbody* rb) {
    int32_t index;
    if (!freeBodies.empty()) {
        index = freeBodies.back();
        freeBodies.pop_back();
    } else {
        index = int32_t(bodies.size());
        bodies.emplace_back();
    }
    BodyRecord& rec = bodies[size_t(index)];
    rec.node = &node;
    rec.rigidbody = rb;
    rec.colliders.clear();
    rec.syncedPosition = node.Position();
    rec.syncedRotation = node.Rotation();

    b2BodyDef bd;
    bd.position.Set(rec.syncedPosition.x, rec.syncedPosition.y);
    bd.angle = rec.syncedRotation * math::Deg2Rad;
    bd.userData.pointer = PackNode(node.Handle());
    if (rb) {
        const RigidbodyDef& r = rb->_def;
        bd.type = ToBox2D(r.type);
        bd.gravityScale = r.gravityScale;
        bd.linearDamping = r.linearDamping;
        bd.angularDamping = r.angularDamping;
        bd.fixedRotation = r.fixedRotation;
        bd.linearVelocity.Set(rb->_keptVelocity.x, rb->_keptVelocity.y);
        bd.angularVelocity = rb->_keptAngularVelocity * math::Deg2Rad;
    }
    rec.body = world.CreateBody(&bd);
    ++bodyCount;
    const uint32_t slot = node.Handle().index;
    if (slot >= firstBodyOfSlot.size()) firstBodyOfSlot.resize(slot + 1, -1);
    rec.nextOnNode = firstBodyOfSlot[slot];
    firstBodyOfSlot[slot] = index;
    PhysicsWorld::SetCarriesBody(node, true);
    return index;
}

void PhysicsWorld::Impl::DestroyBody(int32_t index) {
    BodyRecord& rec = bodies[size_t(index)];
    world.DestroyBody(rec.body); // ends the touches of its remaining fixtures
    int32_t* link = &firstBodyOfSlot[rec.node->Handle().index];
    while (*link != index)
        link = &bodies[size_t(*link)].nextOnNode;
    *link = rec.nextOnNode;
    if (firstBodyOfSlot[rec.node->Handle().index] < 0) PhysicsWorld::SetCarriesBody(*rec.node, false);
    rec = {};
    freeBodies.push_back(index);
    --bodyCount;
}

Rigidbody* PhysicsWorld::Impl::FindRigidbody(const Node& node) const {
    for (const Node* n = &node; n; n = n->Parent())
        for (const auto& comp : n->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_body >= 0) return rb;
    return nullptr;
}

int PhysicsWorld::Impl::LayerOf(const Node& node) const {
    const NodeHandle h = node.Handle();
    if (h.index >= layers.size() || layers[h.index].generation != h.generation) return 0;
    return layers[h.index].layer;
}

b2Filter PhysicsWorld::Impl::FilterFor(const Node& node) const {
    // Box2D's own filter has 16 categories and our layers are 32: the group carries the layer and
    // ShouldCollide asks the matrix.
    b2Filter f;
    f.groupIndex = int16(LayerOf(node));
    return f;
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return matrix.Collides(a->GetFilterData().groupIndex, b->GetFilterData().groupIndex);
}

void PhysicsWorld::Impl::Refilter(Collider& c) {
    const ColliderRecord& rec = colliders[c._id.index];
    const b2Filter f = FilterFor(c.GetNode());
    for (b2Fixture* fx : rec.fixtures)
        fx->SetFilterData(f);
}

void PhysicsWorld::Impl::Attach(Collider& c) {
    ColliderRecord& rec = colliders[c._id.index];
    if (rec.body >= 0) return;
    Rigidbody* rb = FindRigidbody(c.GetNode());
    const int32_t body = rb ? rb->_body : CreateBody(c.GetNode(), nullptr);
    rec.body = body;
    BodyRecord& b = bodies[size_t(body)];
    b.colliders.push_back(c._id.index);
    BuildFixtures(c, rec, b);
    if (rb) UpdateMass(b);
}

void PhysicsWorld::Impl::BuildFixtures(Collider& c, ColliderRecord& rec, BodyRecord& body) {
    shapeScratch.clear();
    c.BuildShapes(shapeScratch);
    const Node& node = c.GetNode();
    const b2Transform& xf = body.body->GetTransform();
    const Vec2 scale = node.LossyScale();
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const auto toBody = [&](Vec2 local) {
        const Vec2 w = node.TransformPoint(local);
        return b2MulT(xf, b2Vec2(w.x, w.y));
    };

    b2FixtureDef fd;
    fd.density = 1.0f;
    fd.friction = c._def.friction;
    fd.restitution = c._def.bounciness;
    fd.isSensor = c._def.isTrigger;
    fd.userData.pointer = Pack(c._id);
    fd.filter = FilterFor(node);

    for (const ColliderShape& s : shapeScratch) {
        if (s.points.empty()) {
            const float r = s.radius * radiusScale;
            if (!(r > b2_linearSlop * 0.5f)) continue;
            b2CircleShape circle;
            circle.m_p = toBody(s.center);
            circle.m_radius = r;
            fd.shape = &circle;
            rec.fixtures.push_back(body.body->CreateFixture(&fd));
            continue;
        }
        std::vector<b2Vec2> pts;
        for (const Vec2 p : s.points)
            pts.push_back(toBody(p));
        // Box2D takes convex pieces of at most 8 corners; larger ones are cut into a fan.
        for (size_t start = 1; start + 1 < pts.size(); start += b2_maxPolygonVertices - 2) {
            std::vector<b2Vec2> piece{pts[0]};
            const size_t end = std::min(pts.size(), start + b2_maxPolygonVertices - 1);
            piece.insert(piece.end(), pts.begin() + std::ptrdiff_t(start), pts.begin() + std::ptrdiff_t(end));
            if (IsSliver(piece)) continue;
            b2PolygonShape poly;
            poly.Set(piece.data(), int32(piece.size()));
            fd.shape = &poly;
            rec.fixtures.push_back(body.body->CreateFixture(&fd));
        }
    }
}

void PhysicsWorld::Impl::DestroyFixtures(ColliderRecord& rec) {
    b2Body* body = bodies[size_t(rec.body)].body;
    for (b2Fixture* f : rec.fixtures)
        body->DestroyFixture(f); // ends its touches
    rec.fixtures.clear();
}

void PhysicsWorld::Impl::Detach(Collider& c) {
    ColliderRecord& rec = colliders[c._id.index];
    if (rec.body < 0) return;
    const int32_t body = rec.body;
    DestroyFixtures(rec);
    rec.body = -1;
    BodyRecord& b = bodies[size_t(body)];
    std::erase(b.colliders, c._id.index);
    if (b.rigidbody)
        UpdateMass(b);
    else
        DestroyBody(body);
}

void PhysicsWorld::Impl::UpdateMass(BodyRecord& b) {
    if (!b.rigidbody || b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    const float mass = std::max(b.rigidbody->_def.mass, 1e-4f);
    if (md.mass > 0.0f) {
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = mass;
    b.body->SetMassData(&md);
}

void PhysicsWorld::Impl::AddRigidbody(Rigidbody& rb) {
    if (rb._body >= 0) return;
    rb._body = CreateBody(rb.GetNode(), &rb);
    rb._b2 = bodies[size_t(rb._body)].body;
    // Colliders below that now belong to this body move over to it.
    std::vector<Collider*> below;
    rb.GetNode().GetComponentsInChildren(below);
    for (Collider* c : below) {
        const ColliderRecord& rec = colliders[c->_id.index];
        if (rec.body < 0 || rec.body == rb._body || FindRigidbody(c->GetNode()) != &rb) continue;
        Detach(*c);
        Attach(*c);
    }
    UpdateMass(bodies[size_t(rb._body)]);
    Flush();
}

void PhysicsWorld::Impl::RemoveRigidbody(Rigidbody& rb) {
    if (rb._body < 0) return;
    BodyRecord& b = bodies[size_t(rb._body)];
    const b2Vec2 v = b.body->GetLinearVelocity();
    rb._keptVelocity = {v.x, v.y};
    rb._keptAngularVelocity = b.body->GetAngularVelocity() * math::Rad2Deg;
    std::vector<Collider*> orphans;
    for (const uint32_t index : b.colliders) {
        ColliderRecord& rec = colliders[index];
        DestroyFixtures(rec);
        rec.body = -1;
        orphans.push_back(rec.collider);
    }
    b.colliders.clear();
    DestroyBody(rb._body);
    rb._body = -1;
    rb._b2 = nullptr;
    // Colliders that stay in the world join a body further up, or stand alone.
    for (Collider* c : orphans)
        if (c && c->IsEnabled() && ReallyActive(c->GetNode())) Attach(*c);
    Flush();
}

// --------------------------------------------------------------------------------------- stepping

void PhysicsWorld::Impl::SyncIn() {
    // Only a body whose node or an ancestor moved can be out of place; those are looked at in the
    // order of their records, as a pass over all of them would.
    std::vector<NodeHandle>& moved = PhysicsWorld::MovedCarriers(scene);
    if (moved.empty()) return;
    movedScratch.swap(moved);
    syncScratch.clear();
    for (const NodeHandle h : movedScratch)
        if (Node* n = scene.Get(h)) {
            PhysicsWorld::ClearMoveNoted(*n);
            CollectCarried(*n);
        }
    movedScratch.clear();
    std::sort(syncScratch.begin(), syncScratch.end());
    syncScratch.erase(std::unique(syncScratch.begin(), syncScratch.end()), syncScratch.end());
    for (const int32_t index : syncScratch) {
        BodyRecord& b = bodies[size_t(index)];
        if (!b.body) continue;
        const Vec2 p = b.node->Position();
        const float r = b.node->Rotation();
        if (p == b.syncedPosition && r == b.syncedRotation) continue;
        b.body->SetTransform(b2Vec2(p.x, p.y), r * math::Deg2Rad);
        b.body->SetAwake(true);
        b.syncedPosition = p;
        b.syncedRotation = r;
    }
}

void PhysicsWorld::Impl::CollectCarried(const Node& node) {
    if (node.Handle().index < firstBodyOfSlot.size())
        for (int32_t i = firstBodyOfSlot[node.Handle().index]; i >= 0; i = bodies[size_t(i)].nextOnNode)
            syncScratch.push_back(i);
    if (PhysicsWorld::BodyBelow(node))
        for (const Node* child : node.Children())
            CollectCarried(*child);
}

void PhysicsWorld::Impl::SyncOut() {
    // Bodies and their nodes lie far apart: ask for those a few places on while this one is read.
    constexpr size_t Ahead = 8;
    const size_t count = bodies.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + Ahead < count) {
            __builtin_prefetch(bodies[i + Ahead].body);
            __builtin_prefetch(bodies[i + Ahead].node);
        }
        BodyRecord& b = bodies[i];
        if (!b.body || b.body->GetType() == b2_staticBody || !b.body->IsAwake()) continue;
        const b2Vec2 p = b.body->GetPosition();
        PhysicsWorld::FollowBody(*b.node, {p.x, p.y}, b.body->GetAngle() * math::Rad2Deg, b.syncedPosition,
                                 b.syncedRotation);
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    SyncIn();
    ++stepIndex;
    world.Step(dt, def.velocityIterations, def.positionIterations);
    SyncOut();
    CollectStays();
    Flush();
}

PhysicsWorld::Impl::Event PhysicsWorld::Impl::MakeEvent(Kind kind, bool trigger, b2Contact* contact) const {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Event e{kind,
            trigger,
            fa->GetUserData().pointer,
            fb->GetUserData().pointer,
            UnpackNode(fa->GetBody()->GetUserData().pointer),
            UnpackNode(fb->GetBody()->GetUserData().pointer),
            {},
            {},
            0};
    if (kind != Kind::Exit && !trigger && contact->IsTouching()) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        e.normal = {wm.normal.x, wm.normal.y};
        if (e.pointCount > 0) e.point = {wm.points[0].x, wm.points[0].y};
    }
    return e;
}

void PhysicsWorld::Impl::CountSensorTouch(b2Contact* contact, int change) {
    for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        if (!f->IsSensor()) continue;
        const auto it = sensorTouches.try_emplace(f->GetBody(), 0).first;
        if ((it->second += change) == 0) sensorTouches.erase(it);
    }
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    CountSensorTouch(contact, 1);
    const uint64_t a = contact->GetFixtureA()->GetUserData().pointer;
    const uint64_t b = contact->GetFixtureB()->GetUserData().pointer;
    PairRecord& pair = pairs[{std::min(a, b), std::max(a, b)}];
    if (pair.touching++ > 0) return; // another piece of the same two colliders already touches
    pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pair.enteredStep = stepIndex;
    events.push_back(MakeEvent(Kind::Enter, pair.trigger, contact));
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    CountSensorTouch(contact, -1);
    const uint64_t a = contact->GetFixtureA()->GetUserData().pointer;
    const uint64_t b = contact->GetFixtureB()->GetUserData().pointer;
    const auto it = pairs.find({std::min(a, b), std::max(a, b)});
    if (it == pairs.end() || --it->second.touching > 0) return;
    events.push_back(MakeEvent(Kind::Exit, it->second.trigger, contact));
    pairs.erase(it);
}

bool PhysicsWorld::Impl::HearsStay(b2Fixture& f, uint16_t bit) const {
    // From the tables alone: visiting every touching collider and node each step costs more than the
    // stays themselves.
    const ColliderId id = Unpack(f.GetUserData().pointer);
    if (id.index < colliders.size()) {
        const ColliderRecord& rec = colliders[id.index];
        if (rec.generation == id.generation && rec.collider && (scene.NodeHooks(rec.node) & bit)) return true;
    }
    return (scene.NodeHooks(UnpackNode(f.GetBody()->GetUserData().pointer)) & bit) != 0;
}

void PhysicsWorld::Impl::CollectStays() {
    // A stay reaches only the components of the two sides that override its hook: most touching
    // pairs have none, and then no event is made at all; a kind of stay nobody in the scene has ever
    // listened to needs no look at the sides, and neither do trigger stays while no sensor touches.
    uint16_t heard = scene.HooksEverAdded() & (Component::TriggerStayBit | Component::ContactStayBit);
    if (sensorTouches.empty()) heard &= ~Component::TriggerStayBit;
    if (!heard) return;
    // While all the touching sensors sit on one body, its own list of contacts holds every trigger
    // stay, in the order of the world's list (both put the newest contact first), and is far shorter.
    if (heard == Component::TriggerStayBit && sensorTouches.size() == 1) {
        for (b2ContactEdge* e = sensorTouches.begin()->first->GetContactList(); e; e = e->next)
            CollectStay(e->contact, heard);
        return;
    }
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        CollectStay(c, heard);
}

void PhysicsWorld::Impl::CollectStay(b2Contact* c, uint16_t heard) {
    if (!c->IsTouching()) return;
    // A sensor's touch has no contact points, a solid one has some: the kind is known without a look
    // at the fixtures.
    const uint16_t bit =
        c->GetManifold()->pointCount == 0 ? Component::TriggerStayBit : Component::ContactStayBit;
    if (!(heard & bit)) return;
    b2Fixture& fa = *c->GetFixtureA();
    b2Fixture& fb = *c->GetFixtureB();
    if (!HearsStay(fa, bit) && !HearsStay(fb, bit)) return;
    const uint64_t a = fa.GetUserData().pointer;
    const uint64_t b = fb.GetUserData().pointer;
    const auto it = pairs.find({std::min(a, b), std::max(a, b)});
    if (it == pairs.end()) return;
    PairRecord& pair = it->second;
    if (pair.enteredStep == stepIndex || pair.stayedStep == stepIndex) return;
    pair.stayedStep = stepIndex;
    events.push_back(MakeEvent(Kind::Stay, pair.trigger, c));
}

// --------------------------------------------------------------------------------------- delivery

void PhysicsWorld::Impl::Flush() {
    if (delivering) return; // the running delivery picks up what is added
    delivering = true;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event e = events[i]; // copied: callbacks may add events
        Deliver(e);
    }
    events.clear();
    delivering = false;
}

void PhysicsWorld::Impl::Deliver(const Event& e) {
    // A collider lives at least as long as its node, and nodes are freed only between deliveries, so
    // both resolve; the check guards against a stale id all the same. Enter and exit of a pair always
    // reach both sides in pairs: a collider that left the world meanwhile has its exit queued behind.
    Collider* a = Resolve(e.a);
    Collider* b = Resolve(e.b);
    if (!a || !b) return;
    DeliverSide(*a, *b, e.bodyA, e, 1.0f);
    DeliverSide(*b, *a, e.bodyB, e, -1.0f);
}

void PhysicsWorld::Impl::DeliverSide(Collider& self, Collider& other, NodeHandle bodyNode, const Event& e,
                                     float sign) {
    static constexpr Hook Hooks[2][3] = {
        {Hook::ContactEnter, Hook::ContactStay, Hook::ContactExit},
        {Hook::TriggerEnter, Hook::TriggerStay, Hook::TriggerExit},
    };
    static constexpr uint16_t Bits[2][3] = {
        {Component::ContactEnterBit, Component::ContactStayBit, Component::ContactExitBit},
        {Component::TriggerEnterBit, Component::TriggerStayBit, Component::TriggerExitBit},
    };
    const Hook hook = Hooks[e.trigger ? 1 : 0][size_t(e.kind)];
    const uint16_t bit = Bits[e.trigger ? 1 : 0][size_t(e.kind)];
    const Contact contact{&other, &self, e.normal * sign, e.point, e.pointCount};
    Node& own = self.GetNode();
    Node* carrier = scene.Get(bodyNode);
    for (Node* node : {&own, carrier == &own ? nullptr : carrier}) {
        if (!node || !(node->Hooks() & bit)) continue;
        // By index: a callback may add components to this node.
        for (size_t i = 0; i < node->Components().size(); ++i) {
            Component& receiver = *node->Components()[i];
            if ((receiver._hooks & bit) && receiver.IsActiveAndEnabled()) Call(receiver, hook, contact);
        }
    }
}

// ------------------------------------------------------------------------------------- public API

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsWorldDef& def)
    : _impl(std::make_unique<Impl>(scene, def)) {}

PhysicsWorld::~PhysicsWorld() {
    _impl->world.SetContactListener(nullptr);
    _impl->world.SetContactFilter(nullptr);
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* world = scene.GetSystem<PhysicsWorld>()) return *world;
    return scene.AddSystem<PhysicsWorld>(scene);
}

void PhysicsWorld::Call(Component& receiver, Hook hook, const Contact& contact) {
    switch (hook) {
    case Hook::TriggerEnter:
        receiver.OnTriggerEnter(*contact.other);
        break;
    case Hook::TriggerStay:
        receiver.OnTriggerStay(*contact.other);
        break;
    case Hook::TriggerExit:
        receiver.OnTriggerExit(*contact.other);
        break;
    case Hook::ContactEnter:
        receiver.OnContactEnter(contact);
        break;
    case Hook::ContactStay:
        receiver.OnContactStay(contact);
        break;
    case Hook::ContactExit:
        receiver.OnContactExit(contact);
        break;
    }
}

void PhysicsWorld::SetCarriesBody(Node& node, bool carries) {
    node._carriesBody = carries;
    if (carries)
        for (Node* p = node._parent; p && !p->_bodyBelow; p = p->_parent)
            p->_bodyBelow = true;
}

std::vector<NodeHandle>& PhysicsWorld::MovedCarriers(Scene& scene) {
    return scene._movedCarriers;
}

bool PhysicsWorld::BodyBelow(const Node& node) {
    return node._bodyBelow;
}

void PhysicsWorld::ClearMoveNoted(Node& node) {
    node._moveNoted = false;
}

void PhysicsWorld::FollowBody(Node& node, Vec2 position, float degrees, Vec2& readPosition,
                              float& readRotation) {
    // The body's own move needs no sync back into it; bodies further down do need one.
    const bool quiet = !node._bodyBelow && !node._moveNoted;
    if (quiet) node._moveNoted = true;
    // SetPosition, SetRotation, Position and Rotation in one, the parent's transform taken once.
    const Affine parentWorld = node.ParentWorld();
    const float parentRotation = node._parent ? node._parent->Rotation() : 0.0f;
    node.SetLocalPosition(parentWorld.ApplyInverse(position));
    node.SetLocalRotation(degrees - parentRotation);
    if (quiet) node._moveNoted = false;
    // Read back, so that rounding in the parent's transform is not taken for a move.
    readPosition = parentWorld.Apply(node._localPosition);
    readRotation = parentRotation + node._localRotation;
}

void PhysicsWorld::SetLayer(Node& node, int layer, bool includeChildren) {
    if (!CollisionMatrix::IsLayer(layer)) {
        Log::Error("Physics layer {} of {} is outside 0..31", layer, node.Path());
        return;
    }
    auto& layers = _impl->layers;
    const NodeHandle h = node.Handle();
    if (h.index >= layers.size()) layers.resize(h.index + 1);
    layers[h.index] = {h.generation, layer};
    for (const auto& comp : node.Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_world == this) _impl->Refilter(*c);
    if (includeChildren)
        for (Node* child : node.Children())
            SetLayer(*child, layer, true);
}

int PhysicsWorld::Layer(const Node& node) const {
    return _impl->LayerOf(node);
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) {
    _impl->matrix = matrix;
    for (auto& rec : _impl->colliders)
        for (b2Fixture* f : rec.fixtures)
            f->Refilter();
}

const CollisionMatrix& PhysicsWorld::GetCollisionMatrix() const {
    return _impl->matrix;
}

Vec2 PhysicsWorld::Gravity() const {
    return _impl->def.gravity;
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    _impl->def.gravity = gravity;
    _impl->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

Collider* PhysicsWorld::Get(ColliderId id) const {
    return _impl->Resolve(Impl::Pack(id));
}

size_t PhysicsWorld::BodyCount() const {
    return _impl->bodyCount;
}

size_t PhysicsWorld::TouchingPairCount() const {
    return _impl->pairs.size();
}

std::vector<NodeHandle> PhysicsWorld::CopyBodiesTo(b2World& out) const {
    out.SetContinuousPhysics(_impl->def.continuousPhysics);
    out.SetGravity(_impl->world.GetGravity());
    // Box2D puts the newest body (and fixture) first; creating from the back keeps the lists' order.
    std::vector<const b2Body*> bodies;
    std::vector<NodeHandle> carriers;
    for (b2Body* b = _impl->world.GetBodyList(); b; b = b->GetNext()) {
        bodies.push_back(b);
        carriers.push_back(UnpackNode(b->GetUserData().pointer));
    }
    std::vector<const b2Fixture*> fixtures;
    for (auto b = bodies.rbegin(); b != bodies.rend(); ++b) {
        const b2Body& from = **b;
        b2BodyDef bd;
        bd.type = from.GetType();
        bd.position = from.GetPosition();
        bd.angle = from.GetAngle();
        bd.linearVelocity = from.GetLinearVelocity();
        bd.angularVelocity = from.GetAngularVelocity();
        bd.linearDamping = from.GetLinearDamping();
        bd.angularDamping = from.GetAngularDamping();
        bd.allowSleep = from.IsSleepingAllowed();
        bd.awake = from.IsAwake();
        bd.fixedRotation = from.IsFixedRotation();
        bd.bullet = from.IsBullet();
        bd.enabled = from.IsEnabled();
        bd.gravityScale = from.GetGravityScale();
        b2Body* to = out.CreateBody(&bd);
        fixtures.clear();
        for (const b2Fixture* f = from.GetFixtureList(); f; f = f->GetNext())
            fixtures.push_back(f);
        for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
            b2FixtureDef fd;
            fd.shape = (*f)->GetShape();
            fd.density = (*f)->GetDensity();
            fd.friction = (*f)->GetFriction();
            fd.restitution = (*f)->GetRestitution();
            fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
            fd.isSensor = (*f)->IsSensor();
            fd.filter = (*f)->GetFilterData();
            to->CreateFixture(&fd);
        }
        b2MassData mass;
        from.GetMassData(&mass);
        to->SetMassData(&mass);
    }
    return carriers;
}

void PhysicsWorld::OnFixedStep(Scene&, float dt) {
    _impl->Step(dt);
}

void PhysicsWorld::OnNodeDestroyed(Node& node) {
    auto& layers = _impl->layers;
    if (node.Handle().index < layers.size()) layers[node.Handle().index] = {};
}

} // namespace lb
