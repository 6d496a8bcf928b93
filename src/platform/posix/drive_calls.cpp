#include "platform/posix/drive_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "platform/posix/write_paths.h"

namespace platform::posix {

namespace {

// The drive's folder opened for the calls on its file system; -1 with
// the error set.
int OpenDriveFolder(const DriveMapping& drive, ErrorState& errors) {
  for (;;) {
    const int fd = ::open(drive.hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno == EINTR) continue;
    errors.Set(kErrNotReady);
    return -1;
  }
}

class FolderLock final : public DriveLock {
 public:
  explicit FolderLock(int fd) : fd_(fd) {}

 private:
  UniqueFd fd_;  // the lock goes with its descriptor
};

}  // namespace

bool FlushDriveFolder(const DriveMapping& drive, ErrorState& errors) {
  UniqueFd folder(OpenDriveFolder(drive, errors));
  if (folder.get() < 0) return false;
  // Since Linux 5.8 syncfs() also reports the write errors of the file
  // system that its own writeback met.
  if (::syncfs(folder.get()) == 0) return true;
  errors.Set(WindowsCodeOf(errno));
  return false;
}

std::unique_ptr<DriveLock> LockDriveFolder(const DriveMapping& drive, ErrorState& errors) {
  UniqueFd folder(OpenDriveFolder(drive, errors));
  if (folder.get() < 0) return nullptr;
  int locked;
  do {
    locked = ::flock(folder.get(), LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno == EWOULDBLOCK) {
    errors.Set(kErrDriveLocked);
    return nullptr;
  }
  return std::make_unique<FolderLock>(folder.release());
}

}  // namespace platform::posix
