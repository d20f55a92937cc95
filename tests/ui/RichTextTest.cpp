#include "platform/ui/RichText.h"

#include "platform/files/Catalogue.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace lb {
namespace {

using Kind = RichRun::Kind;
const Color Green = Color::FromRgba8(0x52, 0xCF, 0x3D);
const Color Red = Color::FromRgba8(255, 0, 0);

TEST(RichText, ParsesTheTagsIntoRuns) {
    struct Case {
        const char* text;
        std::vector<RichRun> runs;
    };
    const Case cases[] = {
        {"plain", {{Kind::Text, "plain", std::nullopt, 0}}},
        {"+10% <color=#52CF3D> (+15%)</color> Damage",
         {{Kind::Text, "+10% ", std::nullopt, 0},
          {Kind::Text, " (+15%)", Green, 0},
          {Kind::Text, " Damage", std::nullopt, 0}}},
        {"<color=#FF0000>a<color=#52CF3D>b</color>c</color>",
         {{Kind::Text, "a", Red, 0}, {Kind::Text, "b", Green, 0}, {Kind::Text, "c", Red, 0}}},
        {"<sprite name=\"Coin\">1.5K",
         {{Kind::Sprite, "Coin", std::nullopt, 0}, {Kind::Text, "1.5K", std::nullopt, 0}}},
        {"<sprite name=Ads><sprite name=\"Meat\">",
         {{Kind::Sprite, "Ads", std::nullopt, 0}, {Kind::Sprite, "Meat", std::nullopt, 0}}},
        {"<voffset=0.5em>up</voffset>down",
         {{Kind::Text, "up", std::nullopt, 0.5f}, {Kind::Text, "down", std::nullopt, 0}}},
        {"a\nb",
         {{Kind::Text, "a", std::nullopt, 0},
          {Kind::LineBreak, "", std::nullopt, 0},
          {Kind::Text, "b", std::nullopt, 0}}},
        {"<color=#A9F16C88>Bot</color>", {{Kind::Text, "Bot", Color::FromRgba8(0xA9, 0xF1, 0x6C, 0x88), 0}}},
        // Not tags: shown as written.
        {"1 < 2 <b>x</b>", {{Kind::Text, "1 < 2 <b>x</b>", std::nullopt, 0}}},
        {"<color=#12345>x", {{Kind::Text, "<color=#12345>x", std::nullopt, 0}}},
        {"<voffset=3>x", {{Kind::Text, "<voffset=3>x", std::nullopt, 0}}},
        {"x <color", {{Kind::Text, "x <color", std::nullopt, 0}}},
        {"</color>x", {{Kind::Text, "x", std::nullopt, 0}}}, // a stray closing tag closes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;
}

// Fixed metrics: every code point is half the font size wide, lines are 1.2 font sizes apart.
class Layout : public ::testing::Test {
protected:
    TextLayout Lay(std::string_view text, TextLayoutDef def) {
        return LayoutRichText(ParseRichText(text), def, metrics);
    }
    FixedTextMetrics metrics;
};

TEST_F(Layout, WrapsAtSpacesToFitTheWidth) {
    TextLayoutDef def{10, 60, 100, true, TextAlign::Left, TextVerticalAlign::Top};
    const TextLayout layout = Lay("aaaa bbbb cccccccccccccc dd", def); // 5 px a character
    ASSERT_EQ(layout.lines, 3);
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].text, "aaaa bbbb ");      // the trailing space does not push "bbbb" over
    EXPECT_EQ(layout.runs[1].text, "cccccccccccccc "); // longer than the box, alone on its line
    EXPECT_EQ(layout.runs[2].text, "dd");
    EXPECT_FLOAT_EQ(layout.runs[1].y - layout.runs[0].y, 12.0f);
    EXPECT_FLOAT_EQ(layout.height, 36.0f);
    def.wrap = false;
    EXPECT_EQ(Lay("aaaa bbbb cccccccccccccc dd", def).lines, 1);
}

TEST_F(Layout, AlignsLinesAndPlacesIconsAndOffsets) {
    struct Case {
        TextAlign align;
        float x;
    };
    for (const Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 40}, Case{TextAlign::Right, 80}}) {
        const TextLayout layout = Lay("abcd", {10, 100, 20, false, c.align, TextVerticalAlign::Top});
        EXPECT_FLOAT_EQ(layout.runs.at(0).x, c.x);
    }
    // Vertical: one 12 px line in a 20 px box.
    EXPECT_FLOAT_EQ(Lay("a", {10, 100, 20, false, TextAlign::Left, TextVerticalAlign::Bottom}).runs[0].y, 8);
    // An icon is as tall as the font and as wide as its proportions say; text follows it.
    const TextLayout icons =
        LayoutRichText(ParseRichText("<sprite name=\"Wide\">ab"),
                       {10, 100, 20, false, TextAlign::Left, TextVerticalAlign::Top}, metrics,
                       [](std::string_view name) { return name == "Wide" ? 2.0f : 1.0f; });
    ASSERT_EQ(icons.runs.size(), 2u);
    EXPECT_EQ(icons.runs[0].kind, RichRun::Kind::Sprite);
    EXPECT_FLOAT_EQ(icons.runs[0].width, 20.0f);
    EXPECT_FLOAT_EQ(icons.runs[0].height, 10.0f);
    EXPECT_FLOAT_EQ(icons.runs[1].x, 20.0f);
    // <voffset> raises its run by N font sizes.
    const TextLayout raised =
        Lay("a<voffset=0.5em>b</voffset>", {10, 100, 20, false, TextAlign::Left, TextVerticalAlign::Top});
    EXPECT_FLOAT_EQ(raised.runs[0].y - raised.runs[1].y, 5.0f);
}

TEST_F(Layout, AWrappedLineIsAlignedByItsInkNotItsTrailingSpace) {
    struct Case {
        TextAlign align;
        float x; // of both lines: "aaaa " (20 px of ink) and "bbbb"
    };
    for (const Case c : {Case{TextAlign::Center, 5}, Case{TextAlign::Right, 10}}) {
        const TextLayout layout = Lay("aaaa bbbb", {10, 30, 40, true, c.align, TextVerticalAlign::Top});
        ASSERT_EQ(layout.runs.size(), 2u);
        EXPECT_FLOAT_EQ(layout.runs[0].x, c.x);
        EXPECT_FLOAT_EQ(layout.runs[1].x, c.x);
        EXPECT_FLOAT_EQ(layout.width, 20.0f);
    }
}

// Hinting at a small size: every character a pixel wider than its size alone makes it.
class HintedMetrics : public FixedTextMetrics {
public:
    float Width(std::string_view utf8, float size) const override {
        return FixedTextMetrics::Width(utf8, size) + static_cast<float>(utf8.size());
    }
};

TEST(Label, BreaksItsLinesAsTheyAreDrawnAtTheWindowsPixelSize) {
    Label label;
    label.SetText("aaaa bbbb");
    label.SetFontSize(20);
    label.SetWrap(true);
    const HintedMetrics metrics;
    // 9 x (10 + 1) = 99 of 100 canvas units; drawn a quarter as big, 9 x (2.5 + 1) px = 126 units.
    EXPECT_EQ(label.Layout(metrics, nullptr, {100, 100}).lines, 1);
    EXPECT_EQ(label.Layout(metrics, nullptr, {100, 100}, 0.25f).lines, 2);
}

} // namespace
} // namespace lb

namespace lb {
namespace {

// Unicode's rules: Japanese and Chinese break between any two ideographs, never before a closing
// mark nor after an opening one.
TEST(LineBreaks, CjkBreaksBetweenIdeographsAndKeepsItsMarks) {
    const FixedTextMetrics metrics;
    const struct {
        std::string_view text;
        std::vector<std::string> lines;
    } cases[] = {
        // Five pixels a code point: four fit in the 20 of the box.
        {"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059",
         {"\u65e5\u672c\u8a9e\u306e", "\u6587\u7ae0\u3067\u3059"}},
        {"\u5b9d\u77f3\u3092\u5f97\u3002\u6b21", {"\u5b9d\u77f3\u3092", "\u5f97\u3002\u6b21"}},
        {"\u300c\u52dd\u5229\u300d\u3060", {"\u300c\u52dd\u5229\u300d", "\u3060"}},
        {"ab cd efgh", {"ab ", "cd ", "efgh"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const TextLayout layout = LayoutRichText(
            ParseRichText(c.text), {10, 20, 100, true, TextAlign::Left, TextVerticalAlign::Top}, metrics);
        std::vector<std::string> lines;
        for (const PlacedRun& run : layout.runs) {
            if (lines.empty() || run.x == 0.0f) lines.emplace_back();
            lines.back() += run.text;
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// A label reads its text again in a new language at its next layout, with nothing set anew.
TEST(Languages, ALabelShowsItsTextInTheLanguageInForce) {
    const FixedTextMetrics metrics;
    Label label;
    label.SetText("Back");
    auto shown = [&] {
        std::string text;
        for (const PlacedRun& run : label.Layout(metrics, nullptr, {400, 100}).runs)
            text += run.text;
        return text;
    };
    EXPECT_EQ(shown(), "Back");
    SetLanguage("de");
    EXPECT_EQ(shown(), "Zur\u00fcck");
    EXPECT_EQ(label.Text(), "Back") << "the text as set stays the English";
    SetLanguage("ja");
    EXPECT_EQ(shown(), "\u623b\u308b");
    SetLanguage("en");
    EXPECT_EQ(shown(), "Back");
}

// A German word longer than its box shrinks to fit; an English one that fits keeps its size.
TEST(Languages, ATextTooLongForItsBoxIsDrawnSmallerUntilItFits) {
    const FixedTextMetrics metrics;
    Label label;
    label.SetFontSize(10);
    label.SetText("Settings"); // 40 px at 5 a letter
    label.Layout(metrics, nullptr, {40, 20});
    EXPECT_EQ(label.LaidFontSize(), 10.0f);
    label.SetText("Einstellungen"); // 65 px
    const TextLayout& layout = label.Layout(metrics, nullptr, {40, 20});
    EXPECT_LE(layout.width, 40.0f);
    EXPECT_LT(label.LaidFontSize(), 10.0f);
    label.SetText("Einstellungseinstellungen"); // would need half the size: stops at the smallest
    label.Layout(metrics, nullptr, {40, 20});
    EXPECT_FLOAT_EQ(label.LaidFontSize(), 10.0f * Label::SmallestFit);
}

} // namespace
} // namespace lb
