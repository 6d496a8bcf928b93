// DOS date-times (local wall-clock) <-> file times (UTC, 100 ns since 1601).
//
// File systems that store UTC are converted with the daylight-saving rule
// of the time's own date, so a file's DOS time does not move when the
// season changes. FAT, FAT32 and exFAT store local time and the system
// converts them with the present offset; the same offset is used here, so
// a value set reads back unchanged.
#pragma once

#include <cstdint>

#include "platform/date_time.h"

namespace platform::win32 {

enum class TimeKeeping { Utc, LocalTime };

// How the drive of letter keeps its times (from its file system name).
TimeKeeping TimeKeepingOf(char letter);

// Clamped to the DOS range.
DosDateTime DosTimeOf(std::uint64_t fileTime, TimeKeeping keeping);
// False when the local time has no UTC form.
bool FileTimeOf(DosDateTime dos, TimeKeeping keeping, std::uint64_t* fileTime);

}  // namespace platform::win32
