#pragma once
// The game's art: every SVG under the art folder, named by its path below it without ".svg"
// ("units/age0/melee"). Files under "icons/" are also named by their bare file name ("Coin"), which
// is how rich-text labels refer to inline icons. The catalog knows each picture's natural size; the
// texture cache rasterises them for the renderer.

#include "platform/core/Math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

struct SpriteInfo {
    std::string path;           // the SVG file
    Vec2 naturalSize;           // width and height of the picture as drawn, in its own units
    std::optional<Color> plain; // a picture that is one opaque colour all over: filled, never rasterised
};

class SpriteCatalog {
public:
    /// Reads the size of every SVG under `artFolder`. Returns an empty string, or one line naming the
    /// first file that is missing its size or cannot be read.
    std::string Load(const std::string& artFolder);
    /// Adds one picture by hand; an empty string or one line naming the file.
    std::string Add(std::string name, const std::string& path);
    /// The picture called `name`, or nullptr.
    const SpriteInfo* Find(std::string_view name) const;
    const std::map<std::string, SpriteInfo, std::less<>>& All() const { return _sprites; }

    /// Width and height of the SVG text's root element (from width/height, else from the viewBox).
    /// False when neither gives a positive size.
    static bool ParseSvgSize(std::string_view svg, Vec2& size);
    /// The colour of an SVG text that is nothing but one rectangle of a plain opaque colour over its
    /// whole canvas of `size`; nullopt for anything else, which is rasterised as usual.
    static std::optional<Color> ParsePlainColor(std::string_view svg, Vec2 size);

private:
    std::map<std::string, SpriteInfo, std::less<>> _sprites;
};

} // namespace lb
