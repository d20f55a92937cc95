#pragma once
// The widgets the screen layouts share: the palette of the battle screen's art, placement helpers on the
// 1080 x 1920 canvas, labels, pictures and the dipping buttons of the game's style.

#include "platform/core/Math.h"
#include "platform/scene/DefFields.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"

#include <string>

namespace lb {
class Image;
class Label;
class Scene;
} // namespace lb

namespace lb::layout {

inline constexpr Color Ink = Color::FromRgba8(29, 36, 64);
inline constexpr Color Gold = Color::FromRgba8(242, 182, 50);
inline constexpr Color Cream = Color::FromRgba8(255, 243, 214);
inline constexpr Color Dim = Color::FromRgba8(8, 10, 26, 170);
inline constexpr Color Brown = Color::FromRgba8(110, 84, 50);

/// A button's outer and inner colours.
struct Tint {
    Color outer, inner;
};
// Deep enough that a white caption reads on the face at 4.5:1 or better.
inline constexpr Tint Orange{Color::FromRgba8(186, 84, 16), Color::FromRgba8(208, 98, 22)};
inline constexpr Tint Green{Color::FromRgba8(28, 108, 44), Color::FromRgba8(50, 150, 62)};
inline constexpr Tint Blue{Color::FromRgba8(30, 70, 160), Color::FromRgba8(52, 116, 214)};
inline constexpr Tint Red{Color::FromRgba8(190, 52, 48), Color::FromRgba8(204, 64, 56)};
inline constexpr Tint Violet{Color::FromRgba8(104, 64, 190), Color::FromRgba8(152, 112, 240)};

/// The menu's header at the top and tab bar at the bottom, which every page leaves free.
inline constexpr float HeaderHeight = 210.0f;
inline constexpr float BarHeight = 260.0f;

/// A page's content panel, 960 wide, between the header and the tab bar with a margin to each.
inline RectDef PagePanel(std::string name) {
    constexpr float top = HeaderHeight + 20, bottom = BarHeight + 30;
    return {std::move(name),           {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {960, -(top + bottom)},
            {0, (bottom - top) * 0.5f}};
}

/// Pinned to `anchor` of the parent, centred on `position` from it.
inline RectDef At(std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
    return {std::move(name), anchor, anchor, {0.5f, 0.5f}, size, position};
}
inline RectDef Centre(std::string name, Vec2 size, Vec2 position = {}) {
    return At(std::move(name), {0.5f, 0.5f}, size, position);
}

Label& Text(Node& parent, RectDef rect, std::string text, float size, Color color = Color::White(),
            TextAlign align = TextAlign::Center);
Image& Picture(Node& parent, RectDef rect, std::string sprite, Color color = Color::White(),
               bool raycast = false);

/// Names `node` after the Def field `Field` and keeps it there, so that the field is written once and
/// the scene's name of a control cannot drift from its screen's: `Keep<&PauseMenuDef::_quitBtn>(d, node)`.
/// Build the node with any name; call before anything looks it up by name.
template <auto Field, class Def> Node& Keep(Def& def, Node& node) {
    node.SetName(std::string(FieldName<Field>()));
    def.*Field = node.Handle();
    return node;
}

/// A button whose inner face dips when pressed (ButtonAnimation on the node); `face` is the inner part.
struct DipButton {
    Node* node;
    Node* face;
};
/// `animate` false leaves the ButtonAnimation to the caller (a unit card adds its overlay first).
DipButton MakeDipButton(Node& parent, RectDef rect, const char* outerSprite, const char* innerSprite,
                        Vec2 innerSize, Tint tint, bool animate = true);
/// The popups' wide button with one caption.
DipButton WideButton(Node& parent, RectDef rect, Tint tint, std::string caption, float fontSize);
/// A plain button drawn by one picture (arrows): no dip.
Node& PictureButton(Node& parent, RectDef rect, const char* sprite, Color color);
/// Full screen and a raycast target: the game below takes no taps while it shows.
Node& Dimmer(Node& parent, const char* name, Color color = Dim);
/// A popup's root: a Dimmer that sounds as the popup comes up and goes (PopupSound).
Node& PopupDimmer(Node& parent, const char* name, Color color = Dim);

/// Gives the Button on `button` its keyboard and gamepad shortcut; returns the node.
Node& WithShortcut(Node& button, Shortcut shortcut);
/// The same by handle; nothing when the node is gone or has no Button.
void WithShortcut(Scene& scene, NodeHandle button, Shortcut shortcut);
/// Marks the Button on `button` as where the keyboard's focus lands when its popup comes up.
void WithFocusFirst(Scene& scene, NodeHandle button);
/// A small dark cap at `rect` in `parent` naming the shortcut of the Button on `button` (KeyCap).
Node& KeyCapLabel(Node& parent, RectDef rect, NodeHandle button);

/// Ten `sprite` icons (`iconSize` square) that a CoinCollectAnimation springs out of `rect` and flies to
/// `target`, on a screen-space canvas of their own drawn at `sortingOrder`; built inactive.
NodeHandle IconBurst(Scene& scene, const char* canvasName, int sortingOrder, RectDef rect, const char* sprite,
                     float iconSize, NodeHandle target);

} // namespace lb::layout
