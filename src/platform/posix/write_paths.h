// How the Linux Env reaches what a write call acts on: beneath the drive's
// folder and through no symbolic link, so that a link planted on a medium
// never leads a write into another file of the machine.
//
// - The drive's own folder is reached as the drive table names it, links
//   included; every component beneath it is resolved without following a
//   link, the last one too. A link anywhere there fails with ELOOP.
// - With openat2() (Linux 5.6) a path takes one call: first from "/" with
//   RESOLVE_NO_SYMLINKS, which fits a drive folder whose own path has no
//   link; when that meets a link, again from the drive folder's descriptor
//   with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS, which tells whether the link
//   lies beneath it. A kernel without openat2() (ENOSYS, seen once) gets a
//   walk from the drive folder, one O_NOFOLLOW | O_DIRECTORY open a folder.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/posix/drive_paths.h"

namespace platform::posix {

// A descriptor closed when it goes, errno kept for the caller to read.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ < 0) return;
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  void reset(int fd) {
    UniqueFd old(fd_);
    fd_ = fd;
  }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

class WritePaths {
 public:
  // useOpenat2 false: always the walk (tests of older kernels).
  explicit WritePaths(bool useOpenat2) : openat2_(useOpenat2) {}

  // Opens path with open(2) flags and mode; its last component is never
  // followed (O_CREAT | O_EXCL on a link fails with EEXIST). The drive's
  // folder itself (depth 0) is opened as named. -1 with errno set.
  int Open(const HostPath& path, int flags, mode_t mode = 0);
  // The folder that holds path, opened O_PATH | O_DIRECTORY, for the *at()
  // calls on *name, path's last component. -1 with errno set; EACCES for
  // the drive's folder itself, which no write call may create, rename or
  // delete.
  int OpenFolderOf(const HostPath& path, std::string* name);

 private:
  int Openat2(int dirFd, const char* path, int flags, mode_t mode, bool beneath);
  int Walk(const HostPath& path, int flags, mode_t mode);

  bool openat2_;
};

// The errno of an open of name in dirFd that failed with e: ELOOP when
// name is a link that O_DIRECTORY | O_NOFOLLOW answered with ENOTDIR.
int LinkErrnoOf(int e, int dirFd, const char* name);

}  // namespace platform::posix
