#include "platform/scene/Scene.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <new>
#include <utility>

namespace lb {
namespace {
// A frame never runs more fixed steps than one second of scaled time needs; beyond that the
// simulation would fall further behind with every frame.
constexpr int MaxFixedStepsPerFrame = 50;
constexpr double StepEpsilon = 1e-7;
} // namespace

bool Scene::MadeBefore(const Component& x, const Component& y) {
    return static_cast<int32_t>(x._sequence - y._sequence) < 0;
}

Scene::Scene() = default;

Scene::~Scene() {
    _tearingDown = true;
    // OnDestroy hooks may create nodes; repeat until nothing is left.
    while (!_roots.empty()) {
        for (Node* root : std::vector<Node*>(_roots))
            Destroy(*root);
        FlushDestroyed();
    }
}

Node& Scene::CreateNode(std::string name, Node* parent) {
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
        if (index % NodesPerBlock == 0) _nodeBlocks.push_back(std::make_unique<NodeBlock>());
    }
    Slot& slot = _slots[index];
    ++slot.generation;
    slot.destroyPending = false;
    slot.hooks = 0;
    slot.node = new (NodePlace(index)) Node(*this, std::move(name), NodeHandle{index, slot.generation});
    Node& node = *slot.node;
    ++_liveNodes;
    if (parent) {
        node._parent = parent;
        node._activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(&node);
        if (parent->_destroyPending) MarkPending(node);
    } else {
        _roots.push_back(&node);
    }
    return node;
}

Node* Scene::Instantiate(std::string_view templateName, Node* parent) {
    const TemplateBuilder* builder = _templates.Find(templateName);
    if (!builder) {
        Log::Error("Unknown template {}", templateName);
        return nullptr;
    }
    return &(*builder)(*this, parent);
}

Node* Scene::Get(NodeHandle handle) const {
    if (!handle || handle.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[handle.index];
    return slot.generation == handle.generation ? slot.node : nullptr;
}

Node* Scene::Find(std::string_view path) const {
    return FindByPath(_roots, path);
}

void Scene::MarkPending(Node& node) {
    node._destroyPending = true;
    node.ShareLiveness();
    _slots[node._handle.index].destroyPending = true;
    for (Node* child : node._children)
        MarkPending(*child);
}

void Scene::Destroy(Node& node) {
    if (node._destroyPending) return;
    MarkPending(node);
    _destroyQueue.push_back(node._handle);
}

void Scene::Free(Node& top) {
    std::vector<Node*> subtree{&top};
    for (size_t i = 0; i < subtree.size(); ++i)
        subtree.insert(subtree.end(), subtree[i]->_children.begin(), subtree[i]->_children.end());
    for (Node* n : subtree)
        n->_freeing = true;

    for (Node* n : subtree)
        for (size_t i = 0; i < n->_components.size(); ++i) {
            Component& c = *n->_components[i];
            if (c._onEnableCalled) {
                c._onEnableCalled = false;
                c.OnDisable();
            }
        }
    for (Node* n : subtree)
        for (size_t i = 0; i < n->_components.size(); ++i) {
            Component& c = *n->_components[i];
            if (c._awoken) c.OnDestroy();
            _routines.StopAll(&c);
        }
    for (Node* n : subtree)
        for (auto& system : _systems)
            system->OnNodeDestroyed(*n);

    // Hooks may have created children under the subtree; they are marked pending and go with it.
    std::erase(top._parent ? top._parent->_children : _roots, &top);
    top._parent = nullptr;
    _freeing.push_back(&top);
}

void Scene::Release() {
    // One compaction of the component lists for the whole batch: freeing node by node would scan
    // every component of the scene once per destroyed node. The lists are sifted by pointer alone
    // (a filter of the freed ones' bits, then a search), so the scan never reads the live components.
    if (_freeing.empty()) return;
    std::vector<Node*> all = std::exchange(_freeing, {});
    for (size_t i = 0; i < all.size(); ++i)
        all.insert(all.end(), all[i]->_children.begin(), all[i]->_children.end());
    std::vector<const Component*> gone;
    std::bitset<4096> filter;
    const auto bit = [](const Component* c) {
        return (reinterpret_cast<uintptr_t>(c) >> 4) * 0x9E3779B97F4A7C15ull >> 52;
    };
    for (Node* n : all)
        for (const auto& c : n->_components) {
            gone.push_back(c.get());
            filter.set(bit(c.get()));
        }
    std::sort(gone.begin(), gone.end());
    const auto freed = [&](const Component* c) {
        return filter.test(bit(c)) && std::binary_search(gone.begin(), gone.end(), c);
    };
    for (auto* list : {&_fixedUpdaters, &_updaters, &_lateUpdaters})
        std::erase_if(*list, [&](const Hooked& h) { return freed(h.component); });
    std::erase_if(_startQueue, freed);
    for (Node* n : all) {
        const NodeHandle h = n->_handle;
        std::exchange(_slots[h.index].node, nullptr)->~Node();
        _freeSlots.push_back(h.index);
        --_liveNodes;
    }
}

void Scene::FlushDestroyed() {
    if (_inFrame) return;
    while (!_destroyQueue.empty()) {
        const std::vector<NodeHandle> batch = std::exchange(_destroyQueue, {});
        for (const NodeHandle h : batch)
            if (Node* n = Get(h); n && !n->_freeing) Free(*n);
    }
    Release();
}

template <typename Hook> void Scene::ForEachStarted(const std::vector<Hooked>& list, Hook hook) {
    // Components added during the pass have not started, so the pass ends with the first size.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        if (list[i].resting) continue;
        Component* c = list[i].component;
        if (c->_started && c->IsActiveAndEnabled()) hook(*c);
    }
}

void Scene::SetResting(Component& c, bool resting) {
    // The list is in creation order: the entry is found by a search, never by a walk.
    const auto at = std::lower_bound(
        _updaters.begin(), _updaters.end(), c._sequence,
        [](const Hooked& h, uint32_t sequence) { return static_cast<int32_t>(h.sequence - sequence) < 0; });
    if (at != _updaters.end() && at->component == &c) at->resting = resting;
}

void Scene::RunStarts() {
    if (_startQueue.empty()) return;
    // In creation order, as a walk over every waiting component would go: one queued by a Start
    // starts in this pass when it was made after the component starting now, else in the next one.
    std::vector<Component*>& due = _startScratch;
    due.swap(_startQueue);
    const auto byCreation = [](const Component* x, const Component* y) { return MadeBefore(*x, *y); };
    std::sort(due.begin(), due.end(), byCreation);
    for (size_t i = 0; i < due.size(); ++i) {
        Component* c = due[i];
        c->_startQueued = false;
        if (!c->_started && c->IsActiveAndEnabled() && c->_awoken) {
            c->_started = true;
            c->Start();
        }
        if (_startQueue.empty()) continue;
        const auto later = std::partition(_startQueue.begin(), _startQueue.end(),
                                          [c](const Component* q) { return !MadeBefore(*c, *q); });
        if (later == _startQueue.end()) continue;
        due.insert(due.end(), later, _startQueue.end());
        _startQueue.erase(later, _startQueue.end());
        std::sort(due.begin() + std::ptrdiff_t(i) + 1, due.end(), byCreation);
    }
    due.clear();
}

void Scene::RunFixedSteps() {
    _time._fixedAccumulator += _time._deltaTime;
    int steps = 0;
    while (_time._fixedAccumulator + StepEpsilon >= Time::FixedDeltaTime()) {
        _time._fixedAccumulator -= Time::FixedDeltaTime();
        if (++steps > MaxFixedStepsPerFrame) {
            _time._fixedAccumulator = 0.0;
            break;
        }
        _time._inFixedStep = true;
        ForEachStarted(_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
        for (auto& system : _systems)
            system->OnFixedStep(*this, Time::FixedDeltaTime());
        _time._inFixedStep = false;
    }
}

void Scene::RunFrame(float realSeconds) {
    const float dt = std::clamp(realSeconds, 0.0f, Time::MaximumDeltaTime);
    _time._frameCount++;
    _time._unscaledDeltaTime = dt;
    _time._deltaTime = dt * _time._timeScale;
    _time._unscaledTime += dt;
    _time._time += _time._deltaTime;

    _inFrame = true;
    for (auto& system : _systems)
        system->OnInput(*this);
    RunStarts();
    RunFixedSteps();
    ForEachStarted(_updaters, [](Component& c) { c.Update(); });
    _routines.ResumeAfterUpdate();
    ForEachStarted(_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    for (auto& system : _systems)
        system->OnAfterLateUpdate(*this);
    for (auto& system : _systems)
        system->OnRender(*this);
    _routines.ResumeEndOfFrame();
    _inFrame = false;
    FlushDestroyed();
}

} // namespace lb
