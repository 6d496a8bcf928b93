/*
 * Converts between host time stamps and local calendar date-times through localtime_r and mktime,
 * and from those to DOS date-times or a timespec. DosTimeOf clamps a stamp the calendar cannot
 * hold to the DOS range.
 */
#include "platform/posix/local_time.h"

namespace platform::posix {

std::optional<DateTime> LocalDateTimeOf(time_t t) {
  struct tm tm;
  if (::localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::optional<time_t> TimeOfLocal(const DateTime& local) {
  struct tm tm {};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // -1 lets mktime pick daylight saving from the date itself, so a summer date gets summer time.
  tm.tm_isdst = -1;
  time_t t = ::mktime(&tm);
  // -1 is also the stamp of 1969-12-31 23:59:59.
  if (t == static_cast<time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
    return std::nullopt;
  return t;
}

DosDateTime DosTimeOf(time_t t) {
  std::optional<DateTime> local = LocalDateTimeOf(t);
  // The sign picks the end: a negative stamp gives DosMin, any other gives DosMax.
  return ToDos(local ? *local : (t < 0 ? DosMin() : DosMax()));
}

timespec TimespecOf(std::int64_t nanoseconds) {
  // Floored, so that a time before 1970 keeps its second.
  std::int64_t seconds = nanoseconds / 1000000000;
  // Example: -1500000000 ns gives seconds -1 and rest -500000000, then -2 and 500000000.
  std::int64_t rest = nanoseconds % 1000000000;
  if (rest < 0) {
    --seconds;
    rest += 1000000000;
  }
  timespec t;
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>(rest);
  return t;
}

}  // namespace platform::posix
