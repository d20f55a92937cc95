#include "platform/ui/Label.h"

#include "platform/render/SpriteCatalog.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace lb {

void Label::SetText(std::string text) {
    if (text == _text && !_runs.empty()) return;
    _text = std::move(text);
    _runs = ParseRichText(_text);
    _dirty = true;
}

const TextLayout& Label::Layout(const TextMetrics& metrics, const SpriteCatalog* catalog, Vec2 boxSize) {
    if (_runs.empty() && !_text.empty()) _runs = ParseRichText(_text);
    if (_dirty || _laidWith != &metrics || _def.width != boxSize.x || _def.height != boxSize.y) {
        _def.width = boxSize.x;
        _def.height = boxSize.y;
        _layout = LayoutRichText(_runs, _def, metrics, [catalog](std::string_view name) {
            const SpriteInfo* info = catalog ? catalog->Find(name) : nullptr;
            return info && info->naturalSize.y > 0 ? info->naturalSize.x / info->naturalSize.y : 1.0f;
        });
        _laidWith = &metrics;
        _dirty = false;
    }
    return _layout;
}

void Label::DrawGraphic(DrawContext& context, const RectTransform& rect) {
    const Color base = context.Tint(GetColor());
    if (base.a <= 0.0f || _text.empty()) return;
    const Vec2 lo = rect.RectMin(), hi = rect.RectMax();
    const TextLayout& layout = Layout(context.renderer.Metrics(_face), &context.textures.Catalog(), hi - lo);
    const Node& node = GetNode();
    const float scale = std::fabs(node.LossyScale().y) * context.projection.Scale();
    const Vec2 topLeft{lo.x, hi.y};
    for (const PlacedRun& run : layout.runs) {
        const Color color =
            run.color ? context.Tint(run.color->WithAlpha(run.color->a * GetColor().a)) : base;
        const Vec2 a = context.projection.Apply(node.TransformPoint(topLeft + Vec2{run.x, -run.y}));
        if (run.kind == RichRun::Kind::Text) {
            context.renderer.DrawText(run.text, _def.fontSize * scale, a, color, _face);
            if (context.watcher) Tell(context, rect, run, a, scale, color);
            continue;
        }
        const Vec2 b = context.projection.Apply(
            node.TransformPoint(topLeft + Vec2{run.x + run.width, -run.y - run.height}));
        const Quad quad{{a, {b.x, a.y}, b, {a.x, b.y}}};
        // An icon keeps its own colours unless a colour tag is around it.
        const Color tint = run.color ? color : context.Tint(Color::White().WithAlpha(GetColor().a));
        if (const TextureId tex = context.textures.Get(run.text, b.x - a.x, b.y - a.y))
            context.renderer.DrawTexture(tex, quad, {}, tint);
    }
}

void Label::Tell(DrawContext& context, const RectTransform& rect, const PlacedRun& run, Vec2 topLeft,
                 float scale, Color color) const {
    // The renderer draws at a whole pixel size from a whole pixel, and a small size's hinting makes a
    // text wider than its canvas size scaled down: measured as drawn, not as laid out.
    const float size = std::round(_def.fontSize * scale);
    const TextMetrics& metrics = context.renderer.Metrics(_face);
    const float left = std::round(topLeft.x), top = std::round(topLeft.y);
    const float lineHeight = metrics.LineHeight(size);
    DrawnPiece piece{&GetNode(),
                     context.NodeRect(GetNode(), rect.RectMin(), rect.RectMax()),
                     context.clip,
                     color,
                     run.text,
                     left,
                     top + lineHeight - size,
                     left + metrics.Width(run.text, size),
                     top + lineHeight,
                     size};
    context.watcher->Drawn(piece);
}

void SetText(Scene& scene, NodeHandle node, std::string text) {
    if (Node* n = scene.Get(node))
        if (auto* label = n->GetComponent<Label>()) label->SetText(std::move(text));
}

} // namespace lb
