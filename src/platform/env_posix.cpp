// The Linux Env: drive letters mapped to host folders, files with flock
// locks, listings with DOS attributes kept in user.DOSATTRIB.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>


#include <algorithm>
#include <array>
#include <functional>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/cp932.h"
#include "platform/env_default.h"
#include "platform/errors.h"
#include "platform/posix_env.h"
#include "platform/posix/program_folder.h"

namespace platform {

namespace {

// Windows error codes used here.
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
  kErrFileExists = 80,
  kErrInvalidParameter = 87,
  kErrDiskFull = 112,
  kErrInvalidName = 123,
  kErrDirNotEmpty = 145,
  kErrFilenameTooLong = 206,
  kErrIoDevice = 1117,
  kErrCantResolveName = 1921,
};

constexpr const char* kDosAttribName = "user.DOSATTRIB";

thread_local int tlsLastError = 0;
// A missing file's code (2, 3 or 21) takes a look at its parent folder and
// drive. Most callers never ask (a backup's skip test misses on every new
// file), so it is worked out when asked.
thread_local std::string tlsMissingHost;
thread_local std::string tlsMissingDriveFolder;

void SetError(int code) {
  tlsLastError = code;
  tlsMissingHost.clear();
}

int MapErrno(int e) {
  switch (e) {
    case 0: return kErrGenFailure;
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kErrAccessDenied;
    case EROFS: return kErrWriteProtect;
    case ENOSPC:
    case EDQUOT: return kErrDiskFull;
    case EEXIST: return kErrFileExists;
    case ENOTEMPTY: return kErrDirNotEmpty;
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
    default: return kErrGenFailure;
  }
}

// --- handles: the fds this layer gave out, shared by every PosixEnv so that
// a handle opened through one instance closes through another.
std::vector<unsigned char>& HandleTable() {
  static auto* table = new std::vector<unsigned char>();
  return *table;
}

bool IsOurHandle(std::int32_t h) {
  auto& t = HandleTable();
  return h > 0 && static_cast<std::size_t>(h) < t.size() && t[static_cast<std::size_t>(h)] != 0;
}

void AddHandle(int fd) {
  auto& t = HandleTable();
  if (static_cast<std::size_t>(fd) >= t.size()) t.resize(static_cast<std::size_t>(fd) + 64, 0);
  t[static_cast<std::size_t>(fd)] = 1;
}

void RemoveHandle(int fd) { HandleTable()[static_cast<std::size_t>(fd)] = 0; }

// Handles must be above 0: an fd 0 (stdin was closed) moves up, and
// /dev/null fills slot 0 for good.
int AboveZero(int fd) {
  if (fd != 0) return fd;
  int moved = ::fcntl(0, F_DUPFD_CLOEXEC, 1);
  ::close(0);
  int null = ::open("/dev/null", O_RDWR);
  if (null > 0) ::close(null);  // did not land at 0: nothing to keep
  return moved;
}

// --- names

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Bytes Windows never allows in a file name; "\", "/", ":", "*", "?" would
// also break the path and pattern handling above.
bool IsForbiddenNameByte(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' ||
         c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
}

bool IsAsciiText(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  }
  return true;
}

// The CP932 form of a host name, false when there is none that maps back to
// the same host name, or when it holds a byte no Windows name can hold.
bool HostNameToCp932(const char* name, std::string* out, std::string* scratch) {
  std::size_t n = std::strlen(name);
  if (IsAsciiText(name, n)) {
    for (std::size_t i = 0; i < n; ++i) {
      if (IsForbiddenNameByte(static_cast<unsigned char>(name[i]))) return false;
    }
    out->assign(name, n);
    return true;
  }
  if (!cp932::FromUtf8(std::string_view(name, n), out)) return false;
  // Several characters share one CP932 form (U+00A5 and "\", U+2225 and
  // U+2016 ...): only a form that converts back to this very name will do.
  if (!cp932::ToUtf8(*out, scratch) || *scratch != std::string_view(name, n)) return false;
  bool trail = false;
  for (unsigned char c : *out) {
    if (trail) {
      trail = false;
      continue;
    }
    if (cp932::IsLeadByte(c)) {
      trail = true;
      continue;
    }
    if (IsForbiddenNameByte(c)) return false;
  }
  return true;
}

// The '?' display form of a name without a CP932 form: every character that
// has no CP932 form of its own that maps back, or that no Windows name may
// hold, becomes '?'.
std::string DisplayName(const char* name) {
  std::string out, cp, back;
  std::string_view rest(name);
  while (!rest.empty()) {
    unsigned char c = static_cast<unsigned char>(rest[0]);
    if (c < 0x80) {
      out.push_back(IsForbiddenNameByte(c) ? '?' : static_cast<char>(c));
      rest.remove_prefix(1);
      continue;
    }
    std::size_t n = 1;
    while (n < rest.size() && n < 4 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
    std::string_view ch = rest.substr(0, n);
    rest.remove_prefix(n);
    if (cp932::FromUtf8(ch, &cp) && cp932::ToUtf8(cp, &back) && back == ch) {
      out += cp;
    } else {
      out.push_back('?');
    }
  }
  return out;
}

unsigned char FoldUpper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Case-insensitive order: ASCII letters folded (not the second bytes of
// double-byte characters), then bytewise.
bool NameLess(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  bool trail = false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    unsigned char fa = trail ? ca : FoldUpper(ca);
    unsigned char fb = trail ? cb : FoldUpper(cb);
    if (fa != fb) return fa < fb;
    trail = !trail && cp932::IsLeadByte(ca);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::size_t CharLen(std::string_view s, std::size_t i) {
  if (cp932::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
  return 1;
}

bool Glob(std::string_view p, std::string_view s) {
  std::size_t pi = 0, si = 0, starP = std::string_view::npos, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = ++pi;
      starS = si;
      continue;
    }
    if (pi < p.size()) {
      std::size_t pl = CharLen(p, pi), sl = CharLen(s, si);
      if (p[pi] == '?') {
        pi += 1;
        si += sl;
        continue;
      }
      if (pl == sl && (pl == 2 ? (p[pi] == s[si] && p[pi + 1] == s[si + 1])
                               : FoldUpper(static_cast<unsigned char>(p[pi])) ==
                                     FoldUpper(static_cast<unsigned char>(s[si])))) {
        pi += pl;
        si += sl;
        continue;
      }
    }
    if (starP != std::string_view::npos) {
      starS += CharLen(s, starS);
      si = starS;
      pi = starP;
      continue;
    }
    return false;
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// Windows matching: "*" and "*.*" match every name, "x.*" also matches "x".
bool MatchPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (Glob(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool HasWildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// --- attributes and times

std::int32_t BaseAttr(const struct stat& st) {
  std::int32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= faDirectory;
  else if (S_ISREG(st.st_mode)) a |= faArchive;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) a |= faReadOnly;
  return a;
}

std::int32_t ParseDosAttrib(const char* value, ssize_t n) {
  if (n < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return 0;
  unsigned long v = 0;
  for (ssize_t i = 2; i < n; ++i) {
    char c = value[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    v = (v << 4) | static_cast<unsigned long>(d);
    if (v > 0xFFFFFFFFul) break;
  }
  return static_cast<std::int32_t>(v & (faHidden | faSysFile));
}

// Hidden and system from user.DOSATTRIB of path (fd when >= 0). Sets
// *unsupported when the file system keeps no user xattrs.
std::int32_t ReadDosFlags(const char* path, int fd, bool* unsupported) {
  char value[256];
  ssize_t n = fd >= 0 ? ::fgetxattr(fd, kDosAttribName, value, sizeof value)
                      : ::getxattr(path, kDosAttribName, value, sizeof value);
  if (n >= 0) return ParseDosAttrib(value, n);
  if (errno == ERANGE) {
    // A longer value (newer Samba appends a binary record): its text head is enough.
    std::vector<char> big(65536);
    n = fd >= 0 ? ::fgetxattr(fd, kDosAttribName, big.data(), big.size())
                : ::getxattr(path, kDosAttribName, big.data(), big.size());
    if (n >= 0) return ParseDosAttrib(big.data(), n);
  }
  if (errno == ENOTSUP || errno == ENOSYS) *unsupported = true;
  return 0;
}

DosDateTime DosTimeOf(const struct timespec& ts) {
  time_t t = ts.tv_sec;
  struct tm tm;
  if (::localtime_r(&t, &tm) == nullptr) return ToDos(t < 0 ? DosMin() : DosMax());
  DateTime dt{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return ToDos(dt);
}

void FillFromStat(const struct stat& st, FindData* e) {
  e->Time = DosTimeOf(st.st_mtim);
  e->Size = S_ISDIR(st.st_mode)
                ? 0
                : static_cast<std::int32_t>(static_cast<std::uint32_t>(
                      static_cast<std::uint64_t>(st.st_size) & 0xFFFFFFFFu));
}

bool MaskAllows(std::int32_t attr, std::int32_t mask) {
  return (attr & (faHidden | faSysFile | faDirectory) & ~mask) == 0;
}

class VectorListing : public Listing {
 public:
  explicit VectorListing(std::vector<FindData> entries) : entries_(std::move(entries)) {}
  bool Next(FindData* entry) override {
    if (next_ >= entries_.size()) return false;
    *entry = std::move(entries_[next_++]);
    return true;
  }

 private:
  std::vector<FindData> entries_;
  std::size_t next_ = 0;
};

int OpenRetry(const char* path, int flags, mode_t mode = 0) {
  for (;;) {
    int fd = ::open(path, flags, mode);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

std::string ReadLinkSelfExe() {
  char buf[PATH_MAX + 1];
  ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string ParentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// --- folder listings

// One entry of a listing between reading the names and the mask.
struct PendingEntry {
  FindData e;
  std::size_t nameAt = 0;  // its host name in the names buffer
  unsigned char type = DT_UNKNOWN;
  bool keep = false;            // still there and shown by the folder bit
  bool unsupportedDev = false;  // its file system keeps no user xattrs
  dev_t dev = 0;
};

bool Holds(const std::vector<dev_t>& devs, dev_t dev) {
  return std::find(devs.begin(), devs.end(), dev) != devs.end();
}

// The stat part of a folder listing over a range of entries.
struct StatJob {
  int dfd;
  const std::string* dirPath;  // with its trailing "/"
  const std::string* names;
  std::vector<PendingEntry>* pending;
  const std::vector<dev_t>* noXattr;
  bool wantDirs;
  bool dosFlags;

  void Run(std::size_t from, std::size_t to) const {
    std::string path = *dirPath;
    const std::size_t base = path.size();
    std::vector<dev_t> localNo;  // found without xattrs in this range
    for (std::size_t i = from; i < to; ++i) {
      PendingEntry& p = (*pending)[i];
      const char* hostName = names->data() + p.nameAt;
      struct stat st;
      bool link = p.type == DT_LNK;
      if (p.type == DT_UNKNOWN) {
        if (::fstatat(dfd, hostName, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        link = S_ISLNK(st.st_mode);
      }
      if (p.type != DT_UNKNOWN || link) {
        if (::fstatat(dfd, hostName, &st, 0) != 0) {
          if (!link) continue;  // gone since the names were read
          struct stat lst;
          if (::fstatat(dfd, hostName, &lst, AT_SYMLINK_NOFOLLOW) != 0) continue;
          FillFromStat(lst, &p.e);
          p.e.Size = 0;
          p.e.Attr = 0;
          if (p.e.Issue == EntryIssue::None) p.e.Issue = EntryIssue::DanglingLink;
          p.keep = true;
          continue;
        }
      }
      if (S_ISDIR(st.st_mode) && !wantDirs) continue;
      FillFromStat(st, &p.e);
      if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) {
        p.e.Attr = BaseAttr(st);
        if (S_ISDIR(st.st_mode) && link && p.e.Issue == EntryIssue::None)
          p.e.Issue = EntryIssue::LinkToFolder;
        if (dosFlags && !Holds(*noXattr, st.st_dev) && !Holds(localNo, st.st_dev)) {
          path.resize(base);
          path += hostName;
          bool unsupported = false;
          p.e.Attr |= ReadDosFlags(path.c_str(), -1, &unsupported);
          if (unsupported) {
            localNo.push_back(st.st_dev);
            p.unsupportedDev = true;
            p.dev = st.st_dev;
          }
        }
      } else {
        p.e.Attr = 0;
        p.e.Size = 0;
        if (p.e.Issue == EntryIssue::None) p.e.Issue = EntryIssue::SpecialFile;
      }
      p.keep = true;
    }
  }
};

// --- the Env

class PosixEnvImpl final : public PosixEnv {
 public:
  explicit PosixEnvImpl(PosixEnvOptions options) : options_(std::move(options)) {
    index_.fill(-1);
    std::sort(options_.drives.begin(), options_.drives.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    for (std::size_t i = 0; i < options_.drives.size(); ++i) {
      auto& d = options_.drives[i];
      char l = static_cast<char>(d.letter | 0x20);
      d.letter = l;
      while (d.hostFolder.size() > 1 && d.hostFolder.back() == '/') d.hostFolder.pop_back();
      if (l >= 'a' && l <= 'z') index_[static_cast<std::size_t>(l - 'a')] = static_cast<int>(i);
    }
  }

  // --- drives
  std::vector<DriveInfo> Drives() override {
    std::vector<DriveInfo> out;
    for (int i : index_) {
      if (i < 0) continue;
      const auto& d = options_.drives[static_cast<std::size_t>(i)];
      DriveInfo info;
      info.letter = d.letter;
      info.kind = d.kind;
      if (d.hostFolder != "/") {
        info.label = cp932::FromUtf8Lossy(d.hostFolder.substr(d.hostFolder.rfind('/') + 1));
      }
      if (d.kind == DriveKind::Network) info.networkName = cp932::FromUtf8Lossy(d.hostFolder);
      out.push_back(std::move(info));
    }
    return out;
  }

  DriveKind KindOfDrive(char letter) override {
    const DriveMapping* d = DriveOf(letter);
    return d ? d->kind : DriveKind::Unknown;
  }

  bool GetDiskSpace(char letter, DiskSpace* space) override {
    const DriveMapping* d = DriveOf(letter);
    struct statvfs vfs;
    if (d == nullptr || ::statvfs(d->hostFolder.c_str(), &vfs) != 0) {
      SetError(kErrNotReady);
      return false;
    }
    std::uint64_t frsize = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    DiskSpace s;
    if (frsize >= 512 && frsize % 512 == 0) {
      s.bytesPerSector = 512;
      s.sectorsPerCluster = static_cast<std::uint32_t>(frsize / 512);
    } else {
      s.bytesPerSector = static_cast<std::uint32_t>(frsize);
      s.sectorsPerCluster = 1;
    }
    s.freeClusters = vfs.f_bavail;
    s.totalClusters = vfs.f_blocks;
    if (space) *space = s;
    return true;
  }

  // --- files
  std::int32_t FileOpen(const std::string& path, Access access, Share share) override {
    if (!Resolve(path)) return -1;
    // O_NONBLOCK keeps the open from hanging on a FIFO or a leased file. On
    // the regular files that stay open it changes nothing, so it stays set:
    // clearing it would cost two calls on every copy.
    int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = OpenRetry(host_.c_str(), flags);
    if (fd < 0) {
      SetErrnoError(errno, host_);
      return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        // Windows opens no read-only file for writing (root's open would).
        (access == Access::ReadWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
      ::close(fd);
      SetError(kErrAccessDenied);  // a folder, FIFO or device is no file to open
      return -1;
    }
    // Any open with write access denies the others' writes and theirs deny
    // its: exclusive. Shared readers that deny writing go along.
    bool exclusive = share == Share::Exclusive || access == Access::ReadWrite;
    return Finish(fd, exclusive);
  }

  std::int32_t FileCreate(const std::string& path, Share /*share*/) override {
    if (!Resolve(path)) return -1;
    const int base = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool created = false;
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
      fd = OpenRetry(host_.c_str(), base | O_CREAT | O_EXCL, 0666);
      if (fd >= 0) {
        created = true;
        break;
      }
      if (errno != EEXIST) {
        SetErrnoError(errno, host_);
        return -1;
      }
      // An existing file: opened without truncating, checked, locked and
      // only then emptied.
      fd = OpenRetry(host_.c_str(), base);
      if (fd < 0 && errno != ENOENT) {
        SetErrnoError(errno, host_);
        return -1;
      }
    }
    if (fd < 0) {
      SetError(kErrAccessDenied);
      return -1;
    }
    if (!created) {
      struct stat st;
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
          (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        ::close(fd);
        SetError(kErrAccessDenied);
        return -1;
      }
      bool unsupported = false;
      if (ReadDosFlags(nullptr, fd, &unsupported) != 0) {
        ::close(fd);
        SetError(kErrAccessDenied);  // hidden or system, as Windows refuses it
        return -1;
      }
    }
    std::int32_t h = Finish(fd, true);
    if (h < 0 || created) return h;
    if (::ftruncate(h, 0) != 0) {
      int e = errno;
      RemoveHandle(h);
      ::close(h);
      SetError(MapErrno(e));
      return -1;
    }
    return h;
  }

  // The checks of a read or write: one of our handles, a buffer for a
  // positive count.
  bool ValidTransfer(std::int32_t handle, const void* buffer, std::int32_t count) {
    if (!IsOurHandle(handle)) {
      SetError(kErrInvalidHandle);
      return false;
    }
    if (count < 0 || (buffer == nullptr && count > 0)) {
      SetError(kErrInvalidParameter);
      return false;
    }
    return true;
  }

  std::int32_t FileRead(std::int32_t handle, void* buffer, std::int32_t count) override {
    if (!ValidTransfer(handle, buffer, count)) return -1;
    // One read: on a regular file a short count is the end of the file, and
    // a second call to confirm it would cost a call on every copy.
    for (;;) {
      ssize_t n = ::read(handle, buffer, static_cast<std::size_t>(count));
      if (n >= 0) return static_cast<std::int32_t>(n);
      if (errno == EINTR) continue;
      SetError(errno == EBADF ? kErrAccessDenied : MapErrno(errno));  // not open for reading
      return -1;
    }
  }

  std::int32_t FileWrite(std::int32_t handle, const void* buffer, std::int32_t count) override {
    if (!ValidTransfer(handle, buffer, count)) return -1;
    const char* p = static_cast<const char*>(buffer);
    std::size_t done = 0, want = static_cast<std::size_t>(count);
    while (done < want) {
      ssize_t n = ::write(handle, p + done, want - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        SetError(errno == EBADF ? kErrAccessDenied : MapErrno(errno));  // not open for writing
        if (done > 0) break;  // a short count: the medium is full
        return -1;
      }
      if (n == 0) {
        SetError(kErrDiskFull);
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int32_t>(done);
  }

  std::int64_t FileSeek(std::int64_t offset, std::int32_t handle, SeekOrigin origin) override {
    if (!IsOurHandle(handle)) {
      SetError(kErrInvalidHandle);
      return -1;
    }
    int whence = origin == SeekOrigin::Begin ? SEEK_SET
                 : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (r < 0) {
      SetError(MapErrno(errno));
      return -1;
    }
    return static_cast<std::int64_t>(r);
  }

  bool FileTruncate(std::int32_t handle) override {
    if (!IsOurHandle(handle)) {
      SetError(kErrInvalidHandle);
      return false;
    }
    off_t pos = ::lseek(handle, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(handle, pos) != 0) {
      SetError(MapErrno(errno));
      return false;
    }
    return true;
  }

  bool FileSetDate(std::int32_t handle, DosDateTime time) override {
    if (!IsOurHandle(handle)) {
      SetError(kErrInvalidHandle);
      return false;
    }
    DateTime dt = FromDos(time);
    struct tm tm {};
    tm.tm_year = dt.year - 1900;
    tm.tm_mon = dt.month - 1;
    tm.tm_mday = dt.day;
    tm.tm_hour = dt.hour;
    tm.tm_min = dt.minute;
    tm.tm_sec = dt.second;
    tm.tm_isdst = -1;
    time_t t = ::mktime(&tm);
    if (t == static_cast<time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31)) {
      SetError(kErrInvalidParameter);
      return false;
    }
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = t;
    times[1].tv_nsec = 0;
    if (::futimens(handle, times) != 0) {
      SetError(MapErrno(errno));
      return false;
    }
    return true;
  }

  bool FileClose(std::int32_t handle) override {
    if (!IsOurHandle(handle)) {
      SetError(kErrInvalidHandle);
      return false;
    }
    RemoveHandle(handle);
    if (::close(handle) != 0 && errno != EINTR) {
      SetError(MapErrno(errno));
      return false;
    }
    return true;
  }

  // --- names
  bool FileExists(const std::string& path) override {
    struct stat st;
    if (!StatPath(path, &st)) return false;
    if (S_ISDIR(st.st_mode)) {
      SetError(kErrFileNotFound);
      return false;
    }
    return true;
  }

  bool DirectoryExists(const std::string& path) override {
    struct stat st;
    if (!StatPath(path, &st)) return false;
    if (!S_ISDIR(st.st_mode)) {
      SetError(kErrPathNotFound);
      return false;
    }
    return true;
  }

  bool CreateDir(const std::string& path) override {
    if (!Resolve(path)) return false;
    if (::mkdir(host_.c_str(), 0777) != 0) {
      SetErrnoError(errno, host_);
      return false;
    }
    return true;
  }

  bool DeleteFile(const std::string& path) override {
    if (!Resolve(path)) return false;
    struct stat st;
    if (::lstat(host_.c_str(), &st) != 0) {
      SetErrnoError(errno, host_);
      return false;
    }
    // Windows deletes neither a folder nor a read-only file this way.
    if (S_ISDIR(st.st_mode) ||
        (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
      SetError(kErrAccessDenied);
      return false;
    }
    if (::unlink(host_.c_str()) != 0) {
      SetErrnoError(errno, host_);
      return false;
    }
    return true;
  }

  std::int32_t FileGetAttr(const std::string& path) override {
    struct stat st;
    if (!StatPath(path, &st)) return -1;
    std::int32_t a = BaseAttr(st);
    if (XattrSupported(st.st_dev)) {
      bool unsupported = false;
      a |= ReadDosFlags(host_.c_str(), -1, &unsupported);
      if (unsupported) MarkNoXattr(st.st_dev);
    }
    return a;
  }

  bool FileSetAttr(const std::string& path, std::int32_t attr) override {
    struct stat st;
    if (!StatPath(path, &st)) return false;
    const std::string host = host_;
    mode_t mode = st.st_mode & 07777;
    mode_t wanted = mode;
    if (!S_ISDIR(st.st_mode)) {
      if (attr & faReadOnly) wanted = mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
      else wanted = mode | S_IWUSR;
    }
    bool makeReadOnly = (wanted & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 &&
                        (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    // Write access first, read-only last: a user xattr needs write permission.
    if (wanted != mode && !makeReadOnly && ::chmod(host.c_str(), wanted) != 0) {
      SetErrnoError(errno, host);
      return false;
    }
    std::int32_t flags = attr & (faHidden | faSysFile);
    if (flags != 0) {
      char value[16];
      int n = std::snprintf(value, sizeof value, "0x%x", static_cast<unsigned>(flags));
      if (::setxattr(host.c_str(), kDosAttribName, value, static_cast<std::size_t>(n), 0) != 0) {
        if (errno == ENOTSUP || errno == ENOSYS) {
          MarkNoXattr(st.st_dev);  // the flags cannot be kept here: not an error
        } else {
          SetErrnoError(errno, host);
          return false;
        }
      }
    } else if (XattrSupported(st.st_dev)) {
      if (::removexattr(host.c_str(), kDosAttribName) != 0 && errno != ENODATA &&
          errno != ENOTSUP && errno != ENOSYS) {
        SetErrnoError(errno, host);
        return false;
      }
    }
    if (wanted != mode && makeReadOnly && ::chmod(host.c_str(), wanted) != 0) {
      SetErrnoError(errno, host);
      return false;
    }
    return true;
  }

  std::unique_ptr<Listing> FindFirst(const std::string& pattern, std::int32_t mask) override {
    std::size_t sep = cp932::LastDelimiter(pattern, "\\/");
    if (sep == std::string::npos && pattern.size() >= 2 && pattern[1] == ':') sep = 1;
    if (sep == std::string::npos) {
      SetError(kErrPathNotFound);
      return nullptr;
    }
    std::string_view name = std::string_view(pattern).substr(sep + 1);
    if (name.empty()) {
      SetError(kErrFileNotFound);
      return nullptr;
    }
    if (!HasWildcard(name)) return FindExact(pattern, name, mask);
    return FindInFolder(pattern.substr(0, sep + 1), name, mask);
  }

  // --- the rest
  void Beep() override {
    if (::isatty(STDERR_FILENO)) {
      ssize_t r = ::write(STDERR_FILENO, "\a", 1);
      (void)r;
    }
  }

  DateTime Now() override {
    if (options_.clock) return options_.clock();
    time_t t = ::time(nullptr);
    struct tm tm;
    ::localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  }

  std::string ExePath() override {
    std::string host = options_.exeHostPath.empty() ? ReadLinkSelfExe() : options_.exeHostPath;
    std::optional<std::string> drivePath = ToDrivePath(host);
    if (!drivePath) {
      throw PlatformError("プログラムのフォルダ " + cp932::FromUtf8Lossy(ParentOf(host)) +
                          " を収めるドライブがないか、その名前を CP932 で表せません"
                          " (drives.conf を確かめてください)");
    }
    return *drivePath;
  }

  int LastError() override {
    if (!tlsMissingHost.empty()) {
      struct stat st;
      int code = kErrFileNotFound;
      const std::string parent = ParentOf(tlsMissingHost);
      if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        code = kErrPathNotFound;
        if (!tlsMissingDriveFolder.empty() && ::stat(tlsMissingDriveFolder.c_str(), &st) != 0)
          code = kErrNotReady;
      }
      SetError(code);
    }
    return tlsLastError;
  }

  // --- PosixEnv
  std::optional<std::string> ToHostPath(const std::string& path) override {
    if (!Resolve(path)) return std::nullopt;
    return host_;
  }

  std::optional<std::string> ToDrivePath(const std::string& hostPath) override {
    if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
    // Lexical clean-up: "", "." dropped, ".." up.
    std::vector<std::string_view> parts;
    std::string_view rest(hostPath);
    while (!rest.empty()) {
      std::size_t slash = rest.find('/');
      std::string_view part = rest.substr(0, slash);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
    std::string norm;
    for (auto p : parts) {
      norm += '/';
      norm += p;
    }
    if (norm.empty()) norm = "/";
    const DriveMapping* best = nullptr;
    for (const auto& d : options_.drives) {
      const std::string& f = d.hostFolder;
      bool holds = f == "/" || norm == f ||
                   (norm.size() > f.size() && norm.compare(0, f.size(), f) == 0 && norm[f.size()] == '/');
      if (holds && (best == nullptr || f.size() > best->hostFolder.size())) best = &d;
    }
    if (best == nullptr) return std::nullopt;
    std::size_t skip = best->hostFolder == "/" ? 0 : best->hostFolder.size();
    std::string out;
    out += static_cast<char>(best->letter - 'a' + 'A');
    out += ":\\";
    std::string_view tail = std::string_view(norm).substr(skip);
    bool first = true;
    std::string cp, scratch;
    while (!tail.empty()) {
      if (tail[0] == '/') tail.remove_prefix(1);
      std::size_t slash = tail.find('/');
      std::string part(tail.substr(0, slash));
      tail = slash == std::string_view::npos ? std::string_view() : tail.substr(slash);
      if (part.empty()) continue;
      if (!HostNameToCp932(part.c_str(), &cp, &scratch)) return std::nullopt;
      if (!first) out += '\\';
      out += cp;
      first = false;
    }
    return out;
  }

 private:
  const DriveMapping* DriveOf(char letter) const {
    char l = static_cast<char>(letter | 0x20);
    if (l < 'a' || l > 'z') return nullptr;
    int i = index_[static_cast<std::size_t>(l - 'a')];
    return i < 0 ? nullptr : &options_.drives[static_cast<std::size_t>(i)];
  }

  // Maps a drive path to host_ and depth_ (components below the drive's
  // folder). False with the error set when it has no host form.
  bool Resolve(std::string_view path) {
    if (path.size() < 2 || path[1] != ':' ||
        !((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'))) {
      SetError(kErrPathNotFound);
      return false;
    }
    const DriveMapping* d = DriveOf(path[0]);
    if (d == nullptr) {
      SetError(kErrNotReady);
      return false;
    }
    drive_ = d;
    host_.assign(d->hostFolder);
    starts_.clear();
    std::size_t i = 2;
    while (i <= path.size()) {
      // One component, up to a separator that is not a second byte.
      std::size_t s = i;
      bool ascii = true;
      while (i < path.size() && !IsSeparator(path[i])) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c == 0) {
          SetError(kErrInvalidName);
          return false;
        }
        if (c >= 0x80) {
          ascii = false;
          if (cp932::IsLeadByte(c) && i + 1 < path.size()) ++i;
        }
        ++i;
      }
      std::string_view comp = path.substr(s, i - s);
      ++i;  // past the separator (or the end)
      if (comp.empty() || comp == ".") continue;
      if (comp == "..") {
        if (!starts_.empty()) {
          host_.resize(starts_.back());
          starts_.pop_back();
        }
        continue;
      }
      starts_.push_back(host_.size());
      if (host_.back() != '/') host_ += '/';
      if (ascii) {
        host_.append(comp);
      } else {
        if (!cp932::ToUtf8(comp, &scratch_)) {
          SetError(kErrInvalidName);
          return false;
        }
        host_ += scratch_;
      }
    }
    depth_ = static_cast<int>(starts_.size());
    return true;
  }

  // Error for a failed call on host: a missing file is 2, a missing parent
  // folder 3, a drive whose folder is gone 21.
  void SetErrnoError(int e, const std::string& host) {
    SetError(MapErrno(e));
    if (e == ENOENT) {
      tlsMissingHost = host;
      tlsMissingDriveFolder = drive_ != nullptr ? drive_->hostFolder : std::string();
    }
  }

  bool StatPath(const std::string& path, struct stat* st) {
    if (!Resolve(path)) return false;
    if (::stat(host_.c_str(), st) != 0) {
      SetErrnoError(errno, host_);
      return false;
    }
    return true;
  }

  bool XattrSupported(dev_t dev) const {
    return std::find(noXattr_.begin(), noXattr_.end(), dev) == noXattr_.end();
  }
  void MarkNoXattr(dev_t dev) {
    if (XattrSupported(dev)) noXattr_.push_back(dev);
  }

  // The one entry of an exact path: an lstat (and a stat for a link), then
  // the attributes.
  std::unique_ptr<Listing> FindExact(const std::string& pattern, std::string_view name,
                                     std::int32_t mask) {
    if (!Resolve(pattern)) return nullptr;
    FindData e;
    e.Name.assign(name);
    struct stat st;
    if (::lstat(host_.c_str(), &st) != 0) {
      SetErrnoError(errno, host_);
      return nullptr;
    }
    bool link = S_ISLNK(st.st_mode);
    if (link) {
      struct stat target;
      if (::stat(host_.c_str(), &target) != 0) {
        e.Issue = EntryIssue::DanglingLink;
        FillFromStat(st, &e);
        e.Size = 0;
        return Single(std::move(e));
      }
      st = target;
    }
    Describe(host_.c_str(), st, link, WantDosFlags(mask), &e);
    if (!MaskAllows(e.Attr, mask)) {
      SetError(kErrFileNotFound);
      return nullptr;
    }
    return Single(std::move(e));
  }

  std::unique_ptr<Listing> Single(FindData e) {
    std::vector<FindData> v;
    v.push_back(std::move(e));
    return std::make_unique<VectorListing>(std::move(v));
  }

  // Whether hidden and system must be looked up for mask.
  static bool WantDosFlags(std::int32_t mask) {
    const std::int32_t both = faHidden | faSysFile;
    return (mask & faSkipDosFlags) == 0 || (mask & both) != both;
  }

  // Attributes, time, size and issue of an entry from its (followed) stat.
  void Describe(const char* hostPath, const struct stat& st, bool link, bool dosFlags,
                FindData* e) {
    FillFromStat(st, e);
    if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) {
      e->Attr = BaseAttr(st);
      if (S_ISDIR(st.st_mode) && link && e->Issue == EntryIssue::None)
        e->Issue = EntryIssue::LinkToFolder;
      if (dosFlags && XattrSupported(st.st_dev)) {
        bool unsupported = false;
        e->Attr |= ReadDosFlags(hostPath, -1, &unsupported);
        if (unsupported) MarkNoXattr(st.st_dev);
      }
    } else {
      e->Attr = 0;
      e->Size = 0;
      if (e->Issue == EntryIssue::None) e->Issue = EntryIssue::SpecialFile;
    }
  }

  std::unique_ptr<Listing> FindInFolder(const std::string& folder, std::string_view pattern,
                                        std::int32_t mask) {
    if (!Resolve(folder)) return nullptr;
    const bool isRoot = depth_ == 0;
    std::string dirHost = host_;
    int dfd = ::open(dirHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
      int e = errno;
      SetErrnoError(e, dirHost);
      if (e == ENOENT || e == ENOTDIR) {
        if (LastError() != kErrNotReady) SetError(kErrPathNotFound);
      }
      return nullptr;
    }
    DIR* dir = ::fdopendir(dfd);
    if (dir == nullptr) {
      SetError(MapErrno(errno));
      ::close(dfd);
      return nullptr;
    }
    const bool wantDirs = (mask & faDirectory) != 0;
    const bool dosFlags = WantDosFlags(mask);
    std::string dirPath = dirHost;
    if (dirPath.back() != '/') dirPath += '/';

    // 1. The names, read whole, converted and matched. Host names are kept
    // in one buffer, NUL after each.
    std::vector<PendingEntry> pending;
    std::string names;
    std::string scratch;
    while (struct dirent* ent = ::readdir(dir)) {
      const char* hostName = ent->d_name;
      if (hostName[0] == '.' && (hostName[1] == 0 || (hostName[1] == '.' && hostName[2] == 0)))
        continue;
      if (ent->d_type == DT_DIR && !wantDirs) continue;
      PendingEntry p;
      if (!HostNameToCp932(hostName, &p.e.Name, &scratch)) {
        p.e.Issue = EntryIssue::UnrepresentableName;
        p.e.Name = DisplayName(hostName);
      }
      if (!MatchPattern(pattern, p.e.Name)) continue;
      p.nameAt = names.size();
      p.type = ent->d_type;
      names.append(hostName);
      names.push_back('\0');
      pending.push_back(std::move(p));
    }

    // 2. Their stat and attributes.
    StatJob job{dfd, &dirPath, &names, &pending, &noXattr_, wantDirs, dosFlags};
    const std::size_t n = pending.size();
    job.Run(0, n);

    // 3. What the mask keeps.
    std::vector<FindData> entries;
    entries.reserve(n + 2);
    for (auto& p : pending) {
      if (p.unsupportedDev) MarkNoXattr(p.dev);
      if (p.keep && MaskAllows(p.e.Attr, mask)) entries.push_back(std::move(p.e));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FindData& a, const FindData& b) { return NameLess(a.Name, b.Name); });
    if (!isRoot && wantDirs) {
      std::vector<FindData> dots;
      struct stat st;
      if (MatchPattern(pattern, ".") && ::fstat(dfd, &st) == 0) {
        FindData e;
        e.Name = ".";
        FillFromStat(st, &e);
        e.Attr = BaseAttr(st);
        dots.push_back(std::move(e));
      }
      if (MatchPattern(pattern, "..") && ::fstatat(dfd, "..", &st, 0) == 0) {
        FindData e;
        e.Name = "..";
        FillFromStat(st, &e);
        e.Attr = BaseAttr(st);
        dots.push_back(std::move(e));
      }
      if (!dots.empty()) {
        entries.insert(entries.begin(), std::make_move_iterator(dots.begin()),
                       std::make_move_iterator(dots.end()));
      }
    }
    ::closedir(dir);
    if (entries.empty()) {
      SetError(kErrFileNotFound);
      return nullptr;
    }
    return std::make_unique<VectorListing>(std::move(entries));
  }

  // Registers fd as a handle, with its lock. -1 with the error set when
  // another open holds the file.
  std::int32_t Finish(int fd, bool exclusive) {
    fd = AboveZero(fd);
    if (fd < 0) {
      SetError(kErrTooManyOpen);
      return -1;
    }
    for (;;) {
      if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) break;
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) {
        ::close(fd);
        SetError(kErrSharingViolation);
        return -1;
      }
      break;  // no lock support here (ENOLCK ...): open without the lock
    }
    AddHandle(fd);
    return fd;
  }

  PosixEnvOptions options_;
  std::array<int, 26> index_{};
  std::vector<dev_t> noXattr_;
  // Scratch state of Resolve().
  std::string host_;
  std::string scratch_;
  std::vector<std::size_t> starts_;
  int depth_ = 0;
  const DriveMapping* drive_ = nullptr;
};

Env* systemEnv = nullptr;

}  // namespace

std::unique_ptr<PosixEnv> NewPosixEnv(PosixEnvOptions options) {
  return std::make_unique<PosixEnvImpl>(std::move(options));
}

PosixEnvOptions DefaultPosixEnvOptions() {
  // Without TZ, glibc checks /etc/localtime again at every local-time
  // conversion, and a run makes one for every file it lists or stamps.
  setenv("TZ", ":/etc/localtime", 0);
  PosixEnvOptions options;
  const std::string exe = ReadLinkSelfExe();
  const ProgramFolder program = LocateProgramFolder(exe.empty() ? std::string("/") : ParentOf(exe));
  // ExePath() gives the executable's name in the folder of its files.
  options.exeHostPath = program.folder + (program.folder == "/" ? "" : "/") +
                        exe.substr(exe.rfind('/') + 1);
  options.drives = LoadDriveTable(program.driveTables);
  return options;
}

Env* Env::Default() {
  if (internal::defaultEnv == nullptr) {
    if (systemEnv == nullptr) systemEnv = NewPosixEnv(DefaultPosixEnvOptions()).release();
    internal::defaultEnv = systemEnv;
  }
  return internal::defaultEnv;
}

}  // namespace platform
