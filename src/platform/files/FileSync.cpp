#include "platform/files/FileSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

namespace lb {
namespace {

std::function<void(const std::string&)>& FailureHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

} // namespace

void SetFileSyncFailureHandler(std::function<void(const std::string& reason)> handler) {
    FailureHandler() = std::move(handler);
}

#ifdef __EMSCRIPTEN__
// The page's script does the copying (web/lanekeep.js): it coalesces requests and reports failures here.
void SyncWrittenFiles() {
    EM_ASM({
        if (Module.lanekeepSync) Module.lanekeepSync();
    });
}

extern "C" EMSCRIPTEN_KEEPALIVE void lb_FileSyncFailed(const char* reason) {
    if (FailureHandler()) FailureHandler()(reason);
}
#else
void SyncWrittenFiles() {}
#endif

} // namespace lb
