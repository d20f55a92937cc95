#pragma once
// Every screen of the game as a player reaches it, drawn offscreen at a window's size in the real font:
// what each picture drew (through a DrawWatcher), and the frame's pixels with and without its text.
// A stop is a scripted session from a veteran's lane, so a renamed control fails here by its line.

#include "platform/render/Drawable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lb {
class Scene;
}

namespace lb::test {

struct WindowSize {
    int width = 0, height = 0;
    int textScale = 100; // the player's text size, in percent
};

/// The window sizes a phone's interface must read at: the default and the smallest the window allows,
/// each at the laid-out text size and at the largest the settings offer.
inline const std::vector<WindowSize>& TourSizes() {
    static const std::vector<WindowSize> sizes = {{540, 960}, {360, 640}, {540, 960, 130}, {360, 640, 130}};
    return sizes;
}

struct TourStop {
    std::string name;
    std::string script;               // script lines (ScriptRunner.h) from a veteran's lane, loaded
    std::function<void(Scene&)> then; // what no control reaches (a prompt the game shows rarely)
    std::string after;                // script lines after `then`
    bool newcomer = false;            // a first launch: the tutorial ahead, nothing stored
};

/// The stops: every tab, popup and dialog.
const std::vector<TourStop>& TourStops();

/// A drawn piece with its text kept and its node's path.
struct SeenPiece {
    DrawnPiece piece;
    std::string text;
    std::string path;                   // the node's names from the root, joined by "/"
    bool isControl = false;             // a picture of a button's own node
    std::vector<const Node*> ancestors; // the node and every parent, for "belongs to"
};

struct TourPicture {
    std::string error; // empty, or why the stop could not be reached
    int width = 0, height = 0;
    std::vector<SeenPiece> pieces;    // in the order drawn
    std::vector<uint32_t> pixels;     // 0xRRGGBBAA, rows from the top
    std::vector<uint32_t> background; // the same frame drawn without any text
};

/// The codes of every language the game speaks: each stop is seen in each.
std::vector<std::string> TourLanguages();

/// Builds the game on an offscreen target of `size` in `language`, plays the stop's script and draws
/// its last frame. Kept per stop, size and language for the process: the checks look at the same
/// pictures.
const TourPicture& Visit(const TourStop& stop, WindowSize size, const std::string& language = "en");

} // namespace lb::test
