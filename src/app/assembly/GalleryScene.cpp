/*
 * Fills a scene with sample content in two independent halves, a world of sprites, masks and
 * effects and a set of screen canvases with widgets. Nodes are created and configured once, in
 * straight-line code. What changes afterwards comes from GalleryMotion, which feeds the sweep's
 * material float and replays the burst, and from listeners on the buttons and the text field.
 * Motion and listeners hold node handles rather than pointers and resolve them at each use, so a
 * node that has gone is skipped.
 */
#include "app/assembly/GalleryScene.h"

#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

#include <fmt/format.h>

#include <memory>

namespace lb {
namespace {

const Color Ink = Color::FromRgba8(40, 30, 20);
const Color Cream = Color::FromRgba8(253, 243, 220);
const Color Sky = Color::FromRgba8(118, 186, 238);

// A sweep of diagonal bands whose position is the material float "_TimeTransition" (-1 .. 1).
class SweepDrawable : public Drawable {
public:
    // The six bands start 0.45 apart, shift together by (t + 1) * 1.2 and wrap at the panel width
    // of 2.4. At t = -1 the shift is 0 and at t = 1 it is the full 2.4, which wraps back to the
    // same picture, so the jump from 1 to -1 doesn't show. A t below -1 could make the remainder
    // negative and put a band left of the panel.
    void Draw(DrawContext& context) override {
        const float t = GetMaterial().GetFloat("_TimeTransition");
        const Vec2 half{1.2f, 0.45f};
        context.renderer.FillQuad(context.NodeQuad(GetNode(), -half, half),
                                  context.Tint(Color{0.1f, 0.1f, 0.2f, 0.85f}));
        for (int i = 0; i < 6; ++i) {
            const float x = -half.x + std::fmod(i * 0.45f + (t + 1.0f) * 1.2f, 2.0f * half.x);
            // A band near the right end is cut at the panel edge: band 5 at t = -1 starts at x =
            // 1.05 and would reach 1.23, so it stops at 1.2.
            const Vec2 lo{x, -half.y}, hi{std::min(x + 0.18f, half.x), half.y};
            context.renderer.FillQuad(
                context.NodeQuad(GetNode(), lo, hi),
                context.Tint(Color::Lerp(Color{1, 0.8f, 0.2f, 1}, Color{1, 0.3f, 0.5f, 1}, i / 5.0f)));
        }
    }
};

// Drives the moving parts: the sweep's material float and the burst, which starts again when it stops.
class GalleryMotion : public Component {
public:
    GalleryMotion(NodeHandle sweep, NodeHandle burst) : _sweep(sweep), _burst(burst) {}

protected:
    // Subscribes to Stopped before the first Play, so that the end of the first run is already
    // heard. Each stop then calls Play again, which keeps the burst looping without any work in
    // Update.
    void Start() override {
        if (Node* n = GetScene().Get(_burst)) {
            auto* burst = n->GetComponent<ParticleBurst>();
            // The listener can run much later than Start, so it looks the node up again instead of
            // keeping the pointer found here.
            burst->Stopped().Add([handle = _burst, &scene = GetScene()] {
                if (Node* b = scene.Get(handle)) b->GetComponent<ParticleBurst>()->Play();
            });
            burst->Play();
        }
    }
    void Update() override {
        // Halving the time and wrapping at 2 gives one pass from -1 to 1 every 4 units of
        // UnscaledNow; at 3 it is 1.5 - 1 = 0.5. The wrap is done in double and only the small
        // result becomes a float, so the motion stays smooth when the clock value grows large.
        const float t = static_cast<float>(std::fmod(GetTime().UnscaledNow() * 0.5, 2.0)) - 1.0f;
        if (Node* n = GetScene().Get(_sweep))
            n->GetComponent<SweepDrawable>()->GetMaterial().SetFloat("_TimeTransition", t);
    }

private:
    NodeHandle _sweep;
    NodeHandle _burst;
};

// Returns the component so that a caller can chain the settings that differ, such as size or
// alpha. The position is local to the parent, while the sorting order decides what covers what,
// whatever the creation order.
SpriteRenderer& AddSprite(Scene& scene, Node* parent, const char* name, const char* sprite, Vec2 position,
                          int order) {
    Node& node = scene.CreateNode(name, parent);
    node.SetLocalPosition(position);
    auto& s = node.AddComponent<SpriteRenderer>();
    s.SetSprite(sprite);
    s.SetSortingOrder(order);
    return s;
}

// The anchor is the parent's top left corner and the pivot is the middle of the left edge, so y in
// `position` is the centre line of the text. A caption at -335 covers -315 to -355, just above the
// bars that start at -370.
Label& Caption(Node& parent, const char* text, Vec2 position, float width = 480.0f) {
    return CreateLabel(
        parent,
        {{"Caption", {0, 1}, {0, 1}, {0, 0.5f}, {width, 40}, position}, text, 28, Ink, TextAlign::Left});
}

// The sorting orders form one ladder, so check the neighbours before changing a value: ground
// -100, castle 0, ghost 4, tree 5, knights 10, banner group 20, mask window 25, its coins 30 to
// 32, sweep 40, health canvas 50, sparks 60.
void BuildWorld(Scene& scene) {
    Node& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.SetPosition({0.0f, 2.6f});
    auto& camera = cameraNode.AddComponent<Camera>();
    camera.SetOrthographicSize(5.0f);
    camera.SetBackgroundColor(Sky);

    Node& world = scene.CreateNode("World");
    Node& ground = scene.CreateNode("Ground", &world);
    ground.SetPosition({0.0f, -2.1f});
    auto& grass = ground.AddComponent<SpriteRenderer>();
    grass.SetSprite("gallery/panel");
    grass.SetSize({7.0f, 1.6f});
    grass.SetColor(Color::FromRgba8(120, 200, 90));
    grass.SetSortingOrder(-100);

    AddSprite(scene, &world, "Castle", "gallery/castle", {-1.9f, -0.35f}, 0).SetSize({2.0f, 2.2f});
    // Sorting: the knight (order 10) stands in front of the tree (order 5) although it was made first.
    AddSprite(scene, &world, "Knight", "gallery/knight", {0.1f, -0.6f}, 10);
    AddSprite(scene, &world, "Tree", "gallery/tree", {0.55f, -0.3f}, 5);
    // Flip by negative scale, a tint and half alpha.
    Node& flipped =
        AddSprite(scene, &world, "Knight Flipped Red", "gallery/knight", {1.9f, -0.6f}, 10).GetNode();
    flipped.SetLocalScale({-1.0f, 1.0f});
    flipped.GetComponent<SpriteRenderer>()->SetColor(Color::FromRgba8(255, 130, 130));
    // Order 4 is one below the tree's 5, so where the two overlap the tree covers the ghost.
    AddSprite(scene, &world, "Ghost", "gallery/knight", {1.2f, -0.4f}, 4).SetAlpha(0.45f);

    // A sorting group: the castle flag is drawn with its group, above everything of order <= 20.
    Node& group = scene.CreateNode("Banner Group", &world);
    group.SetPosition({-1.9f, 1.2f});
    group.AddComponent<SortingGroup>().SetSortingOrder(20);
    AddSprite(scene, &group, "Banner", "gallery/panel", {0, 0}, 0).SetSize({1.3f, 0.5f});
    // Within the group, orders 0 and 1 only put the coin over the banner; the group's own 20
    // places both against the rest of the world.
    AddSprite(scene, &group, "Banner Coin", "icons/Coin", {0, 0}, 1).SetSize({0.36f, 0.36f});

    // A rectangular mask: a window in the ground through which only the middle of three coins shows.
    Node& window = scene.CreateNode("Mask Window", &world);
    window.SetPosition({-0.1f, -1.85f});
    // The mask is 2.4 wide, exactly the three coins of 0.8 side by side, but only 0.5 high, so the
    // coins lose their tops and bottoms and not their outer sides.
    window.AddComponent<SpriteMask>().SetSize({2.4f, 0.5f});
    AddSprite(scene, &window, "Window", "gallery/panel", {0, 0}, 25).SetSize({2.5f, 0.6f});
    for (int i = 0; i < 3; ++i)
        AddSprite(scene, &window, "Masked Coin", "icons/Coin", {-0.8f + 0.8f * i, 0.0f}, 30 + i)
            .SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    // The range takes in the coins' orders 30 to 32 and leaves out the window panel at 25. More
    // coins would need a higher upper end once their orders pass 40.
    window.GetComponent<SpriteMask>()->SetRange(29, 40);
    for (int i = 0; i < 3; ++i)
        window.Children()[1 + i]->GetComponent<SpriteRenderer>()->SetSize({0.8f, 0.8f});

    // A world-space canvas: the knight's health bar.
    Canvas& bar = CreateCanvas(scene, "Health Canvas", CanvasMode::WorldSpace, 50, &world);
    bar.GetNode().SetPosition({0.1f, 0.45f});
    bar.GetNode().GetComponent<RectTransform>()->SetSize({1.2f, 0.16f});
    CreateImage(bar.GetNode(), {RectDef::Fill("Back"), "", Color::FromRgba8(40, 20, 20)});
    // This canvas is measured in world units, hence a margin of 0.02 on a bar 0.16 high, where the
    // bars on the screen canvas use 4 on a height of 36.
    CreateImage(bar.GetNode(), {RectDef::Fill("Fill", 0.02f), "", Color::FromRgba8(90, 220, 80), 0.7f});

    // A custom drawable reading its material float, and a particle burst.
    Node& sweep = scene.CreateNode("Sweep", &world);
    sweep.SetPosition({1.4f, 1.1f});
    sweep.AddComponent<SweepDrawable>().SetSortingOrder(40);
    Node& burstNode = scene.CreateNode("Sparks", &world);
    burstNode.SetPosition({2.05f, -1.8f});
    ParticleBurstDef sparks;
    sparks.count = 24;
    sparks.sprite = "gallery/spark";
    sparks.startColor = Color::FromRgba8(255, 230, 120);
    // The end colour has alpha 0, so the sparks fade out instead of vanishing at full strength.
    sparks.endColor = Color::FromRgba8(255, 120, 40, 0);
    sparks.gravity = {0.0f, -2.0f};
    burstNode.AddComponent<ParticleBurst>(sparks).SetSortingOrder(60);

    // Made last because it needs the handles of both nodes it drives.
    Node& motion = scene.CreateNode("Gallery Motion");
    motion.AddComponent<GalleryMotion>(sweep.Handle(), burstNode.Handle());
}

// Almost everything hangs on one panel at fixed offsets from its top edge, with y running down as
// negative numbers. Nothing flows, so making a section taller means moving each one below it by
// hand. The lower part has two columns of width 440, at x = 50 and x = 530, which leaves a gap of
// 40.
void BuildInterface(Scene& scene) {
    Node& ui = CreateCanvas(scene, "Canvas").GetNode();

    Node& panel =
        CreateImage(ui, {{"Panel", {0, 1}, {1, 1}, {0.5f, 1}, {-60, 1060}, {0, -30}}, "gallery/panel", Cream})
            .GetNode();
    CreateLabel(panel,
                {{"Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, 90}, {0, -24}}, "Interface gallery", 64, Ink});

    // Rich text.
    Caption(panel, "Rich text", {50, -150});
    CreateLabel(panel, {{"Rich Icons", {0, 1}, {1, 1}, {0, 1}, {-100, 60}, {50, -175}},
                        "<sprite name=\"Coin\">1.5K  <sprite name=\"Gem\">250  <sprite name=\"Meat\">12  "
                        "<sprite name=\"Ads\"><sprite name=\"Rewind\"> 01:30",
                        44,
                        Ink,
                        TextAlign::Left});
    CreateLabel(panel, {{"Rich Colour", {0, 1}, {1, 1}, {0, 1}, {-100, 60}, {50, -240}},
                        "+10% <color=#52CF3D>(+15%)</color> All Unit Damage <voffset=0.3em>up</voffset> "
                        "<color=#D83A3A>red</color>",
                        40,
                        Ink,
                        TextAlign::Left});

    // Fill amounts.
    Caption(panel, "Image fill 0.25 / 0.5 / 1", {50, -335});
    const float fills[3] = {0.25f, 0.5f, 1.0f};
    // With a step of 320 the bars start at x = 50, 370 and 690, the same columns as the three
    // buttons below.
    for (int i = 0; i < 3; ++i) {
        Node& slot =
            CreateImage(
                panel,
                {{fmt::format("Bar {}", i), {0, 1}, {0, 1}, {0, 1}, {300, 36}, {50 + 320.0f * i, -370}},
                 "",
                 Color::FromRgba8(90, 70, 50)})
                .GetNode();
        // The margin of 4 leaves an area of 292 by 28 inside the slot, and the fill amount is a
        // share of that area, so 0.25 shows 73 of the 292.
        CreateImage(slot, {RectDef::Fill("Fill", 4), "", Color::FromRgba8(247, 185, 40), fills[i]});
    }

    // Buttons: one counts its taps, one is switched off, one shows and hides a node.
    Caption(panel, "Buttons", {50, -450});
    Button& counter = CreateButton(panel, {{{"Tap Button", {0, 1}, {0, 1}, {0, 1}, {300, 110}, {50, -485}},
                                            "gallery/button",
                                            Color::FromRgba8(120, 220, 110)},
                                           {{}, "Tap me", 40, Ink}});
    Button& off = CreateButton(panel, {{{"Off Button", {0, 1}, {0, 1}, {0, 1}, {300, 110}, {370, -485}},
                                        "gallery/button",
                                        Color::FromRgba8(170, 170, 170)},
                                       {{}, "Disabled", 40, Color::FromRgba8(90, 90, 90)}});
    off.SetInteractable(false);
    Button& toggle = CreateButton(panel, {{{"Toggle Button", {0, 1}, {0, 1}, {0, 1}, {300, 110}, {690, -485}},
                                           "gallery/button",
                                           Color::FromRgba8(110, 170, 240)},
                                          {{}, "Hide badge", 40, Ink}});
    Label& taps = Caption(panel, "Taps: 0", {50, -625});
    // Events call a copy of each listener, so the count is shared rather than kept in the lambda.
    counter.OnClick().Add([&scene, handle = taps.GetNode().Handle(), count = std::make_shared<int>(0)] {
        // The count goes up before it is printed, so the first tap shows 1. It goes up only while
        // the label exists.
        if (Node* n = scene.Get(handle)) n->GetComponent<Label>()->SetText(fmt::format("Taps: {}", ++*count));
    });

    // Scroll view and text field.
    Caption(panel, "Scroll view", {50, -685});
    ScrollView& scroll = CreateScrollView(
        panel,
        {{{"Scroll", {0, 1}, {0, 1}, {0, 1}, {440, 300}, {50, -715}}, "", Color::FromRgba8(235, 220, 190)},
         {440, 12 * 70.0f}});
    for (int i = 0; i < 12; ++i) {
        Node& row =
            CreateImage(
                *scroll.Content(),
                {{fmt::format("Row {}", i), {0, 1}, {1, 1}, {0.5f, 1}, {-20, 60}, {0, -10 - 70.0f * i}},
                 "",
                 i % 2 ? Color::FromRgba8(250, 240, 215) : Color::FromRgba8(242, 226, 194)})
                .GetNode();
        // Node names count from 0 and the visible text from 1, so the node "Row 0" reads "Row 1".
        CreateLabel(row, {RectDef::Fill("Text", 12), fmt::format("<sprite name=\"Gem\"> Row {}", i + 1), 32,
                          Ink, TextAlign::Left});
    }
    scroll.SetVerticalNormalizedPosition(0.8f);

    Caption(panel, "Text field", {530, -685});
    InputField& field = CreateInputField(
        panel, {{{"Field", {0, 1}, {0, 1}, {0, 1}, {440, 90}, {530, -715}}, "", Color::White()},
                "Type a command..."});
    // Only the submit listener changes the echo label, so it still reads "Submitted: -" beside
    // this prefilled text.
    field.SetTextWithoutNotify("addingcoin 100");
    Label& echo = CreateLabel(
        panel,
        {{"Echo", {0, 1}, {0, 1}, {0, 1}, {440, 90}, {530, -815}}, "Submitted: -", 30, Ink, TextAlign::Left});
    field.OnSubmit().Add([&scene, handle = echo.GetNode().Handle()](std::string text) {
        if (Node* n = scene.Get(handle)) n->GetComponent<Label>()->SetText("Submitted: " + text);
    });

    // A canvas group at half alpha.
    Node& faded = CreateImage(panel, {{"Faded Group", {0, 1}, {0, 1}, {0, 1}, {440, 90}, {530, -920}},
                                      "gallery/button",
                                      Color::FromRgba8(216, 52, 58)})
                      .GetNode();
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    CreateLabel(faded, {RectDef::Fill("Text"), "Canvas group 50%", 34, Color::White()});

    // A second canvas with a higher sorting order draws over the first.
    Node& top = CreateCanvas(scene, "Top Canvas", CanvasMode::ScreenSpace, 10).GetNode();
    Node& badge = CreateImage(top, {{"Badge", {1, 1}, {1, 1}, {1, 1}, {260, 110}, {-10, -20}},
                                    "gallery/button",
                                    Color::FromRgba8(255, 205, 60)})
                      .GetNode();
    CreateLabel(badge, {RectDef::Fill("Text", 6), "<sprite name=\"Coin\"> order 10", 34, Ink});
    toggle.OnClick().Add(
        [&scene, badgeHandle = badge.Handle(), labelHandle = toggle.GetNode().Find("Text")->Handle()] {
            Node* b = scene.Get(badgeHandle);
            Node* l = scene.Get(labelHandle);
            // Stops unless both nodes exist, so that the badge never changes without its button
            // text.
            if (!b || !l) return;
            b->SetActive(!b->ActiveSelf());
            // ActiveSelf is read after the switch and so gives the new state; the text names what
            // the next tap will do.
            l->GetComponent<Label>()->SetText(b->ActiveSelf() ? "Hide badge" : "Show badge");
        });
}

} // namespace

void BuildGalleryScene(Scene& scene) {
    BuildWorld(scene);
    BuildInterface(scene);
}

} // namespace lb
