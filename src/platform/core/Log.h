#pragma once
// The diagnostic log: levelled lines to stderr and an optional file. Some lines are observable
// behaviour, so tests can capture everything written while a LogCapture lives.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace lb {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    /// Writes one line at `level`. Main thread only.
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args> static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    /// Lines below `level` are dropped from stderr (the file and captures still get them).
    static void SetStderrLevel(LogLevel level);
    /// Starts a new file at `path` (the one already there is kept as `path`.1, replacing the older
    /// one) and writes every line to it, each after its local time; an empty path closes the file.
    /// Returns false when the file cannot be opened.
    static bool OpenFile(const std::string& path);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Collects every line its own thread writes while it lives (captures nest; the innermost and outer
/// ones all see each line). That thread's stderr output is silenced while any of its captures lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    /// True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

} // namespace lb
