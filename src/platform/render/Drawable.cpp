/*
 * Maps a node's local rectangle to output pixels and tells whether a quad's bounds touch the
 * target.
 */
#include "platform/render/Drawable.h"

#include "platform/scene/Node.h"

namespace lb {

Quad DrawContext::NodeQuad(const Node& node, Vec2 min, Vec2 max) const {
    // Corners in the picture's order: top-left, top-right, bottom-right, bottom-left.
    const Vec2 local[4] = {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}};
    Quad q;
    // Each corner is transformed alone, so a rotated node keeps its slant.
    for (int i = 0; i < 4; ++i)
        q.p[i] = projection.Apply(node.TransformPoint(local[i]));
    return q;
}

bool DrawContext::Visible(const Quad& quad) const {
    return !quad.Bounds().Intersect(PixelRect{0, 0, renderer.Width(), renderer.Height()}).Empty();
}

} // namespace lb
