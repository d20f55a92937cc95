/*
 * Reads tagged text into runs of one style and places them as lines inside a box. ParseRichText
 * walks the text once, keeps the open colours and offsets on stacks, and emits text, sprite and
 * line break runs. LayoutRichText cuts those runs into pieces, fills lines with them, then works
 * out the offsets from the alignment and joins neighbouring pieces again. During layout the pieces
 * point into the caller's runs, while the result holds copies of the text.
 */
#include "platform/ui/RichText.h"

#include "platform/files/Catalogue.h"

#ifdef LB_UNIBREAK
#include <linebreak.h>
#endif

#include <algorithm>
#include <charconv>

namespace lb {
namespace {

#ifdef LB_UNIBREAK
constexpr char BreakAllowed = LINEBREAK_ALLOWBREAK;
#else
// Without the library the layout marks the breaks itself, with 0 and 1.
constexpr char BreakAllowed = 1;
#endif

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The open tags, as two independent stacks: closing a colour brings back the one around it and
// leaves an open offset in force.
struct Style {
    std::vector<Color> colors;
    std::vector<float> voffsets;
    std::optional<Color> Current() const {
        return colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    }
    float Voffset() const { return voffsets.empty() ? 0.0f : voffsets.back(); }
};

// Applies the tag `body` (without brackets) to the style or the runs; false when it is not a known tag.
bool ApplyTag(std::string_view body, Style& style, std::vector<RichRun>& runs) {
    if (StartsWith(body, "color=")) {
        const auto c = ParseHexColor(Unquote(body.substr(6)));
        // A colour that cannot be read refuses the whole tag, which ParseRichText then shows as
        // written.
        if (!c) return false;
        style.colors.push_back(*c);
        return true;
    }
    if (body == "/color") {
        // A closing tag with nothing open still counts as known, so it is swallowed and not shown.
        if (!style.colors.empty()) style.colors.pop_back();
        return true;
    }
    if (StartsWith(body, "voffset=")) {
        std::string_view v = Unquote(body.substr(8));
        // Doubles as the mark that the unit was found: it stays 0 without "em", and the check
        // below then refuses the tag. "0.5em" gives 0.5, while "0.5" and a bare "em" are refused,
        // as is a number followed by other characters.
        float scale = 0.0f;
        if (v.size() > 2 && v.substr(v.size() - 2) == "em") {
            v.remove_suffix(2);
            scale = 1.0f;
        }
        float value = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
        if (ec != std::errc() || end != v.data() + v.size() || scale == 0.0f) return false;
        style.voffsets.push_back(value * scale);
        return true;
    }
    if (body == "/voffset") {
        if (!style.voffsets.empty()) style.voffsets.pop_back();
        return true;
    }
    if (StartsWith(body, "sprite name=") || StartsWith(body, "sprite=")) {
        std::string_view name = Unquote(body.substr(body.find('=') + 1));
        if (name.empty()) return false;
        runs.push_back({RichRun::Kind::Sprite, std::string(name), style.Current(), style.Voffset()});
        return true;
    }
    return false;
}

void AppendText(std::vector<RichRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    const auto color = style.Current();
    const float voffset = style.Voffset();
    // Joining on to a run of the same style heals the cut that a refused tag makes, since the text
    // before it was already flushed.
    if (!runs.empty() && runs.back().kind == RichRun::Kind::Text && runs.back().color == color &&
        runs.back().voffsetEm == voffset) {
        runs.back().text += text;
        return;
    }
    runs.push_back({RichRun::Kind::Text, std::string(text), color, voffset});
}

} // namespace

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // The end check refuses a bad digit further on: "12345G" parses up to the G and stops short.
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    // Six digits get full alpha in the lowest byte: FFCE40 becomes FFCE40FF.
    if (hex.size() == 6) value = (value << 8) | 0xFFu;
    return Color::FromRgba8(static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

std::vector<RichRun> ParseRichText(std::string_view text) {
    std::vector<RichRun> runs;
    Style style;
    size_t i = 0;
    std::string pending;
    auto flush = [&] {
        AppendText(runs, pending, style);
        pending.clear();
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            flush();
            runs.push_back({RichRun::Kind::LineBreak, {}, std::nullopt, 0.0f});
            ++i;
            continue;
        }
        if (c == '<') {
            const size_t close = text.find('>', i + 1);
            // An opening bracket that is never closed falls through and is kept as plain text.
            if (close != std::string_view::npos) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                // The pending text belongs to the style before the tag, so it has to go out first.
                flush();
                Style before = style;
                if (ApplyTag(body, style, runs)) {
                    i = close + 1;
                    continue;
                }
                // A refused tag gives up only its opening bracket as text. The scan goes on right
                // behind it, so a real tag that starts inside the refused body is still found.
                style = before;
            }
        }
        // Copying byte by byte keeps UTF-8 intact: no byte of a multi-byte character can equal a
        // bracket or a line feed.
        pending += c;
        ++i;
    }
    flush();
    return runs;
}

TextLayout LayoutRichText(const std::vector<RichRun>& runs, const TextLayoutDef& def,
                          const TextMetrics& metrics, const SpriteAspect& spriteAspect) {
#ifdef LB_UNIBREAK
    // The library's tables must be set up before the first use; a local static does this once,
    // however many layouts run.
    static const bool breakingReady = [] {
        init_linebreak();
        return true;
    }();
    (void)breakingReady;
#endif
    const float size = def.fontSize;
    const float lineHeight = metrics.LineHeight(size);
    // Pieces are words (with their trailing spaces) when wrapping, whole runs otherwise.
    struct Piece {
        const RichRun* run;
        std::string text;
        float width;
    };
    // There is one line from the start, so empty text is still one line high.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> lineWidths(1, 0.0f);
    // Without the spaces that end the line: a centred or right-aligned line places its ink, not them.
    std::vector<float> lineInks(1, 0.0f);
    // `inkWidth` leaves out trailing spaces: a space that would end the line does not push the word over.
    auto place = [&](const RichRun& run, std::string text, float width, float inkWidth) {
        // The first piece of a line is placed however wide it is, so a word wider than the box
        // gets a line to itself and leaves no empty line before it. The small allowance absorbs
        // rounding in the summed widths.
        if (def.wrap && def.width > 0 && !lines.back().empty() &&
            lineWidths.back() + inkWidth > def.width + 0.01f) {
            lines.emplace_back();
            lineWidths.push_back(0.0f);
            lineInks.push_back(0.0f);
        }
        lines.back().push_back({&run, std::move(text), width});
        lineInks.back() = lineWidths.back() + inkWidth;
        lineWidths.back() += width;
    };
    for (const RichRun& run : runs) {
        if (run.kind == RichRun::Kind::LineBreak) {
            lines.emplace_back();
            lineWidths.push_back(0.0f);
            lineInks.push_back(0.0f);
        } else if (run.kind == RichRun::Kind::Sprite) {
            const float aspect = spriteAspect ? spriteAspect(run.text) : 1.0f;
            place(run, run.text, size * aspect, size * aspect);
        } else if (!def.wrap) {
            const float w = metrics.Width(run.text, size);
            place(run, run.text, w, w);
        } else {
            // A piece ends where Unicode's rules allow a break in the language in force: after the
            // spaces of a word, or between two ideographs, never before a closing mark.
            std::vector<char> breaks(run.text.size());
#ifdef LB_UNIBREAK
            // There is one mark per byte, and the bytes inside a character do not allow a break,
            // so a piece holds whole characters.
            set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(run.text.data()), run.text.size(),
                                std::string(CurrentLanguage().breakTag).c_str(), breaks.data());
#else
            // Marks the last space of a group: "a  b" with two spaces becomes "a  " and "b".
            for (size_t i = 0; i < run.text.size(); ++i)
                breaks[i] = run.text[i] == ' ' && (i + 1 == run.text.size() || run.text[i + 1] != ' ');
#endif
            size_t start = 0;
            while (start < run.text.size()) {
                size_t end = start;
                while (end < run.text.size() && breaks[end] != BreakAllowed)
                    ++end;
                // The marked byte belongs to the piece. The limit covers the last piece, where the
                // search ran off the end without a mark.
                end = std::min(end + 1, run.text.size());
                std::string word = run.text.substr(start, end - start);
                // A piece of spaces alone has no ink.
                const size_t ink = word.find_last_not_of(' ');
                const float w = metrics.Width(word, size);
                const float inkW = ink == std::string::npos
                                       ? 0.0f
                                       : metrics.Width(std::string_view(word).substr(0, ink + 1), size);
                place(run, std::move(word), w, inkW);
                start = end;
            }
        }
    }

    TextLayout out;
    out.lines = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size());
    for (float w : lineInks)
        out.width = std::max(out.width, w);
    float top = 0.0f;
    // Text taller than the box starts above it: three lines of 40 in a height of 100 give (100 -
    // 120) / 2 = -10.
    if (def.verticalAlign == TextVerticalAlign::Middle) top = (def.height - out.height) * 0.5f;
    if (def.verticalAlign == TextVerticalAlign::Bottom) top = def.height - out.height;
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = 0.0f;
        if (def.align == TextAlign::Center) x = (def.width - lineInks[l]) * 0.5f;
        if (def.align == TextAlign::Right) x = def.width - lineInks[l];
        // Text is drawn from the top of its line box (the font's own box holds ascent and descent);
        // an icon is centred in the line.
        const float lineTop = top + lineHeight * static_cast<float>(l);
        for (const Piece& p : lines[l]) {
            const RichRun& run = *p.run;
            const float y =
                run.kind == RichRun::Kind::Sprite ? lineTop + (lineHeight - size) * 0.5f : lineTop;
            // Offsets grow downward, so raising means subtracting: 0.5 at size 40 moves the piece
            // up by 20.
            PlacedRun placed{run.kind,
                             p.text,
                             run.color,
                             x,
                             y - run.voffsetEm * size,
                             p.width,
                             run.kind == RichRun::Kind::Sprite ? size : lineHeight};
            // Neighbouring words of one run draw as one piece.
            PlacedRun* last = out.runs.empty() ? nullptr : &out.runs.back();
            // An offset can lift a piece to the same y as the line above, so the first piece of a
            // line is never joined to what came before.
            if (run.kind == RichRun::Kind::Text && last && last->kind == RichRun::Kind::Text &&
                last->color == run.color && last->y == placed.y &&
                std::abs(last->x + last->width - x) < 0.01f && &p != &lines[l].front()) {
                last->text += p.text;
                last->width += p.width;
            } else {
                out.runs.push_back(std::move(placed));
            }
            // Advances by the full width, trailing spaces included, to keep the gap before the
            // next word.
            x += p.width;
        }
    }
    return out;
}

} // namespace lb
