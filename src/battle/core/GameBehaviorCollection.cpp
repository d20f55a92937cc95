#include "battle/core/GameBehaviorCollection.h"

#include "platform/scene/Scene.h"

namespace lb {

void GameBehaviorCollection::Add(GameBehavior& behavior) {
    _scene = &behavior.GetScene();
    _behaviors.push_back({behavior.GetNode().Handle(), &behavior});
}

GameBehavior* GameBehaviorCollection::Resolve(const Entry& e) const {
    return _scene && _scene->GetLive(e.node) ? e.behavior : nullptr;
}

GameBehavior* GameBehaviorCollection::At(size_t index) const {
    return Resolve(_behaviors[index]);
}

void GameBehaviorCollection::RemoveAt(size_t index) {
    _behaviors[index] = _behaviors.back();
    _behaviors.pop_back();
}

void GameBehaviorCollection::GameUpdate() {
    Pass(false);
}

void GameBehaviorCollection::GameUpdateAndMove() {
    Pass(true);
}

void GameBehaviorCollection::Pass(bool move) {
    for (size_t i = 0; i < _behaviors.size();) {
        GameBehavior* b = Resolve(_behaviors[i]);
        if (!b) {
            RemoveAt(i); // recycled itself: drop it, it is not ticked again
            continue;
        }
        if (b->GameUpdate()) {
            if (move) b->GameFixedUpdate();
            ++i;
            continue;
        }
        RemoveAt(i); // the last one moves into slot i and is ticked next
        b->Recycle();
    }
}

void GameBehaviorCollection::GameFixedUpdate() {
    for (size_t i = 0; i < _behaviors.size(); ++i)
        if (GameBehavior* b = Resolve(_behaviors[i])) b->GameFixedUpdate();
}

void GameBehaviorCollection::Clear() {
    // Recycling may add to or look into the collection; take the list first.
    std::vector<Entry> behaviors;
    behaviors.swap(_behaviors);
    for (const Entry& e : behaviors)
        if (GameBehavior* b = Resolve(e)) b->Recycle();
}

} // namespace lb
