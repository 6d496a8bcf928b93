/*
 * Carries out name calls on host paths with Windows-style results: each failure goes to
 * ErrorState, either from errno with the path and its drive's host folder, or as a fixed Windows
 * code. Calls that change a name open the parent folder through WritePaths and act on the name
 * within it, without following a symbolic link, which is reported as kErrCantResolveName.
 * Attribute and identity calls go through Media for the medium's own form.
 */
#include "platform/posix/name_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/env.h"
#include "platform/error_codes.h"
#include "platform/posix/dos_attributes.h"

namespace platform::posix {

namespace {

void SetFromErrno(const HostPath& path, ErrorState& errors) {
  errors.SetFromErrno(errno, path.host, path.drive->hostFolder);
}

bool StatHost(const HostPath& path, struct stat* st, ErrorState& errors) {
  if (::stat(path.host.c_str(), st) == 0) return true;
  SetFromErrno(path, errors);
  return false;
}

bool IsLink(int folder, const std::string& name) {
  struct stat st;
  return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

bool HostFileExists(const HostPath& path, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  if (S_ISDIR(st.st_mode)) {
    // A folder where a file is asked for reads as file not found.
    errors.Set(kErrFileNotFound);
    return false;
  }
  return true;
}

bool HostDirectoryExists(const HostPath& path, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  if (!S_ISDIR(st.st_mode)) {
    // A file where a folder is asked for reads as path not found.
    errors.Set(kErrPathNotFound);
    return false;
  }
  return true;
}

bool CreateHostDir(const HostPath& path, WritePaths& writePaths, ErrorState& errors) {
  std::string name;
  UniqueFd folder(writePaths.OpenFolderOf(path, &name));
  // When the folder cannot be opened, errno is the one OpenFolderOf left.
  if (folder.get() >= 0 && ::mkdirat(folder.get(), name.c_str(), 0777) == 0) return true;
  int e = errno;
  // A link of that name is told as a link, not as a folder that exists.
  if (e == EEXIST && IsLink(folder.get(), name)) e = ELOOP;
  errors.SetFromErrno(e, path.host, path.drive->hostFolder);
  return false;
}

bool DeleteHostFile(const HostPath& path, WritePaths& writePaths, ErrorState& errors) {
  std::string name;
  UniqueFd folder(writePaths.OpenFolderOf(path, &name));
  struct stat st;
  // AT_SYMLINK_NOFOLLOW: a link is looked at itself, not at its target.
  if (folder.get() < 0 || ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    SetFromErrno(path, errors);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    errors.Set(kErrCantResolveName);
    return false;
  }
  // Windows deletes neither a folder nor a read-only file this way.
  if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !HasWriteBit(st.st_mode))) {
    errors.Set(kErrAccessDenied);
    return false;
  }
  if (::unlinkat(folder.get(), name.c_str(), 0) == 0) return true;
  SetFromErrno(path, errors);
  return false;
}

bool ReplaceHostFile(const HostPath& from, const HostPath& to, WritePaths& writePaths,
                     ErrorState& errors) {
  std::string toName, fromName;
  UniqueFd toFolder(writePaths.OpenFolderOf(to, &toName));
  if (toFolder.get() < 0) {
    SetFromErrno(to, errors);
    return false;
  }
  // Mostly both names are in one folder, opened once.
  UniqueFd otherFolder;
  int fromFolder = toFolder.get();
  // Otherwise the source's folder is opened on its own and its name taken from there.
  if (from.depth == 0 || from.drive != to.drive || HostParentOf(from.host) != HostParentOf(to.host)) {
    otherFolder.reset(writePaths.OpenFolderOf(from, &fromName));
    if (otherFolder.get() < 0) {
      SetFromErrno(from, errors);
      return false;
    }
    fromFolder = otherFolder.get();
  } else {
    // The name is what follows the last '/'.
    fromName.assign(from.host, from.host.rfind('/') + 1);
  }
  struct stat st;
  if (::fstatat(fromFolder, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    SetFromErrno(from, errors);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    errors.Set(kErrCantResolveName);
    return false;
  }
  // Most copies are new: the name is given without the checks of a file
  // it would replace, and where it is taken the checks come first.
  if (::renameat2(fromFolder, fromName.c_str(), toFolder.get(), toName.c_str(),
                  RENAME_NOREPLACE) == 0)
    return true;
  // EINVAL and ENOSYS come where the file system or kernel does not take RENAME_NOREPLACE; they go
  // on to the checked rename as EEXIST does.
  if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) {
    SetFromErrno(to, errors);
    return false;
  }
  // O_NONBLOCK keeps a FIFO from blocking the open; a missing target just skips the checks.
  UniqueFd held(::openat(toFolder.get(), toName.c_str(),
                         O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  // ELOOP from O_NOFOLLOW means the target is a link.
  if (held.get() < 0 && errno == ELOOP) {
    errors.Set(kErrCantResolveName);
    return false;
  }
  if (held.get() >= 0) {
    const bool readOnly =
        ::fstat(held.get(), &st) == 0 && S_ISREG(st.st_mode) && !HasWriteBit(st.st_mode);
    int locked;
    do {
      locked = ::flock(held.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    // A read-only target gives kErrAccessDenied even when it is also locked; a lock held elsewhere
    // gives kErrSharingViolation.
    const int code = readOnly ? kErrAccessDenied
                     : (locked != 0 && errno == EWOULDBLOCK) ? kErrSharingViolation
                                                             : 0;
    if (code != 0) {
      errors.Set(code);
      return false;
    }
  }
  // The lock on to is held until the new file has its name.
  if (::renameat(fromFolder, fromName.c_str(), toFolder.get(), toName.c_str()) == 0) return true;
  SetFromErrno(to, errors);
  return false;
}

bool HostFolderIdentity(const HostPath& path, FolderId* id, Media& media, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return false;
  if (!S_ISDIR(st.st_mode)) {
    errors.Set(kErrPathNotFound);
    return false;
  }
  // A folder is identified by its medium's volume and its inode.
  if (id) *id = FolderId{media.VolumeOf(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

std::int32_t HostFileAttr(const HostPath& path, Media& media, ErrorState& errors) {
  struct stat st;
  if (!StatHost(path, &st, errors)) return -1;
  // The path is followed by stat, and no descriptor is open.
  return media.AttrOf(st, path.host.c_str(), -1, true);
}

bool SetHostFileAttr(const HostPath& path, std::int32_t attr, Media& media,
                     WritePaths& writePaths, ErrorState& errors) {
  // Through a descriptor of the file itself: no link is followed.
  UniqueFd fd(writePaths.Open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  // errno comes from whichever step failed: the open, the fstat or the medium's refusal.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !media.SetAttr(fd.get(), st, attr)) {
    SetFromErrno(path, errors);
    return false;
  }
  return true;
}

}  // namespace platform::posix
