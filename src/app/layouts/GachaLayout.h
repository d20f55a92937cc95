#pragma once
// The summon screen as the level designer lays it out on the 1080 x 1920 canvas: the summon level with
// its progress and the odds and boosts buttons at the top, the scrolling grid of owned cards, the one
// and ten summon buttons at the bottom, and on a canvas of its own above the menu the reward overlay
// with its ten reveal slots and the odds, total-boost and card-detail popups. Every node is named
// after its field; grid cells are "Card0", "Card1", ... by grid position.
//
//   const GachaScreen gacha = BuildGachaScreen(scene, {.canvas = field.CanvasUI});
//   menuDef.screens[TabIndex(CurrentUI::Gacha)] = gacha.GachaUI;

#include "platform/scene/Node.h"

namespace lb {

class Scene;

struct GachaScreenDef {
    NodeHandle canvas;          // the screen-space canvas the page goes under (required)
    int popupSortingOrder = 15; // the overlay and popups: over the header and bar, under the cover
};

/// What callers wire or reach for.
struct GachaScreen {
    NodeHandle GachaUI; // the screen's node, built inactive
    NodeHandle RewardGacha;
    NodeHandle SummoningRateVisual;
    NodeHandle UpdateCard;
    NodeHandle TotalBoosts;
};

/// Name of the grid cell template the screen instantiates.
inline constexpr const char* GachaCardTemplate = "GachaCard";

/// Builds the screen and registers its cell template; call once, before the first frame.
GachaScreen BuildGachaScreen(Scene& scene, const GachaScreenDef& def);

} // namespace lb
