// The content loaders: one content file replaced by any text is loaded and checked, or refused with
// one line naming the file. An input is the file's name on the first line, then its text.

#include "FuzzCheck.h"
#include "battle/waves/BattleContent.h"
#include "config/ContentLoader.h"
#include "missions/MissionContent.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Log.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

using namespace lb;
namespace fs = std::filesystem;

namespace {

struct Shipped {
    fs::path folder; // a copy of the content that one input at a time changes
    std::map<std::string, std::string> files;
};

const Shipped& Content() {
    static const Shipped shipped = [] {
        Shipped s;
        s.folder = fuzz::ScratchFolder("content");
        for (const auto& entry : fs::directory_iterator(AssetPath("data"))) {
            const std::string name = entry.path().filename().string();
            std::string error;
            const auto text = ReadRegularFile(entry.path().string(), error);
            fuzz::Require(text.has_value(), "the shipped content reads");
            s.files[name] = *text;
            fuzz::Require(WriteFileAtomically((s.folder / name).string(), *text, &error), "content copied");
        }
        return s;
    }();
    return shipped;
}

void RequireOneLine(const std::string& error) {
    fuzz::Require(!error.empty() && error.find('\n') == std::string::npos, "a refusal is one line");
    fuzz::Require(error.find(".json") != std::string::npos || error.find(".svg") != std::string::npos,
                  "a refusal names the file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const Shipped& shipped = Content();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string name(input.substr(0, newline));
    if (!shipped.files.contains(name)) return 0;
    const std::string path = (shipped.folder / name).string();
    std::string error;
    fuzz::Require(WriteFileAtomically(path, std::string(input.substr(newline + 1)), &error), "input written");

    LogCapture quiet;
    const std::string folder = shipped.folder.string();
    // Each loader reads only its own files; the sounds, which are synthesised, only when they changed.
    if (name == "sounds.json") {
        if (!SoundBank::Load(path, error)) RequireOneLine(error);
    } else if (name == "missions.json") {
        if (!LoadMissionContent(folder, error)) RequireOneLine(error);
    } else if (const ContentResult game = LoadContent(folder); !game.content) {
        RequireOneLine(game.error);
    } else {
        const BattleContentResult battle = LoadBattleContent(folder, AssetPath("art"), game.content->Tables);
        if (!battle.error.empty()) RequireOneLine(battle.error);
    }

    fuzz::Require(WriteFileAtomically(path, shipped.files.at(name), &error), "content restored");
    return 0;
}
