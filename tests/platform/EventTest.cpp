/*
 * Checks what an Event does when listeners add, remove or raise while a raise is already running,
 * and that a listener keeps its own state from one raise to the next.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <vector>

namespace lb {
namespace {

TEST(Events, ListenersAddedDuringARaiseWaitForTheNextOne) {
    Event<int> e;
    std::vector<int> calls;
    e.Add([&](int v) {
        calls.push_back(v);
        e.Add([&](int w) { calls.push_back(100 + w); });
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    e.Raise(2);
    // The second raise calls the first listener, then the one added during the first raise, giving
    // 2 and 102. The listener added just now stays silent, though Count includes it.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
    EXPECT_EQ(e.Count(), 3u);
}

TEST(Events, AListenerRemovedDuringARaiseIsNotCalledAfterwards) {
    Event<> e;
    std::vector<char> calls;
    ListenerId b = 0, self = 0;
    // The id is known only once Add returns, so the lambda captures it by reference and reads it
    // during the raise.
    self = e.Add([&] {
        calls.push_back('a');
        e.Remove(self); // itself
        e.Remove(b);    // a later one
    });
    b = e.Add([&] { calls.push_back('b'); });
    e.Add([&] { calls.push_back('c'); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'c', 'c'}));
    EXPECT_EQ(e.Count(), 1u);
    e.Remove(12345); // unknown ids are ignored
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, NestedRaisesSeeConsistentLists) {
    Event<int> e;
    int depth = 0, calls = 0;
    ListenerId first = 0;
    first = e.Add([&](int) {
        ++calls;
        if (depth++ == 0) {
            e.Raise(0); // re-entrant raise
            e.Remove(first);
        }
    });
    e.Add([&](int) { ++calls; });
    e.Raise(0);
    EXPECT_EQ(calls, 4); // outer: first (inner: first, second), second
    e.Raise(0);
    EXPECT_EQ(calls, 5);
}

} // namespace
} // namespace lb

namespace lb {
namespace {

TEST(Events, AStatefulListenerKeepsItsStateBetweenRaises) {
    Event<> e;
    int seen = 0;
    // The count lives in the closure, so calling a fresh copy on each raise would leave seen at 1.
    e.Add([count = 0, &seen]() mutable { seen = ++count; });
    e.Raise();
    e.Raise();
    e.Raise();
    EXPECT_EQ(seen, 3);
}

} // namespace
} // namespace lb
