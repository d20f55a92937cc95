#pragma once
// Opening an address outside the game (the store page). The core only knows this interface; the
// window's backend opens addresses through SDL, everything else writes them to the log.

#include <string>

namespace lb {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Asks the system to open `url`; false when it could not. Main thread only.
    virtual bool OpenUrl(const std::string& url) = 0;
};

/// `url` up to its query: what the log may say of an address (the query names the application).
std::string UrlForLog(const std::string& url);

/// Opens nothing and logs the address without its query: headless runs, screenshots and scripted
/// sessions.
class LoggingUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& url) override;
};

} // namespace lb
