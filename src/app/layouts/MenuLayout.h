#pragma once
// The menu around the screens: the header with the coin and gem counters and the title, the bottom
// navigation bar with its five tabs, the notice markers, the transition cover, the click-here hint,
// the pages of the screens that are only a title so far (ShopUI, DungeonUI unless built) and
// the state machine with its screen references. Nodes are named after their fields or classes.

#include "platform/scene/Node.h"

#include <array>

namespace lb {

class Scene;

struct MenuDef {
    /// The battle screen (a BattleUI node, built active); the machine starts on it.
    NodeHandle battleUI;
    /// The upgrade screen (an UpgradeUI node, built inactive) and the markers on its two tabs,
    /// NoticeIcons[1] and [2].
    NodeHandle upgradeUI;
    NodeHandle noticeUpgrades, noticeEvolution;
    /// The dungeon screen (a DungeonUI node, built inactive); empty: a placeholder page.
    NodeHandle dungeonUI;
    /// The screen-space canvas the screen pages go under; empty: a new "CanvasUI" canvas (order 0),
    /// also registered as SceneReferences::CanvasUI when that is empty.
    NodeHandle screensCanvas;
    /// The summon screen (a GachaUI node, built inactive).
    NodeHandle gachaUI;
    /// Sorting order of the header and bar canvas; the cover draws at +10 and the hint at +20.
    int sortingOrder = 10;
    /// "_TransitionTime" units per second of scaled time (one closing or opening takes 1/speed s).
    float transitionSpeed = 2.5f;
};

/// What the scene assembly keeps; every handle names a node of the scene.
struct MenuHandles {
    NodeHandle screensCanvas, menuCanvas, transitionCanvas, hintCanvas;
    NodeHandle UIManager, StateUIReferences, HeaderUI, NavigationBar;
    NodeHandle UpgradeUI, GachaUI, ShopUI, DungeonUI;
    NodeHandle HidePanel, ClickHereAnimation;
    std::array<NodeHandle, 4> NoticeIcons{};
};

/// Builds the menu as roots of `scene` and registers UIManager, HeaderUI and NavigationBar in the
/// scene's SceneReferences. Call once, before the first frame, after the battle screen exists.
MenuHandles BuildMenu(Scene& scene, const MenuDef& def);

} // namespace lb
