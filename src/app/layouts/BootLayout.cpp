// The loading overlay and the rating prompt, in sections:
//   1. the rating prompt: dimmer, star page, thank-you page
//   2. the loading overlay
#include "app/layouts/BootLayout.h"

#include "app/layouts/LayoutKit.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "presentation/ButtonAnimation.h"
#include "screens/LoadingGame.h"
#include "screens/RateGame.h"

#include <fmt/format.h>

namespace lb {

using namespace layout;

// --- 1. the rating prompt -----------------------------------------------------------------------

NodeHandle BuildRatePrompt(Scene& scene, const RatePromptDef& def) {
    // The prompt has a canvas of its own, so def.sortingOrder alone decides what it covers. The
    // canvas node stays active and carries the component, while only "main" beneath it is switched
    // off.
    Node& canvas = CreateCanvas(scene, "RateGame", CanvasMode::ScreenSpace, def.sortingOrder).GetNode();
    // The dimmer takes every tap while the prompt shows.
    Node& main = PopupDimmer(canvas, "main");
    RateGameDef d;
    d.main = main.Handle();

    Node& rate =
        Picture(main, Centre("PopupRate", {880, 760}, {0, 40}), "battleui/dialog", Color::White(), true)
            .GetNode();
    Text(rate, Centre("Title", {780, 110}, {0, 270}), "Enjoying Lanekeep?", 68, Ink);
    Text(rate, Centre("Text", {780, 60}, {0, 175}), "Tap a star to rate the game.", 46, Brown);
    for (int i = 0; i < 5; ++i) {
        // The stars are centred at x = -300, -150, 0, 150 and 300, with 10 units between them.
        // They start with the definition's own starFail sprite, so the first look and the one the
        // component knows cannot drift apart.
        Image& star = Picture(rate, Centre(fmt::format("star[{}]", i), {140, 140}, {(i - 2) * 150.0f, 30}),
                              d.starFail, Color::White(), true);
        star.GetNode().AddComponent<Button>();
        // The index is the star's place from the left, counted from 0. The handles must keep that
        // order for the rating to match the star tapped.
        d.star[static_cast<size_t>(i)] = star.GetNode().Handle();
    }
    d._OkRateBtn =
        WideButton(rate, Centre("_OkRateBtn", {420, 160}, {0, -220}), Blue, "Later", 60).node->Handle();
    // Back means "Later" on this page. The thank-you page binds the same shortcut to its own OK
    // button.
    WithShortcut(rate.GetScene(), d._OkRateBtn, BackShortcut);
    d.PopupRate = rate.Handle();

    // Takes the same place on the dimmer as the star page, so only one of the two may be active at
    // a time.
    Node& thank =
        Picture(main, Centre("PopupThank", {880, 640}, {0, 40}), "battleui/dialog", Color::White(), true)
            .GetNode();
    Picture(thank, Centre("Heart", {150, 150}, {0, 170}), "battleui/star");
    Text(thank, Centre("Title", {780, 110}, {0, 40}), "Thank you!", 88, Ink);
    Text(thank, Centre("Text", {780, 60}, {0, -50}), "We read every rating.", 46, Brown);
    d._OkBackBtn =
        WideButton(thank, Centre("_OkBackBtn", {420, 160}, {0, -180}), Blue, "OK", 60).node->Handle();
    WithShortcut(thank.GetScene(), d._OkBackBtn, BackShortcut);
    d.PopupThank = thank.Handle();
    // Hidden separately from main: when main is switched on, the star page shows and this one does
    // not.
    thank.SetActive(false);
    main.SetActive(false);

    d.applicationIdentifier = def.applicationIdentifier;
    d.ratingPage = def.ratingPage;
    d.opener = def.opener;
    // Added last, when the definition holds every handle. The definition is moved in and must not
    // be used after this line.
    canvas.AddComponent<RateGame>(std::move(d));
    return canvas.Handle();
}

// --- 2. the loading overlay ---------------------------------------------------------------------

NodeHandle BuildLoadingOverlay(Scene& scene, const LoadingOverlayDef& def) {
    Node& canvas = CreateCanvas(scene, "LoadingGame", CanvasMode::ScreenSpace, def.sortingOrder).GetNode();
    // A raycast target: the screens behind take no taps while it loads.
    Node& root =
        Picture(canvas, RectDef::Fill("Backdrop"), "ui/page_backdrop", Color::White(), true).GetNode();
    // Two layers of one castle in the same rect, back before front. They share size and position,
    // so they have to be changed together to stay aligned.
    for (const char* part : {"castles/castle_stoneage_back", "castles/castle_stoneage_front"})
        Picture(root, Centre("Castle", {520, 780}, {0, 330}), part).SetPreserveAspect(true);
    Image& plate = Picture(root, Centre("TitlePlate", {760, 200}, {0, -150}), "ui/title_plate");
    Text(plate.GetNode(), RectDef::Fill("Title", 10), "LANEKEEP", 110, Cream);
    Text(root, Centre("Tagline", {900, 70}, {0, -290}), "Hold the lane. Take the castle.", 48, Gold);

    LoadingGameDef d;
    Image& trough = Picture(root, Centre("_bar", {760, 64}, {0, -560}), "battleui/bar_back");
    // Inset by 6 units, so the trough's rim stays visible around the fill.
    Image& fill = Picture(trough.GetNode(), RectDef::Fill("_fill", 6), "battleui/bar_fill");
    // Empty to agree with the "0%" label below until the component first updates them.
    fill.SetFillAmount(0.0f);
    d._fill = fill.GetNode().Handle();
    d.bar = trough.GetNode().Handle();
    d._textPercent =
        Text(root, Centre("_textPercent", {300, 70}, {0, -650}), "0%", 52, Cream).GetNode().Handle();
    // The first text comes from LoadingGame's own function, so the label already has the form the
    // component gives it.
    d._textLoading =
        Text(root, Centre("_textLoading", {500, 90}, {0, -470}), LoadingGame::LoadingText({}), 60, Cream)
            .GetNode()
            .Handle();
    // The prompt's handle is passed in, so the rating prompt has to be built before this overlay.
    d.RateGame = def.rateGame;
    canvas.AddComponent<LoadingGame>(d);
    return canvas.Handle();
}

} // namespace lb
