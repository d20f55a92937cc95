#pragma once
// A circle; its radius grows with the larger of the node's world scale factors.

#include "platform/physics/Collider.h"

namespace lb {

class CircleCollider : public Collider {
public:
    explicit CircleCollider(float radius = 0.5f, const ColliderDef& def = {})
        : Collider(def), _radius(radius) {}
    /// The radius in the node's own units (before scale).
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        Refresh();
    }
    void BuildShapes(std::vector<ColliderShape>& out) const override {
        out.push_back({Offset(), _radius, {}});
    }

private:
    float _radius;
};

} // namespace lb
