#include "platform/sdl/SdlUrlOpener.h"

#include "platform/core/Log.h"

#include <SDL.h>

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) // a page opens a new tab
#include <chrono>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>
extern char** environ;
#define LB_URL_THROUGH_XDG_OPEN 1
#endif

namespace lb {
namespace {

#if LB_URL_THROUGH_XDG_OPEN

// SDL hands the address to xdg-open and answers success before xdg-open has run, so an address no
// program handles (or a desktop without xdg-open) was logged as opened. The opener runs xdg-open itself
// and waits a moment for its answer.
class SdlUrlOpener final : public UrlOpener {
public:
    static constexpr auto AnswerWait = std::chrono::milliseconds(1500);

    ~SdlUrlOpener() override { Reap(); }

    bool OpenUrl(const std::string& url) override {
        Reap();
        const std::string shown = UrlForLog(url);
        std::string program = "xdg-open";
        char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
            Log::Warning("could not open URL {}: xdg-open could not be started ({})", shown,
                         std::strerror(error));
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + AnswerWait;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) return Report(shown, status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A browser started in the foreground keeps xdg-open running until it closes.
        Log::Info("Handed URL {} to xdg-open, which has not answered yet", shown);
        _running.push_back({pid, shown});
        return true;
    }

private:
    struct Running {
        pid_t pid;
        std::string url;
    };

    static bool Report(const std::string& url, int status) {
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            Log::Info("Opened URL {}", url);
            return true;
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
            Log::Warning("could not open URL {}: xdg-open could not be started", url);
        else if (WIFEXITED(status))
            Log::Warning("could not open URL {}: xdg-open answered {}", url, WEXITSTATUS(status));
        else
            Log::Warning("could not open URL {}: xdg-open did not finish", url);
        return false;
    }

    // Collects the answers that came late, so that no finished xdg-open is left behind.
    void Reap() {
        std::erase_if(_running, [](const Running& r) {
            int status = 0;
            if (waitpid(r.pid, &status, WNOHANG) != r.pid) return false;
            Report(r.url, status);
            return true;
        });
    }

    std::vector<Running> _running;
};

#else

class SdlUrlOpener final : public UrlOpener {
public:
    bool OpenUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) {
            Log::Info("Opened URL {}", UrlForLog(url));
            return true;
        }
        Log::Warning("could not open URL {}: {}", UrlForLog(url), SDL_GetError());
        return false;
    }
};

#endif

} // namespace

std::unique_ptr<UrlOpener> CreateSdlUrlOpener() {
    return std::make_unique<SdlUrlOpener>();
}

} // namespace lb
