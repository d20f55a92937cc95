#pragma once
// The game's command line: the game's options, the `cards` authoring commands, the balance simulator,
// help and version.

#include "app/simulator/Simulator.h"
#include "cards/CardsCommand.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

struct GameOptions {
    bool headless = false;
    std::optional<int64_t> frames; // run this many frames, then exit
    std::optional<uint64_t> seed;
    std::string dataDir;        // empty: the user's data folder
    std::string screenshot;     // non-empty: draw offscreen, save the last frame to this PNG and exit
    std::string scene = "game"; // one of SceneNames()
    std::optional<int> battle;  // watch and play this battle (1 to 6) instead of the game
    bool dungeon = false;       // with battle: a dungeon battle
    std::string script;         // non-empty: run this scripted session instead of --frames, then exit
    std::string record;   // non-empty: write the session as a script that replays it (SessionRecorder.h)
    std::string replay;   // non-empty: replay this recorded session headless from its recorded data folder
    bool verify = false;  // with replay: compare the end state with the recorded one
    std::string soundOut; // non-empty: mix the sound as the frames pass, no device, and write this WAV
    RenderDriver renderer = RenderDriver::Auto; // what draws the window
    /// Pixels of the offscreen picture, or of a window that has no place of the player's yet.
    int windowWidth = 540, windowHeight = 960;
};

/// The scenes --scene can show.
const std::vector<std::string>& SceneNames();

/// What a command line asks for.
enum class CommandKind {
    Game,     // run the game with `options`
    Cards,    // run `cardsAction` on `cardsFolder`
    Simulate, // run the balance simulator with `simulate`
    Print,    // print `text` on stdout and exit 0 (help, version)
    Error,    // print "`program`: `error`. `text`" (where to find the options) as one line on stderr, exit 2
};

struct ParseResult {
    CommandKind kind = CommandKind::Game;
    GameOptions options;
    CardsAction cardsAction = CardsAction::Export;
    std::string cardsFolder; // the content folder (assets/data) unless --data-folder names another
    SimulateOptions simulate;
    std::string program = "lanekeep"; // "lanekeep cards" for an error in the cards commands
    std::string error;                // one line; empty unless kind is Error
    std::string text;
};

/// Parses argv[1..].
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// "Lanekeep 0.1.0", followed by the source's git description in brackets when built from a checkout.
std::string VersionText();

/// The saves' folder by the XDG base-directory rules: $XDG_DATA_HOME/lanekeep when that is absolute,
/// else HOME/.local/share/lanekeep, HOME taken from the password database when the variable is unset
/// or not absolute. Empty when no home can be found.
std::string DefaultDataFolder();

} // namespace lb
