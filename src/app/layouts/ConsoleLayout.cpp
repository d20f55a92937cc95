/*
 * Builds the whole console on a canvas of its own, working from the panel's top edge downwards
 * with a running `top` that each row advances by its height and a gap. The handles of the nodes
 * are collected in one CheatingConsoleDef as they are created, and that definition is moved into a
 * CheatingConsole on the caller's node at the very end. The order of the calls therefore matters
 * twice: it sets the vertical positions, and the definition has to be complete before the
 * component receives it. The caller gets back three handles, stored separately before that move.
 */
#include "app/layouts/ConsoleLayout.h"

#include "console/CheatingConsole.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <array>
#include <string>

// Sections: palette · pieces · BuildConsole

namespace lb {
namespace {

// ---------------------------------------------------------------- palette

// A terminal in the game's night-blue: the bot's green is the accent.
constexpr Color Frame = Color::FromRgba8(169, 241, 108);
constexpr Color Body = Color::FromRgba8(12, 16, 26, 246);
constexpr Color Well = Color::FromRgba8(4, 6, 12);
constexpr Color FieldFace = Color::FromRgba8(22, 28, 42);
constexpr Color KeyTint = Color::FromRgba8(34, 42, 60);
constexpr Color Ink = Color::FromRgba8(218, 226, 236);
constexpr Color Dim = Color::FromRgba8(128, 142, 160);
constexpr Color Dark = Color::FromRgba8(10, 14, 20);

constexpr float Margin = 24.0f; // around the panel and inside it
constexpr float Hairline = 3.0f;
// Width inside both margins and both hairlines: 1080 - 48 - 6 = 1026. RowKey and the log's content
// compute from it, so it has to follow any change to how the frame is anchored or inset.
constexpr float BodyWidth = 1080.0f - 2.0f * Margin - 2.0f * Hairline;
// Under the header, whose coins and gems show what the commands did.
constexpr float PanelTop = 214.0f;
// The rows end at 1164, where the key line of 44 that starts at 1120 stops. The body is 1230 - 6 =
// 1224 high, which leaves 60 free: a taller log or another row has to fit into that or raise this
// value.
constexpr float PanelHeight = 1230.0f;
constexpr float LogHeight = 640.0f;
constexpr float LogFontSize = 26.0f; // the longest reply line fits the width in the monospaced font
constexpr float ThumbWidth = 8.0f;
constexpr float RowHeight = 92.0f;
constexpr float Gap = 14.0f;

// ---------------------------------------------------------------- pieces

RectDef FromTop(std::string name, float top, float height, float left = Margin, float right = Margin) {
    // Stretched across the parent, so the size's x is what comes off the parent's width, and the
    // position's x shifts the middle by half the difference of the margins. The title has left 24
    // and right 240: it is 1026 - 264 = 762 wide and shifted by -108, which puts its left edge at
    // 24.
    return {
        std::move(name), {0, 1}, {1, 1}, {0.5f, 1}, {-(left + right), height}, {(left - right) * 0.5f, -top}};
}

LabelDef Text(RectDef rect, std::string text, float size, Color color, TextAlign align = TextAlign::Left) {
    return {std::move(rect), std::move(text), size, color, align, TextVerticalAlign::Middle, false};
}

// Buttons share a row: `index` of `count` equal keys with gaps between.
Button& RowKey(Node& panel, const char* name, const char* caption, float top, int index, int count,
               Color face, Color ink) {
    const float inner = BodyWidth - 2.0f * Margin;
    // With three keys the inner width of 978 less two gaps of 14 gives 950, so each is about 316.7
    // wide. They start at 24, 354.7 and 685.3, and the last ends at 1002, right at the margin.
    // `count` is a divisor and must be at least 1.
    const float width = (inner - Gap * static_cast<float>(count - 1)) / static_cast<float>(count);
    const float left = Margin + static_cast<float>(index) * (width + Gap);
    ButtonDef def{{{name, {0, 1}, {0, 1}, {0, 1}, {width, RowHeight}, {left, -top}}, "", face},
                  Text(RectDef::Fill("Text", 8.0f), caption, 34.0f, ink, TextAlign::Center)};
    return CreateButton(panel, def);
}

} // namespace

// ---------------------------------------------------------------- BuildConsole

ConsoleHandles BuildConsole(Scene& scene, const ConsoleDef& def) {
    ConsoleHandles handles;
    Node& canvas = CreateCanvas(scene, "CheatingCanvas", CanvasMode::ScreenSpace, def.sortingOrder).GetNode();
    handles.Canvas = canvas.Handle();
    CheatingConsoleDef console;
    console._uiDisable = def.uiDisable;
    // Both fields receive the same list, as ConsoleDef carries only one.
    console._uiDisableCreative = def.uiDisable;
    console._toolBarInGame = def.toolBar;
    console._setupCamera = def.setupCamera;
    console.entityFactory = def.entityFactory;

    // Invisible, over the header's title plate: nothing else answers there.
    Image& open = CreateImage(
        canvas,
        {{"_openCheating", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {370, 104}, {0, -40}}, "", Color::Clear()});
    // A developer's tap zone, not a control: the keyboard's focus passes it by.
    open.GetNode().AddComponent<Button>().SetFocusable(false);
    console._openCheating = handles.OpenCheating = open.GetNode().Handle();

    // The panel: a green hairline around a dark body; it catches every tap that lands on it.
    Image& frame = CreateImage(
        canvas,
        {{"_cheatingPlaceholder", {0, 1}, {1, 1}, {0.5f, 1}, {-2 * Margin, PanelHeight}, {0, -PanelTop}},
         "",
         Frame.WithAlpha(0.55f)});
    // `outer` is the hairline picture and the node to show or hide; `panel`, its inset child, is
    // the parent of all the rows.
    Node& outer = frame.GetNode();
    console._cheatingPlaceholder = handles.CheatingPlaceholder = outer.Handle();
    Node& panel = CreateImage(outer, {RectDef::Fill("Body", Hairline), "", Body}).GetNode();

    float top = 18.0f;
    LabelDef title = Text(FromTop("Title", top, 64, Margin, 240), "> console", 40.0f, Frame);
    title.face = Typeface::Mono;
    CreateLabel(panel, title);
    // Hangs from the top right corner beside the title, whose right margin of 240 leaves room for
    // this button's 200 and its own margin of 24.
    ButtonDef close{{{"_back", {1, 1}, {1, 1}, {1, 1}, {200, 64}, {-Margin, -top}}, "", KeyTint},
                    Text(RectDef::Fill("Text", 6.0f), "Close", 32.0f, Ink, TextAlign::Center)};
    console._back = CreateButton(panel, close).GetNode().Handle();
    top += 64.0f + Gap;

    ScrollViewDef logDef;
    logDef.viewport = {FromTop("_cheatingLogPostScrollRect", top, LogHeight), "", Well};
    // The content starts exactly as large as the viewport: 978 wide, which is also what FromTop's
    // default margins leave of the body.
    logDef.contentSize = {BodyWidth - 2.0f * Margin, LogHeight};
    ScrollView& log = CreateScrollView(panel, logDef);
    LabelDef logText = Text(RectDef::Fill("_textLogPost", 16.0f), "", LogFontSize, Ink);
    logText.verticalAlign = TextVerticalAlign::Top;
    logText.wrap = true;
    logText.face = Typeface::Mono;
    console._textLogPost = CreateLabel(*log.Content(), logText).GetNode().Handle();
    console._cheatingLogPostScrollRect = log.GetNode().Handle();
    // A child of the scroll view and not of its content, so it does not travel with the text. It
    // starts at the log's full height.
    console._logScrollThumb =
        CreateImage(log.GetNode(),
                    {{"LogScrollThumb", {1, 1}, {1, 1}, {1, 1}, {ThumbWidth, LogHeight}, {-4, 0}},
                     "",
                     Frame.WithAlpha(0.6f)})
            .GetNode()
            .Handle();
    top += LogHeight + Gap;

    InputFieldDef fieldDef;
    fieldDef.image = {FromTop("_inputFieldCommand", top, RowHeight), "", FieldFace};
    fieldDef.placeholder = "type a command - showallcommand lists them";
    fieldDef.fontSize = 32.0f;
    fieldDef.textColor = Ink;
    fieldDef.placeholderColor = Dim;
    fieldDef.face = Typeface::Mono;
    console._inputFieldCommand = CreateInputField(panel, fieldDef).GetNode().Handle();
    top += RowHeight + 4.0f;
    LabelDef guide = Text(FromTop("_textGuild", top, 48, Margin + 16), "", 30.0f, Dim);
    guide.face = Typeface::Mono;
    console._textGuild = CreateLabel(panel, guide).GetNode().Handle();
    top += 48.0f + Gap;

    console._excuteCommand =
        RowKey(panel, "_excuteCommand", "Run", top, 0, 3, Frame, Dark).GetNode().Handle();
    console._fillCommand = RowKey(panel, "_fillCommand", "Fill", top, 1, 3, KeyTint, Ink).GetNode().Handle();
    console._backToPreviousCommand =
        RowKey(panel, "_backToPreviousCommand", "Recall", top, 2, 3, KeyTint, Ink).GetNode().Handle();
    top += RowHeight + Gap;
    console._spawnCoinFallBtn =
        RowKey(panel, "_spawnCoinFallBtn", "Coin fall", top, 0, 3, KeyTint, Ink).GetNode().Handle();
    console._openCardBtn =
        RowKey(panel, "_openCardBtn", "Reveal test", top, 1, 3, KeyTint, Ink).GetNode().Handle();
    console._setupCameraBtn =
        RowKey(panel, "_setupCameraBtn", "Fit camera", top, 2, 3, KeyTint, Ink).GetNode().Handle();
    top += RowHeight + Gap;
    CreateLabel(panel, Text(FromTop("Keys", top, 44), "keys  P coin  O 4 5 6 enemy  1 2 3 own  I U interface",
                            26.0f, Dim));
    // Only the panel is hidden. The open button is its sibling on the canvas and stays active, or
    // no tap could bring the panel up.
    outer.SetActive(false);

    // If the handle finds no node, the canvas is still built and returned, but no CheatingConsole
    // is added to drive it. `console` is moved from here and must not be read afterwards.
    Node* host = scene.Get(def.cheating);
    if (host) host->AddComponent<CheatingConsole>(std::move(console));
    return handles;
}

} // namespace lb
