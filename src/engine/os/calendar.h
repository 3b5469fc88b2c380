#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// A moment of real calendar time, to the second. It has no time zone until it is split into a date or printed.
using DateTime = std::chrono::sys_seconds;

/// The real date and time, which holidays, daily challenges and time stamps go by.
namespace Calendar {

enum class Zone { Local, Utc };

struct Date {
  int year = 1970;
  int month = 1;  // 1 to 12.
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int dayOfYear = 1;  // 1 to 366; ignored by FromUtc.
};

DateTime Now();

/// Replaces the system's clock, for tests and replays; an empty function restores it.
void SetClock(std::function<DateTime()> clock);

Date Split(DateTime moment, Zone zone = Zone::Local);
inline Date Today() { return Split(Now()); }
DateTime FromUtc(const Date& date);

/// Whole days since 1 January 1970, UTC.
int DaysSinceEpoch(DateTime moment);

/// The pattern is that of strftime.
std::string Print(DateTime moment, const char* pattern, Zone zone = Zone::Local);
/// In local time, with the names and forms of the device's own locale where it has one ("%x %X": its date and time).
std::string PrintInDeviceLocale(DateTime moment, const char* pattern);

/// The sortable form "2026-12-18T09:30:00", in UTC. Parsing also takes a trailing fraction or "Z".
std::string ToIso(DateTime moment);
std::optional<DateTime> ParseIso(std::string_view text);

}  // namespace Calendar
