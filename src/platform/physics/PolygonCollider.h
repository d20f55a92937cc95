#pragma once
// Closed outlines (paths), each a simple polygon, convex or not; they are cut into triangles.

#include "platform/physics/Collider.h"

#include <array>

namespace lb {

class PolygonCollider : public Collider {
public:
    explicit PolygonCollider(std::vector<std::vector<Vec2>> paths = {}, const ColliderDef& def = {})
        : Collider(def), _paths(std::move(paths)) {}
    size_t PathCount() const { return _paths.size(); }
    /// Path `index`; allowed for index < PathCount().
    const std::vector<Vec2>& Path(size_t index) const { return _paths[index]; }
    /// Replaces path `index`, adding empty paths up to it when needed, and rebuilds the shapes.
    void SetPath(size_t index, std::vector<Vec2> points);
    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<std::vector<Vec2>> _paths;
};

/// Cuts a simple polygon (either winding) into counter-clockwise triangles; degenerate corners are
/// dropped. A self-crossing outline yields what ear cutting can find and no more.
std::vector<std::array<Vec2, 3>> Triangulate(const std::vector<Vec2>& outline);

} // namespace lb
