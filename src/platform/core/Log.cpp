#include "platform/core/Log.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lb {
namespace {

struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    std::FILE* file = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

// Each thread's own captures: the worker threads of a tool never write into, or race on, another's.
std::vector<LogCapture*>& Captures() {
    thread_local std::vector<LogCapture*> captures;
    return captures;
}

constexpr const char* LevelName(LogLevel level) {
    constexpr const char* names[] = {"debug", "info", "warning", "error"};
    return names[static_cast<int>(level)];
}

// Local time to the millisecond: "2026-12-24 00:51:02.123".
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:%Y-%m-%d %H:%M:%S}.{:03}", local, millis);
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    const std::vector<LogCapture*>& captures = Captures();
    for (LogCapture* c : captures)
        c->_lines.push_back({level, std::string(message)});
    if (captures.empty() && level >= s.stderrLevel)
        fmt::print(stderr, "[{}] {}\n", LevelName(level), message);
    if (s.file) {
        fmt::print(s.file, "{} [{}] {}\n", Timestamp(), LevelName(level), message);
        std::fflush(s.file);
    }
}

void Log::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    // One generation: the previous run's file becomes path.1, replacing the one before it.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        std::filesystem::rename(path, path + ".1", ec);
    // Never through a link, and never waiting on a FIFO: the log is a regular file or nothing.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(s.file = ::fdopen(fd, "w"))) {
        ::close(fd);
        return false;
    }
    return true;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

} // namespace lb
