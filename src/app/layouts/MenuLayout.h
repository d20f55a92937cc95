#pragma once
// The menu around the screens: the header with the coin and gem counters and the title, the bottom
// navigation bar with a tab a row of the tab table, the notice markers, the transition cover, the
// click-here hint, the pages of the screens not built elsewhere (ShopUI, whose offers come later, and
// a title page for any other) and the state machine with its screen references. Nodes are named after
// their fields or classes.

#include "platform/scene/Node.h"
#include "screens/Tabs.h"

#include <array>

namespace lb {

class Scene;

struct MenuDef {
    /// The tabs' screens in the order of the tab table, each a node named after its class and built
    /// inactive, but the battle screen, which is built active and must be given (the machine starts on
    /// it). Empty: a page of the menu's own, named after the table's screen.
    std::array<NodeHandle, TabCount> screens{};
    /// The markers on the upgrade screen's two tabs, NoticeIcons[1] and [2].
    NodeHandle noticeUpgrades, noticeEvolution;
    /// The screen-space canvas the screen pages go under; empty: a new "CanvasUI" canvas (order 0),
    /// also registered as SceneReferences::CanvasUI when that is empty.
    NodeHandle screensCanvas;
    /// Sorting order of the header and bar canvas; the cover draws at +10 and the hint at +20.
    int sortingOrder = 10;
    /// "_TransitionTime" units per second of scaled time (one closing or opening takes 1/speed s).
    float transitionSpeed = 2.5f;
};

/// What the scene assembly keeps; every handle names a node of the scene.
struct MenuHandles {
    NodeHandle screensCanvas, menuCanvas, transitionCanvas, hintCanvas;
    NodeHandle UIManager, StateUIReferences, HeaderUI, NavigationBar;
    std::array<NodeHandle, TabCount> screens{}; // in the order of the tab table
    NodeHandle HidePanel, ClickHereAnimation;
    std::array<NodeHandle, 4> NoticeIcons{};
};

/// Builds the menu as roots of `scene` and registers UIManager, HeaderUI and NavigationBar in the
/// scene's SceneReferences. Call once, before the first frame, after the battle screen exists.
MenuHandles BuildMenu(Scene& scene, const MenuDef& def);

} // namespace lb
