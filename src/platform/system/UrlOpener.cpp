/*
 * Logs an address only up to its first question mark; one without any stays whole.
 */
#include "platform/system/UrlOpener.h"

#include "platform/core/Log.h"

namespace lb {

std::string UrlForLog(const std::string& url) {
    return url.substr(0, url.find('?'));
}

bool LoggingUrlOpener::OpenUrl(const std::string& url) {
    Log::Info("Open URL {}", UrlForLog(url));
    return true;
}

} // namespace lb
