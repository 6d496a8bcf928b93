/*
 * Maps errno values to Windows codes and keeps each thread's last error in an ErrorState. For
 * ENOENT, SetFromErrno defers the choice of code by keeping the host path and the drive folder.
 * The first Get after that stats them, stores the result with Set and so clears the deferred path,
 * so later Gets return the code without a stat.
 */
#include "platform/posix/error_state.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "platform/posix/drive_paths.h"

namespace platform::posix {

int WindowsCodeOf(int e) {
  switch (e) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kErrAccessDenied;
    case EROFS: return kErrWriteProtect;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case EFBIG: return kErrFileTooLarge;
    case EEXIST: return kErrFileExists;
    case ENOTEMPTY: return kErrDirNotEmpty;
    // flock with LOCK_NB fails with EWOULDBLOCK when another open holds the lock, hence a sharing
    // violation.
    case EWOULDBLOCK: return kErrSharingViolation;
    case ENAMETOOLONG: return kErrFilenameTooLong;
    case EMFILE:
    case ENFILE: return kErrTooManyOpen;
    case EBADF: return kErrInvalidHandle;
    case EIO: return kErrIoDevice;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return kErrNotReady;
    case EINVAL: return kErrInvalidParameter;
    case ELOOP: return kErrCantResolveName;
    case EXDEV: return kErrNotSameDevice;
    case ENOTSUP: return kErrNotSupported;
    default: return kErrGenFailure;
  }
}

// There is one ErrorState per thread, made on that thread's first call.
ErrorState& ThreadErrors() {
  thread_local ErrorState errors;
  return errors;
}

void ErrorState::Set(int code) {
  code_ = code;
  missingHost_.clear();
}

void ErrorState::SetFromErrno(int errnoValue, const std::string& hostPath,
                              const std::string& driveFolder) {
  Set(WindowsCodeOf(errnoValue));
  if (errnoValue == ENOENT) {
    missingHost_ = hostPath;
    missingDriveFolder_ = driveFolder;
  }
}

int ErrorState::Get() {
  if (!missingHost_.empty()) {
    struct stat st;
    int code = kErrFileNotFound;
    const std::string parent = HostParentOf(missingHost_);
    if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      code = kErrPathNotFound;
      if (!missingDriveFolder_.empty() && ::stat(missingDriveFolder_.c_str(), &st) != 0)
        code = kErrNotReady;
    }
    Set(code);
  }
  return code_;
}

}  // namespace platform::posix
