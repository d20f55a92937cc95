/*
 * Keeps each side's units in parallel vectors, where one slot number addresses the unit, its root,
 * its model and their positions. Add and Remove apply the same append or swap-remove to all of
 * them and keep ListIndex matching the slot. Refresh copies the positions from the nodes;
 * Positions and Nearest answer from that copy, so they show later movement only after another
 * Refresh.
 */
#include "battle/step/UnitLists.h"

#include "battle/units/Entity.h"
#include "platform/scene/ComponentRef.h"

namespace lb {

namespace {

constexpr size_t AheadUnits = 8;

} // namespace

void UnitLists::Add(Scene& scene, TypeEntity side, Entity& entity) {
    Listed& listed = Side(side);
    entity.ListIndex = static_cast<int>(listed.units.size());
    listed.units.push_back(&entity);
    listed.roots.push_back(&entity.GetNode());
    listed.models.push_back(entity.ModelHandle());
    const Node* model = LiveNode(scene, entity.ModelHandle());
    // Falls back to the root so that the hint is not null. It goes only to __builtin_prefetch,
    // which does not fault on a stale address.
    listed.modelHints.push_back(model ? model : &entity.GetNode());
    listed.at.push_back(entity.GetNode().Position());
    listed.positions.PushBack(entity.GetModelPosition());
}

void UnitLists::Remove(TypeEntity side, Entity& entity) {
    Listed& listed = Side(side);
    std::vector<Entity*>& list = listed.units;
    const int i = entity.ListIndex;
    // ListIndex does not say which side it belongs to, so the slot must hold this very unit.
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)] != &entity) return;
    const auto slot = static_cast<size_t>(i);
    list[slot] = list.back();
    listed.positions.SwapRemove(slot);
    auto swapRemove = [slot](auto& v) {
        v[slot] = v.back();
        v.pop_back();
    };
    swapRemove(listed.roots);
    swapRemove(listed.models);
    swapRemove(listed.modelHints);
    swapRemove(listed.at);
    // When the unit is itself the last, this line writes its own index, so the reset to -1 has to
    // follow. Of five units, removing slot 1 moves unit 4 there and gives it ListIndex 1.
    list[slot]->ListIndex = i;
    list.pop_back();
    entity.ListIndex = -1;
}

void UnitLists::Refresh(Scene& scene, Listed& listed) {
    _positionScratch.clear();
    const size_t count = listed.roots.size();
    for (size_t i = 0; i < count; ++i) {
        // The nodes are far apart: ask for those of a unit a few ahead while this one's are read.
        if (i + AheadUnits < count) {
            __builtin_prefetch(listed.roots[i + AheadUnits]);
            __builtin_prefetch(listed.modelHints[i + AheadUnits]);
        }
        listed.at[i] = listed.roots[i]->Position();
        const Node* model = LiveNode(scene, listed.models[i]);
        _positionScratch.push_back(model ? model->Position() : listed.at[i]);
    }
    // The scratch was filled in slot order, so item numbers in the index equal slots; Nearest and
    // Positions rely on that.
    listed.positions.Assign(_positionScratch);
}

void UnitLists::Refresh(Scene& scene, TypeEntity side) {
    Refresh(scene, Side(side));
}

void UnitLists::Refresh(Scene& scene) {
    Refresh(scene, _own);
    Refresh(scene, _enemy);
}

const UnitLists::Listed* UnitLists::ListedIn(const Entity& entity) const {
    const auto i = static_cast<size_t>(entity.ListIndex);
    if (entity.ListIndex < 0) return nullptr;
    // Both sides can have a unit at the same index, so the pointer comparison decides.
    if (i < _own.units.size() && _own.units[i] == &entity) return &_own;
    if (i < _enemy.units.size() && _enemy.units[i] == &entity) return &_enemy;
    return nullptr;
}

bool UnitLists::Positions(const Entity& entity, Vec2& at, Vec2& model) const {
    const Listed* listed = ListedIn(entity);
    if (!listed) return false;
    const auto i = static_cast<size_t>(entity.ListIndex);
    at = listed->at[i];
    model = listed->positions.At(i);
    return true;
}

void UnitLists::ReadAhead(const Entity& entity) const {
    const Listed* listed = ListedIn(entity);
    if (!listed) return;
    const std::vector<Entity*>& list = listed->units;
    const auto i = static_cast<size_t>(entity.ListIndex);
    // Two stages: a unit's own lines first, its parts once those have come.
    if (i + 2 * AheadUnits < list.size()) {
        const char* far = reinterpret_cast<const char*>(list[i + 2 * AheadUnits]);
        // Six steps of 64 bytes ask for the first 384 bytes of the unit.
        for (int line = 0; line < 6; ++line)
            __builtin_prefetch(far + 64 * line);
    }
    if (i + AheadUnits < list.size())
        for (const void* part : list[i + AheadUnits]->StepParts())
            if (part) __builtin_prefetch(part);
}

Entity* UnitLists::Nearest(TypeEntity side, Vec2 position) const {
    const Listed& listed = Side(side);
    const size_t best = listed.positions.Nearest(position);
    return best != PointIndex::None ? listed.units[best] : nullptr;
}

} // namespace lb
