/*
 * Converts moments in time to calendar fields and text, and back. Moments count whole seconds from
 * the 1970 epoch in UTC, and a zone matters only when BreakDown splits one into fields for Split
 * and the printing functions. Now is the single place that reads the clock, and SetClock can
 * replace it.
 */
#include "engine/os/calendar.h"

#include <array>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

constexpr const char* kIsoPattern = "%Y-%m-%dT%H:%M:%S";
constexpr int kFirstYear = 1900;

std::function<DateTime()> injectedClock;

std::tm BreakDown(DateTime moment, Calendar::Zone zone) {
  const std::time_t time = moment.time_since_epoch().count();
  std::tm fields{};
  if (zone == Calendar::Zone::Utc) {
    gmtime_r(&time, &fields);
  } else {
    localtime_r(&time, &fields);
  }
  return fields;
}

}  // namespace

namespace Calendar {

DateTime Now() {
  // Without an injected clock, or after SetClock with an empty function, the system's time is
  // used.
  return injectedClock ? injectedClock() : std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

void SetClock(std::function<DateTime()> clock) { injectedClock = std::move(clock); }

Date Split(DateTime moment, Zone zone) {
  const std::tm fields = BreakDown(moment, zone);
  // The C fields count years from 1900, and months and days of the year from 0: 124, 0 and 0
  // become 2024, 1 and 1.
  return {.year = fields.tm_year + kFirstYear,
          .month = fields.tm_mon + 1,
          .day = fields.tm_mday,
          .hour = fields.tm_hour,
          .minute = fields.tm_min,
          .second = fields.tm_sec,
          .dayOfYear = fields.tm_yday + 1};
}

DateTime FromUtc(const Date& date) {
  using namespace std::chrono;
  return sys_days(year(date.year) / date.month / date.day) + hours(date.hour) + minutes(date.minute) +
         seconds(date.second);
}

int DaysSinceEpoch(DateTime moment) {
  // Rounds down and not towards zero, so one second before the epoch is day -1.
  return static_cast<int>(std::chrono::floor<std::chrono::days>(moment).time_since_epoch().count());
}

std::string Print(DateTime moment, const char* pattern, Zone zone) {
  const std::tm fields = BreakDown(moment, zone);
  std::array<char, 128> text;
  // strftime returns 0 when the text does not fit the buffer, which gives an empty string.
  return {text.data(), std::strftime(text.data(), text.size(), pattern, &fields)};
}

std::string PrintInDeviceLocale(DateTime moment, const char* pattern) {
  const std::tm fields = BreakDown(moment, Zone::Local);
  std::ostringstream text;
  try {
    text.imbue(std::locale(""));
  } catch (const std::runtime_error&) {
    // The environment names a locale that this device does not have.
  }
  text << std::put_time(&fields, pattern);
  return text.str();
}

std::string ToIso(DateTime moment) { return Print(moment, kIsoPattern, Zone::Utc); }

std::optional<DateTime> ParseIso(std::string_view text) {
  // strptime needs a terminating null, which a string_view does not promise.
  const std::string terminated(text);
  std::tm fields{};
  const char* rest = strptime(terminated.c_str(), kIsoPattern, &fields);
  // Fractions and a final Z are accepted and dropped, so "05.250Z" ends as 5 seconds. An offset
  // such as "+02:00" is refused.
  if (!rest || std::string_view(rest).find_first_not_of(".0123456789Z") != std::string_view::npos) return std::nullopt;
  // timegm reads the fields as UTC, whereas mktime would take them as local time.
  return DateTime(std::chrono::seconds(timegm(&fields)));
}

}  // namespace Calendar
