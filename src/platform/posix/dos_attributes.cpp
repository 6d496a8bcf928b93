/*
 * Keeps the DOS attributes that a Linux file system has no field for. BaseAttr derives folder,
 * archive and read-only from a stat. ReadDosAttrib and WriteDosAttrib keep hidden and system as
 * hex text in the user.DOSATTRIB xattr, on the descriptor when one is given. A file system without
 * user xattrs is reported through *unsupported rather than as a failure.
 */
#include "platform/posix/dos_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/env.h"

namespace platform::posix {

namespace {

constexpr const char* kDosAttribName = "user.DOSATTRIB";

std::int32_t ParseDosAttrib(const char* value, ssize_t n) {
  // Needs "0x" plus at least one more byte. Hex digits are read up to the first other byte, such
  // as a trailing NUL or binary record, so "0x22" yields 34 before masking.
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
  // Only hidden and system are taken from the xattr; the other bits come from the stat.
  return static_cast<std::int32_t>(v & (faHidden | faSysFile));
}

ssize_t GetDosAttrib(const char* path, int fd, char* value, std::size_t size) {
  return fd >= 0 ? ::fgetxattr(fd, kDosAttribName, value, size)
                 : ::getxattr(path, kDosAttribName, value, size);
}

bool Unsupported(int e) { return e == ENOTSUP || e == ENOSYS; }

}  // namespace

bool HasWriteBit(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

std::int32_t BaseAttr(const struct stat& st) {
  std::int32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= faDirectory;
  else if (S_ISREG(st.st_mode)) a |= faArchive;
  if (!HasWriteBit(st.st_mode)) a |= faReadOnly;
  return a;
}

std::int32_t ReadDosAttrib(const char* path, int fd, bool* unsupported) {
  char value[256];
  ssize_t n = GetDosAttrib(path, fd, value, sizeof value);
  if (n >= 0) return ParseDosAttrib(value, n);
  if (errno == ERANGE) {
    // A longer value (newer Samba appends a binary record): its text head is enough.
    std::vector<char> big(65536);
    n = GetDosAttrib(path, fd, big.data(), big.size());
    if (n >= 0) return ParseDosAttrib(big.data(), n);
  }
  // Any other errno, including ENODATA for a file without the attribute, reads as neither flag
  // set. *unsupported is only ever set here, never cleared, so the caller starts it false.
  if (Unsupported(errno)) *unsupported = true;
  return 0;
}

bool WriteDosAttrib(int fd, std::int32_t flags, bool* unsupported) {
  flags &= faHidden | faSysFile;
  if (flags != 0) {
    char value[16];
    int n = std::snprintf(value, sizeof value, "0x%x", static_cast<unsigned>(flags));
    // The text is stored without its NUL, e.g. three bytes for "0x6".
    if (::fsetxattr(fd, kDosAttribName, value, static_cast<std::size_t>(n), 0) == 0) return true;
    if (!Unsupported(errno)) return false;
    *unsupported = true;
    return true;
  }
  // Removing an attribute that is already absent (ENODATA) counts as done.
  if (::fremovexattr(fd, kDosAttribName) == 0 || errno == ENODATA) return true;
  if (!Unsupported(errno)) return false;
  *unsupported = true;
  return true;
}

}  // namespace platform::posix
