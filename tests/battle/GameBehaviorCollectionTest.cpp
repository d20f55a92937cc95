/*
 * Pins down the order in which GameBehaviorCollection ticks, moves, removes and recycles its
 * members. Scripted behaviours write each call into a shared log, and tests compare the whole log,
 * so an extra, missing or reordered call fails. The cases cover removal by swapping with the last
 * member, additions during a pass, and a member destroyed from outside.
 */
#include "battle/core/GameBehaviorCollection.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lb {
namespace {

// A behaviour scripted by a list of answers; records its ticks and recycles into a shared log.
struct Scripted : GameBehavior {
    std::string id;
    std::vector<std::string>* log;
    // The answer GameUpdate gives: false makes the collection drop this behaviour and recycle it.
    bool keep = true;
    std::function<void()> onUpdate;
    Scripted(std::string i, std::vector<std::string>* l) : id(std::move(i)), log(l) {}
    bool GameUpdate() override {
        log->push_back("tick " + id);
        if (onUpdate) onUpdate();
        return keep;
    }
    bool GameFixedUpdate() override {
        log->push_back("move " + id);
        // The false answer has no effect on membership: after a movement pass both behaviours are
        // still counted.
        return false;
    }
    void Recycle() override {
        log->push_back("recycle " + id);
        GetScene().Destroy(GetNode());
    }
};

class Collection : public testing::Test {
protected:
    Scripted& Make(const std::string& id, bool keep = true) {
        auto& b = _scene.CreateNode(id).AddComponent<Scripted>(id, &_log);
        b.keep = keep;
        _collection.Add(b);
        return b;
    }
    // Declared before the scene so that it is destroyed after it, since the behaviours on the
    // scene's nodes hold a pointer to this log.
    std::vector<std::string> _log;
    Scene _scene;
    GameBehaviorCollection _collection;
};

using Log = std::vector<std::string>;

TEST_F(Collection, ALeaverIsSwappedWithTheLastAndThatOneIsTickedNext) {
    Make("a");
    Make("b", false);
    Make("c", false);
    Make("d");
    _collection.GameUpdate();
    // b leaves: d moves into its slot and is ticked next; c then leaves as the last one.
    EXPECT_EQ(_log, (Log{"tick a", "tick b", "recycle b", "tick d", "tick c", "recycle c"}));
    EXPECT_EQ(_collection.Count(), 2u);
    _log.clear();
    _collection.GameUpdate();
    EXPECT_EQ(_log, (Log{"tick a", "tick d"}));
}

TEST_F(Collection, TheOnePassMovesEachStayerRightAfterItsTickAndNoLeaver) {
    Make("a");
    Make("b", false);
    Scripted& c = Make("c");
    c.onUpdate = [&] {
        c.onUpdate = nullptr;
        Make("late");
    };
    _collection.GameUpdateAndMove();
    // After b leaves, c sits in its slot and is handled next. The late one is appended, so the
    // same pass still reaches it and both ticks and moves it.
    EXPECT_EQ(_log,
              (Log{"tick a", "move a", "tick b", "recycle b", "tick c", "move c", "tick late", "move late"}));
    EXPECT_EQ(_collection.Count(), 3u);
}

TEST_F(Collection, ASingleLeaverEmptiesTheCollectionAndIsRecycledOnce) {
    Make("a", false);
    _collection.GameUpdate();
    // The second pass runs on an empty collection and must not recycle the leaver again.
    _collection.GameUpdate();
    EXPECT_TRUE(_collection.IsEmpty());
    EXPECT_EQ(_log, (Log{"tick a", "recycle a"}));
}

TEST_F(Collection, BehavioursAddedDuringThePassAreTickedInIt) {
    Scripted& a = Make("a");
    a.onUpdate = [&] {
        a.onUpdate = nullptr;
        Make("late");
    };
    _collection.GameUpdate();
    EXPECT_EQ(_log, (Log{"tick a", "tick late"}));
}

TEST_F(Collection, TheMovementPassRemovesNothingAndClearRecyclesAll) {
    Make("a");
    Make("b");
    _collection.GameFixedUpdate();
    EXPECT_EQ(_collection.Count(), 2u);
    _collection.Clear();
    EXPECT_TRUE(_collection.IsEmpty());
    EXPECT_EQ(_log, (Log{"move a", "move b", "recycle a", "recycle b"}));
    _log.clear();
    _collection.Clear(); // on an empty collection
    EXPECT_TRUE(_log.empty());
}

TEST_F(Collection, ABehaviourThatRecycledItselfIsDroppedWithoutATick) {
    Make("a");
    Scripted& b = Make("b");
    // Destroys the node directly, without Recycle. One pass then runs while the destruction is
    // pending and one after the flush, and the log shows neither a tick nor a recycle for b.
    _scene.Destroy(b.GetNode()); // an effect ending itself
    _collection.GameUpdate();
    _scene.FlushDestroyed();
    _collection.GameUpdate();
    EXPECT_EQ(_log, (Log{"tick a", "tick a"}));
    EXPECT_EQ(_collection.Count(), 1u);
}

} // namespace
} // namespace lb
