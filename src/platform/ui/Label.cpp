#include "platform/ui/Label.h"

#include "platform/files/Catalogue.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace lb {

void Label::SetText(std::string text) {
    if (text == _text && !_runs.empty() && _readAt == LanguageGeneration()) return;
    _text = std::move(text);
    ReadText();
}

void Label::ReadText() {
    // The developer's monospaced console stays in English.
    _readAt = LanguageGeneration();
    _runs = ParseRichText(_face == Typeface::Mono ? std::string_view(_text) : Tr(_text));
    _dirty = true;
}

namespace {

// Measures as the renderer draws: the font opened at a whole pixel size, whose hinting at a small size
// makes a text wider than its canvas size scaled down. A layout measured so breaks and centres its
// lines as they will be drawn.
class DrawnMetrics : public TextMetrics {
public:
    DrawnMetrics(const TextMetrics& inner, float pixelsPerUnit) : _inner(inner), _scale(pixelsPerUnit) {}
    float Width(std::string_view utf8, float size) const override {
        return _inner.Width(utf8, Pixels(size)) / _scale;
    }
    float LineHeight(float size) const override { return _inner.LineHeight(Pixels(size)) / _scale; }
    float Ascent(float size) const override { return _inner.Ascent(Pixels(size)) / _scale; }

private:
    float Pixels(float size) const { return std::max(1.0f, std::round(size * _scale)); }
    const TextMetrics& _inner;
    float _scale;
};

} // namespace

const TextLayout& Label::Layout(const TextMetrics& metrics, const SpriteCatalog* catalog, Vec2 boxSize,
                                float pixelsPerUnit, float textScale) {
    if ((_runs.empty() && !_text.empty()) || _readAt != LanguageGeneration()) ReadText();
    if (_dirty || _laidWith != &metrics || _laidAt != pixelsPerUnit || _laidScale != textScale ||
        _def.width != boxSize.x || _def.height != boxSize.y) {
        _def.width = boxSize.x;
        _def.height = boxSize.y;
        const DrawnMetrics drawn(metrics, pixelsPerUnit);
        const TextMetrics& measure = pixelsPerUnit > 0.0f ? static_cast<const TextMetrics&>(drawn) : metrics;
        const auto iconAspect = [catalog](std::string_view name) {
            const SpriteInfo* info = catalog ? catalog->Find(name) : nullptr;
            return info && info->naturalSize.y > 0 ? info->naturalSize.x / info->naturalSize.y : 1.0f;
        };
        // A grown text gives back its growth in steps until it fits its box with a tenth of its height to
        // spare (a box's edge is often drawn: a pill's rim, a frame).
        constexpr int Steps = 4;
        constexpr float Spare = 0.9f;
        const bool grows = textScale > 1.0f;
        TextLayoutDef def = _def;
        for (int step = 0; step <= (grows ? Steps : 0); ++step) {
            const float scale = textScale + (1.0f - textScale) * static_cast<float>(step) / Steps;
            def.fontSize = _def.fontSize * scale;
            _layout = LayoutRichText(_runs, def, measure, iconAspect);
            if (!grows || (_layout.width <= boxSize.x && _layout.height <= boxSize.y * Spare)) break;
        }
        // A text longer than its box at its own size (a language's longer words) is drawn smaller until
        // it fits: a line too wide, or wrapped lines too tall. One that fits keeps its size.
        auto overflows = [&] {
            if (boxSize.x <= 0.0f || boxSize.y <= 0.0f) return false;
            return _layout.width > boxSize.x + 0.01f ||
                   (_layout.lines > 1 && _layout.height > boxSize.y + 0.01f);
        };
        while (overflows() && def.fontSize > _def.fontSize * SmallestFit) {
            def.fontSize = std::max(def.fontSize * 0.94f, _def.fontSize * SmallestFit);
            _layout = LayoutRichText(_runs, def, measure, iconAspect);
        }
        _laidSize = def.fontSize;
        _laidAt = pixelsPerUnit;
        _laidScale = textScale;
        _laidWith = &metrics;
        _dirty = false;
    }
    return _layout;
}

void Label::DrawGraphic(DrawContext& context, const RectTransform& rect) {
    const Color base = context.Tint(GetColor());
    if (base.a <= 0.0f || _text.empty()) return;
    const Vec2 lo = rect.RectMin(), hi = rect.RectMax();
    const Node& node = GetNode();
    const float scale = std::fabs(node.LossyScale().y) * context.projection.Scale();
    const TextLayout& layout = Layout(context.renderer.Metrics(_face), &context.textures.Catalog(), hi - lo,
                                      scale, context.textScale);
    const Vec2 topLeft{lo.x, hi.y};
    for (const PlacedRun& run : layout.runs) {
        const Color color =
            run.color ? context.Tint(run.color->WithAlpha(run.color->a * GetColor().a)) : base;
        const Vec2 a = context.projection.Apply(node.TransformPoint(topLeft + Vec2{run.x, -run.y}));
        if (run.kind == RichRun::Kind::Text) {
            context.renderer.DrawText(run.text, _laidSize * scale, a, color, _face);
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
    const float size = std::round(_laidSize * scale);
    const TextMetrics& metrics = context.renderer.Metrics(_face);
    const float left = std::round(topLeft.x), top = std::round(topLeft.y);
    const float lineHeight = metrics.LineHeight(size);
    const std::string_view text = run.text;
    const size_t ink = text.find_last_not_of(' ');
    const float inkWidth =
        ink == std::string_view::npos ? 0.0f : metrics.Width(text.substr(0, ink + 1), size);
    DrawnPiece piece{&GetNode(),
                     context.NodeRect(GetNode(), rect.RectMin(), rect.RectMax()),
                     context.clip,
                     color,
                     run.text,
                     left,
                     top + lineHeight - size,
                     left + inkWidth,
                     top + lineHeight,
                     size};
    context.watcher->Drawn(piece);
}

// Goes through Label::SetText, so setting the same non-empty text again keeps the finished layout.
void SetText(Scene& scene, NodeHandle node, std::string text) {
    if (Node* n = scene.Get(node))
        if (auto* label = n->GetComponent<Label>()) label->SetText(std::move(text));
}

} // namespace lb
