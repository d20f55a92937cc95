/*
 * Implements the scene tree: lookup by path, activation of nodes and their components,
 * reparenting, and transforms. Activity flows downwards, each node combining its own flag with its
 * parent's and running hooks when the result flips. World matrices are computed on demand and
 * cached, while stale flags travel down whenever a node moves. Hooks can change the tree while it
 * is being walked, so the walks recheck their state after calling them.
 */
#include "platform/scene/Node.h"

#include "platform/scene/Scene.h"

#include <cassert>
#include <cmath>
#include <deque>

namespace lb {
namespace {

// Searches breadth first, so a match nearer the start wins over a deeper one. A node waiting to be
// destroyed is skipped together with everything below it.
Node* FindStep(const std::vector<Node*>& start, std::string_view name) {
    std::deque<Node*> open(start.begin(), start.end());
    while (!open.empty()) {
        Node* n = open.front();
        open.pop_front();
        if (n->IsDestroyPending()) continue;
        if (n->Name() == name) return n;
        open.insert(open.end(), n->Children().begin(), n->Children().end());
    }
    return nullptr;
}

} // namespace

Affine Affine::Local(Vec2 pos, float degrees, Vec2 scale) {
    const float r = degrees * math::Deg2Rad;
    // Most nodes never turn; cos and sin of (signed) zero are exact, so skip them there.
    const float cs = r == 0.0f ? 1.0f : std::cos(r), sn = r == 0.0f ? r : std::sin(r);
    // Scale applies before rotation: 90 degrees with scale (2, 3) sends the x axis to (0, 2) and
    // the y axis to (-3, 0).
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
}

Vec2 Affine::ApplyInverse(Vec2 p) const {
    const float det = a * d - b * c;
    // A scale of zero on either axis has no inverse; the result is then the origin instead of a
    // division by zero.
    if (std::fabs(det) < 1e-12f) return {};
    const float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
}

// Each step may match at any depth below the previous one, and the first match is final: other
// nodes of the same name are not tried if a later step fails. Empty steps are skipped, so "a//b"
// equals "a/b", and an empty path finds nothing.
Node* FindByPath(const std::vector<Node*>& start, std::string_view path) {
    const std::vector<Node*>* level = &start;
    Node* found = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        found = FindStep(*level, step);
        if (!found) return nullptr;
        level = &found->Children();
    }
    return found;
}

Node::Node(Scene& scene, std::string name, NodeHandle handle)
    : _scene(&scene), _handle(handle), _name(std::move(name)) {}

Node::~Node() = default;

void Node::Attach(std::unique_ptr<Component> component, uint16_t hooks) {
    Component& c = *component;
    // The links and flags must be in place before Register and Activate, since Awake and OnEnable
    // may already use them.
    c._node = this;
    c._scene = _scene;
    c._hooks = hooks;
    c._nodeLive = _activeInHierarchy && !_destroyPending;
    _hooks |= hooks;
    _scene->_slots[_handle.index].hooks = _hooks;
    _components.push_back(std::move(component));
    // Remembered lookups that found nothing are dropped, because the new component may be what
    // they were looking for.
    std::erase_if(_found, [](const Found& f) { return !f.component; });
    _scene->Register(c);
    if (_activeInHierarchy && !_destroyPending) Activate(c);
}

void Node::Activate(Component& c) {
    // Only a component that has not started can become ready to start; pooled nodes coming back
    // would otherwise send the start pass over every waiting component.
    if (!c._started) _scene->QueueStart(c);
    if (!c._awoken) {
        // Set before the call, so that activation from inside Awake does not run it again. Awake
        // runs even for a disabled component.
        c._awoken = true;
        c.Awake();
    }
    // Tested after Awake, which may have disabled the component or deactivated the node.
    if (c._enabled && !c._onEnableCalled && _activeInHierarchy) {
        c._onEnableCalled = true;
        c.OnEnable();
    }
}

void Node::Deactivate(Component& c) {
    if (c._onEnableCalled) {
        c._onEnableCalled = false;
        c.OnDisable();
    }
    _scene->Routines().StopAll(&c);
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivity(_parent ? _parent->_activeInHierarchy : true);
}

void Node::RefreshActivity(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // A flag changed below an inactive parent ends here: nothing flips until the parent becomes
    // active.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    ShareLiveness();
    // Hooks may add components or flip this node again; index anew and stop once it has flipped.
    for (size_t i = 0; i < _components.size() && _activeInHierarchy == now; ++i) {
        if (now)
            Activate(*_components[i]);
        else
            Deactivate(*_components[i]);
    }
    // Hooks may reparent children during the loop, so it walks a copy and passes over those that
    // have moved away.
    const std::vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->RefreshActivity(_activeInHierarchy);
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == _parent) return;
    for (const Node* p = parent; p; p = p->_parent)
        assert(p != this && "a node cannot be its own ancestor");
    // The world values must be read before the parent changes, as they depend on it.
    const Vec2 worldPos = Position();
    const float worldRot = Rotation();
    const Vec2 worldScale = LossyScale();

    auto& oldList = _parent ? _parent->_children : _scene->_roots;
    std::erase(oldList, this);
    _parent = parent;
    if (_carriesBody || _bodyBelow) {
        if (!_moveNoted) NoteMove();
        // Stops at the first ancestor already marked, relying on those above it being marked too.
        for (Node* p = parent; p && !p->_bodyBelow; p = p->_parent)
            p->_bodyBelow = true;
    }
    MarkMoved();
    (parent ? parent->_children : _scene->_roots).push_back(this);
    if (parent && parent->_destroyPending) _scene->MarkPending(*this);

    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec2 ps = parent ? parent->LossyScale() : Vec2{1, 1};
        // The scale is divided per axis: 2 in the world below a parent of 4 becomes 0.5 locally. A
        // parent axis of zero gives zero.
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0});
    }
    // Comes last, so that hooks see the node in its new place with its final transform.
    RefreshActivity(parent ? parent->_activeInHierarchy : true);
}

Node* Node::Find(std::string_view path) const {
    return FindByPath(_children, path);
}

std::string Node::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

void Node::NoteMove() {
    _moveNoted = true;
    _scene->_movedCarriers.push_back(_handle);
}

void Node::MarkMoved() {
    _worldStale = true;
    // When this flag is set the children are stale already, and so is everything below them, so
    // repeated moves without a read in between cost almost nothing.
    if (_childrenStale) return;
    _childrenStale = true;
    for (Node* child : _children)
        if (!child->_worldStale) child->MarkMoved();
}

const Affine& Node::World() const {
    if (_worldStale) {
        // The same products, in the same order, as walking up the hierarchy each time.
        _world = ParentWorld() * Affine::Local(_localPosition, _localRotation, _localScale);
        _worldStale = false;
        // This node is now up to date, so the parent's next move has to reach its children again.
        if (_parent) _parent->_childrenStale = false;
    }
    return _world;
}

Affine Node::ParentWorld() const {
    return _parent ? _parent->World() : Affine{};
}

Vec2 Node::Position() const {
    return ParentWorld().Apply(_localPosition);
}

void Node::SetPosition(Vec2 world) {
    SetLocalPosition(ParentWorld().ApplyInverse(world));
}

// Adds up the angles instead of reading them from the matrix, so turns beyond 360 degrees survive
// and mirrored ancestors have no influence.
float Node::Rotation() const {
    return (_parent ? _parent->Rotation() : 0.0f) + _localRotation;
}

void Node::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (_parent ? _parent->Rotation() : 0.0f));
}

Vec2 Node::LossyScale() const {
    return _parent ? Vec2::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vec2 Node::TransformPoint(Vec2 local) const {
    return World().Apply(local);
}

Vec2 Node::InverseTransformPoint(Vec2 world) const {
    return World().ApplyInverse(world);
}

} // namespace lb
