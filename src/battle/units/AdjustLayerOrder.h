#pragma once
// Draw order by height, so that lower things draw in front: trunc(-188 y) + 88. Static scenery sets it
// once on its first frame; units set it every frame through the same formula.

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

#include <vector>

namespace lb {

struct AdjustLayerOrderDef {
    NodeHandle _sortingLayer;            // node carrying a SortingGroup
    NodeHandle _spriteLayer;             // node carrying a SpriteRenderer
    NodeHandle _pivot;                   // whose y decides; empty: this node
    std::vector<NodeHandle> _maskLayers; // nodes carrying SpriteMasks
};

class AdjustLayerOrder : public Component {
public:
    explicit AdjustLayerOrder(AdjustLayerOrderDef def = {}) : _def(std::move(def)) {}

    /// The sorting order of height `y`.
    static int Order(float y);

protected:
    void Start() override;

private:
    AdjustLayerOrderDef _def;
};

} // namespace lb
