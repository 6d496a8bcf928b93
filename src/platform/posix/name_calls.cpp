#include "platform/posix/name_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/env.h"
#include "platform/error_codes.h"

namespace platform::posix {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

void SetFromErrno(const HostPath& path, ErrorState& errors) {
  errors.SetFromErrno(errno, path.host, path.drive->hostFolder);
}

bool StatHost(const HostPath& path, struct stat* st, ErrorState& errors) {
  if (::stat(path.host.c_str(), st) == 0) return true;
  SetFromErrno(path, errors);
  return false;
}

bool Chmod(const HostPath& path, mode_t mode, ErrorState& errors) {
  if (::chmod(path.host.c_str(), mode) == 0) return true;
  SetFromErrno(path, errors);
  return false;
}

}  // namespace

bool HostFileExists(const HostPath& path, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  if (S_ISDIR(st.st_mode)) {
    errors.Set(kErrFileNotFound);
    return false;
  }
  return true;
}

bool HostDirectoryExists(const HostPath& path, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  if (!S_ISDIR(st.st_mode)) {
    errors.Set(kErrPathNotFound);
    return false;
  }
  return true;
}

bool CreateHostDir(const HostPath& path, ErrorState& errors) {
  if (::mkdir(path.host.c_str(), 0777) == 0) return true;
  SetFromErrno(path, errors);
  return false;
}

bool DeleteHostFile(const HostPath& path, ErrorState& errors) {
  struct stat st;
  if (::lstat(path.host.c_str(), &st) != 0) {
    SetFromErrno(path, errors);
    return false;
  }
  // Windows deletes neither a folder nor a read-only file this way.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !HasWriteBit(st.st_mode))) {
    errors.Set(kErrAccessDenied);
    return false;
  }
  if (::unlink(path.host.c_str()) == 0) return true;
  SetFromErrno(path, errors);
  return false;
}

bool ReplaceHostFile(const HostPath& from, const HostPath& to, ErrorState& errors) {
  int held = ::open(to.host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (held >= 0) {
    struct stat st;
    const bool readOnly = ::fstat(held, &st) == 0 && S_ISREG(st.st_mode) && !HasWriteBit(st.st_mode);
    int locked;
    do {
      locked = ::flock(held, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const int code = readOnly ? kErrAccessDenied
                     : (locked != 0 && errno == EWOULDBLOCK) ? kErrSharingViolation
                                                             : 0;
    if (code != 0) {
      ::close(held);
      errors.Set(code);
      return false;
    }
  }
  const bool renamed = ::rename(from.host.c_str(), to.host.c_str()) == 0;
  const int renameErrno = errno;
  if (held >= 0) ::close(held);
  if (renamed) return true;
  errors.SetFromErrno(renameErrno, to.host, to.drive->hostFolder);
  return false;
}

bool HostFolderIdentity(const HostPath& path, FolderId* id, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  if (!S_ISDIR(st.st_mode)) {
    errors.Set(kErrPathNotFound);
    return false;
  }
  if (id) *id = FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

std::int32_t HostFileAttr(const HostPath& path, DosFlags& flags, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return -1;
  return BaseAttr(st) | flags.Read(path.host.c_str(), st.st_dev);
}

bool SetHostFileAttr(const HostPath& path, std::int32_t attr, DosFlags& flags,
                     ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  const mode_t mode = st.st_mode & 07777;
  mode_t wanted = mode;
  if (!S_ISDIR(st.st_mode)) wanted = (attr & faReadOnly) ? mode & ~kWriteBits : mode | S_IWUSR;
  const bool makeReadOnly = !HasWriteBit(wanted) && HasWriteBit(mode);
  // Write access first, read-only last: a user xattr needs write permission.
  if (wanted != mode && !makeReadOnly && !Chmod(path, wanted, errors)) return false;
  if (!flags.Write(path.host.c_str(), st.st_dev, attr)) {
    SetFromErrno(path, errors);
    return false;
  }
  if (wanted != mode && makeReadOnly && !Chmod(path, wanted, errors)) return false;
  return true;
}

}  // namespace platform::posix
