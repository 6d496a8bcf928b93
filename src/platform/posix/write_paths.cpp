/*
 * Opens host paths for write calls without following any symbolic link beneath a drive's folder.
 * Open tries openat2 from the root first. On ELOOP it tries again beneath the drive folder's
 * descriptor. Once the call proves missing, it switches for good to a component-by-component walk.
 * OpenFolderOf opens a path's parent through Open, for the *at() calls.
 */
#include "platform/posix/write_paths.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <algorithm>

namespace platform::posix {

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

int OpenAtRetry(int dirFd, const char* path, int flags, mode_t mode) {
  for (;;) {
    int fd = ::openat(dirFd, path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// path's components beneath its drive's folder, such as "Data/a.txt".
std::string RelativeOf(const HostPath& path) {
  const std::string& folder = path.drive->hostFolder;
  // Example: folder "/media/me/MO" with host "/media/me/MO/Data/a.txt" skips 13 bytes and gives
  // "Data/a.txt". For "/" only the leading slash is skipped. min turns the drive folder itself
  // into an empty string.
  const std::size_t skip = folder == "/" ? 1 : folder.size() + 1;
  return path.host.substr(std::min(skip, path.host.size()));
}

}  // namespace

int LinkErrnoOf(int e, int dirFd, const char* name) {
  struct stat st;
  // O_DIRECTORY | O_NOFOLLOW on a link fails with ENOTDIR, not ELOOP. A non-following stat turns
  // that case into ELOOP, so every link reports one error.
  if (e == ENOTDIR && ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(st.st_mode))
    return ELOOP;
  return e;
}

int WritePaths::Open(const HostPath& path, int flags, mode_t mode) {
  if (path.depth == 0) return OpenAtRetry(AT_FDCWD, path.host.c_str(), flags, mode);
  if (openat2_) {
    int fd = Openat2(AT_FDCWD, path.host.c_str(), flags, mode, false);
    // Any other failure, such as ENOENT, is the real answer and is returned as is.
    if (fd >= 0 || (errno != ELOOP && errno != ENOSYS)) return fd;
    if (errno == ELOOP) {
      // In the drive folder's own path, or beneath it: ask from the folder.
      UniqueFd folder(OpenAtRetry(AT_FDCWD, path.drive->hostFolder.c_str(), kFolderFlags, 0));
      if (folder.get() < 0) return -1;
      return Openat2(folder.get(), RelativeOf(path).c_str(), flags, mode, true);
    }
    openat2_ = false;  // an older kernel, or a filter that does not know the call
  }
  return Walk(path, flags, mode);
}

int WritePaths::OpenFolderOf(const HostPath& path, std::string* name) {
  if (path.depth == 0) {
    errno = EACCES;
    return -1;
  }
  name->assign(path.host, path.host.rfind('/') + 1);
  // The parent is one level shallower, so when it is the drive folder (depth 0), Open reaches it
  // as named.
  const HostPath folder{HostParentOf(path.host), path.drive, path.depth - 1};
  return Open(folder, kFolderFlags);
}

int WritePaths::Openat2(int dirFd, const char* path, int flags, mode_t mode, bool beneath) {
  struct open_how how {};
  how.flags = static_cast<__u64>(flags);
  if (flags & O_CREAT) how.mode = mode;  // refused with EINVAL otherwise
  how.resolve = RESOLVE_NO_SYMLINKS | (beneath ? RESOLVE_BENEATH : 0);
  for (;;) {
    long fd = ::syscall(SYS_openat2, dirFd, path, &how, sizeof how);
    if (fd >= 0 || errno != EINTR) return static_cast<int>(fd);
  }
}

int WritePaths::Walk(const HostPath& path, int flags, mode_t mode) {
  const std::string all = RelativeOf(path);
  std::string_view relative(all);
  UniqueFd folder(OpenAtRetry(AT_FDCWD, path.drive->hostFolder.c_str(), kFolderFlags, 0));
  if (folder.get() < 0) return -1;
  std::string name;
  for (;;) {
    const std::size_t slash = relative.find('/');
    name.assign(relative.substr(0, slash));
    if (slash == std::string_view::npos) break;
    relative.remove_prefix(slash + 1);
    // Each step opens from the previous folder's descriptor rather than by path, so the components
    // already checked are never looked up again.
    const int next = OpenAtRetry(folder.get(), name.c_str(), kFolderFlags | O_NOFOLLOW, 0);
    if (next < 0) {
      errno = LinkErrnoOf(errno, folder.get(), name.c_str());
      return -1;
    }
    folder.reset(next);
  }
  const int fd = OpenAtRetry(folder.get(), name.c_str(), flags | O_NOFOLLOW, mode);
  if (fd < 0) errno = LinkErrnoOf(errno, folder.get(), name.c_str());
  return fd;
}

}  // namespace platform::posix
