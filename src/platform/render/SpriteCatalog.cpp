/*
 * Builds a table of sprites by name from a folder of SVG files, without rasterising them. Load
 * lists and sorts the files and passes each to Add, which reads as far as the root tag, takes the
 * size from ParseSvgSize and, if the first read held the whole file, asks ParsePlainColor whether
 * the picture is just one filled rectangle. Errors travel back as message strings, where an empty
 * string means success, and Load stops at the first one, leaving the sprites added before it in
 * the table. Find then looks names up.
 */
#include "platform/render/SpriteCatalog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <utility>
#include <vector>

namespace lb {
namespace {

// The value of attribute `name` inside the root tag, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    // A hit counts only with white space before it and `=` after it, so a search for "width"
    // passes over "stroke-width" and goes on.
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool boundary = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                                         tag[at - 1] == '\r');
        size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ')
            ++eq;
        if (boundary && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && tag[q] == ' ')
                ++q;
            // Once the name and `=` are found the search is over: a value without quotes, or with
            // no closing quote, gives empty.
            if (q >= tag.size() || (tag[q] != '"' && tag[q] != '\'')) return {};
            const size_t end = tag.find(tag[q], q + 1);
            if (end == std::string_view::npos) return {};
            return tag.substr(q + 1, end - q - 1);
        }
        at += name.size();
    }
    return {};
}

// A length such as "120", "120.5" or "120px"; 0 when it is not a plain positive number.
float Length(std::string_view text) {
    float v = 0;
    // What follows the number decides: "120px" gives 120, while "100%" leaves "%" as its unit and
    // gives 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc()) return 0;
    const std::string_view unit(end, text.data() + text.size() - end);
    return (unit.empty() || unit == "px") && v > 0 ? v : 0;
}

// Splits at spaces and commas. Text that is not a number discards the whole list, so "0 0 24 24"
// gives four values and "0 0 24 x" none; callers need only check the count.
std::vector<float> Numbers(std::string_view text) {
    std::vector<float> out;
    const char* p = text.data();
    const char* e = p + text.size();
    while (p < e) {
        while (p < e && (*p == ' ' || *p == ','))
            ++p;
        if (p >= e) break;
        float v = 0;
        const auto [next, ec] = std::from_chars(p, e, v);
        if (ec != std::errc()) return {};
        out.push_back(v);
        p = next;
    }
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// The attributes of a tag's text after its name, in order; nullopt when they do not parse.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> Attributes(std::string_view text) {
    // The pairs are views into `text`, which must outlive them.
    std::vector<std::pair<std::string_view, std::string_view>> out;
    size_t i = 0;
    for (;;) {
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        // The only successful way out: the text ends between attributes, not within one. Empty
        // text gives an empty list.
        if (i == text.size()) return out;
        const size_t name = i;
        while (i < text.size() && text[i] != '=' && !IsSpace(text[i]))
            ++i;
        const std::string_view key = text.substr(name, i - name);
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        // An attribute without a value is refused, as is any stray text that no `=` follows.
        if (key.empty() || i == text.size() || text[i] != '=') return std::nullopt;
        ++i;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i == text.size() || (text[i] != '"' && text[i] != '\'')) return std::nullopt;
        const size_t end = text.find(text[i], i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        out.emplace_back(key, text.substr(i + 1, end - i - 1));
        i = end + 1;
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// "#rgb" or "#rrggbb".
std::optional<Color> HexColor(std::string_view text) {
    // The length is checked first, so that empty text is never indexed.
    if (text.size() != 4 && text.size() != 7) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    // Digits must run to the very end; "#12g456" stops at the g and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (text.size() == 4) {
        // Multiplying by 17 repeats the hex digit: "#f80" gives 15, 8 and 0, which become 255, 136
        // and 0.
        const unsigned r = value >> 8, g = (value >> 4) & 15, b = value & 15;
        return Color::FromRgba8(static_cast<uint8_t>(r * 17), static_cast<uint8_t>(g * 17),
                                static_cast<uint8_t>(b * 17));
    }
    // The casts keep the low byte of each shift: 0x3366cc gives 0x33, 0x66 and 0xcc.
    return Color::FromRgba8(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value));
}

} // namespace

// `svg` must be the whole file and `size` the one ParseSvgSize found in it. nullopt means only
// that the picture was not recognised as plain, not that it is broken.
std::optional<Color> SpriteCatalog::ParsePlainColor(std::string_view svg, Vec2 size) {
    // Only the exact shape: the root, one rect, the root's end. Anything more (a gradient, a second
    // shape, an opacity, a transform, a comment) is left to the rasteriser.
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    // A root closed by "/>" has no body to hold a rect.
    if (close == std::string_view::npos || svg[close - 1] == '/') return std::nullopt;
    const auto root = Attributes(svg.substr(open + 4, close - open - 4));
    if (!root) return std::nullopt;
    for (const auto& [key, value] : *root) {
        if (key == "viewBox") {
            const std::vector<float> box = Numbers(value);
            // The view box must start at 0,0 and equal the size, or the rect's numbers would be in
            // other units than `size`: a width of 48 over a view box 24 wide is refused.
            if (box.size() != 4 || box[0] != 0 || box[1] != 0 || box[2] != size.x || box[3] != size.y)
                return std::nullopt;
        } else if (key != "xmlns" && key != "width" && key != "height") {
            return std::nullopt;
        }
    }
    std::string_view body = Trim(svg.substr(close + 1));
    constexpr std::string_view Rect = "<rect", End = "</svg>";
    if (body.substr(0, Rect.size()) != Rect || body.size() < End.size() ||
        body.substr(body.size() - End.size()) != End)
        return std::nullopt;
    body = Trim(body.substr(0, body.size() - End.size()));
    // The length check keeps the subtraction below from wrapping round.
    if (body.size() < Rect.size() + 2 || body.substr(body.size() - 2) != "/>") return std::nullopt;
    // This also rules out a second shape: the text would then contain "/>" and another tag's name
    // with no `=` after it, which Attributes refuses.
    const auto rect = Attributes(body.substr(Rect.size(), body.size() - Rect.size() - 2));
    if (!rect) return std::nullopt;
    std::optional<Color> fill;
    // Both stay false when the attribute is missing, so a rect must state its full size. A missing
    // x or y is accepted, as SVG takes it for 0.
    bool wide = false, tall = false;
    for (const auto& [key, value] : *rect) {
        if (key == "fill")
            fill = HexColor(value);
        else if (key == "width")
            wide = Length(value) == size.x;
        else if (key == "height")
            tall = Length(value) == size.y;
        else if (key != "x" && key != "y")
            return std::nullopt;
        else if (const std::vector<float> at = Numbers(value); at.size() != 1 || at[0] != 0)
            return std::nullopt;
    }
    // `fill` is still empty when the attribute was missing or not a hex colour, and the picture
    // then goes to the rasteriser.
    return wide && tall ? fill : std::nullopt;
}

// Width and height win if both are plain positive lengths; otherwise the view box's last two
// numbers serve. With "100%" for both and a view box of "0 0 24 32" the size is 24 x 32. `size` is
// left alone on failure.
bool SpriteCatalog::ParseSvgSize(std::string_view svg, Vec2& size) {
    const size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return false;
    const size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = svg.substr(open, close - open);
    const float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
    if (w > 0 && h > 0) {
        size = {w, h};
        return true;
    }
    const std::vector<float> box = Numbers(Attribute(tag, "viewBox"));
    if (box.size() == 4 && box[2] > 0 && box[3] > 0) {
        size = {box[2], box[3]};
        return true;
    }
    return false;
}

std::string SpriteCatalog::Add(std::string name, const std::string& path) {
    // The size is in the root tag, near the top: read up to its end, not the whole picture (and
    // without a stream's set-up, which cost more than the read for hundreds of small files).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fmt::format("cannot read the art file {}", path);
    std::string text;
    char chunk[1024];
    ssize_t n = 0;
    bool whole = false; // a first read short of the chunk got the whole file
    while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        // Any later chunk turns this back to false, as `text` is no longer empty. A file of
        // exactly 1024 bytes counts as not whole and merely loses the colour check.
        whole = text.empty() && n < static_cast<ssize_t>(sizeof chunk);
        text.append(chunk, static_cast<size_t>(n));
        // Searches all the text so far, not just the new chunk, so that a tag split between two
        // reads is found.
        if (const size_t open = text.find("<svg");
            open != std::string::npos && text.find('>', open) != std::string::npos)
            break;
    }
    ::close(fd);
    // `n` is negative only after a failed read; the end of the file leaves 0 and the early exit a
    // positive count.
    if (n < 0) return fmt::format("cannot read the art file {}", path);
    Vec2 size;
    if (!ParseSvgSize(text, size))
        return fmt::format("the art file {} is not an SVG with a width and height or a viewBox", path);
    // A name already in the table is overwritten.
    _sprites[std::move(name)] = SpriteInfo{path, size, whole ? ParsePlainColor(text, size) : std::nullopt};
    return {};
}

std::string SpriteCatalog::Load(const std::string& artFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With `ec` passed in, a path that cannot be examined reads as not a folder instead of
    // throwing.
    if (!fs::is_directory(artFolder, ec)) return fmt::format("the art folder {} is missing", artFolder);
    // Names are cut from the listing's paths as text, which all begin with the folder: resolving or
    // even splitting each path cost more than reading the files.
    const std::string base = (fs::path(artFolder) / "").native();
    std::vector<std::string> files; // below the folder, ".svg" included
    for (const auto& entry : fs::recursive_directory_iterator(artFolder, ec)) {
        const std::string& path = entry.path().native();
        const size_t nameStart = path.rfind('/') + 1;
        // The length test drops a file named just ".svg", which would have no name left.
        if (!entry.is_regular_file() || path.rfind(base, 0) != 0 || path.size() - nameStart <= 4 ||
            path.compare(path.size() - 4, 4, ".svg") != 0)
            continue;
        files.push_back(path.substr(base.size()));
    }
    // The same names whatever order the disk lists them in; folder by folder, as paths compare.
    const auto key = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
    // The slash ranks below every other character, so "ui/x.svg" comes before "ui-old/x.svg"
    // although '-' precedes '/' in ASCII.
    std::sort(files.begin(), files.end(), [&](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return key(x) < key(y); });
    });
    for (const std::string& file : files) {
        std::string name = file.substr(0, file.size() - 4);
        if (std::string problem = Add(name, base + file); !problem.empty()) return problem;
        // An icon is also found by its last part alone: "icons/gear.svg" is both "icons/gear" and
        // "gear". Where two files claim one short name the later in the sort wins, which is why
        // the order must not depend on the disk.
        if (name.rfind("icons/", 0) == 0) _sprites[name.substr(name.rfind('/') + 1)] = _sprites[name];
    }
    return {};
}

// The pointer leads into the table itself, not to a copy; nullptr for an unknown name.
const SpriteInfo* SpriteCatalog::Find(std::string_view name) const {
    const auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

} // namespace lb
