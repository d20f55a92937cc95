/*
 * Checks how keys, a pad and a stick move the focus between buttons and press them. The first
 * tests hand plain boxes and flags to the functions that decide on neighbour, reading order and
 * ring, with no scene at all. The others build a FocusScene, push events into Input and run a
 * frame, in which the UI systems turn the events into moves and clicks. Events take effect when a
 * frame runs, so a push has to be followed by one before the focus is read.
 */
#include "platform/scene/Input.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigation.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lb {
namespace {

// ---------------------------------------------------------------- the nearest box in a direction

FocusBox Box(float x, float y, float w = 100, float h = 60) {
    // x and y give the centre: Box(100, 500) reaches from 50 to 150 across and from 470 to 530
    // upwards.
    return {{x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}};
}

TEST(NearestInDirection, PicksTheBoxAPlayerExpects) {
    using D = FocusDirection;
    struct Case {
        const char* layout;
        std::vector<FocusBox> boxes; // the first is where the focus stands
        D direction;
        int expected; // index into boxes, -1: stays
    };
    // In the case of the tab that touches the row, the focus covers y 282 to 482 and the tab y 0
    // to 300, so they share a strip of 18. The button shares the full 200 and wins, although its
    // left edge at 550 lies further right than the tab's at 440.
    const Case cases[] = {
        {"a row: the neighbour, not the far end", {Box(100, 500), Box(300, 500), Box(500, 500)}, D::Right, 1},
        {"a row, leftwards from the middle", {Box(300, 500), Box(100, 500), Box(500, 500)}, D::Left, 1},
        {"nothing further that way", {Box(500, 500), Box(100, 500), Box(300, 500)}, D::Right, -1},
        {"a column: y grows upwards", {Box(300, 300), Box(300, 900), Box(300, 600)}, D::Up, 2},
        {"down a column", {Box(300, 900), Box(300, 300), Box(300, 600)}, D::Down, 2},
        {"straight above beats a nearer one off to the side",
         {Box(300, 300), Box(700, 420), Box(300, 700)},
         D::Up,
         2},
        {"a grid: down goes to the cell below, not the diagonal",
         {Box(100, 700), Box(300, 700), Box(100, 500), Box(300, 500)},
         D::Down,
         2},
        {"a wide bar below three cards: any card reaches it",
         {Box(900, 600), Box(540, 300, 1000, 80), Box(180, 600)},
         D::Down,
         1},
        {"beside but overlapping across counts as in line",
         {Box(100, 500, 100, 200), Box(400, 560), Box(250, 900)},
         D::Right,
         1},
        {"a box level with the focus is not above it", {Box(300, 500), Box(600, 500)}, D::Up, -1},
        {"a tab a little that way and below, touching the row, loses to the button level with it",
         {Box(290, 382, 480, 200), Box(540, 150, 200, 300), Box(790, 382, 480, 200)},
         D::Right,
         2},
        {"with nothing else that way, the tab is better than nothing",
         {Box(290, 382, 480, 200), Box(540, 150, 200, 300)},
         D::Right,
         1},
        {"a grid: right goes along the row, not to the nearer cell of the next row",
         {Box(100, 700), Box(150, 560), Box(400, 700)},
         D::Right,
         2},
    };
    for (const Case& c : cases) {
        // The focused box is itself in the list, so the search has to pass over it; no case
        // expects index 0.
        const std::optional<size_t> got = NearestInDirection(c.boxes, c.boxes.front(), c.direction);
        EXPECT_EQ(got ? static_cast<int>(*got) : -1, c.expected) << c.layout;
    }
}

TEST(ReadingOrder, RowsFromTheTopEachFromTheLeft) {
    // A header of two, a row of three cards slightly out of line, a bar at the bottom.
    const std::vector<FocusBox> boxes{Box(300, 300),  Box(900, 1800), Box(180, 1800),         Box(540, 1000),
                                      Box(900, 1010), Box(180, 990),  Box(540, 100, 1000, 80)};
    // The cards at heights 990, 1000 and 1010 count as one row and are read from the left: 5, 3,
    // 4. Sorting by height alone would start with 4.
    EXPECT_EQ(ReadingOrder(boxes), (std::vector<size_t>{2, 1, 5, 3, 4, 0, 6}));
}

TEST(FocusRing, ShowsAfterAKeyAndHidesAtTheNextTap) {
    struct Case {
        // The ring before the frame, a tap and a navigation key within it, and the ring expected
        // after it.
        bool before, pointer, navigation, after;
    };
    const Case cases[] = {
        {false, false, false, false}, // nothing happened
        {false, false, true, true},   // a key or button shows it
        {true, false, false, true},   // and it stays
        {true, true, false, false},   // a tap hides it
        {true, true, true, true},     // a tap and a key in one frame: the key came later or with it
        {false, true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusRingShown(c.before, c.pointer, c.navigation), c.after)
            << c.before << c.pointer << c.navigation;
}

// ---------------------------------------------------------------- the focus in a scene

struct FocusScene {
    FocusScene() : input(scene.AddSystem<Input>()) {
        scene.AddSystem<UiSystem>();
        focus = &scene.AddSystem<UiFocus>();
        canvas = &CreateCanvas(scene, "Canvas", CanvasMode::ScreenSpace, 0).GetNode();
    }
    Button& Add(const std::string& name, Vec2 at) {
        Button& b = CreateButton(*canvas, {{{name, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, at}}, {}});
        // Copies the name, because the parameter may be gone when the click comes. It also keeps
        // `this`, so the FocusScene has to stay where it was built.
        b.OnClick().Add([this, name] { ++clicks[name]; });
        return b;
    }
    // Press and release reach the same frame, so the key does not count as held and cannot start
    // repeating.
    void Key(lb::Key key) {
        input.PushKeyDown(key);
        input.PushKeyUp(key);
        scene.RunFrame(1.0f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(1.0f / 60);
    }
    // Gives an empty name when there is no focus to show, as before the first key and after a tap.
    std::string Focused() const {
        const Node* n = focus->Focused(scene);
        return n ? n->Name() : "";
    }
    // Declared before `input`, which the constructor binds to a system inside this scene.
    Scene scene;
    Input& input;
    UiFocus* focus = nullptr;
    Node* canvas = nullptr;
    // Reading a name that was never clicked yields 0, so tests can check for no clicks directly.
    std::map<std::string, int> clicks;
};

TEST(UiFocus, TheFirstKeyShowsTheRingThenKeysMoveAndPress) {
    FocusScene s;
    s.Add("left", {200, 500});
    s.Add("right", {700, 500});
    EXPECT_EQ(s.Focused(), "");
    s.Key(Key::Return); // only shows where the focus stands
    EXPECT_EQ(s.Focused(), "left");
    EXPECT_EQ(s.clicks["left"], 0);
    s.Key(Key::Right);
    EXPECT_EQ(s.Focused(), "right");
    // The pad's button presses what the focus stands on, just as Return does once the ring is
    // shown.
    s.Key(Key::PadA);
    EXPECT_EQ(s.clicks["right"], 1);
    s.input.PushTap({50, 50}); // a tap on nothing still hides the ring
    s.Frames(1);
    EXPECT_FALSE(s.focus->RingShown());
    EXPECT_EQ(s.Focused(), "");
}

TEST(UiFocus, StandsOnlyOnButtonsThatWouldTakeATap) {
    struct Case {
        const char* what;
        // Receives the scene as well as the button, since one case changes what lies around the
        // button and not the button itself.
        std::function<void(Button& middle, FocusScene& s)> setup;
        std::string afterRight; // from "left"
    };
    const Case cases[] = {
        {"all answer", [](Button&, FocusScene&) {}, "middle"},
        {"not interactable", [](Button& b, FocusScene&) { b.SetInteractable(false); }, "right"},
        {"inactive", [](Button& b, FocusScene&) { b.GetNode().SetActive(false); }, "right"},
        {"in a group that is not interactable",
         [](Button& b, FocusScene&) { b.GetNode().AddComponent<CanvasGroup>().SetInteractable(false); },
         "right"},
        {"covered by a picture",
         [](Button&, FocusScene& s) {
             // Slightly larger than the 200 by 100 button and added after it at the same place, so
             // a tap there would not get through to it.
             CreateImage(*s.canvas, {{"cover", {0, 0}, {0, 0}, {0.5f, 0.5f}, {220, 120}, {450, 500}}});
         },
         "right"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so neither the ring nor a change to the middle button carries
        // over.
        FocusScene s;
        s.Add("left", {200, 500});
        Button& middle = s.Add("middle", {450, 500});
        s.Add("right", {700, 500});
        c.setup(middle, s);
        s.Key(Key::Left); // shows the ring on the first in reading order
        ASSERT_EQ(s.Focused(), "left") << c.what;
        // If the middle button takes no tap, one press has to skip it and land on the far one.
        s.Key(Key::Right);
        EXPECT_EQ(s.Focused(), c.afterRight) << c.what;
    }
}

TEST(UiFocus, APopupTakesTheFocusAndGivesItBackWhenItCloses) {
    FocusScene s;
    s.Add("first", {200, 500});
    s.Add("second", {700, 500});
    // The first Tab shows the ring on "first", the second moves it on.
    s.Key(Key::Tab);
    s.Key(Key::Tab);
    ASSERT_EQ(s.Focused(), "second");
    Node& popup = CreateCanvas(s.scene, "Popup", CanvasMode::ScreenSpace, 10).GetNode();
    // Fills the popup's canvas, which lies above the other one, so the buttons beneath stop
    // answering taps and can no longer hold the focus.
    CreateImage(popup, {RectDef::Fill("dimmer"), "", Color::Black(), 1.0f, true});
    CreateButton(popup, {{{"rate", {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {540, 1200}}}, {}});
    Button& close =
        CreateButton(popup, {{{"close", {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {540, 900}}}, {}});
    close.SetShortcut(BackShortcut); // the safe choice, so the focus lands there
    close.OnClick().Add([&popup] { popup.SetActive(false); });
    // The focus moves when a frame runs; no key is needed for it to enter the popup.
    s.Frames(1);
    EXPECT_EQ(s.Focused(), "close");
    s.Key(Key::PadB); // the popup's way back, pressed as a tap would
    // The click has closed the popup. Another frame gives the focus time to return to the button
    // it stood on before.
    s.Frames(1);
    EXPECT_EQ(s.Focused(), "second");
}

TEST(UiFocus, AShortcutPressesItsButtonOnlyWhileItAnswers) {
    FocusScene s;
    Button& slot = s.Add("slot", {300, 300});
    // Either of the two keys presses the button by itself, so the presses below add up to two
    // clicks.
    slot.SetShortcut({KeyOf('1'), Key::PadX});
    s.Key(KeyOf('1'));
    s.Key(Key::PadX);
    EXPECT_EQ(s.clicks["slot"], 2);
    EXPECT_FALSE(s.focus->RingShown()); // a shortcut is no navigation
    // Covers the whole canvas. The shortcut stays set but must go unanswered, so the count remains
    // at 2.
    CreateImage(*s.canvas, {RectDef::Fill("cover"), "", Color::Black(), 1.0f, true});
    s.Key(KeyOf('1'));
    EXPECT_EQ(s.clicks["slot"], 2) << "covered, as a tap would be";
}

TEST(UiFocus, MovingOntoAButtonScrolledOutOfViewScrollsItIn) {
    FocusScene s;
    // A view 400 high over a column of six buttons 120 apart: the last three lie below it.
    ScrollView& view = CreateScrollView(
        *s.canvas,
        {{{"view", {0, 0}, {0, 0}, {0, 1}, {300, 400}, {100, 1500}}, "", Color::White(), 1.0f, true},
         {300, 720}});
    // Row i reaches from 10 + 120 * i to 110 + 120 * i below the top of the content. Row 2 ends at
    // 350, inside the view's 400, while row 3 ends at 470.
    for (int i = 0; i < 6; ++i) {
        Button& b = CreateButton(*view.Content(), {{{"row" + std::to_string(i),
                                                     {0.5f, 1},
                                                     {0.5f, 1},
                                                     {0.5f, 1},
                                                     {260, 100},
                                                     {0, -10.0f - 120.0f * i}}},
                                                   {}});
        b.OnClick().Add([&s, i] { ++s.clicks["row" + std::to_string(i)]; });
    }
    // This first key shows the ring on the top row without moving. The five that follow lead to
    // row5.
    s.Key(Key::Down);
    ASSERT_EQ(s.Focused(), "row0");
    for (int i = 0; i < 5; ++i)
        s.Key(Key::Down);
    EXPECT_EQ(s.Focused(), "row5") << "the focus went on past the view's edge";
    // Compares the upper and lower edges, with a little slack for rounding. The name has to exist
    // in the scene, since the result of Find is dereferenced.
    const auto wholly = [&](const std::string& name) {
        const FocusBox b = UiFocus::BoxOf(*s.scene.Find(name)), v = UiFocus::BoxOf(view.GetNode());
        return b.min.y >= v.min.y - 0.01f && b.max.y <= v.max.y + 0.01f;
    };
    EXPECT_TRUE(wholly("row5")) << "scrolled into view";
    s.Key(Key::Return);
    EXPECT_EQ(s.clicks["row5"], 1) << "shown now, it takes the press a tap would";
    for (int i = 0; i < 5; ++i)
        s.Key(Key::Up);
    EXPECT_EQ(s.Focused(), "row0");
    EXPECT_TRUE(wholly("row0"));
    // From the top of row0 to the bottom of row5 is 700, more than the 400 of the view, so showing
    // one whole has to push the other out.
    EXPECT_FALSE(wholly("row5"));
}

TEST(UiFocus, TheStickMovesPastItsDeadZoneAndRepeatsWhileHeld) {
    FocusScene s;
    for (int i = 0; i < 6; ++i)
        // (not "b" + …: GCC 12 at -O3 warns falsely of an overlapping copy for a one-letter literal)
        s.Add(std::string(1, 'b') + std::to_string(i), {100.0f + 170.0f * i, 500});
    s.Key(Key::Tab);
    ASSERT_EQ(s.Focused(), "b0");
    s.input.PushStick({0.3f, 0.0f}); // inside the dead zone of the focus
    s.Frames(1);
    EXPECT_EQ(s.Focused(), "b0");
    s.input.PushStick({0.9f, 0.1f});
    // The first step comes at once, with no delay.
    s.Frames(1);
    EXPECT_EQ(s.Focused(), "b1");
    // The delay is turned into whole frames at 60 a second. The two extra frames carry the time
    // past the first repeat but not as far as a second.
    s.Frames(static_cast<int>(UiFocus::RepeatDelay * 60) + 2); // held: repeats after the delay
    EXPECT_EQ(s.Focused(), "b2");
    s.Frames(static_cast<int>(UiFocus::RepeatPeriod * 60) + 1);
    EXPECT_EQ(s.Focused(), "b3");
    s.input.PushStick({0.0f, 0.0f});
    // A second with the stick centred must bring no further step.
    s.Frames(60);
    EXPECT_EQ(s.Focused(), "b3");
    // A held arrow key repeats the same way, and stops with its release.
    s.input.PushKeyDown(Key::Left);
    // The press moves from b3 to b2 and one repeat after the delay goes on to b1.
    s.Frames(static_cast<int>(UiFocus::RepeatDelay * 60) + 2);
    EXPECT_EQ(s.Focused(), "b1");
    s.input.PushKeyUp(Key::Left);
    // Without the release being noticed, a second of further repeats would have reached b0.
    s.Frames(60);
    EXPECT_EQ(s.Focused(), "b1");
}

} // namespace
} // namespace lb
