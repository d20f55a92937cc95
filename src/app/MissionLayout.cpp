/*
 * Fills an existing panel node with the mission's labels, reward pill and collect badge, and
 * builds a hidden burst of ten gems on a canvas of its own. The pieces know each other by node
 * handle: the burst's goes into MissionUI, the panel's into MissionManager, and the manager's into
 * SceneReferences. That is why the burst is built first and the manager last.
 */
#include "app/MissionLayout.h"

#include "config/SceneReferences.h"
#include "missions/MissionManager.h"
#include "missions/MissionUI.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "presentation/CoinCollectAnimation.h"

#include <fmt/format.h>

namespace lb {
namespace {

const Color Cream = Color::FromRgba8(255, 243, 214);

// Pins a rect's centre to one point of its parent: both anchors are equal, so the size is absolute
// and the position is an offset from that point, with y upwards. The burst's y of 440 from the
// middle of a 1920 high canvas is thus 960 - 440 = 520 below the top.
RectDef At(std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
    return {std::move(name), anchor, anchor, {0.5f, 0.5f}, size, position};
}

NodeHandle BuildGemBurst(Scene& scene, const MissionPanelDef& def) {
    Node& canvas =
        CreateCanvas(scene, "GemBurstCanvas", CanvasMode::ScreenSpace, def.burstSortingOrder).GetNode();
    // Springs out of the panel's gem, 520 below the top of the 1920 canvas.
    Node& panel = CreateRect(canvas, At("_gemCollectionAnimation", {0.5f, 0.5f}, {10, 10}, {-390, 440}));
    CoinCollectAnimationDef burst;
    for (int i = 0; i < 10; ++i) {
        Image& gem = CreateImage(panel, {At(fmt::format("Gem{}", i), {0.5f, 0.5f}, {90, 90}, {}), "Gem",
                                         Color::White().WithAlpha(0.0f), 1.0f, false});
        // Zero scale on top of zero alpha: both must change before a gem can be seen.
        gem.GetNode().SetLocalScale({0.0f, 0.0f});
        burst.CoinVisual.push_back(gem.GetNode().Handle());
    }
    burst._coinSpawnSound = "coin_spawn";
    burst._coinCollectSound = "coin_collect";
    burst._targetEndingPosition = def.gemCounter;
    panel.AddComponent<CoinCollectAnimation>(std::move(burst));
    panel.SetActive(false);
    return panel.Handle();
}

} // namespace

// The handle in def.panel must name a node that exists in the scene, because the result is
// dereferenced at once.
MissionPanel BuildMissionPanel(Scene& scene, MissionPanelDef def) {
    MissionPanel out;
    Node& panel = *scene.Get(def.panel);
    panel.AddComponent<Button>();
    CreateImage(panel, {RectDef::Fill("Frame"), "battleui/mission_frame", Color::White(), 1.0f, false});

    MissionUIDef ui;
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
    badge.GetNode().SetActive(false);
    ui.collectBadge = badge.GetNode().Handle();
    // The handle for collecting is the panel itself, which carries the Button, and not the badge.
    ui._collectReward = panel.Handle();
    ui._gemCollectionAnimation = BuildGemBurst(scene, def);
    ui.screen = def.battleScreen;
    // Passed as a copy, since the burst's handle is read from ui again below.
    panel.AddComponent<MissionUI>(ui);
    out.MissionUI = panel.Handle();
    out.GemCollectionAnimation = ui._gemCollectionAnimation;

    MissionManagerDef manager;
    // Only the content is moved out of def; battleScreen is still read from it afterwards.
    manager.content = std::move(def.content);
    manager._missionUI = panel.Handle();
    manager.battleScreen = def.battleScreen;
    Node& node = scene.CreateNode("MissionManager");
    node.AddComponent<MissionManager>(std::move(manager));
    out.MissionManager = node.Handle();
    SceneReferences::Instance(scene).MissionManager = node.Handle();
    return out;
}

} // namespace lb
