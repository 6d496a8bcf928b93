// Local date-times, MS-DOS packed date-times and the two display patterns.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A local calendar date and time, second resolution.
struct DateTime {
  int year = 1980;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// MS-DOS packed date and time: date in the high 16 bits (years since 1980,
// month, day), time in the low 16 bits (hours, minutes, seconds / 2).
using DosDateTime = std::int32_t;

// The earliest and latest DOS date-times: 1980-01-01 00:00:00 and
// 2107-12-31 23:59:58.
DateTime DosMin();
DateTime DosMax();

// Packs dt, first taking it to the nearest representable DOS date-time
// (clamped to DosMin..DosMax, seconds rounded down to even).
DosDateTime ToDos(const DateTime& dt);
DateTime FromDos(DosDateTime dos);

// Formats dt with a pattern made of yyyy, mm, dd, hh, nn, ss and literal
// characters; "mm" right after "hh" (with separators between) is the minute.
// "/" and ":" are the date and time separators ("/" and ":" here).
// Examples: FormatDateTime("yyyy-mm-dd / hh:mm:ss", dt) ==
//   "2004-01-24 / 10:15:30"; "yyyy-mm-dd hh:mm:ss" gives
//   "2004-01-20 09:00:00".
std::string FormatDateTime(const std::string& pattern, const DateTime& dt);

}  // namespace platform
