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
    Node& canvas = CreateCanvas(scene, "CanvasPauseMenu", CanvasMode::ScreenSpace, PauseCanvasOrder).GetNode();
    Node& root = CreateRect(canvas, RectDef::Fill("PauseMenu"));
    PauseMenuDef d;

    Node& menu = Dimmer(root, "_menuPanel");
    Node& card = Picture(menu, Centre("Panel", {880, 1000}), "battleui/dialog", Color::White(), true).GetNode();
    d._textTitle = Text(card, Centre("_textTitle", {760, 120}, {0, 360}), "Paused", 96, Ink).GetNode().Handle();
    d._resumeBtn = WideButton(card, Centre("_resumeBtn", {600, 170}, {0, 160}), Green, "Resume", 64).node->Handle();
    d._settingsBtn =
        WideButton(card, Centre("_settingsBtn", {600, 170}, {0, -40}), Blue, "Settings", 64).node->Handle();
    d._quitBtn = WideButton(card, Centre("_quitBtn", {600, 170}, {0, -240}), Red, "Quit", 64).node->Handle();
    Text(card, Centre("Hint", {760, 60}, {0, -390}), "Esc resumes", 40, Brown);
    d._menuPanel = menu.Handle();

    Node& question = Dimmer(root, "_quitConfirm");
    Node& dialog = Picture(question, Centre("Panel", {880, 640}, {0, 40}), "battleui/dialog", Color::White(), true).GetNode();
    Text(dialog, Centre("Title", {760, 110}, {0, 190}), "Quit the battle?", 80, Ink);
    Text(dialog, Centre("Text", {760, 60}, {0, 80}), "The coins of this battle are lost.", 46, Brown);
    Text(dialog, Centre("Note", {760, 60}, {0, 20}), "Everything saved before it is kept.", 40, Brown);
    d._cancelQuitBtn =
        WideButton(dialog, Centre("_cancelQuitBtn", {380, 160}, {-200, -160}), Green, "Keep playing", 50).node->Handle();
    d._confirmQuitBtn =
        WideButton(dialog, Centre("_confirmQuitBtn", {380, 160}, {200, -160}), Red, "Quit", 58).node->Handle();
    d._quitConfirm = question.Handle();

    d._settingsUI = BuildSettingsPage(root);
    menu.SetActive(false);
    question.SetActive(false);
    root.AddComponent<PauseMenu>(d);
    return {root.Handle(), d._settingsUI};
}

} // namespace lb
