/*
 * Builds the settings page from three kinds of row: volume, switch and choice. Each row builder
 * creates its nodes on the card at a given height and returns a small struct of handles, which
 * BuildSettingsPage stores in the definition for SettingsPanel. The component sits on a holder
 * that stays active, while the page inside it starts hidden.
 */
#include "app/layouts/SettingsLayout.h"

#include "app/layouts/LayoutKit.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/SettingsPanel.h"

#include <string>

namespace lb {
namespace {

using namespace layout;

constexpr float RowWidth = 820;

VolumeRow BuildVolumeRow(Node& card, const std::string& field, const char* caption, float y) {
    VolumeRow row;
    Node& r = CreateRect(card, Centre(field, {RowWidth, 190}, {0, y}));
    Text(r, At("Caption", {0, 1}, {560, 64}, {280, -32}), caption, 50, Ink, TextAlign::Left);
    row.text = Text(r, At("_text", {1, 1}, {200, 64}, {-100, -32}), "100%", 50, Ink, TextAlign::Right)
                   .GetNode()
                   .Handle();
    auto step = [&](const char* name, float x, const char* sign) {
        DipButton b = MakeDipButton(r, At(name, {0.5f, 0}, {120, 120}, {x, 60}), "battleui/button_square",
                                    "battleui/inner_square", {96, 84}, Blue);
        Text(*b.face, RectDef::Fill("Text"), sign, 72);
        return b.node->Handle();
    };
    // The steps stand at either side of the level bar: 120 wide at -340 and 340, they reach
    // inwards to -280 and 280, and the 520 wide trough ends at -260 and 260.
    row.down = step("_down", -340, "\u2212");
    row.up = step("_up", 340, "+");
    Image& trough = Picture(r, At("Level", {0.5f, 0}, {520, 56}, {0, 60}), "battleui/bar_back");
    row.fill = Picture(trough.GetNode(), RectDef::Fill("_fill"), "battleui/bar_fill").GetNode().Handle();
    return row;
}

// The language's switch is wider: it shows the language's own name.
SwitchRow BuildSwitchRow(Node& card, const std::string& field, const char* caption, float y,
                         float pillWidth = 220) {
    SwitchRow row;
    Node& r = CreateRect(card, Centre(field, {RowWidth, 120}, {0, y}));
    // The caption gets what the pill leaves, less a gap of 40: 820 - 220 - 40 = 560, or 380 beside
    // the language's pill of 400. It wraps because a long caption may not fit that width on one
    // line.
    const float captionWidth = RowWidth - pillWidth - 40;
    Text(r, At("Caption", {0, 0.5f}, {captionWidth, 64}, {captionWidth / 2, 0}), caption, 44, Ink,
         TextAlign::Left)
        .SetWrap(true);
    Image& pill = Picture(r, At("_switch", {1, 0.5f}, {pillWidth, 96}, {-pillWidth / 2, 0}),
                          "battleui/pill_button", Color::White(), true);
    pill.GetNode().AddComponent<Button>();
    row.button = pill.GetNode().Handle();
    row.text = Text(pill.GetNode(), RectDef::Fill("_text"), "OFF", 50).GetNode().Handle();
    return row;
}

ChoiceRow BuildChoiceRow(Node& card, const std::string& field, const char* caption, float y) {
    ChoiceRow row;
    Node& r = CreateRect(card, Centre(field, {RowWidth, 120}, {0, y}));
    Text(r, At("Caption", {0, 0.5f}, {400, 64}, {200, 0}), caption, 44, Ink, TextAlign::Left);
    auto step = [&](const char* name, float x, const char* sign) {
        DipButton b = MakeDipButton(r, At(name, {1, 0.5f}, {104, 104}, {x, 0}), "battleui/button_square",
                                    "battleui/inner_square", {84, 72}, Blue);
        Text(*b.face, RectDef::Fill("Text"), sign, 64);
        return b.node->Handle();
    };
    // Measured from the row's right edge, the down step covers -410 to -306, the figure -300 to
    // -110 and the up step -104 to 0. The caption ends at -420, so widening one of these means
    // moving its neighbours.
    row.down = step("_down", -358, "\u2212");
    row.up = step("_up", -52, "+");
    row.text = Text(r, At("_text", {1, 0.5f}, {190, 64}, {-205, 0}), "", 48, Ink).GetNode().Handle();
    return row;
}

} // namespace

NodeHandle BuildSettingsPage(Node& parent) {
    Node& holder = CreateRect(parent, RectDef::Fill("SettingsUI"));
    Node& page = PopupDimmer(holder, "_panel");
    Node& card =
        Picture(page, Centre("Panel", {960, 1880}), "battleui/dialog", Color::White(), true).GetNode();
    Text(card, Centre("Title", {760, 120}, {0, 815}), "Settings", 96, Ink);

    SettingsPanelDef d;
    d._panel = page.Handle();
    // Heights are centres on the 1880 high card. Volume rows are 190 high and 210 apart; the rows
    // from "_mute" down are 120 high and 120 apart, so they touch. The last one ends at -705 and
    // Back begins at -725, so a further row needs the others moved.
    d._masterVolume = BuildVolumeRow(card, "_masterVolume", "Master volume", 650);
    d._musicVolume = BuildVolumeRow(card, "_musicVolume", "Music", 440);
    d._soundVolume = BuildVolumeRow(card, "_soundVolume", "Sound", 230);
    d._mute = BuildSwitchRow(card, "_mute", "Mute", 75);
    d._muteWhenUnfocused = BuildSwitchRow(card, "_muteWhenUnfocused", "Mute in the background", -45);
    d._fullscreen = BuildSwitchRow(card, "_fullscreen", "Fullscreen (F11)", -165);
    d._language = BuildSwitchRow(card, "_language", "Language", -285, 400);
    d._reducedMotion = BuildSwitchRow(card, "_reducedMotion", "Reduce motion", -405);
    d._interfaceScale = BuildChoiceRow(card, "_interfaceScale", "Text size", -525);
    d._frameCap = BuildChoiceRow(card, "_frameCap", "Frame rate cap", -645);
    d._backBtn = WideButton(card, Centre("_backBtn", {520, 150}, {0, -800}), Blue, "Back", 60).node->Handle();
    WithFocusFirst(card.GetScene(), d._backBtn);
    page.SetActive(false);
    holder.AddComponent<SettingsPanel>(d);
    return holder.Handle();
}

} // namespace lb
