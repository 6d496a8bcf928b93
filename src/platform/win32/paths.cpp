#include "platform/win32/paths.h"

#include <windows.h>

#include "platform/error_codes.h"
#include "platform/win32/last_error.h"
#include "platform/win32/wide_names.h"

namespace platform::win32 {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool DriveExists(char letter) {
  const char l = static_cast<char>(letter | 0x20);
  if (l < 'a' || l > 'z') return false;
  // Asked of the drive itself: the logical-drive mask can miss a letter
  // mapped after the system's mount list was made (Wine).
  const wchar_t root[] = {static_cast<wchar_t>(l), L':', L'\\', 0};
  return GetDriveTypeW(root) != DRIVE_NO_ROOT_DIR;
}

bool WidePath(const std::string& path, std::wstring* out) {
  if (path.size() < 2 || path[1] != ':' || !IsAsciiLetter(path[0])) {
    SetError(kErrPathNotFound);
    return false;
  }
  if (path.find('\0') != std::string::npos || !Cp932ToWideName(path, out)) {
    SetError(kErrInvalidName);
    return false;
  }
  return true;
}

void SetPathError(const std::string& path) {
  SetErrorFromLastCall();
  const int code = LastErrorCode();
  if ((code == kErrPathNotFound || code == kErrFileNotFound) && !DriveExists(path[0]))
    SetError(kErrNotReady);
}

}  // namespace platform::win32
