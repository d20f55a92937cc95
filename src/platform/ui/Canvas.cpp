/*
 * Lays out a canvas's subtree and draws it depth first, and tells whether a screen-space canvas
 * hides what lies beneath it. Covers and DrawLayer share the _laidOut flag: once past its early
 * tests, Covers lays the tree out and sets the flag, and DrawLayer clears it and lays out only
 * when it was unset. DrawNode then walks the tree, with alpha and clip narrowing on the way down.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <utility>

namespace lb {

void Canvas::Awake() {
    // LayoutTree dereferences the rect transform of a screen-space canvas unchecked, so one must
    // exist from here on.
    RectTransform* rt = GetNode().GetComponent<RectTransform>();
    if (!rt) rt = &GetNode().AddComponent<RectTransform>();
    if (IsScreenSpace()) rt->SetSizeDelta({ReferenceWidth, ReferenceHeight});
}

void Canvas::LayoutTree() {
    Node& node = GetNode();
    if (IsScreenSpace()) {
        auto* rt = node.GetComponent<RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({ReferenceWidth, ReferenceHeight});
        // With the pivot in the middle, a position of (540, 960) puts the lower left corner of the
        // 1080 x 1920 rectangle at the origin, so world positions below it read as canvas points.
        node.SetPosition({ReferenceWidth * 0.5f, ReferenceHeight * 0.5f});
        node.SetRotation(0.0f);
    }
    for (Node* child : node.Children())
        RectTransform::LayoutTree(*child);
}

void Canvas::DrawLayer(DrawContext& context) {
    // The render pass asks every screen layer it draws whether it covers the rest first, in the same
    // pass; that laid the tree out already.
    if (!std::exchange(_laidOut, false)) LayoutTree();
    DrawNode(GetNode(), context);
}

// The context comes by value, so a group's alpha or a mask's clip reaches the node's descendants
// but not its siblings: two nested groups of 0.5 draw at 0.25.
void Canvas::DrawNode(Node& node, DrawContext context) {
    if (!node.ActiveInHierarchy() || node.IsDestroyPending()) return;
    // The canvas's own node carries a CanvasLayer too, hence the exception for it.
    if (&node != &GetNode() && node.GetComponent<CanvasLayer>()) return; // drawn as its own layer
    if (const auto* group = node.GetComponent<CanvasGroup>(); group && group->IsEnabled())
        context.alpha *= group->Alpha();
    if (context.alpha <= 0.0f) return;
    const auto* rt = node.GetComponent<RectTransform>();
    // A node without a rect transform draws nothing itself, yet its children are still visited.
    if (rt) {
        if (const auto* mask = node.GetComponent<RectMask>(); mask && mask->IsEnabled())
            context.Narrow(context.NodeRect(node, rt->RectMin(), rt->RectMax()));
        if (context.clip && context.clip->Empty()) return;
        for (const auto& c : node.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(c.get());
            if (!graphic || !graphic->IsEnabled() || !context.ApplyClip()) continue;
            graphic->DrawGraphic(context, *rt);
            // A label tells of its own runs of text.
            if (context.watcher && !dynamic_cast<Label*>(graphic)) {
                const PixelRect box = context.NodeRect(node, rt->RectMin(), rt->RectMax());
                context.watcher->Drawn({&node,
                                        box,
                                        context.clip,
                                        context.Tint(graphic->GetColor()),
                                        {},
                                        static_cast<float>(box.x),
                                        static_cast<float>(box.y),
                                        static_cast<float>(box.x + box.w),
                                        static_cast<float>(box.y + box.h)});
            }
        }
    }
    for (Node* child : node.Children())
        DrawNode(*child, context);
}

bool Canvas::Covers(DrawContext& context) {
    Node& node = GetNode();
    if (!IsScreenSpace() || !node.ActiveInHierarchy() || node.IsDestroyPending()) return false;
    if (const auto* mask = node.GetComponent<RectMask>(); mask && mask->IsEnabled()) return false;
    // The early returns above leave _laidOut alone, so DrawLayer does the layout in those cases.
    LayoutTree();
    _laidOut = true;
    const auto hides = [&](Node& n, DrawContext c) {
        if (!n.ActiveInHierarchy() || n.IsDestroyPending()) return false;
        if (const auto* group = n.GetComponent<CanvasGroup>(); group && group->IsEnabled())
            c.alpha *= group->Alpha();
        const auto* rt = n.GetComponent<RectTransform>();
        if (!rt || c.alpha < 1.0f) return false;
        for (const auto& owned : n.Components())
            if (auto* graphic = dynamic_cast<Graphic*>(owned.get());
                graphic && graphic->IsEnabled() && graphic->Hides(c, *rt))
                return true;
        return false;
    };
    if (hides(node, context)) return true;
    // The lambda changed only its own copy, so the root's group alpha is applied again here for
    // the children. Only direct children are tested, not deeper nodes.
    DrawContext inner = context;
    if (const auto* group = node.GetComponent<CanvasGroup>(); group && group->IsEnabled())
        inner.alpha *= group->Alpha();
    for (Node* child : node.Children())
        if (!child->GetComponent<CanvasLayer>() && hides(*child, inner)) return true;
    return false;
}

Vec2 CanvasPointOf(const Node& node) {
    const auto* rt = node.GetComponent<RectTransform>();
    return rt ? rt->WorldCenter() : node.Position();
}

} // namespace lb
