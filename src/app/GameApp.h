#pragma once
// Runs the game for a parsed command line: prepares the data folder, opens the stored preferences,
// builds the scene and drives the frame loop.

#include "app/CommandLine.h"

namespace lb {

/// Returns the process exit code.
int RunGame(const GameOptions& options);

} // namespace lb
