/*
 * Supplies the memory components live in and carries out their requests to be enabled, run
 * routines or rest from updates. Allocation maps a size to a class, reuses that class's newest
 * freed place, and otherwise cuts the next place from its current block; one mutex guards all
 * classes. The remaining methods change the component's own flags first and then go through its
 * node or scene, so they need a component that is already attached.
 */
#include "platform/scene/Component.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

#include <mutex>
#include <vector>

namespace lb {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false; // the sanitizer must see every component's own block
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif
#else
constexpr bool Pooled = true;
#endif

// Sizes up to a cache line in steps of 16 bytes, larger ones in whole lines and line-aligned, so a
// component's first fields share its first line. Freed places are reused, newest first; the blocks
// live as long as the program.
constexpr std::size_t LargestPooled = 2048;
constexpr std::size_t BlockBytes = 64 * 1024;

// 40 bytes fall in class 3 with places of 48 bytes; 100 bytes fall in class 5 with 128. ClassBytes
// must stay the counterpart of this formula, or places would overlap.
constexpr std::size_t SizeClass(std::size_t size) {
    return size <= 64 ? (size + 15) / 16 : 4 + (size - 1) / 64;
}
constexpr std::size_t ClassBytes(std::size_t cls) {
    return cls <= 4 ? cls * 16 : (cls - 3) * 64;
}

// A freed place holds the link to the next one in its own memory, so the free lists cost no extra
// space; even the smallest place, 16 bytes, has room for the pointer.
struct Pool {
    struct FreePlace {
        FreePlace* next;
    };
    struct Class {
        FreePlace* free = nullptr;
        // The part of the class's current block not handed out yet runs from next up to end.
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };
    std::mutex mutex;
    Class classes[SizeClass(LargestPooled) + 1];
    std::vector<std::byte*> blocks;
};

Pool& ThePool() {
    static Pool* pool = new Pool; // never destroyed: components may outlive static destruction
    return *pool;
}

} // namespace

void* Component::operator new(std::size_t size) {
    if (!Pooled || size > LargestPooled) return ::operator new(size);
    Pool& pool = ThePool();
    const std::size_t cls = SizeClass(size), bytes = ClassBytes(cls);
    std::lock_guard lock(pool.mutex);
    Pool::Class& c = pool.classes[cls];
    if (Pool::FreePlace* place = c.free) {
        c.free = place->next;
        return place;
    }
    // A tail too short for one more place is given up: 48-byte places leave 16 bytes of a block
    // unused.
    if (c.next == nullptr || std::size_t(c.end - c.next) < bytes) {
        // The block starts on a cache line, so classes whose places are multiples of 64 bytes stay
        // line-aligned throughout.
        auto* block = static_cast<std::byte*>(::operator new (BlockBytes, std::align_val_t{64}));
        pool.blocks.push_back(block);
        c.next = block;
        c.end = block + BlockBytes;
    }
    void* place = c.next;
    c.next += bytes;
    return place;
}

// The virtual destructor makes the size that of the complete object, even through a base pointer,
// so it leads to the same branch and class as in operator new.
void Component::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (!Pooled || size > LargestPooled) {
        ::operator delete(p);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    Pool::Class& c = pool.classes[SizeClass(size)];
    c.free = new (p) Pool::FreePlace{c.free};
}

const Time& Component::GetTime() const {
    return _scene->GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive node only the flag changes; Node::Activate reads it when the node comes back.
    if (!_node->ActiveInHierarchy() || _node->IsDestroyPending()) return;
    if (enabled) {
        _node->Activate(*this);
    } else if (_onEnableCalled) {
        // Cleared before the hook, so that a nested deactivation from inside OnDisable does not
        // call it a second time.
        _onEnableCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_node->ActiveInHierarchy() || _node->IsDestroyPending()) {
        Log::Warning("Routine not started: node {} is inactive", _node->Path());
        return {};
    }
    // The component is passed as owner, which lets StopAllRoutines and Node::Deactivate find its
    // routines.
    return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    GetScene().Routines().StopAll(this);
}

void Component::RestUpdate() {
    // The hook bits are set on attachment, so a call from a constructor does nothing, as does one
    // from a class without its own Update.
    if (_updateResting || !(_hooks & UpdateBit)) return;
    _updateResting = true;
    _scene->SetResting(*this, true);
}

void Component::WakeUpdate() {
    if (!_updateResting) return;
    _updateResting = false;
    _scene->SetResting(*this, false);
}

void Component::SetActive(NodeHandle node, bool active) const {
    if (Node* n = _scene->Get(node)) n->SetActive(active);
}

bool Component::IsActive(NodeHandle node) const {
    const Node* n = _scene->Get(node);
    return n && n->ActiveSelf();
}

} // namespace lb
