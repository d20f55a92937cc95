/*
 * Turns the layout of a scroll view's content into a 0..1 position and back, and edits one line of
 * UTF-8 text. The scroll methods all measure through Extents, and dragging ends in
 * SetNormalizedPosition. Typing and Backspace change a copy of the text and hand it to SetText,
 * which stores it, refreshes the labels and then notifies listeners.
 */
#include "platform/ui/Button.h"

#include "platform/render/TextureCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace lb {

// ---------------------------------------------------------------- ScrollView

Node* ScrollView::Content() const {
    // A handle that no longer resolves falls back to the search, which looks at direct children
    // only.
    if (Node* n = GetScene().Get(_content)) return n;
    for (Node* child : GetNode().Children())
        if (child->GetComponent<RectTransform>()) return child;
    return nullptr;
}

// Returns false and leaves the outputs untouched when there is no content or either rect transform
// is missing, so callers must test the result before using them.
bool ScrollView::Extents(Vec2& contentMin, Vec2& contentSize, Vec2& viewMin, Vec2& viewSize) const {
    Node* content = Content();
    const auto* view = GetNode().GetComponent<RectTransform>();
    const auto* rt = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!view || !rt) return false;
    // Layout runs before the rects are read, so that the measurements reflect pending changes.
    RectTransform::LayoutTree(GetNode());
    const Vec2 a = GetNode().InverseTransformPoint(content->TransformPoint(rt->RectMin()));
    const Vec2 b = GetNode().InverseTransformPoint(content->TransformPoint(rt->RectMax()));
    // The transformed corners can swap sides, for example under a negative scale: x values 50 and
    // -30 give a minimum of -30 and a size of 80.
    contentMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
    contentSize = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    viewMin = view->RectMin();
    viewSize = view->Size();
    return true;
}

Vec2 ScrollView::NormalizedPosition() const {
    Vec2 cMin, cSize, vMin, vSize;
    if (!Extents(cMin, cSize, vMin, vSize)) return {};
    auto axis = [](float cm, float cs, float vm, float vs) {
        // The distance scrolled divided by the overflow: content 300 wide starting at -50 in a
        // view 100 wide starting at 0 gives 50 / 200 = 0.25. Content that fits reports 0, and the
        // margin keeps the divisor away from zero.
        return cs > vs + 0.001f ? math::Clamp01((vm - cm) / (cs - vs)) : 0.0f;
    };
    return {axis(cMin.x, cSize.x, vMin.x, vSize.x), axis(cMin.y, cSize.y, vMin.y, vSize.y)};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    Vec2 cMin, cSize, vMin, vSize;
    if (!Extents(cMin, cSize, vMin, vSize)) return;
    // Inverse of the reading above: 0.25 with an overflow of 200 puts the content's minimum at
    // -50. With no overflow it lines up with the view's minimum edge.
    const Vec2 wanted{vMin.x - std::max(0.0f, cSize.x - vSize.x) * math::Clamp01(position.x),
                      vMin.y - std::max(0.0f, cSize.y - vSize.y) * math::Clamp01(position.y)};
    auto* rt = Content()->GetComponent<RectTransform>();
    // Content() cannot be null here because Extents succeeded. Adding the difference avoids having
    // to work out the anchors.
    rt->SetAnchoredPosition(rt->AnchoredPosition() + (wanted - cMin));
}

void ScrollView::Drag(Vec2 delta) {
    Vec2 cMin, cSize, vMin, vSize;
    if (!Extents(cMin, cSize, vMin, vSize)) return;
    const Vec2 now = NormalizedPosition();
    Vec2 next = now;
    // Moving the content right reveals its left part, so the position falls: a delta of 20 over an
    // overflow of 200 takes 0.25 to 0.15. The size test also guards the division.
    if (_horizontal && cSize.x > vSize.x) next.x = math::Clamp01(now.x - delta.x / (cSize.x - vSize.x));
    if (_vertical && cSize.y > vSize.y) next.y = math::Clamp01(now.y - delta.y / (cSize.y - vSize.y));
    SetNormalizedPosition(next);
}

// ---------------------------------------------------------------- InputField

void InputField::SetText(std::string text) {
    if (text == _text) return;
    SetTextWithoutNotify(std::move(text));
    // Raised after the text and labels are updated, so listeners see the new state.
    _onValueChanged.Raise(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    Refresh();
}

void InputField::Type(std::string_view utf8) {
    std::string next = _text;
    for (const char c : utf8) {
        if (c == '\n' || c == '\r') continue; // one line only
        // Bytes of the form 10xxxxxx continue a code point. The limit is tested only where one
        // starts, so no character is split: with limit 3, adding "éx" to "ab" gives "abé".
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (starts && _limit) {
            const size_t count = std::count_if(next.begin(), next.end(), [](char ch) {
                return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            });
            if (count >= _limit) break;
        }
        next += c;
    }
    SetText(std::move(next));
}

void InputField::Backspace() {
    if (_text.empty()) return;
    std::string next = _text;
    size_t cut = next.size() - 1;
    // Steps back over continuation bytes to the first byte of the last code point, so a two-byte
    // "é" goes as a whole.
    while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80)
        --cut;
    next.erase(cut);
    SetText(std::move(next));
}

void InputField::Refresh() {
    if (Node* n = GetScene().Get(_textLabel))
        if (auto* label = n->GetComponent<Label>()) label->SetText(_text);
    if (Node* n = GetScene().Get(_placeholder)) n->SetActive(_text.empty());
}

void InputField::DrawGraphic(DrawContext& context, const RectTransform&) {
    if (!_focused) return;
    Node* n = GetScene().Get(_textLabel);
    const auto* label = n ? n->GetComponent<Label>() : nullptr;
    const auto* rt = n ? n->GetComponent<RectTransform>() : nullptr;
    if (!label || !rt) return;
    // The caret blinks twice a second on real time; it follows the end of the text.
    if (static_cast<int64_t>(GetTime().UnscaledNow() * 2.0) % 2 == 1) return;
    const float width = context.renderer.Metrics(label->Face()).Width(_text, label->FontSize());
    // Works in the text label's space, not the field's rect, and assumes the text starts at the
    // label's left edge. The caret is 1.1 font sizes tall: 22 units at size 20.
    const float x = rt->RectMin().x + width + 3.0f, half = label->FontSize() * 0.55f;
    const float mid = (rt->RectMin().y + rt->RectMax().y) * 0.5f;
    context.renderer.FillQuad(context.NodeQuad(*n, {x, mid - half}, {x + 4.0f, mid + half}),
                              context.Tint(label->GetColor()));
}

} // namespace lb
