#pragma once
// The battle screen as the level designer lays it out on the 1080 x 1920 canvas: the idle view (battle
// banner with its arrows, mission panel, start button), the in-battle view (coin counter, surrender and
// speed-boost buttons, the food toolbar with three unit cards), the victory and defeat popups, the
// surrender dialog, the coin burst that flies to the header's counter, and in the world the sweep and
// mask of the background transition. Every node is named after its field.
//
//   BattleScreen screen = BuildBattleScreen(scene, {.canvas = field.CanvasUI, .camera = field.Camera,
//                                                    .coinInHeader = header.CoinCounter});
//   game.Def().BattleScreen = screen.BattleUI; // and the machine's StartingState and StateReferences

#include "platform/scene/Node.h"

namespace lb {

class Node;
class Scene;

struct BattleScreenDef {
    NodeHandle canvas;       // the screen-space interface canvas the screen page is built under (required)
    NodeHandle camera;       // the battle camera: the background sweep covers its view (may be empty)
    NodeHandle coinInHeader; // the header's coin counter; empty: the burst flies to the battle's counter
    NodeHandle rateGame;     // carries the rating prompt (may be empty)
    /// A node the driver keeps when it rebuilds the backgrounds, built before the castles (the
    /// battlefield's "EnvironmentPlaceHolder/Ground"); the sweep's mask goes under it. Empty: a root.
    NodeHandle environmentHolder;
    int burstSortingOrder = 900; // the coin burst's own canvas, over the header
};

/// What callers wire or reach for; all in the scene the screen was built into.
struct BattleScreen {
    NodeHandle BattleUI; // the screen's node (built active: it is the starting screen)
    NodeHandle ToolBar;
    NodeHandle CoinCollectAnimation;
    NodeHandle CoinCollectPlaceHolder;
    NodeHandle VictoryPopup;
    NodeHandle DefeatPopup;
    NodeHandle MissionUI; // the mission panel's node, for the mission panel to fill
};

/// The food toolbar with its three unit cards under `screen` (built inactive); returns the node
/// carrying its ToolBarInGame. The battle and dungeon screens each have one.
NodeHandle BuildFoodToolBar(Node& screen);

/// The surrender question over `screen`, hidden: the battle's, and the dungeon's with its own two lines.
struct SurrenderDialog {
    NodeHandle placeholder; // _surrenderPlaceholder
    NodeHandle surrender;   // _surrenderBtn
    NodeHandle exit;        // _exitSurrenderBtn
};
SurrenderDialog BuildSurrenderDialog(Node& screen, const char* text, const char* note);

/// Builds the battle screen and its world parts; call once, after the battlefield.
BattleScreen BuildBattleScreen(Scene& scene, const BattleScreenDef& def);

} // namespace lb
