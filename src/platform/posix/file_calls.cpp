#include "platform/posix/file_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/error_codes.h"
#include "platform/posix/dos_attributes.h"
#include "platform/posix/handle_table.h"
#include "platform/posix/local_time.h"

namespace platform::posix {

namespace {

// O_NONBLOCK keeps the open from hanging on a FIFO or a leased file. On the
// regular files that stay open it changes nothing, so it stays set:
// clearing it would cost two calls on every copy.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

int OpenRetry(const char* path, int flags, mode_t mode = 0) {
  for (;;) {
    int fd = ::open(path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Registers fd as a handle, with its lock. -1 with the error set when
// another open holds the file.
std::int32_t LockAndRegister(int fd, bool exclusive, ErrorState& errors) {
  fd = AboveZero(fd);
  if (fd < 0) {
    errors.Set(kErrTooManyOpen);
    return -1;
  }
  for (;;) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      ::close(fd);
      errors.Set(kErrSharingViolation);
      return -1;
    }
    break;  // no lock support here (ENOLCK ...): open without the lock
  }
  AddHandle(fd);
  return fd;
}

// An existing file opened to be created anew: refused with 5, as Windows
// refuses it, when it is no regular file, or is read-only, hidden or
// system; 0 when it may be, else the error of its fstat.
int MayReplace(int fd, struct stat* st, Media& media) {
  if (::fstat(fd, st) != 0) return WindowsCodeOf(errno);
  if (!S_ISREG(st->st_mode) || !HasWriteBit(st->st_mode)) return kErrAccessDenied;
  const bool blocked = media.AttrOf(*st, nullptr, fd, true) & (faReadOnly | faHidden | faSysFile);
  return blocked ? kErrAccessDenied : 0;
}

// Opens path for creating it: a new file (*created), or the existing one
// without emptying it. -1 with the error set.
int OpenForCreate(const HostPath& path, WritePaths& writePaths, bool* created,
                  ErrorState& errors) {
  const int flags = O_RDWR | kOpenFlags;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = writePaths.Open(path, flags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      *created = true;
      return fd;
    }
    if (errno != EEXIST) {
      errors.SetFromErrno(errno, path.host, path.drive->hostFolder);
      return -1;
    }
    fd = writePaths.Open(path, flags);
    if (fd >= 0) return fd;
    if (errno != ENOENT) {  // else gone again since: another try
      errors.SetFromErrno(errno, path.host, path.drive->hostFolder);
      return -1;
    }
  }
  errors.Set(kErrAccessDenied);
  return -1;
}

// Gives path a new empty file in place of the one held as handle, which
// has other names: they keep it as it is. The new file's handle, or -1.
std::int32_t NewFileInPlace(std::int32_t handle, const HostPath& path, WritePaths& writePaths,
                            ErrorState& errors) {
  std::string name;
  UniqueFd folder(writePaths.OpenFolderOf(path, &name));
  int fd = -1;
  if (folder.get() >= 0 && ::unlinkat(folder.get(), name.c_str(), 0) == 0)
    fd = ::openat(folder.get(), name.c_str(), O_RDWR | kOpenFlags | O_CREAT | O_EXCL | O_NOFOLLOW,
                  0666);
  const int e = errno;
  RemoveHandle(handle);
  ::close(handle);
  if (fd < 0) {
    errors.SetFromErrno(e, path.host, path.drive->hostFolder);
    return -1;
  }
  return LockAndRegister(fd, true, errors);
}

bool CheckHandle(std::int32_t handle, ErrorState& errors) {
  if (IsOurHandle(handle)) return true;
  errors.Set(kErrInvalidHandle);
  return false;
}

// The checks of a read or write: one of our handles, a buffer for a
// positive count.
bool ValidTransfer(std::int32_t handle, const void* buffer, std::int32_t count,
                   ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  if (count < 0 || (buffer == nullptr && count > 0)) {
    errors.Set(kErrInvalidParameter);
    return false;
  }
  return true;
}

// EBADF on a handle of ours: it is not open for this direction.
int TransferErrorOf(int e) { return e == EBADF ? kErrAccessDenied : WindowsCodeOf(e); }

}  // namespace

std::int32_t OpenHostFile(const HostPath& path, Access access, Share share,
                          WritePaths& writePaths, ErrorState& errors) {
  // A source is read through its links; what is written, through none.
  int fd = access == Access::Read ? OpenRetry(path.host.c_str(), O_RDONLY | kOpenFlags)
                                  : writePaths.Open(path, O_RDWR | kOpenFlags);
  if (fd < 0) {
    errors.SetFromErrno(errno, path.host, path.drive->hostFolder);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    errors.Set(WindowsCodeOf(errno));  // an I/O error is not a refusal
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode) ||
      // Windows opens no read-only file for writing (root's open would).
      (access == Access::ReadWrite && !HasWriteBit(st.st_mode))) {
    ::close(fd);
    errors.Set(kErrAccessDenied);  // a folder, FIFO or device is no file to open
    return -1;
  }
  // Any open with write access denies the others' writes and theirs deny
  // its: exclusive. Shared readers that deny writing go along.
  bool exclusive = share == Share::Exclusive || access == Access::ReadWrite;
  return LockAndRegister(fd, exclusive, errors);
}

std::int32_t CreateHostFile(const HostPath& path, WritePaths& writePaths, Media& media,
                            ErrorState& errors) {
  bool created = false;
  int fd = OpenForCreate(path, writePaths, &created, errors);
  if (fd < 0) return -1;
  struct stat st;
  if (const int refusal = created ? 0 : MayReplace(fd, &st, media); refusal != 0) {
    ::close(fd);
    errors.Set(refusal);
    return -1;
  }
  // Locked before it is emptied, so that a held file is never emptied.
  std::int32_t h = LockAndRegister(fd, true, errors);
  if (h < 0 || created) return h;
  if (st.st_nlink > 1) return NewFileInPlace(h, path, writePaths, errors);
  if (::ftruncate(h, 0) != 0) {
    int e = errno;
    RemoveHandle(h);
    ::close(h);
    errors.Set(WindowsCodeOf(e));
    return -1;
  }
  return h;
}

std::int32_t OpenOrCreateHostFile(const HostPath& path, WritePaths& writePaths, bool* created,
                                  ErrorState& errors) {
  const int fd = OpenForCreate(path, writePaths, created, errors);
  if (fd < 0) return -1;
  struct stat st;
  // As an open for writing: a FIFO or device is no file, a read-only file
  // is not written.
  if (!*created && ::fstat(fd, &st) != 0) {
    errors.Set(WindowsCodeOf(errno));
    ::close(fd);
    return -1;
  }
  if (!*created && (!S_ISREG(st.st_mode) || !HasWriteBit(st.st_mode))) {
    ::close(fd);
    errors.Set(kErrAccessDenied);
    return -1;
  }
  return LockAndRegister(fd, true, errors);
}

std::int32_t ReadHandle(std::int32_t handle, void* buffer, std::int32_t count, ErrorState& errors) {
  if (!ValidTransfer(handle, buffer, count, errors)) return -1;
  // One read: on a regular file a short count is the end of the file, and
  // a second call to confirm it would cost a call on every copy.
  for (;;) {
    ssize_t n = ::read(handle, buffer, static_cast<std::size_t>(count));
    if (n >= 0) return static_cast<std::int32_t>(n);
    if (errno == EINTR) continue;
    errors.Set(TransferErrorOf(errno));
    return -1;
  }
}

std::int32_t WriteHandle(std::int32_t handle, const void* buffer, std::int32_t count,
                         ErrorState& errors) {
  if (!ValidTransfer(handle, buffer, count, errors)) return -1;
  const char* p = static_cast<const char*>(buffer);
  std::size_t done = 0, want = static_cast<std::size_t>(count);
  while (done < want) {
    ssize_t n = ::write(handle, p + done, want - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      errors.Set(TransferErrorOf(errno));
      if (done > 0) break;  // a short count: the medium is full
      return -1;
    }
    if (n == 0) {
      errors.Set(kErrDiskFull);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int32_t>(done);
}

std::int64_t SeekHandle(std::int64_t offset, std::int32_t handle, SeekOrigin origin,
                        ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return -1;
  int whence = origin == SeekOrigin::Begin ? SEEK_SET
               : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(handle, static_cast<off_t>(offset), whence);
  if (r < 0) {
    errors.Set(WindowsCodeOf(errno));
    return -1;
  }
  return static_cast<std::int64_t>(r);
}

bool TruncateHandle(std::int32_t handle, ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  off_t pos = ::lseek(handle, 0, SEEK_CUR);
  if (pos < 0 || ::ftruncate(handle, pos) != 0) {
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
  return true;
}

namespace {

bool SetModified(std::int32_t handle, const struct timespec& modified, ErrorState& errors) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = modified;
  if (::futimens(handle, times) != 0) {
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
  return true;
}

}  // namespace

bool SetHandleDate(std::int32_t handle, DosDateTime time, ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  std::optional<time_t> t = TimeOfLocal(FromDos(time));
  if (!t) {
    errors.Set(kErrInvalidParameter);
    return false;
  }
  struct timespec modified;
  modified.tv_sec = *t;
  modified.tv_nsec = 0;
  return SetModified(handle, modified, errors);
}

bool SetHandleExactDate(std::int32_t handle, DosDateTime time, std::int64_t modified,
                        ErrorState& errors) {
  const struct timespec exact = TimespecOf(modified);
  // A stamp that lists as another DOS date-time here (a source on FAT, kept
  // at another offset) would have the copy differ from its source.
  if (DosTimeOf(exact.tv_sec) != time) return SetHandleDate(handle, time, errors);
  if (!CheckHandle(handle, errors)) return false;
  return SetModified(handle, exact, errors);
}

bool FlushHandle(std::int32_t handle, ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  for (;;) {
    if (::fsync(handle) == 0) return true;
    if (errno == EINTR) continue;
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
}

bool CloseHandle(std::int32_t handle, ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  RemoveHandle(handle);
  if (::close(handle) != 0 && errno != EINTR) {
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
  return true;
}

bool HandleInfo(std::int32_t handle, DosDateTime* time, std::int64_t* size, std::int32_t* attr,
                Media& media, ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  struct stat st;
  if (::fstat(handle, &st) != 0) {
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
  if (time) *time = media.TimeOf(st);
  if (size) *size = st.st_size;
  if (attr) *attr = media.AttrOf(st, nullptr, handle, true);
  return true;
}

bool HandleStamp(std::int32_t handle, FileStamp* stamp, ErrorState& errors) {
  if (!CheckHandle(handle, errors)) return false;
  struct stat st;
  if (::fstat(handle, &st) != 0) {
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
  const auto nanoseconds = [](const struct timespec& t) {
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
  };
  stamp->modified = nanoseconds(st.st_mtim);
  stamp->changed = nanoseconds(st.st_ctim);
  stamp->size = st.st_size;
  stamp->volume = st.st_dev;
  stamp->index = st.st_ino;
  return true;
}

bool HandleIsAt(std::int32_t handle, const HostPath& path) {
  struct stat open, named;
  return IsOurHandle(handle) && ::fstat(handle, &open) == 0 &&
         ::lstat(path.host.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

bool LimitHandleAccess(std::int32_t out, std::int32_t in, ErrorState& errors) {
  if (!CheckHandle(out, errors) || !CheckHandle(in, errors)) return false;
  struct stat source, copy;
  if (::fstat(in, &source) != 0 || ::fstat(out, &copy) != 0) {
    errors.Set(WindowsCodeOf(errno));
    return false;
  }
  constexpr mode_t kReadAndExecute = S_IRUSR | S_IXUSR | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
  constexpr mode_t kWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  const mode_t mode = (source.st_mode & kReadAndExecute) |
                      (source.st_mode & copy.st_mode & kWrite) | (copy.st_mode & S_IWUSR);
  if ((copy.st_mode & 07777) == mode || ::fchmod(out, mode) == 0) return true;
  // FAT and exFAT refuse a change of bits they cannot keep. Not being the
  // file's owner is refused the same way, and that is an error.
  if (errno == EPERM && (copy.st_uid == ::geteuid() || ::geteuid() == 0)) return true;
  errors.Set(WindowsCodeOf(errno));
  return false;
}

}  // namespace platform::posix
