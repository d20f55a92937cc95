#pragma once
// The version the build was made from (written into the build folder at every build).

#include <string_view>

namespace lb {

/// The CMake project version, e.g. "0.1.0".
std::string_view ProjectVersion();
/// `git describe --always --dirty` of the source tree; empty when it was not built from a checkout.
std::string_view GitDescription();

} // namespace lb
