// The attributes NTFS keeps for each file, through the extended attribute
// system.ntfs_attrib_be that ntfs-3g and the kernel's ntfs3 give: the
// 32-bit FILE_ATTRIBUTE_* value, big-endian. Its low bits are the DOS
// attributes as Windows reads them (read-only 0x01, hidden 0x02, system
// 0x04, folder 0x10, archive 0x20); the higher ones (compressed, sparse,
// reparse point ...) belong to NTFS and are kept as they are.
#pragma once

#include <cstdint>

namespace platform::posix {

// The value of path, or of fd when >= 0. False with errno set when there
// is none (ENOTSUP: the file system is no NTFS).
bool ReadNtfsAttrib(const char* path, int fd, std::uint32_t* value);

// Stores value for fd. False with errno set.
bool WriteNtfsAttrib(int fd, std::uint32_t value);

}  // namespace platform::posix
