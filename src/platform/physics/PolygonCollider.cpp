/*
 * Turns closed outlines into the triangles a collider uses as shapes. Triangulate works on a copy
 * of one outline, gives it counter-clockwise winding, then cuts off one convex corner at a time
 * until fewer than three are left. BuildShapes runs it over each stored path, and SetPath calls
 * Refresh once a path is replaced.
 */
#include "platform/physics/PolygonCollider.h"

#include <algorithm>
#include <cmath>

namespace lb {
namespace {

// Twice the signed area of o, a, b, positive when they turn counter-clockwise: (0,0), (1,0), (0,1)
// gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

} // namespace

std::vector<std::array<Vec2, 3>> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<Vec2> v = outline;
    if (v.size() >= 2 && v.front() == v.back()) v.pop_back();
    std::vector<std::array<Vec2, 3>> out;
    if (v.size() < 3) return out;
    float area = 0.0f;
    for (size_t i = 0; i < v.size(); ++i)
        area += Cross({}, v[i], v[(i + 1) % v.size()]);
    // The ear test below reads a positive turn as convex, which holds only for counter-clockwise
    // corners.
    if (area < 0.0f) std::reverse(v.begin(), v.end());

    constexpr float Flat = 1e-7f;
    // Ear cutting: O(n^3) at worst, and outlines here have tens of corners.
    while (v.size() >= 3) {
        const size_t n = v.size();
        bool cut = false;
        for (size_t i = 0; i < n && !cut; ++i) {
            const Vec2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
            const float turn = Cross(a, b, c);
            if (std::fabs(turn) <= Flat) { // a straight or doubled corner adds nothing
                // n and i are stale after an erase, so the scan starts again.
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
                cut = true;
                break;
            }
            if (turn < 0.0f) continue; // reflex
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                // InTriangle counts the border as inside, so a repeated point equal to an ear's
                // corner would block the cut.
                if (v[j] == a || v[j] == b || v[j] == c) continue;
                if (InTriangle(v[j], a, b, c)) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        if (!cut) break; // self-crossing outline: keep what was found
    }
    return out;
}

// Growing from one path to index 3 leaves paths 1 and 2 empty, and those yield no triangles.
void PolygonCollider::SetPath(size_t index, std::vector<Vec2> points) {
    if (index >= _paths.size()) _paths.resize(index + 1);
    _paths[index] = std::move(points);
    Refresh();
}

void PolygonCollider::BuildShapes(std::vector<ColliderShape>& out) const {
    for (const auto& path : _paths)
        for (const auto& t : Triangulate(path))
            out.push_back({Offset(), 0.0f, {t[0] + Offset(), t[1] + Offset(), t[2] + Offset()}});
}

} // namespace lb
