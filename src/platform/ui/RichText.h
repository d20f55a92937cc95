#pragma once
// Rich text of labels: parsing the tags and laying the result out in lines.
//
// Tags: <color=#RRGGBB> or <color=#RRGGBBAA> ... </color> (nesting), <sprite name="X"> (an inline icon of
// the sprite catalog as tall as the font size), <voffset=Nem> ... </voffset> (raises the text by N font
// sizes). Anything else in angle brackets is shown as written.

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

struct RichRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;           // the text, or the sprite name
    std::optional<Color> color; // nullopt: the label's own colour
    float voffsetEm = 0.0f;
    bool operator==(const RichRun&) const = default;
};

/// Splits `text` into runs of one style; line breaks become runs of their own.
std::vector<RichRun> ParseRichText(std::string_view text);
/// "#RRGGBB" or "#RRGGBBAA" (the '#' optional) as a colour.
std::optional<Color> ParseHexColor(std::string_view hex);

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextLayoutDef {
    float fontSize = 40.0f;
    float width = 0.0f; // the box; with wrapping, lines break where Unicode allows to fit it
    float height = 0.0f;
    bool wrap = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
};

/// One piece placed in the box: offsets from the box's top-left corner, y downward.
struct PlacedRun {
    RichRun::Kind kind = RichRun::Kind::Text;
    std::string text;
    std::optional<Color> color;
    float x = 0, y = 0;          // top-left of the piece
    float width = 0, height = 0; // text: its advance and the line height; sprite: the icon's box
};

struct TextLayout {
    std::vector<PlacedRun> runs;
    int lines = 0;
    float width = 0;  // widest line
    float height = 0; // lines x line height
};

/// Width / height of an inline icon, by name.
using SpriteAspect = std::function<float(std::string_view)>;

/// Places the runs in the box; icons are square unless `spriteAspect` tells their proportions.
TextLayout LayoutRichText(const std::vector<RichRun>& runs, const TextLayoutDef& def,
                          const TextMetrics& metrics, const SpriteAspect& spriteAspect = {});

} // namespace lb
