// The dungeon screen's layout, in sections:
//   1. the main view and the enter popup
//   2. the in-battle view
//   3. the result popup and BuildDungeonScreen
#include "app/layouts/DungeonLayout.h"
#include "platform/files/Catalogue.h"

#include "app/layouts/BattleScreenLayout.h"
#include "app/layouts/LayoutKit.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "screens/DungeonUI.h"

namespace lb {
namespace {

using namespace layout;

const Color Stone = Color::FromRgba8(150, 156, 180);

// --- 1. the main view and the enter popup -------------------------------------------------------

void BuildMain(Node& screen, DungeonUIDef& d) {
    // The main view and the enter popup are separate children of the screen, so the view can be
    // hidden through its handle without taking the popup with it.
    Node& main =
        Picture(screen, RectDef::Fill("_visualUIMain"), "ui/page_backdrop", Color::White(), true).GetNode();
    d._visualUIMain = main.Handle();
    Node& panel = Picture(main, PagePanel("Panel"), "ui/content_panel").GetNode();
    Image& ribbon = Picture(panel, At("Ribbon", {0.5f, 1}, {760, 170}, {0, -120}), "battleui/ribbon", Stone);
    // The box is the ribbon's plate, not its tails.
    Text(ribbon.GetNode(), Centre("Title", {540, 110}, {0, 12}), "THE DUNGEON", 72, Ink);
    Picture(panel, Centre("Gate", {560, 560}, {0, 170}), "battleui/dungeon_gate").SetPreserveAspect(true);
    Text(panel, Centre("Line1", {860, 64}, {0, -160}), "No enemy castle down here.", 50, Ink);
    Text(panel, Centre("Line2", {860, 64}, {0, -230}), "Hold your castle until the last wave falls.", 40,
         Brown);
    // A button of two pictures: the outer one of 600 x 190 and an inner face of 560 x 130. The
    // caption is a child of the face and so follows its movement.
    DipButton enter = MakeDipButton(panel, At("_openEnterDungeon", {0.5f, 0}, {600, 190}, {0, 190}),
                                    "battleui/button_wide", "battleui/inner_wide", {560, 130}, Orange);
    Text(*enter.face, RectDef::Fill("Text"), "ENTER", 84);
    d._openEnterDungeon = enter.node->Handle();

    Node& popup = PopupDimmer(screen, "_enterDungeonPopup");
    Node& card = Picture(popup, Centre("Panel", {880, 640}, {0, 40}), "battleui/dialog", Color::White(), true)
                     .GetNode();
    Text(card, Centre("Title", {760, 110}, {0, 190}), "Enter the dungeon?", 76, Ink);
    Text(card, Centre("Text", {760, 108}, {0, 82}), "Waves of enemies, and no castle to take.", 44, Brown)
        .SetWrap(true);
    Text(card, Centre("Note", {760, 54}, {0, 0}), "Survive them all to clear it.", 40, Brown);
    // The two buttons of 380, centred at -200 and 200, leave 20 between them and 50 to each side
    // of the 880 wide card (200 + 190 = 390 of 440).
    d._exitDungeonPopup =
        WideButton(card, Centre("_exitDungeonPopup", {380, 160}, {-200, -160}), Blue, "Not now", 58)
            .node->Handle();
    // The back shortcut belongs to the button that declines; on the other one, going back would
    // start a battle.
    WithShortcut(card.GetScene(), d._exitDungeonPopup, BackShortcut);
    d._battleDungeon =
        WideButton(card, Centre("_battleDungeon", {380, 160}, {200, -160}), Green, "Fight!", 58)
            .node->Handle();
    d._enterDungeonPopup = popup.Handle();
    popup.SetActive(false);
}

// --- 2. the in-battle view ----------------------------------------------------------------------

void BuildInBattle(Node& screen, DungeonUIDef& d) {
    const Vec2 top{0.5f, 1.0f};
    // The wave text, the bar and the enemy count are all children of this banner, so its one
    // handle shows or hides them together.
    Image& banner =
        Picture(screen, At("_progressDungeonHolder", top, {560, 200}, {0, -330}), "battleui/banner");
    Node& b = banner.GetNode();
    d._textWave = Text(b, Centre("_textWave", {520, 90}, {0, 34}), "Wave 0", 64, Gold).GetNode().Handle();
    Image& trough = Picture(b, Centre("WaveBar", {420, 40}, {0, -40}), "battleui/bar_back");
    Image& fill = Picture(trough.GetNode(), RectDef::Fill("_fillWave", 4), "battleui/bar_fill");
    // An empty bar to match "Wave 0"; the fill is inset by 4 and measures 412 x 32 inside the
    // trough.
    fill.SetFillAmount(0.0f);
    d._fillWave = fill.GetNode().Handle();
    // Centred 140 below the banner's middle, while the banner ends at 100: the line stands from
    // 110 to 170, under the picture and not on it.
    d._textEnemies =
        Text(b, Centre("_textEnemies", {520, 60}, {0, -140}), "Enemies: 0", 44, Cream).GetNode().Handle();
    d._progressDungeonHolder = b.Handle();
    b.SetActive(false);

    DipButton surrender = MakeDipButton(screen, At("_openSurrenderBtn", {0, 1}, {140, 140}, {100, -300}),
                                        "battleui/button_square", "battleui/inner_square", {110, 96}, Red);
    Picture(*surrender.face, Centre("Flag", {80, 80}), "battleui/flag");
    d._openSurrenderBtn = surrender.node->Handle();
    // The button is a child of the screen, not of the banner, and needs its own call to start
    // hidden.
    surrender.node->SetActive(false);

    // The toolbar is not hidden here, unlike the banner and the surrender button. Its handle goes
    // to DungeonUI and also back to the caller.
    d._toolBar = BuildFoodToolBar(screen);
}

// --- 3. the result popup and BuildDungeonScreen -------------------------------------------------

void BuildResult(Node& screen, DungeonUIDef& d) {
    Node& root = PopupDimmer(screen, "_victoryPopup");
    Node& card = Picture(root, Centre("Panel", {920, 860}, {0, -40}), "battleui/popup", Color::White(), true)
                     .GetNode();
    // Centred at 410 on a card that ends at 430, the ribbon reaches from 320 to 500 and stands 70
    // above the card's edge. The gate below it fills 60 to 320 and so just meets it.
    Image& ribbon = Picture(card, Centre("Ribbon", {800, 180}, {0, 410}), "battleui/ribbon", Stone);
    // The title and the wave count are kept by handle because their texts here are only starting
    // values; the tip is fixed, so its handle is dropped.
    d._textResultTitle =
        Text(ribbon.GetNode(), Centre("_textResultTitle", {680, 130}, {0, 14}), "CLEARED", 88, Ink)
            .GetNode()
            .Handle();
    Picture(card, Centre("Gate", {260, 260}, {0, 190}), "battleui/dungeon_gate").SetPreserveAspect(true);
    d._textResultWaves =
        Text(card, Centre("_textResultWaves", {800, 90}, {0, 0}), "Waves survived: 0", 64, Ink)
            .GetNode()
            .Handle();
    Text(card, Centre("Tip", {800, 90}, {0, -108}), "Upgrades and cards make your units stronger here too.",
         36, Brown)
        .SetWrap(true);
    d._backInVictoryBtn =
        WideButton(card, Centre("_backInVictoryBtn", {560, 170}, {0, -260}), Blue, "Back", 64).node->Handle();
    WithShortcut(card.GetScene(), d._backInVictoryBtn, BackShortcut);
    d._victoryPopup = root.Handle();
    root.SetActive(false);
}

} // namespace

DungeonScreen BuildDungeonScreen(Scene& scene, const DungeonScreenDef& def) {
    Node* canvas = scene.Get(def.canvas);
    // Without a usable canvas the screen gets one of its own, so the build does not fail on an
    // empty handle.
    if (!canvas) canvas = &CreateCanvas(scene, "CanvasUI").GetNode();
    Node& screen = CreateRect(*canvas, RectDef::Fill("DungeonUI"));
    // One definition travels by reference through the three builders, each of which fills in the
    // handles of its own view; the surrender dialog's three are added below.
    DungeonUIDef d;
    BuildMain(screen, d);
    BuildInBattle(screen, d);
    BuildResult(screen, d);
    // The battle's question, over everything of the dungeon's battle (no coins are paid here).
    const SurrenderDialog surrender = BuildSurrenderDialog(screen, N_("The dungeon run ends here."),
                                                           N_("The waves survived so far are counted."));
    d._surrenderPlaceholder = surrender.placeholder;
    d._surrenderBtn = surrender.surrender;
    d._exitSurrenderBtn = surrender.exit;
    // Has to follow every assignment to `d`, since the component is created from it. The screen is
    // switched off only after that, with all its children in place.
    screen.AddComponent<DungeonUI>(d);
    screen.SetActive(false);
    // `d` was passed on without being moved, so its toolbar handle can still be read here.
    return {screen.Handle(), d._toolBar};
}

} // namespace lb
