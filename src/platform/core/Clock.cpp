/*
 * Turns wall-clock times into ISO 8601 text and back, to the second. Writing uses the system's
 * local zone and records the offset in force at that instant. Reading checks the fixed-width date
 * and time first, then splits on what follows: with no zone the system's local rules decide, while
 * Z or a numeric offset is worked out by calendar arithmetic.
 */
#include "platform/core/Clock.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace lb {
namespace {

// The digits are checked first because from_chars alone would accept a leading minus and stop
// quietly at a non-digit, reading "1:" as 1.
bool ReadInt(std::string_view text, size_t pos, size_t digits, int& out) {
    if (pos + digits > text.size()) return false;
    const char* first = text.data() + pos;
    for (size_t i = 0; i < digits; ++i)
        if (first[i] < '0' || first[i] > '9') return false;
    return std::from_chars(first, first + digits, out).ec == std::errc();
}

} // namespace

std::string FormatLocalIso8601(WallTime time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is kept apart because the hour part can lose it: -30 minutes is 0 hours, yet must
    // print as -00:30.
    const char sign = offsetMinutes < 0 ? '-' : '+';
    const long absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign,
                       absMinutes / 60, absMinutes % 60);
}

std::optional<WallTime> ParseIso8601(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    if (!ReadInt(text, 0, 4, year) || !ReadInt(text, 5, 2, month) || !ReadInt(text, 8, 2, day) ||
        !ReadInt(text, 11, 2, hour) || !ReadInt(text, 14, 2, minute) || !ReadInt(text, 17, 2, second))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // A second of 60 passes and carries into the next minute.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    const std::string_view zone = text.substr(19);
    if (zone.empty()) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // A negative value makes mktime work out whether daylight saving applies on that date.
        local.tm_isdst = -1;
        const std::time_t t = std::mktime(&local);
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        return std::chrono::system_clock::from_time_t(t);
    }
    int offsetMinutes = 0;
    if (zone != "Z") {
        int oh = 0, om = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
            !ReadInt(zone, 1, 2, oh) || !ReadInt(zone, 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetMinutes = (zone[0] == '-' ? -1 : 1) * (oh * 60 + om);
    }
    // Local time is UTC plus the offset, so the offset is subtracted: 13:45:10+02:00 has offset
    // 120 and becomes 11:45:10 UTC.
    const auto utc = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                     std::chrono::seconds(second) - std::chrono::minutes(offsetMinutes);
    return std::chrono::time_point_cast<WallTime::duration>(utc);
}

} // namespace lb
