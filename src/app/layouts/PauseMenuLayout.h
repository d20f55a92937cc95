#pragma once
// The pause menu as the level designer lays it out on the 1080 x 1920 canvas, over everything else:
// the menu (title, Resume, Settings, Quit), the question before quitting a battle, and the settings
// page (SettingsLayout). Every node is named after its field.

#include "platform/scene/Node.h"

namespace lb {

class Scene;

struct PauseMenuHandles {
    NodeHandle PauseMenu;  // carries the PauseMenu component; always active
    NodeHandle SettingsUI; // carries the SettingsPanel component
};

/// Builds the menu on its own canvas; call once, after the rest of the interface.
PauseMenuHandles BuildPauseMenu(Scene& scene);

} // namespace lb
