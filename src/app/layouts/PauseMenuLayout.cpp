/*
 * Builds the pause menu's nodes and passes their handles to a PauseMenu component. One root on a
 * separate canvas holds three siblings: the menu, the question before quitting and the settings
 * page. A definition struct collects the handles while the nodes are made, so the component is
 * added at the end, when the struct is complete. The root stays active; the panels below it start
 * hidden.
 */
#include "app/layouts/PauseMenuLayout.h"

#include "app/layouts/LayoutKit.h"
#include "app/layouts/SettingsLayout.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/PauseMenu.h"

namespace lb {
namespace {

using namespace layout;

// Over the advertisement's panel too: the player asked for the menu.
constexpr int PauseCanvasOrder = 1100;

} // namespace

PauseMenuHandles BuildPauseMenu(Scene& scene) {
    Node& canvas =
        CreateCanvas(scene, "CanvasPauseMenu", CanvasMode::ScreenSpace, PauseCanvasOrder).GetNode();
    Node& root = CreateRect(canvas, RectDef::Fill("PauseMenu"));
    PauseMenuDef d;
    using D = PauseMenuDef;

    Node& menu = Keep<&D::_menuPanel>(d, PopupDimmer(root, ""));
    Node& card =
        Picture(menu, Centre("Panel", {880, 1000}), "battleui/dialog", Color::White(), true).GetNode();
    Keep<&D::_textTitle>(d, Text(card, Centre({}, {760, 120}, {0, 360}), "Paused", 96, Ink).GetNode());
    // Keep has to run before WithFocusFirst, which reads the handle that Keep stored in d.
    Keep<&D::_resumeBtn>(d, *WideButton(card, Centre({}, {600, 170}, {0, 160}), Green, "Resume", 64).node);
    // The menu backs out of its levels on Escape itself; the focus lands on the way back.
    WithFocusFirst(scene, d._resumeBtn);
    Keep<&D::_settingsBtn>(d, *WideButton(card, Centre({}, {600, 170}, {0, -40}), Blue, "Settings", 64).node);
    Keep<&D::_quitBtn>(d, *WideButton(card, Centre({}, {600, 170}, {0, -240}), Red, "Quit", 64).node);
    Text(card, Centre("Hint", {760, 60}, {0, -390}), "Esc resumes", 40, Brown);

    Node& question = Keep<&D::_quitConfirm>(d, PopupDimmer(root, ""));
    Node& dialog =
        Picture(question, Centre("Panel", {880, 640}, {0, 40}), "battleui/dialog", Color::White(), true)
            .GetNode();
    Text(dialog, Centre("Title", {760, 110}, {0, 190}), "Quit the battle?", 80, Ink);
    Text(dialog, Centre("Text", {760, 60}, {0, 80}), "The coins of this battle are lost.", 46, Brown);
    Text(dialog, Centre("Note", {760, 60}, {0, 20}), "Everything saved before it is kept.", 40, Brown);
    // Two buttons of 380 centred at -200 and 200 span -390 to -10 and 10 to 390, which leaves 20
    // between them and 50 to each edge of the 880 card.
    Keep<&D::_cancelQuitBtn>(
        d, *WideButton(dialog, Centre({}, {380, 160}, {-200, -160}), Green, "Keep playing", 50).node);
    // The focus starts on the answer that stays in the battle.
    WithFocusFirst(scene, d._cancelQuitBtn);
    Keep<&D::_confirmQuitBtn>(d,
                              *WideButton(dialog, Centre({}, {380, 160}, {200, -160}), Red, "Quit", 58).node);

    d._settingsUI = BuildSettingsPage(root);
    menu.SetActive(false);
    question.SetActive(false);
    root.AddComponent<PauseMenu>(d);
    return {root.Handle(), d._settingsUI};
}

} // namespace lb
