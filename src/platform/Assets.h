#pragma once
// Where the game's read-only assets (content JSON, SVG art) are found.

#include <string>
#include <string_view>

namespace lb {

/// The assets folder: $LB_ASSETS_DIR when set, else the assets/ folder of the source tree the game was
/// built from.
std::string AssetsFolder();
/// AssetsFolder() + "/" + relative.
std::string AssetPath(std::string_view relative);

} // namespace lb
