// The times of FAT media. FAT keeps a file's last-write time as a local
// date-time in 2-second steps, the DOS date-time itself, as Windows writes
// it. The kernel's vfat turns it into a stamp with one fixed offset from
// UTC: the mount's tz=UTC or time_offset=, else the kernel's own time zone
// (settimeofday), which is mostly UTC and knows no daylight saving. So the
// Env converts a FAT medium's stamps with that same offset, not with the
// local time rules: the medium then holds the very date-time Windows would
// have written, and reads it back unchanged in every season.
#pragma once

#include <ctime>
#include <optional>
#include <string_view>

#include "platform/date_time.h"

namespace platform::posix {

// Minutes east of UTC that the vfat mount with these options takes its
// date-times to be; kernelMinutesWest is the kernel's time zone.
int FatMinutesEast(std::string_view options, int kernelMinutesWest);

// The kernel's time zone, minutes west of UTC (settimeofday's tz).
int KernelMinutesWest();

// The stamp whose FAT date-time is local; nullopt when there is none.
std::optional<time_t> FatStampOf(const DateTime& local, int minutesEast);

// The DOS date-time a FAT medium keeps for stamp, clamped to the DOS range.
DosDateTime FatDosTimeOf(time_t stamp, int minutesEast);

}  // namespace platform::posix
