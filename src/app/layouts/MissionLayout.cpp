/*
 * Turns an existing panel node into the mission display and creates the manager that works with
 * it. The panel gets its button, pictures and labels, then a MissionUI holding their handles; the
 * gem burst is built on a canvas of its own and tied to the same MissionUI. The MissionManager
 * goes on a separate node and refers back to the panel, so the panel has to be finished first.
 */
#include "app/layouts/MissionLayout.h"

#include "app/layouts/LayoutKit.h"

#include "config/SceneReferences.h"
#include "missions/MissionManager.h"
#include "missions/MissionUI.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace lb {
namespace {

using layout::At;
using layout::Cream;

// The vertical offset counts from the canvas middle: 960 - 520 = 440. Across, 540 - 390 puts it
// 150 from the left edge.
NodeHandle BuildGemBurst(Scene& scene, const MissionPanelDef& def) {
    // Springs out of the panel's gem, 520 below the top of the 1920 canvas.
    return layout::IconBurst(scene, "GemBurstCanvas", def.burstSortingOrder,
                             layout::Centre("_gemCollectionAnimation", {10, 10}, {-390, 440}), "Gem", 90,
                             def.gemCounter);
}

} // namespace

// `def` is taken by value so that its content can be moved into the manager at the end.
MissionPanel BuildMissionPanel(Scene& scene, MissionPanelDef def) {
    MissionPanel out;
    // def.panel must name a live node; it is dereferenced without a check.
    Node& panel = *scene.Get(def.panel);
    // The whole panel is the button, and the pictures laid on it have raycasts off so that they do
    // not take its taps.
    panel.AddComponent<Button>();
    CreateImage(panel, {RectDef::Fill("Frame"), "battleui/mission_frame", Color::White(), 1.0f, false});

    MissionUIDef ui;
    // Pinned to the left edge: centred at 450 and 560 wide, it runs from 170 to 730.
    ui._textNameMission = CreateLabel(panel, {At("_textNameMission", {0, 0.5f}, {560, 70}, {450, -36}), "",
                                              42, Cream, TextAlign::Left})
                              .GetNode()
                              .Handle();
    Image& reward = CreateImage(panel, {At("Reward", {1, 0.5f}, {210, 90}, {-135, -30}), "battleui/pill",
                                        Color::White(), 1.0f, false});
    ui._textReward =
        CreateLabel(reward.GetNode(), {RectDef::Fill("_textReward"), "<sprite name=\"Gem\">0", 46, Cream})
            .GetNode()
            .Handle();
    // A finished task says how to take its gems.
    Image& badge = CreateImage(panel, {At("CollectBadge", {1, 0.5f}, {210, 64}, {-135, 52}),
                                       "battleui/chip_light", Color::FromRgba8(104, 210, 96), 1.0f, false});
    CreateLabel(badge.GetNode(), {RectDef::Fill("Text"), "COLLECT", 38, Color::White()});
    // Hidden at the start; MissionUI gets the handle as collectBadge.
    badge.GetNode().SetActive(false);
    ui.collectBadge = badge.GetNode().Handle();
    ui._collectReward = panel.Handle();
    // Built before MissionUI is added, which takes the burst's handle in its Def.
    ui._gemCollectionAnimation = BuildGemBurst(scene, def);
    ui.screen = def.battleScreen;
    panel.AddComponent<MissionUI>(ui);
    out.MissionUI = panel.Handle();
    out.GemCollectionAnimation = ui._gemCollectionAnimation;

    MissionManagerDef manager;
    manager.content = std::move(def.content);
    // The panel's handle serves here because MissionUI sits on the panel node itself.
    manager._missionUI = panel.Handle();
    manager.battleScreen = def.battleScreen;
    Node& node = scene.CreateNode("MissionManager");
    node.AddComponent<MissionManager>(std::move(manager));
    out.MissionManager = node.Handle();
    // Registered so that other code can find the manager through the scene.
    SceneReferences::Instance(scene).MissionManager = node.Handle();
    return out;
}

} // namespace lb
