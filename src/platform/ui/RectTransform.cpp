/*
 * Turns anchors, pivot, anchored position and size delta into the node's local position, and takes
 * back positions that other code wrote to the node. Layout places the node against its parent's
 * rectangle and remembers what it wrote; Adopt compares that with the node's present position and
 * moves a difference into the anchored position. A setter lays out its own node only, so after a
 * change of size the nodes below need LayoutTree.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"

namespace lb {
namespace {

const RectTransform* ParentRect(const Node& node) {
    return node.Parent() ? node.Parent()->GetComponent<RectTransform>() : nullptr;
}

// A canvas places its own node; its rect transform only carries its size.
bool PlacedByCanvas(const Node& node) {
    return node.GetComponent<Canvas>() != nullptr;
}

} // namespace

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Adopt subtracts the anchor point in force, so it has to run before the anchors change;
    // afterwards an outside move would become a wrong offset.
    Adopt();
    _anchorMin = min;
    _anchorMax = max;
    Layout();
}

void RectTransform::SetPivot(Vec2 pivot) {
    Adopt();
    _pivot = pivot;
    Layout();
}

Vec2 RectTransform::AnchoredPosition() {
    Adopt();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    _anchoredPosition = position;
    _hasWritten = false; // this value wins over any outside move
    Layout();
}

void RectTransform::SetSizeDelta(Vec2 delta) {
    Adopt();
    _sizeDelta = delta;
    Layout();
}

Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect(GetNode());
    const Vec2 parentSize = parent ? parent->Size() : Vec2{};
    // Without a parent rectangle only the delta counts. A parent 1080 wide with anchors 0 and 1
    // and a delta of -16 gives 1080 * 1 - 16 = 1064.
    return Vec2::Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
    const RectTransform* parent = ParentRect(GetNode());
    const Vec2 parentSize = parent ? parent->Size() : Vec2{};
    SetSizeDelta(size - Vec2::Scale(parentSize, _anchorMax - _anchorMin));
}

Vec2 RectTransform::AnchorPoint() const {
    const RectTransform* parent = ParentRect(GetNode());
    if (!parent) return {};
    const Vec2 anchor = _anchorMin + Vec2::Scale(_anchorMax - _anchorMin, _pivot);
    return parent->RectMin() + Vec2::Scale(parent->Size(), anchor);
}

void RectTransform::Adopt() {
    if (!_hasWritten || PlacedByCanvas(GetNode())) return;
    const Vec2 local = GetNode().LocalPosition();
    if (local == _written) return;
    _anchoredPosition = local - AnchorPoint();
    _written = local;
}

void RectTransform::Layout() {
    if (PlacedByCanvas(GetNode())) return;
    Adopt();
    _written = AnchorPoint() + _anchoredPosition;
    _hasWritten = true;
    GetNode().SetLocalPosition(_written);
}

void RectTransform::LayoutTree(Node& node) {
    if (auto* rt = node.GetComponent<RectTransform>()) rt->Layout();
    for (Node* child : node.Children())
        LayoutTree(*child);
}

Vec2 RectTransform::WorldCenter() const {
    return GetNode().TransformPoint((RectMin() + RectMax()) * 0.5f);
}

bool RectTransform::Contains(Vec2 world) const {
    // Tested in local space, so a turned rectangle is judged by its own edges, which count as
    // inside.
    const Vec2 p = GetNode().InverseTransformPoint(world);
    const Vec2 lo = RectMin(), hi = RectMax();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

} // namespace lb
