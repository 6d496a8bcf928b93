// Windows error codes, the numbering every Env reports through LastError()
// and the text-file machinery carries in EInOutError. Named once here so
// that no caller compares against a bare number.
#pragma once

namespace platform {

enum : int {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpen = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrNotSameDevice = 17,
  kErrWriteProtect = 19,
  kErrNotReady = 21,
  kErrGenFailure = 31,
  kErrSharingViolation = 32,
  kErrHandleDiskFull = 39,
  kErrNotSupported = 50,  // also: a medium that did not keep what it was given
  kErrFileExists = 80,
  kErrInvalidParameter = 87,
  kErrDriveLocked = 108,
  kErrDiskFull = 112,
  kErrInvalidName = 123,
  kErrDirNotEmpty = 145,
  kErrFilenameTooLong = 206,
  kErrFileTooLarge = 223,
  kErrIoDevice = 1117,
  kErrCantResolveName = 1921,  // also: a symbolic link in the way of a write
};

// The text-file machinery's own codes, beside the system codes it passes
// through (see EInOutError).
enum : int {
  kIoReadPastEnd = 100,
  kIoDiskFull = 101,
  kIoNotOpen = 103,
  kIoNotForInput = 104,
  kIoNotForOutput = 105,
  kIoInvalidNumber = 106,
};

// Windows reports a full medium as either code, depending on the call.
constexpr bool IsDiskFull(int code) {
  return code == kErrDiskFull || code == kErrHandleDiskFull;
}

}  // namespace platform
