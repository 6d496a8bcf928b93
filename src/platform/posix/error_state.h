// Errors of the Linux Env: errno mapped to the Windows codes of
// platform/error_codes.h, and the last error that Env::LastError() reports.
//
// Beyond the codes every Env gives (see env.h), this one gives 3 for a
// missing parent folder, 6 for a handle it did not give out (or already
// closed), 19 for a read-only medium, 123 for a path component that has no
// host form (invalid CP932), 206 for a name too long, 223 for a file
// larger than the file system or the process's limit allows (EFBIG), 1117
// for an I/O error of the device, 1921 for a symbolic link in the way of a
// write call (ELOOP, see write_paths.h), 50 for what the file system does
// not support and 31 for the rest.
//
// A missing file (ENOENT) is 2 when its folder exists, 3 when the folder is
// missing, 21 when the drive's own folder is gone. Telling them apart takes
// a stat or two, and most callers never ask (a backup's skip test misses on
// every new file), so the decision waits until the code is read.
#pragma once

#include <string>

#include "platform/error_codes.h"

namespace platform::posix {

// The Windows code of an errno value; 31 for 0 or an unknown one.
int WindowsCodeOf(int errnoValue);

// The last error of a thread's calls.
class ErrorState {
 public:
  void Set(int code);
  // The code of errnoValue from a call on hostPath, a path below the host
  // folder driveFolder.
  void SetFromErrno(int errnoValue, const std::string& hostPath,
                    const std::string& driveFolder);
  // The code of the last failed call.
  int Get();
  // Whether the last failed call found no such file or folder, without
  // working out which.
  bool Missing() const {
    return !missingHost_.empty() || code_ == kErrFileNotFound || code_ == kErrPathNotFound;
  }

 private:
  int code_ = 0;
  // Set while a missing file's code is still to be worked out.
  std::string missingHost_;
  std::string missingDriveFolder_;
};

// The calling thread's: what LastError() reports is the error of that
// thread's own last failed call, as on Windows, whichever Env it went through.
ErrorState& ThreadErrors();

}  // namespace platform::posix
