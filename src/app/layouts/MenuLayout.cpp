/*
 * Assembles the menu from the tab table: it settles which canvas and screens to use, makes pages
 * for the tabs that have none, then builds the header and bar, the cover and the hint on three
 * canvases stacked above. Each builder creates its nodes first, collects their handles in a Def
 * and passes that to the component that runs them. The notice handles come from two places, the
 * caller and the navigation bar, and meet in one array. The UIManager is made last because its Def
 * refers to nearly everything built before it.
 */
#include "app/layouts/MenuLayout.h"

#include "app/layouts/LayoutKit.h"
#include "config/SceneReferences.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/ClickHereHint.h"
#include "screens/HeaderUI.h"
#include "screens/NavigationBar.h"
#include "screens/ShopUI.h"
#include "screens/StateUIReferences.h"
#include "screens/TitlePage.h"
#include "screens/TransitionCover.h"
#include "screens/UIManager.h"

#include <string>

// Sections: palette and helpers · header · navigation bar · pages · cover and hint · BuildMenu

namespace lb {

namespace {

// ---------------------------------------------------------------- palette and helpers

constexpr Color Cream{1.0f, 0.97f, 0.9f, 1.0f};
constexpr Color Shadow{0.05f, 0.06f, 0.16f, 0.85f};
// The tabs share the canvas width equally; five of them would be 216 wide each.
constexpr float TabWidth = 1080.0f / static_cast<float>(TabCount);

// Raycasts are off, so a decoration laid over a button does not take the button's taps.
Image& Decor(Node& parent, const RectDef& rect, std::string sprite, Color color = Color::White()) {
    return CreateImage(parent, {rect, std::move(sprite), color, 1.0f, false});
}

/// A caption with a dark drop shadow, readable on gold and on slate alike.
Label& Caption(Node& parent, const RectDef& rect, const std::string& text, float size, Color color = Cream) {
    // The shadow is a second label, 4 lower and created first so that it lies beneath. Only the
    // front label is returned, so a caption made here suits text that stays fixed.
    RectDef shadow = rect;
    shadow.name = rect.name + "Shadow";
    shadow.position = rect.position + Vec2{0, -4};
    CreateLabel(parent, {shadow, text, size, Shadow});
    return CreateLabel(parent, {rect, text, size, color});
}

// Both anchors are the same point, so `size` is the real size and not an inset from the parent.
// Unlike layout::At, the pivot is free, which lets a node hang from an edge or corner.
RectDef Pinned(std::string name, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    return {std::move(name), anchor, anchor, pivot, size, position};
}

// ---------------------------------------------------------------- header

NodeHandle BuildHeader(Node& canvas) {
    // Anchored along the whole top edge: width 0 means no change from the canvas width, and the
    // top pivot makes the bar reach HeaderHeight downwards.
    Image& bar = CreateImage(
        canvas, {{"HeaderUI", {0, 1}, {1, 1}, {0.5f, 1}, {0, layout::HeaderHeight}, {}}, "ui/header_bar"});
    Node& header = bar.GetNode();

    // Builds one counter and returns the handle of its label, not of the pill, since the label is
    // what HeaderUI writes to. The label is 40 narrower than the pill and shifted 6 left, so on a
    // 320 pill it runs from 14 to 294 and leaves more room on the right, where the plus badge
    // sits.
    auto counter = [&header](const char* name, Vec2 anchor, Vec2 pivot, Vec2 position, const char* label,
                             const char* text, bool plus) {
        Node& pill = Decor(header, Pinned(name, anchor, pivot, {320, 96}, position), "ui/pill").GetNode();
        CreateLabel(pill, {{label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, 0}, {-6, 2}}, text, 50, Cream});
        if (plus) Decor(pill, Pinned("Plus", {1, 0.5f}, {0.5f, 0.5f}, {64, 64}, {-22, 2}), "ui/plus_badge");
        // The lookup is by the name the label was given just above, so it finds a node here.
        return pill.Find(label)->Handle();
    };
    HeaderUIDef def;
    def._textCoin =
        counter("CoinCounter", {0, 1}, {0, 1}, {26, -44}, "_textCoin", "<sprite name=\"Coin\">0", false);
    def._textGem =
        counter("GemCounter", {1, 1}, {1, 1}, {-26, -44}, "_textGem", "<sprite name=\"Gem\">0", true);
    Node& plate =
        Decor(header, Pinned("TitlePlate", {0.5f, 1}, {0.5f, 1}, {370, 104}, {0, -40}), "ui/title_plate")
            .GetNode();
    // No shadow copy here: the title changes, and only the label the header writes would follow.
    def._textHeader =
        CreateLabel(plate, {RectDef::Fill("_textHeader", 8), "Battle", 54, Cream}).GetNode().Handle();

    // Added once all three label handles are in the Def.
    header.AddComponent<HeaderUI>(def);
    return header.Handle();
}

// ---------------------------------------------------------------- navigation bar

NodeHandle BuildNavigationBar(Node& canvas, std::array<NodeHandle, 4>& notices) {
    // Fills two of the four entries of `notices` and leaves the others as they are. Like the
    // header, the bar stretches over the canvas width, here with its pivot at the bottom edge.
    Image& backdrop = CreateImage(
        canvas, {{"NavigationBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, layout::BarHeight}, {}}, "ui/nav_bar"});
    Node& bar = backdrop.GetNode();
    NavigationBarDef def;
    for (size_t i = 0; i < TabCount; ++i) {
        // Row i of the table becomes def.tabs[i]; the lookup by CurrentUI below relies on that
        // order.
        const TabRow& art = Tabs[i];
        const std::string field = art.stem;
        // The face only catches taps; the highlight tile is what the player sees.
        // Pivot at the bottom: the selected tab rises instead of sinking off the screen.
        ButtonDef face{{Pinned(field + "Btn", {0, 0}, {0.5f, 0}, {TabWidth, NavigationBar::RestingHeight},
                               {TabWidth * (static_cast<float>(i) + 0.5f), 4}),
                        "", Color{1, 1, 1, 0}},
                       {}};
        // The button is centred in its share of the width: with five tabs, tab 0 is at 216 * 0.5 =
        // 108 and tab 4 at 216 * 4.5 = 972.
        Node& button = CreateButton(bar, face).GetNode();
        // Stretched over the button less 18 each way, a gap of 9 on every side.
        Image& highlight =
            CreateImage(button, {{field + "Highlight", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {}},
                                 "ui/tab_tile",
                                 Color{0.45f, 0.45f, 0.5f, 1},
                                 1.0f,
                                 false});
        // Under the badge: seen only while the tab is not offered and its icon is hidden.
        Image& hidden =
            Decor(button, Pinned(field + "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {84, 84}, {0, 22}), "Lock");
        // A bare node that groups the badge and the glyph, so both are shown or hidden through one
        // handle.
        Node& icon = CreateRect(button, RectDef::Fill(field + "Icon"));
        Decor(icon, Pinned("Badge", {0.5f, 0.5f}, {0.5f, 0.5f}, {136, 136}, {0, 22}), "ui/badge");
        Image& glyph =
            Decor(icon, Pinned("Glyph", {0.5f, 0.5f}, {0.5f, 0.5f}, {104, 104}, {0, 24}), art.icon);
        glyph.SetPreserveAspect(true);
        Caption(button, {"Caption", {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 18}}, art.caption, 34);
        // Filled by position: button, highlight, lock picture, icon group. Keep this order in step
        // with the fields of the tab entry.
        def.tabs[i] = {button.Handle(), highlight.GetNode().Handle(), hidden.GetNode().Handle(),
                       icon.Handle()};
    }
    // The tab markers ride on their buttons so they follow the selection's rise.
    auto marker = [&bar](NodeHandle button, const char* name) {
        // Dereferenced without a check because the loop above has just created the button; call
        // this only with handles from def.tabs.
        Node& host = *bar.GetScene().Get(button);
        Node& dot =
            Decor(host, Pinned(name, {1, 1}, {0.5f, 0.5f}, {62, 62}, {-34, -30}), "ui/notice_dot").GetNode();
        // Markers start hidden; their handles go out through `notices` for the UIManager.
        dot.SetActive(false);
        return dot.Handle();
    };
    auto button = [&def](CurrentUI tab) { return def.tabs[TabIndex(tab)].button; };
    // The slot comes from the enum, while the node's name spells out the index as text. If the
    // slots are renumbered, change the names too.
    notices[NoticeNavigationUpgrade] = marker(button(CurrentUI::Upgrade), "NoticeIcons[0]");
    notices[NoticeNavigationShop] = marker(button(CurrentUI::Shop), "NoticeIcons[3]");
    bar.AddComponent<NavigationBar>(def);
    return bar.Handle();
}

// ---------------------------------------------------------------- pages

/// A page between the header and the bar: the backdrop, a cream panel and the screen's emblem.
Node& BuildPage(Node& canvas, const char* name, const char* emblem) {
    // Decor turns raycasts off, hence the explicit switch on the next line.
    Node& page = Decor(canvas, RectDef::Fill(name), "ui/page_backdrop").GetNode();
    page.GetComponent<Image>()->SetRaycastTarget(true); // a page keeps taps from the screens below
    Node& panel = Decor(page, layout::PagePanel("Panel"), "ui/content_panel").GetNode();
    // A watermark: 22% opaque and 60 above the panel's middle, its proportions kept inside the 360
    // square.
    Image& mark = Decor(panel, Pinned("Emblem", {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 360}, {0, 60}), emblem,
                        Color{1, 1, 1, 0.22f});
    mark.SetPreserveAspect(true);
    // Built inactive, as MenuDef asks of the screens passed in, so both kinds start alike.
    page.SetActive(false);
    return page;
}

// ---------------------------------------------------------------- cover and hint

NodeHandle BuildCover(Node& canvas) {
    // Stretched over the whole canvas and left inactive; the UIManager gets its handle as
    // HidePanel.
    Node& panel = CreateRect(canvas, RectDef::Fill("HidePanel"));
    // Taps go through the cover: a second tab press during a transition must reach the bar.
    auto& cover = panel.AddComponent<TransitionCover>();
    cover.SetRaycastTarget(false);
    panel.SetActive(false);
    return panel.Handle();
}

NodeHandle BuildHint(Node& canvas) {
    // The anchor is the bottom left corner, so positions count from there; {540, 960} is the
    // middle of the 1080 x 1920 canvas. Ring and hand are children and move with this node.
    Node& hint = CreateRect(canvas, Pinned("ClickHereAnimation", {0, 0}, {0.5f, 0.5f}, {10, 10}, {540, 960}));
    Image& ring = Decor(hint, Pinned("Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {}), "ui/ring");
    // The pivot is the fingertip, so the hand's position is the point it touches.
    Image& hand = Decor(hint, {"Hand", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.62f, 0.05f}, {120, 150}, {}}, "Hand");
    // Both pictures must exist by now, since the hint takes their handles.
    hint.AddComponent<ClickHereHint>(
        ClickHereHintDef{hand.GetNode().Handle(), ring.GetNode().Handle(), {12, 56}, {4, 14}});
    hint.SetActive(false);
    return hint.Handle();
}

} // namespace

// ---------------------------------------------------------------- BuildMenu

MenuHandles BuildMenu(Scene& scene, const MenuDef& def) {
    MenuHandles out;
    SceneReferences& refs = SceneReferences::Instance(scene);

    Node* screens = scene.Get(def.screensCanvas);
    // Reached for an empty handle and also for one whose node is gone. A CanvasUI that is already
    // registered and still resolves is left in place.
    if (!screens) {
        screens = &CreateCanvas(scene, "CanvasUI", CanvasMode::ScreenSpace, 0).GetNode();
        if (!scene.Get(refs.CanvasUI)) refs.CanvasUI = screens->Handle();
    }
    out.screensCanvas = screens->Handle();

    // Slots 1 and 2 come from the caller; BuildNavigationBar fills the other two further down.
    out.NoticeIcons[NoticeUpgrades] = def.noticeUpgrades;
    out.NoticeIcons[NoticeEvolution] = def.noticeEvolution;
    out.screens = def.screens;
    for (const TabRow& tab : Tabs) {
        // A reference into out.screens, so the assignment at the end of the loop body stores the
        // new page in the tab's own slot.
        NodeHandle& screen = out.screens[TabIndex(tab.tab)];
        // A screen that resolves is kept untouched; only an empty or stale handle gets a page.
        if (scene.Get(screen)) continue;
        Node& page = BuildPage(*screens, tab.screen, tab.icon);
        // The shop's offers come with its page (BuildShopPage); any other page only shows its title.
        if (tab.tab == CurrentUI::Shop)
            page.AddComponent<ShopUI>();
        else
            page.AddComponent<TitlePage>(TitlePageDef{.title = tab.caption});
        screen = page.Handle();
    }

    // With the default order of 10 the menu draws at 10, the cover at 20 and the hint at 30, each
    // above the one before.
    Node& menu = CreateCanvas(scene, "CanvasMenu", CanvasMode::ScreenSpace, def.sortingOrder).GetNode();
    out.menuCanvas = menu.Handle();
    out.HeaderUI = BuildHeader(menu);
    // Has to run before NoticeIcons is copied into the UIManager's Def, or the two tab markers
    // would be missing there.
    out.NavigationBar = BuildNavigationBar(menu, out.NoticeIcons);

    Node& transition =
        CreateCanvas(scene, "CanvasTransition", CanvasMode::ScreenSpace, def.sortingOrder + 10).GetNode();
    out.transitionCanvas = transition.Handle();
    out.HidePanel = BuildCover(transition);
    Node& hintCanvas =
        CreateCanvas(scene, "CanvasClickHere", CanvasMode::ScreenSpace, def.sortingOrder + 20).GetNode();
    out.hintCanvas = hintCanvas.Handle();
    out.ClickHereAnimation = BuildHint(hintCanvas);

    Node& references = scene.CreateNode("StateUIReferences");
    auto& states = references.AddComponent<StateUIReferences>();
    // A copy, taken after the loop has filled the empty slots; a later change to out.screens would
    // not reach it.
    states.Screens = out.screens;
    out.StateUIReferences = references.Handle();

    UIManagerDef machine;
    // The battle screen's slot is found through the tab table, not by a fixed position.
    machine.StartingState = out.screens[TabIndex(CurrentUI::Battle)];
    machine.StateReferences = out.StateUIReferences;
    machine.NavigationBar = out.NavigationBar;
    machine.NoticeIcons = out.NoticeIcons;
    machine.HidePanel = out.HidePanel;
    machine.TransitionSpeed = def.transitionSpeed;
    machine.ClickHereAnimation = out.ClickHereAnimation;
    // The Def is handed over here, so set its fields above this line.
    out.UIManager = scene.CreateNode("UIManager").AddComponent<UIManager>(machine).GetNode().Handle();

    // Makes the three nodes reachable through the scene's SceneReferences, replacing whatever
    // handles were there.
    refs.UIManager = out.UIManager;
    refs.HeaderUI = out.HeaderUI;
    refs.NavigationBar = out.NavigationBar;
    return out;
}

} // namespace lb
