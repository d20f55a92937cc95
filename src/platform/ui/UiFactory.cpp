/*
 * Builds interface widgets as nodes under a parent. CreateRect makes a node with its rect
 * transform, CreateImage and CreateLabel add their component to such a node, and the button,
 * scroll view and input field start from an image and hang their children below it. Canvases are
 * made directly in the scene.
 */
#include "platform/ui/UiFactory.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace lb {

Canvas& CreateCanvas(Scene& scene, std::string name, CanvasMode mode, int sortingOrder, Node* parent) {
    Node& node = scene.CreateNode(std::move(name), parent);
    node.AddComponent<RectTransform>();
    Canvas& canvas = node.AddComponent<Canvas>(mode);
    canvas.SetSortingOrder(sortingOrder);
    if (mode == CanvasMode::ScreenSpace) canvas.LayoutTree();
    return canvas;
}

Node& CreateRect(Node& parent, const RectDef& def) {
    Node& node = parent.GetScene().CreateNode(def.name, &parent);
    auto& rt = node.AddComponent<RectTransform>();
    // The setters place the node against the parent's size at this moment; when that size changes
    // later, the node needs a new Layout.
    rt.SetAnchors(def.anchorMin, def.anchorMax);
    rt.SetPivot(def.pivot);
    rt.SetSizeDelta(def.size);
    rt.SetAnchoredPosition(def.position);
    return node;
}

Image& CreateImage(Node& parent, const ImageDef& def) {
    Node& node = CreateRect(parent, def.rect);
    auto& image = node.AddComponent<Image>();
    image.SetSprite(def.sprite);
    image.SetColor(def.color);
    image.SetFillAmount(def.fill);
    image.SetRaycastTarget(def.raycastTarget);
    return image;
}

Label& CreateLabel(Node& parent, const LabelDef& def) {
    Node& node = CreateRect(parent, def.rect);
    auto& label = node.AddComponent<Label>();
    label.SetText(def.text);
    label.SetFontSize(def.fontSize);
    label.SetColor(def.color);
    label.SetAlignment(def.align, def.verticalAlign);
    label.SetWrap(def.wrap);
    label.SetFace(def.face);
    return label;
}

Button& CreateButton(Node& parent, const ButtonDef& def) {
    Image& image = CreateImage(parent, def.image);
    Node& node = image.GetNode();
    auto& button = node.AddComponent<Button>();
    if (!def.label.text.empty()) {
        LabelDef caption = def.label;
        // The name decides: a caption rectangle without one is replaced, whatever else it sets. An
        // inset of 8 on a 200 x 100 face leaves 184 x 84.
        if (caption.rect.name.empty()) caption.rect = RectDef::Fill("Text", 8.0f);
        CreateLabel(node, caption);
    }
    return button;
}

ScrollView& CreateScrollView(Node& parent, const ScrollViewDef& def) {
    Image& view = CreateImage(parent, def.viewport);
    Node& node = view.GetNode();
    node.AddComponent<RectMask>();
    auto& scroll = node.AddComponent<ScrollView>();
    scroll.SetDirections(def.horizontal, def.vertical);
    // Anchors and pivot all sit at the top-left (y grows upward), so larger content extends to the
    // right and downward.
    Node& content = CreateRect(node, {"Content", {0, 1}, {0, 1}, {0, 1}, def.contentSize, {}});
    scroll.SetContent(content.Handle());
    scroll.SetNormalizedPosition({0.0f, 1.0f}); // start at the top-left
    return scroll;
}

InputField& CreateInputField(Node& parent, const InputFieldDef& def) {
    Image& image = CreateImage(parent, def.image);
    Node& node = image.GetNode();
    auto& field = node.AddComponent<InputField>();
    field.SetCharacterLimit(def.characterLimit);
    // Both labels fill the field with the same inset, size and alignment, so the placeholder
    // stands where the text will. The text starts empty.
    LabelDef text{RectDef::Fill("Text", 16.0f), "", def.fontSize, def.textColor, TextAlign::Left};
    LabelDef hint{RectDef::Fill("Placeholder", 16.0f), def.placeholder, def.fontSize, def.placeholderColor,
                  TextAlign::Left};
    text.face = hint.face = def.face;
    Label& textLabel = CreateLabel(node, text);
    Label& hintLabel = CreateLabel(node, hint);
    // The field gets handles to the two labels, so both must exist by now.
    field.SetLabels(textLabel.GetNode().Handle(), hintLabel.GetNode().Handle());
    return field;
}

} // namespace lb
