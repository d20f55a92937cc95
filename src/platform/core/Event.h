#pragma once
// Multicast events with zero or one argument. A listener may add or remove listeners (itself included)
// while the event is being raised: listeners added during a raise are first called by the next raise,
// and a listener removed during a raise is not called after its removal.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lb {

using ListenerId = uint64_t;

template <typename... Args> class Event {
    static_assert(sizeof...(Args) <= 1, "events carry zero or one argument");

public:
    using Listener = std::function<void(Args...)>;

    /// Registers `listener`; the id removes it again. Allowed at any time, also during a raise.
    ListenerId Add(Listener listener) {
        const ListenerId id = ++_nextId;
        _listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }

    /// Unregisters the listener with `id`; unknown ids are ignored.
    void Remove(ListenerId id) {
        for (Entry& e : _listeners) {
            if (e.id == id) {
                e.id = 0;
                _hasRemoved = true;
            }
        }
        Compact();
    }

    /// Calls every listener registered before this call began, in registration order.
    void Raise(Args... args) {
        ++_raiseDepth;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            if (_listeners[i].id == 0) continue;
            // Hold the listener itself, not the entry: it may add listeners (moving the vector) or
            // remove itself while it runs, and a stateful listener keeps its state between raises.
            const std::shared_ptr<Listener> fn = _listeners[i].fn;
            (*fn)(args...);
        }
        --_raiseDepth;
        Compact();
    }

    void Clear() {
        for (Entry& e : _listeners)
            e.id = 0;
        _hasRemoved = true;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : _listeners)
            n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };

    void Compact() {
        if (_raiseDepth > 0 || !_hasRemoved) return;
        std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
        _hasRemoved = false;
    }

    std::vector<Entry> _listeners;
    ListenerId _nextId = 0;
    int _raiseDepth = 0;
    bool _hasRemoved = false;
};

} // namespace lb
