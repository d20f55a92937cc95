/*
 * Sends each message to the live captures, to stderr and to an optional log file, all held in one
 * shared state. A LogCapture registers itself on construction and leaves on destruction, and while
 * one exists stderr stays silent.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace lb {
namespace {

struct LogState {
    LogLevel stderrLevel = LogLevel::Info;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

// Built on first use, so logging works even from constructors of static objects in other files.
LogState& State() {
    static LogState state;
    return state;
}

constexpr const char* LevelName(LogLevel level) {
    // Indexed by the enum's value, so the order must follow LogLevel.
    constexpr const char* names[] = {"debug", "info", "warning", "error"};
    return names[static_cast<int>(level)];
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (LogCapture* c : s.captures) c->_lines.push_back({level, std::string(message)});
    if (s.captures.empty() && level >= s.stderrLevel)
        fmt::print(stderr, "[{}] {}\n", LevelName(level), message);
    // The file gets messages of every level; stderrLevel does not filter it.
    if (s.file.is_open()) {
        s.file << '[' << LevelName(level) << "] " << message << '\n';
        s.file.flush();
    }
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = level; }

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    // An empty path just closes the current log file and counts as success.
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

} // namespace lb
