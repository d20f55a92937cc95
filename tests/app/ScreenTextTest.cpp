// Every text on every screen, at the window sizes a phone's interface must read at, as the real font
// draws it: it fits its box, leaves the other texts and the controls it is not part of alone, and
// stands out from what lies behind it. The texts are whatever the screens built, so a longer
// translation or a new label is checked as it comes.

#include "ScreenTour.h"

#include "platform/scene/Node.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lb::test {
namespace {

constexpr float Slack = 1.0f;           // pixels: the rounding of a position or a width
constexpr double MinimumContrast = 4.5; // WCAG AA for text

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool Meets(const Box& o) const {
        const Box both = Cut(o);
        return both.Width() > Slack && both.Height() > Slack;
    }
    Box Cut(const Box& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    bool Holds(const Box& o) const {
        return o.left >= left - Slack && o.top >= top - Slack && o.right <= right + Slack &&
               o.bottom <= bottom + Slack;
    }
};

Box Of(const PixelRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
            static_cast<float>(r.y + r.h)};
}
Box InkOf(const DrawnPiece& p) {
    return {p.left, p.top, p.right, p.bottom};
}
Box ClipOf(const SeenPiece& s, const TourPicture& picture) {
    const Box all{0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    return s.piece.clip ? all.Cut(Of(*s.piece.clip)) : all;
}

bool IsText(const SeenPiece& s) {
    return !s.text.empty() && s.piece.color.a > 0.0f;
}

// A drop shadow: the same text at the same size drawn again just over it by another label. It belongs to
// the text above it, which is judged (against what lies behind both, without the shadow's help).
bool IsShadow(const std::vector<SeenPiece>& pieces, size_t i) {
    const DrawnPiece& shadow = pieces[i].piece;
    for (size_t j = i + 1; j < pieces.size(); ++j) {
        const DrawnPiece& p = pieces[j].piece;
        if (pieces[j].text == pieces[i].text && p.node != shadow.node && p.pixelSize == shadow.pixelSize &&
            std::abs(p.left - shadow.left) <= 0.15f * p.pixelSize + Slack &&
            std::abs(p.top - shadow.top) <= 0.15f * p.pixelSize + Slack)
            return true;
    }
    return false;
}

// The texts a player reads: the indices of every drawn text but the shadows.
std::vector<size_t> Texts(const TourPicture& picture) {
    std::vector<size_t> texts;
    for (size_t i = 0; i < picture.pieces.size(); ++i)
        if (IsText(picture.pieces[i]) && !IsShadow(picture.pieces, i)) texts.push_back(i);
    return texts;
}

// A picture as big as the whole screen is a backdrop; as a control it takes a tap anywhere (a reveal's
// "tap to go on"), and lies over the screen as a dimmer does, crossing nothing.
bool IsBackdrop(const SeenPiece& s, const TourPicture& picture) {
    const PixelRect& b = s.piece.box;
    return b.x <= 0 && b.y <= 0 && b.x + b.w >= picture.width && b.y + b.h >= picture.height;
}

// A text in a scrolled list whose box the list's edge cuts is scrolled, not cut: only what the
// clip holds whole is judged.
bool ShownWhole(const SeenPiece& s, const TourPicture& picture) {
    return ClipOf(s, picture).Holds(Of(s.piece.box));
}

bool BelongsTo(const SeenPiece& text, const SeenPiece& control) {
    return std::find(text.ancestors.begin(), text.ancestors.end(), control.piece.node) !=
           text.ancestors.end();
}

// How opaque a picture over a text must be to hide it (a popup's panel), and to leave it dimmed, out of
// what the player reads then (a popup's dimmer). A veil over a locked card hides nothing.
constexpr float Hides = 0.95f;
constexpr float Dims = 0.5f;

bool IsBackdrop(const SeenPiece& s, const TourPicture& picture);

// Whether a picture drawn between pieces `a` and `b` (by index) parts `area` of the earlier one from the
// later: an opaque picture over it, or a dimmer over the whole screen (what lies under a popup).
bool CoveredBetween(const TourPicture& picture, size_t a, size_t b, const Box& area) {
    for (size_t i = a + 1; i < b; ++i) {
        const SeenPiece& p = picture.pieces[i];
        if (!p.text.empty()) continue;
        const float alpha = p.piece.color.a;
        if ((alpha >= Hides && ClipOf(p, picture).Cut(Of(p.piece.box)).Holds(area)) ||
            (alpha >= Dims && IsBackdrop(p, picture)))
            return true;
    }
    return false;
}

// The pictures drawn after piece `i` that lie over some of it at Dims or more: where they lie, the text
// is veiled or dimmed (under a popup, a toast), not what the player reads then.
std::vector<Box> CoversLater(const TourPicture& picture, size_t i) {
    const Box ink = InkOf(picture.pieces[i].piece).Cut(ClipOf(picture.pieces[i], picture));
    std::vector<Box> covers;
    for (size_t j = i + 1; j < picture.pieces.size(); ++j) {
        const SeenPiece& p = picture.pieces[j];
        const Box box = ClipOf(p, picture).Cut(Of(p.piece.box));
        if (p.text.empty() && p.piece.color.a >= Dims && box.Meets(ink)) covers.push_back(box);
    }
    return covers;
}

std::string Describe(const SeenPiece& s) {
    const Box ink = InkOf(s.piece);
    return fmt::format("\"{}\" ({}, {:.0f}x{:.0f} px at {:.0f},{:.0f})", s.text, s.path, ink.Width(),
                       ink.Height(), ink.left, ink.top);
}

std::string BoxText(const PixelRect& r) {
    return fmt::format("{}x{} px at {},{}", r.w, r.h, r.x, r.y);
}

class ScreenText : public testing::TestWithParam<std::tuple<size_t, WindowSize, std::string>> {
protected:
    const TourStop& Stop() const { return TourStops()[std::get<0>(GetParam())]; }
    const TourPicture& Picture() const { return Visit(Stop(), std::get<1>(GetParam()), Language()); }
    const std::string& Language() const { return std::get<2>(GetParam()); }
};

TEST_P(ScreenText, FitsItsBoxAndCrossesNoOtherTextOrControl) {
    const TourPicture& picture = Picture();
    ASSERT_EQ(picture.error, "");
    const std::vector<SeenPiece>& pieces = picture.pieces;
    const std::vector<size_t> texts = Texts(picture);
    ASSERT_FALSE(texts.empty()) << "the stop shows no text";
    for (size_t i : texts) {
        const SeenPiece& text = pieces[i];
        if (!ShownWhole(text, picture)) continue;
        const Box ink = InkOf(text.piece), box = Of(text.piece.box);
        if (!box.Holds(ink))
            ADD_FAILURE() << "[" << Language() << "] " << Describe(text) << " is cut by its box "
                          << BoxText(text.piece.box);
        const Box shown = ink.Cut(ClipOf(text, picture));
        const Box taken = Box{std::min(ink.left, box.left), std::min(ink.top, box.top),
                              std::max(ink.right, box.right), std::max(ink.bottom, box.bottom)}
                              .Cut(ClipOf(text, picture));
        for (size_t j = 0; j < pieces.size(); ++j) {
            const SeenPiece& other = pieces[j];
            if (j == i || other.piece.node == text.piece.node) continue;
            const size_t first = std::min(i, j), last = std::max(i, j);
            const bool read = std::binary_search(texts.begin(), texts.end(), j);
            if (read && j > i && ShownWhole(other, picture)) {
                const Box both = shown.Cut(InkOf(other.piece).Cut(ClipOf(other, picture)));
                if (both.Width() > Slack && both.Height() > Slack &&
                    !CoveredBetween(picture, first, last, both))
                    ADD_FAILURE() << "[" << Language() << "] " << Describe(text) << " overlaps "
                                  << Describe(other);
            }
            // A control may not lie on a text's box either: a button over a plate hides the plate.
            if (other.isControl && other.piece.color.a > 0.1f && !IsBackdrop(other, picture) &&
                !BelongsTo(text, other)) {
                const Box both = taken.Cut(Of(other.piece.box).Cut(ClipOf(other, picture)));
                if (both.Width() > Slack && both.Height() > Slack &&
                    !CoveredBetween(picture, first, last, both))
                    ADD_FAILURE() << "[" << Language() << "] " << Describe(text) << " in its box "
                                  << BoxText(text.piece.box) << " runs into the control " << other.path
                                  << " (" << BoxText(other.piece.box) << ")";
            }
        }
    }
}

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
// WCAG relative luminance of 0..1 channels.
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

TEST_P(ScreenText, StandsOutFromWhatLiesBehindIt) {
    const TourPicture& picture = Picture();
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(picture.background.size(), static_cast<size_t>(picture.width) * picture.height);
    for (size_t i : Texts(picture)) {
        const SeenPiece& text = picture.pieces[i];
        if (!ShownWhole(text, picture)) continue;
        const std::vector<Box> covers = CoversLater(picture, i);
        const Box area = InkOf(text.piece).Cut(ClipOf(text, picture));
        const Color c = text.piece.color;
        // Each pixel behind the text's band against the text's colour laid over it; the ratio that
        // nine in ten of them reach is the text's: a stray bright speck does not fail it, a panel
        // edge under a fifth of the text does.
        std::vector<double> ratios;
        for (int y = static_cast<int>(std::ceil(area.top)); y < static_cast<int>(area.bottom); ++y)
            for (int x = static_cast<int>(std::ceil(area.left)); x < static_cast<int>(area.right); ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (std::any_of(covers.begin(), covers.end(), [&](const Box& b) {
                        return px >= b.left && px < b.right && py >= b.top && py < b.bottom;
                    }))
                    continue;
                const uint32_t p = picture.background[static_cast<size_t>(y) * picture.width + x];
                const double r = (p >> 24 & 0xff) / 255.0, g = (p >> 16 & 0xff) / 255.0,
                             b = (p >> 8 & 0xff) / 255.0;
                const double behind = Luminance(r, g, b);
                const double front = Luminance(c.r * c.a + r * (1 - c.a), c.g * c.a + g * (1 - c.a),
                                               c.b * c.a + b * (1 - c.a));
                ratios.push_back((std::max(front, behind) + 0.05) / (std::min(front, behind) + 0.05));
            }
        if (ratios.empty()) continue;
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
        const double ratio = ratios[ratios.size() / 10];
        if (ratio < MinimumContrast)
            ADD_FAILURE() << "[" << Language() << "] " << Describe(text) << " stands at a contrast of "
                          << fmt::format("{:.2f}", ratio) << ":1 against what lies behind it";
    }
}

// Words of Latin letters that every language writes so: the game's name, keys, and the two badges
// games write in English everywhere.
constexpr std::string_view LatinEverywhere[] = {"LANEKEEP", "Lanekeep", "Esc", "F11", "MAX", "NEW", "OK"};

// The languages not written in Latin letters: there a word of Latin letters on screen is a text the
// catalogue lacks.
class ScreenWords : public ScreenText {};

TEST_P(ScreenWords, SpeakTheLanguageThroughout) {
    const std::string& language = Language();
    const TourPicture& picture = Picture();
    ASSERT_EQ(picture.error, "");
    for (size_t i : Texts(picture)) {
        const SeenPiece& text = picture.pieces[i];
        // The notice quotes the system's reason and the data folder in the system's own words.
        if (text.path.ends_with("SaveFailureNotice/Card/_textNotice")) continue;
        std::string_view rest = text.text;
        while (!rest.empty()) {
            const size_t start = rest.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
            if (start == std::string_view::npos) break;
            size_t end = start;
            while (end < rest.size() && std::isalpha(static_cast<unsigned char>(rest[end])))
                ++end;
            const std::string_view word = rest.substr(start, end - start);
            const bool allowed =
                word.size() < 3 || std::find(std::begin(LatinEverywhere), std::end(LatinEverywhere), word) !=
                                       std::end(LatinEverywhere);
            if (!allowed) ADD_FAILURE() << "[" << language << "] " << Describe(text) << " is in English";
            rest.remove_prefix(end);
        }
    }
}

std::string NameOf(const testing::TestParamInfo<ScreenText::ParamType>& info) {
    const WindowSize size = std::get<1>(info.param);
    return fmt::format("{}_{}x{}{}_{}", TourStops()[std::get<0>(info.param)].name, size.width, size.height,
                       size.textScale == 100 ? "" : fmt::format("_text{}", size.textScale),
                       std::get<2>(info.param));
}

std::vector<size_t> StopIndices() {
    std::vector<size_t> all(TourStops().size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenText,
                         testing::Combine(testing::ValuesIn(StopIndices()), testing::ValuesIn(TourSizes()),
                                          testing::ValuesIn(TourLanguages())),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(OtherScripts, ScreenWords,
                         testing::Combine(testing::ValuesIn(StopIndices()), testing::ValuesIn(TourSizes()),
                                          testing::Values("ru", "ja", "zh_CN")),
                         NameOf);

} // namespace
} // namespace lb::test
