/*
 * Writes the address to the log, opens nothing and returns true.
 */
#include "platform/UrlOpener.h"

#include "platform/Log.h"

namespace lb {

bool LoggingUrlOpener::OpenUrl(const std::string& url) {
    Log::Info("Open URL {}", url);
    return true;
}

} // namespace lb
