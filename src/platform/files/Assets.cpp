#include "platform/files/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace lb {
namespace {

// Resolved once: every lookup joins a relative path to it, touching the disk no further.
std::string& InstalledFolder() {
    static std::string folder;
    return folder;
}

} // namespace

void SetProgramFolder(std::string folder) {
    InstalledFolder().clear();
    if (folder.empty()) return;
    // The content folder tells an install from a build tree, which has no share/ beside it.
    const std::filesystem::path installed = std::filesystem::path(folder) / LB_INSTALLED_ASSETS_FROM_PROGRAM;
    std::error_code ec;
    if (std::filesystem::is_directory(installed / "data", ec))
        InstalledFolder() = installed.lexically_normal().string();
}

std::string AssetsFolder() {
    if (const char* env = std::getenv("LB_ASSETS_DIR"); env && *env) return env;
    if (!InstalledFolder().empty()) return InstalledFolder();
    return LB_SOURCE_DIR "/assets";
}

std::string AssetPath(std::string_view relative) {
    return AssetsFolder() + "/" + std::string(relative);
}

} // namespace lb
