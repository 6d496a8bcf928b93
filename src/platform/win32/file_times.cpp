/*
 * Converts between 64-bit file times and DOS date-times, choosing per drive how local time is
 * reached. TimeKeepingOf reads the volume's file system name, and its answer selects, in DosTimeOf
 * and FileTimeOf, either the present local offset (the FAT family) or the time zone rule of the
 * date itself (all others). Callers therefore ask TimeKeepingOf first, for the drive that holds
 * the file.
 */
#include "platform/win32/file_times.h"

#include <windows.h>

#include <cwchar>

namespace platform::win32 {

namespace {

// Splits the 100 ns count into FILETIME's low and high 32-bit halves; FromFileTime joins them
// back.
FILETIME ToFileTime(std::uint64_t t) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
  return ft;
}

std::uint64_t FromFileTime(const FILETIME& ft) {
  return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace

// A drive whose volume information cannot be read, for instance one without its medium, is treated
// as keeping UTC.
TimeKeeping TimeKeepingOf(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
  wchar_t fileSystem[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem,
                             MAX_PATH + 1))
    return TimeKeeping::Utc;
  // Matched without regard to case; any other file system name, such as NTFS, keeps UTC.
  for (const wchar_t* name : {L"FAT", L"FAT32", L"exFAT", L"FAT12", L"FAT16"}) {
    if (_wcsicmp(fileSystem, name) == 0) return TimeKeeping::LocalTime;
  }
  return TimeKeeping::Utc;
}

DosDateTime DosTimeOf(std::uint64_t fileTime, TimeKeeping keeping) {
  const FILETIME utc = ToFileTime(fileTime);
  SYSTEMTIME local;
  bool ok;
  // FileTimeToLocalFileTime applies the offset in force now; the other branch, with no zone given,
  // applies the current zone's rule for the date being converted.
  if (keeping == TimeKeeping::LocalTime) {
    FILETIME localFt;
    ok = FileTimeToLocalFileTime(&utc, &localFt) && FileTimeToSystemTime(&localFt, &local);
  } else {
    SYSTEMTIME utcSt;
    ok = FileTimeToSystemTime(&utc, &utcSt) &&
         SystemTimeToTzSpecificLocalTime(nullptr, &utcSt, &local);
  }
  if (!ok) return ToDos(DosMax());  // beyond the year 30827
  return ToDos(DateTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                        local.wSecond});
}

// The date and time fields come from FromDos; milliseconds stay 0 from the zeroed SYSTEMTIME, so
// the result is a whole second.
bool FileTimeOf(DosDateTime dos, TimeKeeping keeping, std::uint64_t* fileTime) {
  const DateTime dt = FromDos(dos);
  SYSTEMTIME local = {};
  local.wYear = static_cast<WORD>(dt.year);
  local.wMonth = static_cast<WORD>(dt.month);
  local.wDay = static_cast<WORD>(dt.day);
  local.wHour = static_cast<WORD>(dt.hour);
  local.wMinute = static_cast<WORD>(dt.minute);
  local.wSecond = static_cast<WORD>(dt.second);
  FILETIME utc;
  if (keeping == TimeKeeping::LocalTime) {
    FILETIME localFt;
    if (!SystemTimeToFileTime(&local, &localFt) || !LocalFileTimeToFileTime(&localFt, &utc))
      return false;
  } else {
    SYSTEMTIME utcSt;
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utcSt) ||
        !SystemTimeToFileTime(&utcSt, &utc))
      return false;
  }
  *fileTime = FromFileTime(utc);
  return true;
}

}  // namespace platform::win32
