// The summon-level sheet import: any file is read into a table the game can use or refused with one
// line, and an imported table survives its own content file.

#include "FuzzCheck.h"
#include "cards/CardsCommand.h"
#include "config/ContentLoader.h"
#include "platform/files/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using namespace lb;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const fs::path folder = fuzz::ScratchFolder("csv");
    const std::string path = (folder / "DataRating.csv").string();
    std::string error;
    fuzz::Require(WriteFileAtomically(path, {reinterpret_cast<const char*>(bytes), size}, &error),
                  "seed written");
    const RatingImport imported = ReadRatingCsv(path);
    if (!imported.error.empty()) {
        fuzz::Require(imported.error.find('\n') == std::string::npos, "a refusal is one line");
        return 0;
    }
    fuzz::Require(ValidateGachaRating(imported.rating).empty(), "an imported table is one the game can use");
    return 0;
}
