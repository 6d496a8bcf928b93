/*
 * Converts between stamps and FAT date-times with one fixed offset in minutes east of UTC, chosen
 * from the mount options or from the kernel's zone.
 */
#include "platform/posix/fat_time.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <string>

#include "platform/posix/mount_table.h"

namespace platform::posix {

int FatMinutesEast(std::string_view options, int kernelMinutesWest) {
  if (HasMountOption(options, "tz")) return 0;  // the kernel shows only tz=UTC
  std::string offset;
  int minutes = 0;
  // A time_offset that is not wholly an integer, such as "90x", is ignored and the kernel's zone
  // is used instead.
  if (HasMountOption(options, "time_offset", &offset)) {
    const auto r = std::from_chars(offset.data(), offset.data() + offset.size(), minutes);
    if (r.ec == std::errc() && r.ptr == offset.data() + offset.size()) return minutes;
  }
  // West becomes east, so a kernel zone of -540 minutes west gives 540.
  return -kernelMinutesWest;
}

int KernelMinutesWest() {
  // The C library's gettimeofday() no longer reports the kernel's zone.
  struct timeval now;
  struct timezone zone {};
  // When the call fails the result is 0, which is UTC.
  if (::syscall(SYS_gettimeofday, &now, &zone) != 0) return 0;
  return zone.tz_minuteswest;
}

std::optional<time_t> FatStampOf(const DateTime& local, int minutesEast) {
  struct tm tm {};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  const time_t t = ::timegm(&tm);
  if (t == static_cast<time_t>(-1)) return std::nullopt;
  // timegm reads the fields as UTC, and the offset is then taken off: 12:00 local at 540 minutes
  // east is the stamp of 03:00 UTC.
  return t - static_cast<time_t>(minutesEast) * 60;
}

DosDateTime FatDosTimeOf(time_t stamp, int minutesEast) {
  const time_t shifted = stamp + static_cast<time_t>(minutesEast) * 60;
  struct tm tm;
  // A stamp that gmtime_r cannot convert is clamped by its sign to the lowest or highest DOS
  // date-time.
  if (::gmtime_r(&shifted, &tm) == nullptr) return ToDos(stamp < 0 ? DosMin() : DosMax());
  return ToDos(DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                        tm.tm_sec});
}

}  // namespace platform::posix
