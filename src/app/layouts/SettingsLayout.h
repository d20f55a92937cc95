#pragma once
// The settings page of the pause menu on the 1080 x 1920 canvas, laid out like the game's other popups:
// a volume row (caption, figure, steps and level bar) for the master, music and sound volumes, an on/off
// row for mute, mute in the background, fullscreen and reduced motion, a row of steps for the text size
// and the frame cap, and Back. Every node is named after its field.

#include "platform/scene/Node.h"

namespace lb {

/// Builds the page (hidden) under `parent` and its SettingsPanel; returns the component's node.
NodeHandle BuildSettingsPage(Node& parent);

} // namespace lb
