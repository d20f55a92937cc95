#pragma once
// The developer console as the level designer lays it out on the 1080 x 1920 canvas, over everything:
// the hidden button on the header's title, and the panel (hidden at first) with its title bar and close
// button, the scrolling log, the command field with the guide under it, the run, fill and recall
// buttons, the designer tools and a line naming the keys. Every node is named after its field.
//
//   ConsoleHandles console = BuildConsole(scene, {.cheating = cheatingNode, ...});
//   // nine quick taps on "_openCheating" show "_cheatingPlaceholder"

#include "platform/scene/Node.h"

#include <vector>

namespace lb {

class EntityFactory;
class Scene;

struct ConsoleDef {
    /// The node carrying the game's Cheating component; the console is added beside it (required).
    NodeHandle cheating;
    NodeHandle toolBar;                     // carries the ToolBarInGame
    NodeHandle setupCamera;                 // carries the SetupCamera
    EntityFactory* entityFactory = nullptr; // the enemy units of the keys
    /// Canvases hidden by "disableui" and by the I and U keys.
    std::vector<NodeHandle> uiDisable;
    int sortingOrder = 100; // over the menu, the cover and the hint
};

struct ConsoleHandles {
    NodeHandle Canvas;
    NodeHandle OpenCheating;
    NodeHandle CheatingPlaceholder;
};

/// Builds the console's canvas and adds the CheatingConsole to `def.cheating`; once per scene.
ConsoleHandles BuildConsole(Scene& scene, const ConsoleDef& def);

} // namespace lb
