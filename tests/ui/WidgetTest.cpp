/*
 * Checks how UI rectangles are placed and how pointer and text input reach buttons, scroll views
 * and a text field. The layout tests build a bare Scene and read positions back. The others work
 * on a UiScene, which holds a scene with the Input and UiSystem systems: events are queued on
 * Input and take effect when a frame is run, so a test runs a frame before it reads a result.
 * Positions are in canvas units from the bottom left, with y pointing up.
 */
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace lb {
namespace {

// ---------------------------------------------------------------- layout

TEST(RectTransform, PlacesThePivotFromTheAnchors) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, size, position;
        Vec2 centre; // expected world centre on a 1080 x 1920 canvas
        Vec2 drawn;  // expected size
    };
    // The pivot sits at the anchor point plus the position. For the top-left case the anchor is
    // (0, 1920), the pivot (10, 1900), and half the size right and down gives the centre (60,
    // 1875). Where the anchors are apart, size is added to the distance between them: 1080 - 40 =
    // 1040.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {540, 960}, {100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {60, 1875}, {100, 50}},        // top-left corner
        {{1, 0}, {1, 0}, {1, 0}, {200, 100}, {0, 0}, {980, 50}, {200, 100}},          // bottom-right corner
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {540, 960}, {1040, 1880}}, // stretched, inset 20
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}, {540, 1870}, {1080, 100}},      // a top strip
    };
    for (const Case& c : cases) {
        Scene scene;
        Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
        Node& node = CreateRect(canvas, {"r", c.anchorMin, c.anchorMax, c.pivot, c.size, c.position});
        auto& rt = *node.GetComponent<RectTransform>();
        EXPECT_NEAR(rt.WorldCenter().x, c.centre.x, 1e-3);
        EXPECT_NEAR(rt.WorldCenter().y, c.centre.y, 1e-3);
        EXPECT_EQ(rt.Size(), c.drawn);
    }
}

TEST(RectTransform, AdoptsAPositionMovedFromOutside) {
    Scene scene;
    Node& canvas = CreateCanvas(scene, "Canvas").GetNode();
    Node& parent = CreateRect(canvas, {"p", {0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100}});
    Node& child = CreateRect(parent, {"c", {1, 1}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {-50, -50}});
    auto& rt = *child.GetComponent<RectTransform>();
    // The parent spans 100 to 500 on both axes, so the child's anchor is at (500, 500), and -50
    // from there is 450.
    EXPECT_EQ(child.Position(), (Vec2{450, 450}));
    child.SetPosition({300, 320}); // a position tween moves the node itself
    // The anchored position follows from where the node now is: (300, 320) less the anchor at
    // (500, 500).
    EXPECT_EQ(rt.AnchoredPosition(), (Vec2{-200, -180}));
    // The parent grows: the child keeps its place relative to its anchor (the parent's top-right).
    parent.GetComponent<RectTransform>()->SetSize({500, 500});
    RectTransform::LayoutTree(parent);
    // The parent's top-right corner is now (600, 600); adding the adopted (-200, -180) gives (400,
    // 420).
    EXPECT_EQ(child.Position(), (Vec2{400, 420}));
}

// ---------------------------------------------------------------- pointer

struct UiScene {
    UiScene() : input(scene.AddSystem<Input>()) { scene.AddSystem<UiSystem>(); }
    Canvas& NewCanvas(int order) { return CreateCanvas(scene, "Canvas", CanvasMode::ScreenSpace, order); }
    // The pivot is the middle, so `at` is the centre: a button at (300, 300) covers x 200 to 400
    // and y 250 to 350. The listener holds a reference to clicks, so the counter has to live as
    // long as the button can be clicked.
    Button& NewButton(Node& parent, const char* name, Vec2 at, int& clicks) {
        Button& b = CreateButton(parent, {{{name, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, at}}, {}});
        b.OnClick().Add([&clicks] { ++clicks; });
        return b;
    }
    // Runs the frame too, so the counters can be read as soon as this returns.
    void Tap(Vec2 p) {
        input.PushTap(p);
        scene.RunFrame(1.0f / 60);
    }
    // Must stay declared before input: members are built in this order, and input is bound to what
    // scene.AddSystem returns.
    Scene scene;
    Input& input;
};

class Pointer : public ::testing::Test, public UiScene {};

TEST_F(Pointer, ATapReachesOnlyTheTopmostButtonOnce) {
    Node& canvas = NewCanvas(0).GetNode();
    int below = 0, above = 0;
    NewButton(canvas, "below", {300, 300}, below);
    NewButton(canvas, "above", {350, 300}, above); // made later: drawn over the first
    Tap({320, 300});                               // where both overlap
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // The upper button starts at x 250 and the lower at 200, so 210 hits the lower one alone.
    Tap({210, 300}); // only the lower one is there
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(Pointer, ACoveredButtonDoesNotFire) {
    struct Case {
        const char* what;
        std::function<void(Node& cover)> setup;
        int expected;
    };
    const Case cases[] = {
        {"an image over it", [](Node&) {}, 0},
        {"the cover hidden", [](Node& cover) { cover.SetActive(false); }, 1},
        {"the cover not a raycast target",
         [](Node& cover) { cover.GetComponent<Image>()->SetRaycastTarget(false); }, 1},
        {"the cover in a group that lets rays through",
         [](Node& cover) { cover.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }, 1},
    };
    for (const Case& c : cases) {
        // A scene of its own for each case, so that no button or cover of an earlier case can take
        // the tap.
        UiScene fresh;
        Node& canvas = fresh.NewCanvas(0).GetNode();
        int clicks = 0;
        fresh.NewButton(canvas, "button", {300, 300}, clicks);
        // Made after the button, so it lies over it; it covers the canvas up to y 600, the tap
        // point included.
        Node& cover = CreateImage(canvas, {{"cover", {0, 0}, {0, 0}, {0, 0}, {1080, 600}, {0, 0}}}).GetNode();
        c.setup(cover);
        fresh.Tap({300, 300});
        EXPECT_EQ(clicks, c.expected) << c.what;
    }
}

TEST_F(Pointer, HigherCanvasOrderIsTopmostWhateverTheSceneOrder) {
    // The canvas with the higher order is made first, so creation order alone would favour the
    // other one.
    Node& high = NewCanvas(5).GetNode();
    Node& low = NewCanvas(1).GetNode();
    int highClicks = 0, lowClicks = 0;
    NewButton(high, "high", {300, 300}, highClicks);
    NewButton(low, "low", {300, 300}, lowClicks);
    Tap({300, 300});
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST_F(Pointer, OnlyAPressAndReleaseOnTheSameEnabledButtonClick) {
    Node& canvas = NewCanvas(0).GetNode();
    int a = 0, b = 0, parentClicks = 0;
    Button& parent = NewButton(canvas, "parent", {500, 500}, parentClicks);
    parent.GetNode().GetComponent<RectTransform>()->SetSize({900, 900});
    NewButton(canvas, "a", {200, 200}, a);
    // The parent spans 50 to 950, so this button's centre is at (500, 500), in the middle of the
    // parent.
    Button& off = NewButton(parent.GetNode(), "off", {450, 450}, b);
    off.SetInteractable(false);

    input.PushPointer(PointerAction::Down, {200, 200});
    // This point is outside "a" but inside the parent button, which must not count a click either,
    // as the press began on another button.
    input.PushPointer(PointerAction::Up, {205, 900}); // released elsewhere
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(a, 0);
    Tap(UiSystem::TapPoint(off.GetNode())); // a disabled button swallows the tap, its parent gets nothing
    EXPECT_EQ(b, 0);
    EXPECT_EQ(parentClicks, 0);
    off.SetInteractable(true);
    // The button itself is enabled again, yet a group on its parent that is not interactable still
    // holds it back. Button "a" hangs on the canvas, outside that group, and so can still click
    // below.
    parent.GetNode().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap(UiSystem::TapPoint(off.GetNode()));
    EXPECT_EQ(b, 0);
    // Press in one frame, release in the next: still one click.
    input.PushPointer(PointerAction::Down, {200, 200});
    scene.RunFrame(1.0f / 60);
    input.PushPointer(PointerAction::Up, {200, 200});
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(a, 1);
}

TEST_F(Pointer, AButtonDestroyedByAClickIsNotTouchedAgain) {
    Node& canvas = NewCanvas(0).GetNode();
    int clicks = 0;
    Button& b = NewButton(canvas, "b", {300, 300}, clicks);
    // Destroys the node whose button is just firing. This listener keeps a reference to that
    // button, so it must not run again once the button is gone; the later taps check that.
    b.OnClick().Add([this, &b] { scene.Destroy(b.GetNode()); });
    input.PushTap({300, 300});
    input.PushTap({300, 300});
    scene.RunFrame(1.0f / 60);
    scene.RunFrame(1.0f / 60);
    Tap({300, 300});
    EXPECT_EQ(clicks, 1); // the second tap of that frame already finds it on its way out
}

// ---------------------------------------------------------------- scroll views

TEST_F(Pointer, AScrollViewDragsWithoutClickingAndKeepsItsPositionInRange) {
    Node& canvas = NewCanvas(0).GetNode();
    // The viewport spans 100 to 500 on both axes. Content 1400 tall in a view of 400 leaves 1000
    // units of vertical travel; position 1 is the top and 0 the bottom.
    ScrollView& scroll =
        CreateScrollView(canvas, {{{"scroll", {0, 0}, {0, 0}, {0, 0}, {400, 400}, {100, 100}}}, {400, 1400}});
    int clicks = 0;
    Button& row =
        CreateButton(*scroll.Content(), {{{"row", {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}}}, {}});
    row.OnClick().Add([&] { ++clicks; });
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4); // starts at the top

    for (const float v : {0.0f, 0.25f, 1.0f}) {
        scroll.SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(scroll.VerticalNormalizedPosition(), v, 1e-4);
    }
    // A value out of range is clamped: 7 becomes 1.
    scroll.SetVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4);

    // Drag the content up by 250 of its 1000 units of travel: a quarter of the way down.
    input.PushPointer(PointerAction::Down, {300, 450});
    // The press at y 450 lands on the row, which spans 400 to 500 while the view is at the top. So
    // the drag starts on a button and must still not click it. From 450 to 700 is 250 units, which
    // takes the position from 1 to 0.75.
    input.PushPointer(PointerAction::Move, {300, 600});
    input.PushPointer(PointerAction::Up, {300, 700});
    scene.RunFrame(1.0f / 60);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.75f, 1e-3);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.0f, 1e-4); // no horizontal travel

    // Rows outside the viewport cannot be tapped through its mask.
    scroll.SetVerticalNormalizedPosition(0.0f);
    // At the bottom the content has moved up by 1000, which puts the row at y 1400 to 1500, far
    // above the viewport's top at 500.
    Tap(UiSystem::TapPoint(row.GetNode()));
    EXPECT_EQ(clicks, 0);
    scroll.SetVerticalNormalizedPosition(1.0f);
    Tap(UiSystem::TapPoint(row.GetNode()));
    EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- text field

TEST_F(Pointer, ATextFieldEditsOnlyWhileFocused) {
    Node& canvas = NewCanvas(0).GetNode();
    InputField& field =
        CreateInputField(canvas, {{{"field", {0, 0}, {0, 0}, {0, 0}, {600, 100}, {0, 1000}}}});
    field.SetCharacterLimit(6);
    std::vector<std::string> changes, submits;
    field.OnValueChanged().Add([&](std::string t) { changes.push_back(t); });
    field.OnSubmit().Add([&](std::string t) { submits.push_back(t); });
    Node* placeholder = field.GetNode().Find("Placeholder");

    // Nothing has focus yet, so this text is dropped; it leaves no entry in changes either.
    input.PushText("ignored");
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(field.Text(), "");

    Tap({100, 1050});
    EXPECT_TRUE(field.IsFocused());
    input.PushText("hé");
    scene.RunFrame(1.0f / 60);
    EXPECT_FALSE(placeholder->ActiveSelf());
    input.PushKeyDown(Key::Backspace); // removes a whole code point
    scene.RunFrame(1.0f / 60);
    input.PushKeyUp(Key::Backspace);
    input.PushText("llo world"); // cut at six code points
    scene.RunFrame(1.0f / 60);
    // The field held "h", so five more code points fit under the limit of 6: "llo w".
    EXPECT_EQ(field.Text(), "hllo w");
    input.PushKeyDown(Key::Backspace);
    scene.RunFrame(1.0f / 60);
    input.PushKeyDown(Key::Return);
    scene.RunFrame(1.0f / 60);
    // One entry for each edit: typing, deleting the two-byte é whole, the text cut at the limit,
    // and the last Backspace. Return adds none; it submits the text and leaves the field focused.
    EXPECT_EQ(changes, (std::vector<std::string>{"hé", "h", "hllo w", "hllo "}));
    EXPECT_EQ(field.GetNode().Find("Text")->GetComponent<Label>()->Text(), "hllo ");
    EXPECT_EQ(submits, (std::vector<std::string>{"hllo "}));
    EXPECT_TRUE(field.IsFocused());

    Tap({900, 300}); // elsewhere: editing ends
    EXPECT_FALSE(field.IsFocused());
    input.PushText("x");
    scene.RunFrame(1.0f / 60);
    EXPECT_EQ(field.Text(), "hllo ");
    // Emptying the field from code brings the placeholder back but calls no listener, so changes
    // stays at four entries.
    field.SetTextWithoutNotify("");
    EXPECT_TRUE(placeholder->ActiveSelf());
    EXPECT_EQ(changes.size(), 4u);
}

} // namespace
} // namespace lb
