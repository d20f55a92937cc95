#pragma once
// The game's command line: options, their parsing and the usage text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

struct GameOptions {
    bool headless = false;
    bool help = false;
    std::optional<int64_t> frames; // run this many frames, then exit
    std::optional<uint64_t> seed;
    std::string dataDir; // empty: the user's data folder
    std::string screenshot; // non-empty: draw offscreen, save the last frame to this PNG and exit
    std::string scene = "game"; // one of SceneNames()
    std::optional<int> battle; // watch and play this battle (1 to 6) instead of the game
    bool dungeon = false;      // with battle: a dungeon battle
    std::string script; // non-empty: run this scripted session instead of --frames, then exit
};

/// The scenes --scene can show.
const std::vector<std::string>& SceneNames();

struct ParseResult {
    GameOptions options;
    std::string error; // empty on success
};

/// Parses argv[1..]; an unknown option or a bad value fills `error` with one line.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// The usage text printed by --help and after a bad command line.
std::string UsageText();

/// $XDG_DATA_HOME/lanekeep, else ~/.local/share/lanekeep, else ./lanekeep-data.
std::string DefaultDataFolder();

} // namespace lb
