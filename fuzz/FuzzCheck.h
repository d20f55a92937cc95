#pragma once
// What every fuzz target shares: a failed property aborts, so libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace lb::fuzz {

inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

// The scratch folders of this process, removed when it exits.
struct ScratchFolders {
    std::vector<std::filesystem::path> paths;
    ~ScratchFolders() {
        std::error_code ec;
        for (const auto& path : paths)
            std::filesystem::remove_all(path, ec);
    }
};

/// A fresh folder of this process for the files a target writes, removed at exit; in memory where
/// the system has such a folder, since every store flushes to the disk.
inline std::filesystem::path ScratchFolder(const char* name) {
    static ScratchFolders made;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("lb-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    made.paths.push_back(folder);
    return folder;
}

} // namespace lb::fuzz
