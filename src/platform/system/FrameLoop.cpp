#include "platform/system/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

namespace lb {

#ifdef __EMSCRIPTEN__
namespace {

void BrowserFrame(void* arg) {
    static bool first = true;
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (first) {
        first = false;
        // The page times its load to here, and hides its own loading bar only now.
        EM_ASM({
            if (Module.lanekeepFirstFrame) Module.lanekeepFirstFrame();
        });
    }
}

} // namespace

void RunFrameLoop(std::function<bool()> frame) {
    // Kept for the life of the page: the main loop may call it until the tab closes.
    static std::function<bool()> running;
    running = std::move(frame);
    // 0: at the browser's own pace (its animation frames); true: nothing after this call runs.
    emscripten_set_main_loop_arg(BrowserFrame, &running, 0, true);
}
#else
void RunFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}
#endif

} // namespace lb
