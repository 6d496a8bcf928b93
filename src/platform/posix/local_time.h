// Host time stamps and local date-times. Both ways go through the C
// library's local time, so the daylight-saving rule of the date itself
// applies and a change of season never shifts every file by an hour.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "platform/date_time.h"

namespace platform::posix {

// The local date-time of t; nullopt when the calendar cannot hold it.
std::optional<DateTime> LocalDateTimeOf(time_t t);

// The time stamp of a local date-time; nullopt when there is none.
std::optional<time_t> TimeOfLocal(const DateTime& local);

// A file time as a DOS date-time, clamped to the DOS range.
DosDateTime DosTimeOf(time_t t);

// A stamp in nanoseconds since 1970 (FileStamp::modified) as a timespec.
timespec TimespecOf(std::int64_t nanoseconds);

}  // namespace platform::posix
