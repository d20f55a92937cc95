#pragma once
// Building interface nodes: one definition struct per widget and a factory that makes the nodes under
// a parent. The scene owns what is made; keep NodeHandles to it.

#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RichText.h"

#include <string>

namespace lb {

class Button;
class Image;
class InputField;
class Label;
class Node;
class Scene;
class ScrollView;

struct RectDef {
    // A constructor rather than an aggregate: GCC 12 at -O3 takes the name of a nested aggregate
    // temporary for uninitialised in the cleanup path of every widget definition.
    RectDef(std::string name_ = {}, Vec2 anchorMin_ = {0.5f, 0.5f}, Vec2 anchorMax_ = {0.5f, 0.5f},
            Vec2 pivot_ = {0.5f, 0.5f}, Vec2 size_ = {100.0f, 100.0f}, Vec2 position_ = {})
        : name(std::move(name_)), anchorMin(anchorMin_), anchorMax(anchorMax_), pivot(pivot_), size(size_),
          position(position_) {}

    std::string name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 size;     // with stretched anchors: added to the stretch
    Vec2 position; // anchored position
    /// Anchors at both corners of the parent: fills it, less `inset` on each side.
    static RectDef Fill(std::string name, float inset = 0.0f) {
        return {std::move(name), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, -2 * inset}, {}};
    }
};

struct ImageDef {
    RectDef rect;
    std::string sprite; // empty: a flat colour
    Color color = Color::White();
    float fill = 1.0f;
    bool raycastTarget = true;
};

struct LabelDef {
    RectDef rect;
    std::string text;
    float fontSize = 40.0f;
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    bool wrap = false;
    Typeface face = Typeface::Sans;
};

struct ButtonDef {
    ImageDef image; // the button's face
    LabelDef label; // its caption (a "Text" child filling the face); empty text: none
};

struct ScrollViewDef {
    ImageDef viewport;          // the visible window
    Vec2 contentSize{100, 100}; // the "Content" child, pinned to the viewport's top-left
    bool horizontal = false;
    bool vertical = true;
};

struct InputFieldDef {
    ImageDef image;
    std::string placeholder = "Type here...";
    float fontSize = 40.0f;
    Color textColor = Color::Black();
    Color placeholderColor = Color{0.5f, 0.5f, 0.5f, 1.0f};
    size_t characterLimit = 0;
    Typeface face = Typeface::Sans;
};

/// A canvas root (or a canvas under `parent`).
Canvas& CreateCanvas(Scene& scene, std::string name, CanvasMode mode = CanvasMode::ScreenSpace,
                     int sortingOrder = 0, Node* parent = nullptr);
/// An empty node with a rect transform under `parent`.
Node& CreateRect(Node& parent, const RectDef& def);
Image& CreateImage(Node& parent, const ImageDef& def);
Label& CreateLabel(Node& parent, const LabelDef& def);
/// A node with an Image and a Button, and a "Text" label child.
Button& CreateButton(Node& parent, const ButtonDef& def);
/// A viewport (Image, RectMask, ScrollView) with a "Content" child to put things in.
ScrollView& CreateScrollView(Node& parent, const ScrollViewDef& def);
/// A field (Image, InputField) with "Text" and "Placeholder" label children.
InputField& CreateInputField(Node& parent, const InputFieldDef& def);

} // namespace lb
