#pragma once
// The mission panel as the level designer fills the battle screen's panel: the task line with its
// progress, the gem reward, the collect badge, the gem burst that flies to the header's gem counter,
// and the mission manager with the authored missions. Nodes are named after their fields.

#include "missions/MissionContent.h"
#include "platform/scene/Node.h"

namespace lb {

class Scene;

struct MissionPanelDef {
    NodeHandle panel;        // the battle screen's `_missionUI` node (an Image)
    NodeHandle battleScreen; // the BattleUI node
    NodeHandle gemCounter;   // the header's gem label the gems fly to
    MissionContent content;
    int burstSortingOrder = 901; // over the header, beside the coin burst
};

struct MissionPanel {
    NodeHandle MissionUI;
    NodeHandle MissionManager;
    NodeHandle GemCollectionAnimation;
};

/// Fills the panel, builds the burst and the manager and registers it as SceneReferences::MissionManager.
MissionPanel BuildMissionPanel(Scene& scene, MissionPanelDef def);

} // namespace lb
