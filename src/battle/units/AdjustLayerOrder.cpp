/*
 * Converts a height into a sorting order and, in Start, gives it to the masks and to one renderer.
 */
#include "battle/units/AdjustLayerOrder.h"

#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRef.h"

#include <cmath>

namespace lb {

int AdjustLayerOrder::Order(float y) {
    // Truncation is toward zero. A y of 0.5 gives -94 + 88 = -6, and a y of -0.5 gives 94 + 88 =
    // 182.
    return static_cast<int>(std::trunc(-188.0f * y)) + 88;
}

void AdjustLayerOrder::Start() {
    Scene& scene = GetScene();
    const Node* pivot = LiveNode(scene, _def._pivot);
    const int order = Order((pivot ? pivot : &GetNode())->Position().y);
    for (NodeHandle h : _def._maskLayers)
        if (Node* n = LiveNode(scene, h))
            if (auto* mask = n->GetComponent<SpriteMask>()) mask->SetFrontSortingOrder(order);
    Node* spriteNode = LiveNode(scene, _def._spriteLayer);
    Node* groupNode = LiveNode(scene, _def._sortingLayer);
    // The sprite takes precedence; the group is set only when no sprite is found.
    if (auto* sprite = spriteNode ? spriteNode->GetComponent<SpriteRenderer>() : nullptr)
        sprite->SetSortingOrder(order);
    else if (auto* group = groupNode ? groupNode->GetComponent<SortingGroup>() : nullptr)
        group->SetSortingOrder(order);
    else
        Log::Error("Error");
}

} // namespace lb
