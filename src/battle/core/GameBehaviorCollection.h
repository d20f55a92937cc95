#pragma once
// A list of behaviours ticked together. The collection does not own them: it calls Recycle on the
// ones that leave. Behaviours that were destroyed some other way (effects and corpse marks recycle
// themselves) are dropped from the list on the next pass without being ticked or recycled again.

#include "battle/core/GameBehavior.h"
#include "platform/scene/Node.h"

#include <vector>

namespace lb {

class Scene;

class GameBehaviorCollection {
public:
    /// Appends `behavior` at the end; allowed at any time, also while the collection is ticking.
    void Add(GameBehavior& behavior);
    /// The update pass: ticks every behaviour once; one that answers false is swapped out with the
    /// last and recycled, and the one moved into its slot is ticked next. Behaviours added during the
    /// pass are ticked in the same pass.
    void GameUpdate();
    /// The movement pass: GameFixedUpdate of every behaviour in list order; removes nothing.
    void GameFixedUpdate();
    /// Both passes in one: the update pass, each behaviour that stays moving right after its own
    /// update, while what it read is still at hand. The same as GameUpdate then GameFixedUpdate when no
    /// movement step reads what a later update of the pass writes (units: each moves only itself,
    /// toward the other side, and the other side's units leave only in their own pass).
    void GameUpdateAndMove();
    /// Recycles every behaviour in list order, then empties the list.
    void Clear();
    bool IsEmpty() const { return _behaviors.empty(); }
    size_t Count() const { return _behaviors.size(); }
    /// The live behaviour at `index`, or nullptr if it has been destroyed since it was added.
    GameBehavior* At(size_t index) const;

private:
    struct Entry {
        NodeHandle node;
        GameBehavior* behavior;
    };
    GameBehavior* Resolve(const Entry& e) const;
    void Pass(bool move);
    void RemoveAt(size_t index);

    std::vector<Entry> _behaviors;
    Scene* _scene = nullptr;
};

} // namespace lb
