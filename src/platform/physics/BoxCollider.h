#pragma once
// An axis-aligned box in its node's space (it turns with the node).

#include "platform/physics/Collider.h"

namespace lb {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec2 size = {1, 1}, const ColliderDef& def = {}) : Collider(def), _size(size) {}
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) {
        _size = size;
        Refresh();
    }
    void BuildShapes(std::vector<ColliderShape>& out) const override {
        const Vec2 h = _size * 0.5f, o = Offset();
        out.push_back(
            {o, 0.0f, {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}}});
    }

private:
    Vec2 _size;
};

} // namespace lb
