#pragma once
// The dungeon screen as the level designer lays it out on the 1080 x 1920 canvas: the main view (the
// gate and the enter button over a backdrop), the enter popup, the in-battle view (wave counter,
// surrender button, food toolbar) over the open battlefield, and the result popup. Nodes are named
// after their fields.

#include "platform/scene/Node.h"

namespace lb {

class Scene;

struct DungeonScreenDef {
    NodeHandle canvas; // the screen-space canvas the screens are built under (required)
};

struct DungeonScreen {
    NodeHandle DungeonUI; // the screen's node (built inactive) carrying DungeonUI, an IDungeonScreen
    NodeHandle ToolBar;
};

/// Builds the dungeon screen; call once, after the battlefield.
DungeonScreen BuildDungeonScreen(Scene& scene, const DungeonScreenDef& def);

} // namespace lb
