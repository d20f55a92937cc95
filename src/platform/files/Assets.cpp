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

// The source tree by its place relative to the build folder, where every program of the build lies:
// an absolute path would make each build folder's binaries differ.
std::string SourceFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string(LB_SOURCE_FROM_BUILD);
        return (program.parent_path() / LB_SOURCE_FROM_BUILD).lexically_normal().string();
    }();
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
    return (std::filesystem::path(SourceFolder()) / "assets").string();
}

std::string AssetPath(std::string_view relative) {
    return AssetsFolder() + "/" + std::string(relative);
}

} // namespace lb
