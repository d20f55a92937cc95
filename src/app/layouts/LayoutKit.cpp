/*
 * Builds the shared widgets of the screen layouts by composing the platform's factory calls with
 * components such as Button, ButtonAnimation and KeyCap. The larger helpers rest on the small
 * ones: WideButton fills in a MakeDipButton, PopupDimmer extends Dimmer, and IconBurst lays out
 * its icons with Picture. Nothing is kept between calls; the results are references, node pointers
 * or handles into the scene.
 */
#include "app/layouts/LayoutKit.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyCap.h"
#include "platform/ui/Label.h"
#include "presentation/ButtonAnimation.h"
#include "presentation/CoinCollectAnimation.h"
#include "presentation/PopupSound.h"

#include <fmt/format.h>

namespace lb::layout {

Label& Text(Node& parent, RectDef rect, std::string text, float size, Color color, TextAlign align) {
    return CreateLabel(parent, {std::move(rect), std::move(text), size, color, align});
}

Image& Picture(Node& parent, RectDef rect, std::string sprite, Color color, bool raycast) {
    return CreateImage(parent, {std::move(rect), std::move(sprite), color, 1.0f, raycast});
}

// The outer picture carries the Button and the inner one is only decoration, its raycast left off
// by Picture's default. The face sits 6 above the middle, so a rim of the outer sprite shows below
// it.
DipButton MakeDipButton(Node& parent, RectDef rect, const char* outerSprite, const char* innerSprite,
                        Vec2 innerSize, Tint tint, bool animate) {
    Image& outer = CreateImage(parent, {rect, outerSprite, tint.outer});
    Node& node = outer.GetNode();
    node.AddComponent<Button>();
    Image& inner = Picture(node, Centre("Inner", innerSize, {0, 6}), innerSprite, tint.inner);
    if (animate)
        node.AddComponent<ButtonAnimation>(ButtonAnimationDef{inner.GetNode().Handle(), 6.0f, -12.0f, {}});
    return {&node, &inner.GetNode()};
}

DipButton WideButton(Node& parent, RectDef rect, Tint tint, std::string caption, float fontSize) {
    // The face is 40 narrower and 56 lower than the button: a 400 x 160 button gets a 360 x 104
    // face. The caption is a child of the face, so it moves with the dip.
    DipButton b = MakeDipButton(parent, rect, "battleui/button_popup", "battleui/inner_popup",
                                {rect.size.x - 40, rect.size.y - 56}, tint);
    Text(*b.face, RectDef::Fill("Text"), std::move(caption), fontSize);
    return b;
}

Node& PictureButton(Node& parent, RectDef rect, const char* sprite, Color color) {
    Image& image = CreateImage(parent, {std::move(rect), sprite, color});
    image.GetNode().AddComponent<Button>();
    return image.GetNode();
}

Node& Dimmer(Node& parent, const char* name, Color color) {
    return CreateImage(parent, {RectDef::Fill(name), "", color, 1.0f, true}).GetNode();
}

Node& PopupDimmer(Node& parent, const char* name, Color color) {
    Node& node = Dimmer(parent, name, color);
    node.AddComponent<PopupSound>();
    return node;
}

// A node without a Button comes back unchanged, so the call can wrap a node expression either way.
Node& WithShortcut(Node& button, Shortcut shortcut) {
    if (auto* b = button.GetComponent<Button>()) b->SetShortcut(shortcut);
    return button;
}

void WithShortcut(Scene& scene, NodeHandle button, Shortcut shortcut) {
    if (Node* node = scene.Get(button)) WithShortcut(*node, shortcut);
}

void WithFocusFirst(Scene& scene, NodeHandle button) {
    if (auto* b = scene.GetComponent<Button>(button)) b->SetFocusFirst(true);
}

Node& KeyCapLabel(Node& parent, RectDef rect, NodeHandle button) {
    Node& cap =
        Picture(parent, std::move(rect), "battleui/pill", Color::FromRgba8(20, 24, 44, 230)).GetNode();
    // The cap starts blank; its text is left to the KeyCap, which gets the handle of the button to
    // name.
    Label& text = Text(cap, RectDef::Fill("Key"), "", 34, Cream);
    // A key's name as printed on the key or the pad, in every language: the typed face is never translated.
    text.SetFace(Typeface::Mono);
    text.GetNode().AddComponent<KeyCap>(button);
    return cap;
}

NodeHandle IconBurst(Scene& scene, const char* canvasName, int sortingOrder, RectDef rect, const char* sprite,
                     float iconSize, NodeHandle target) {
    Node& canvas = CreateCanvas(scene, canvasName, CanvasMode::ScreenSpace, sortingOrder).GetNode();
    Node& panel = CreateRect(canvas, std::move(rect));
    CoinCollectAnimationDef burst;
    // Icons are named by sprite and index, "Gem0" to "Gem9" for "Gem", and their handles go into
    // CoinVisual in that order.
    for (int i = 0; i < 10; ++i) {
        Image& icon = Picture(panel, Centre(fmt::format("{}{}", sprite, i), {iconSize, iconSize}), sprite,
                              Color::White().WithAlpha(0.0f));
        // Scale zero on top of zero alpha: no icon shows at rest when the panel is switched on.
        icon.GetNode().SetLocalScale({0.0f, 0.0f});
        burst.CoinVisual.push_back(icon.GetNode().Handle());
    }
    burst._coinSpawnSound = "coin_spawn";
    burst._coinCollectSound = "coin_collect";
    burst._targetEndingPosition = target;
    panel.AddComponent<CoinCollectAnimation>(std::move(burst));
    // Only the panel is switched off, not its canvas, so activating the returned handle is enough
    // to bring the burst up.
    panel.SetActive(false);
    return panel.Handle();
}

} // namespace lb::layout
