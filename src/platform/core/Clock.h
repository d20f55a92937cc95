#pragma once
// The wall clock the game reads for reward windows, behind an interface so tests can set the time.
// Stored times are local date and time as ISO 8601 text with the UTC offset, "2024-05-01T13:45:10+02:00",
// so a stored time still means the same instant after a change of time zone or daylight saving.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lb {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
};

/// The system's clock.
class SystemClock final : public Clock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
};

/// A clock that stands still until told otherwise (tests, scripted sessions).
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime start = WallTime(std::chrono::hours(24 * 19800))) : _now(start) {}
    WallTime Now() const override { return _now; }
    void Set(WallTime now) { _now = now; }
    void Advance(std::chrono::system_clock::duration by) { _now += by; }

private:
    WallTime _now;
};

/// `time` as local date and time with its UTC offset, to the second.
std::string FormatLocalIso8601(WallTime time);
/// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z", "+HH:MM" or "-HH:MM", or by nothing (then the time is
/// taken as local time). nullopt for any other text or an impossible date.
std::optional<WallTime> ParseIso8601(std::string_view text);

} // namespace lb
