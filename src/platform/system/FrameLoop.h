#pragma once
// Who calls the game's frame: the desktop calls it in a loop of its own; the browser, once per
// animation frame, from emscripten's main-loop callback, and never returns to the caller.

#include <functional>

namespace lb {

/// Runs `frame` until it answers false. On the desktop it returns then; in the browser it never returns:
/// the page goes back to the browser at once, which takes back the caller's stack without running its
/// destructors, so `frame` may refer only to what is on the heap. Main thread, once per program.
void RunFrameLoop(std::function<bool()> frame);

} // namespace lb
