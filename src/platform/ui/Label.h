#pragma once
// Text labels with rich text (see RichText.h), drawn in the node's rectangle.

#include "platform/ui/Canvas.h"
#include "platform/ui/RichText.h"

#include <string>

namespace lb {

struct NodeHandle;
class Scene;
class SpriteCatalog;

class Label : public Graphic {
public:
    /// The smallest share of its size a text too long for its box is drawn at.
    static constexpr float SmallestFit = 0.6f;

    Label() { SetRaycastTarget(false); }

    /// The text as set, in English: it shows in the language in force (see Tr).
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _def.fontSize; }
    /// Font size in canvas units (the height of one line of capitals and descenders).
    void SetFontSize(float size) {
        _def.fontSize = size;
        _dirty = true;
    }
    void SetAlignment(TextAlign align, TextVerticalAlign vertical = TextVerticalAlign::Middle) {
        _def.align = align;
        _def.verticalAlign = vertical;
        _dirty = true;
    }
    Typeface Face() const { return _face; }
    void SetFace(Typeface face) {
        _face = face;
        ReadText();
    }
    /// Breaks lines where Unicode's rules allow (spaces; between ideographs) to fit the rectangle's width.
    void SetWrap(bool wrap) {
        _def.wrap = wrap;
        _dirty = true;
    }

    /// The layout for the current text and rectangle, measured with `metrics`: as drawn `pixelsPerUnit`
    /// output pixels to a canvas unit, or at the canvas size when it is 0. With a `textScale` the text is
    /// laid out that much larger where it still fits the rectangle, else as large as fits, never smaller
    /// than its own size; a scale below 1 always applies.
    const TextLayout& Layout(const TextMetrics& metrics, const SpriteCatalog* catalog, Vec2 boxSize,
                             float pixelsPerUnit = 0.0f, float textScale = 1.0f);
    /// The font size of the last layout, in canvas units (FontSize() scaled by the player's text scale).
    float LaidFontSize() const { return _laidSize; }
    void DrawGraphic(DrawContext& context, const RectTransform& rect) override;

private:
    void ReadText();
    void Tell(DrawContext& context, const RectTransform& rect, const PlacedRun& run, Vec2 topLeft,
              float scale, Color color) const;

    std::string _text;
    std::vector<RichRun> _runs;
    TextLayoutDef _def;
    Typeface _face = Typeface::Sans;
    TextLayout _layout;
    const TextMetrics* _laidWith = nullptr;
    float _laidAt = 0.0f; // pixels per unit of the last layout
    uint32_t _readAt = 0; // the language generation `_runs` were read in
    float _laidScale = 1.0f;
    float _laidSize = 0.0f; // the font size of the last layout: smaller than asked when it did not fit
    bool _dirty = true;
};

/// Sets the text of the label on `node`; a node already destroyed, or one without a label, is skipped.
void SetText(Scene& scene, NodeHandle node, std::string text);

} // namespace lb
