#pragma once
// Where the game's read-only assets (content JSON, SVG art) are found.

#include <string>
#include <string_view>

namespace lb {

/// Tells where the running program lives (SDL's base path), so that an installed copy finds the
/// assets installed beside it. Call once at start, before the first AssetsFolder().
void SetProgramFolder(std::string folder);
/// The assets folder: $LB_ASSETS_DIR when set; else the installed assets relative to the program's
/// folder (`<prefix>/bin` -> `<prefix>/share/lanekeep`) when they are there; else the assets/ folder
/// of the source tree the game was built from, found from the program's folder in the build tree.
std::string AssetsFolder();
/// AssetsFolder() + "/" + relative.
std::string AssetPath(std::string_view relative);

} // namespace lb
