// The preferences file: whatever the file holds, opening never fails or blocks, and a store saved and
// opened again holds exactly what was saved, with nothing moved aside.

#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace lb;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const fs::path folder = fuzz::ScratchFolder("prefs");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.json").string();
    std::string error;
    fuzz::Require(WriteFileAtomically(path, {reinterpret_cast<const char*>(bytes), size}, &error),
                  "seed written");

    LogCapture quiet; // every malformed entry logs a line; keep the fuzzer's output readable
    Prefs first = Prefs::Open(path);
    first.SetInt("fuzz.saved", 1); // a save of whatever survived the open
    fuzz::Require(first.LastSaveSucceeded(), "the store saves");
    const Prefs second = Prefs::Open(path);
    fuzz::Require(second.All() == first.All(), "reopened equal");
    fuzz::Require(second.MovedAsidePath().empty(), "a saved store is never moved aside");
    fuzz::Require(!fs::exists(second.RejectedPath()) || fs::exists(first.RejectedPath()),
                  "a saved store has no malformed entry");
    return 0;
}
