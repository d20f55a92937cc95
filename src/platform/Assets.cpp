#include "platform/Assets.h"

#include <cstdlib>
#include <filesystem>

namespace lb {
namespace {

std::string& ProgramFolder() {
    static std::string folder;
    return folder;
}

} // namespace

void SetProgramFolder(std::string folder) { ProgramFolder() = std::move(folder); }

std::string AssetsFolder() {
    if (const char* env = std::getenv("LB_ASSETS_DIR"); env && *env) return env;
    if (!ProgramFolder().empty()) {
        // The content folder tells an install from a build tree, which has no share/ beside it.
        const std::filesystem::path installed =
            std::filesystem::path(ProgramFolder()) / LB_INSTALLED_ASSETS_FROM_PROGRAM;
        std::error_code ec;
        if (std::filesystem::is_directory(installed / "data", ec))
            return installed.lexically_normal().string();
    }
    return LB_SOURCE_DIR "/assets";
}

std::string AssetPath(std::string_view relative) { return AssetsFolder() + "/" + std::string(relative); }

} // namespace lb
