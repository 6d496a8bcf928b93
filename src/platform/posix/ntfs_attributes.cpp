/*
 * Reads and writes a file's NTFS attribute value as a four-byte, big-endian extended attribute,
 * packing and unpacking the bytes by hand so host byte order never matters.
 */
#include "platform/posix/ntfs_attributes.h"

#include <sys/xattr.h>

#include <cerrno>

namespace platform::posix {

namespace {

constexpr const char* kNtfsAttribName = "system.ntfs_attrib_be";

}  // namespace

bool ReadNtfsAttrib(const char* path, int fd, std::uint32_t* value) {
  unsigned char bytes[4];
  const ssize_t n = fd >= 0 ? ::fgetxattr(fd, kNtfsAttribName, bytes, sizeof bytes)
                            : ::getxattr(path, kNtfsAttribName, bytes, sizeof bytes);
  if (n < 0) return false;
  // A value of any other length is refused with EINVAL, and *value is left unchanged.
  if (n != 4) {
    errno = EINVAL;
    return false;
  }
  *value = std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
  return true;
}

bool WriteNtfsAttrib(int fd, std::uint32_t value) {
  // Most significant byte first, e.g. 0x00000021 is stored as 00 00 00 21.
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24),
                                  static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value)};
  // Flags 0 creates the attribute or replaces an existing one.
  return ::fsetxattr(fd, kNtfsAttribName, bytes, sizeof bytes, 0) == 0;
}

}  // namespace platform::posix
