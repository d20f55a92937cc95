#pragma once
// The upgrade screen as the level designer lays it out on the 1080 x 1920 canvas, between the header and
// the navigation bar: the two tab buttons (with the upgrades and evolution markers), the upgrades tab
// (food rate and castle health cards, the three unit slots), the evolution tab (current and next age,
// reward, evolve and travel), the age overlay with its strip and progress bar, and the travel
// animation's cover. Every node is named after its field.
//
//   UpgradeScreen upgrade = BuildUpgradeScreen(scene, {.canvas = field.CanvasUI});
//   menuDef.screens[TabIndex(CurrentUI::Upgrade)] = upgrade.UpgradeUI; // and the two markers

#include "platform/scene/Node.h"

namespace lb {

class Scene;

struct UpgradeScreenDef {
    NodeHandle canvas;   // the screen-space canvas the screen page is built under (required)
    NodeHandle rateGame; // carries the rating prompt (may be empty)
};

/// What callers wire or reach for; all in the scene the screen was built into.
struct UpgradeScreen {
    NodeHandle UpgradeUI;       // the screen's node, built inactive
    NodeHandle NoticeUpgrades;  // UIManager::NoticeIcons[1], on the upgrades tab button
    NodeHandle NoticeEvolution; // UIManager::NoticeIcons[2], on the evolution tab button
};

/// Builds the upgrade screen; call once, before the menu.
UpgradeScreen BuildUpgradeScreen(Scene& scene, const UpgradeScreenDef& def);

} // namespace lb
