// DOS attributes on a Linux file system that has no place of its own for
// them (see media.h for those that have one).
//
// - Read-only is the absence of every write permission bit. Setting it
//   clears every write bit, clearing it adds the owner's write bit; a
//   folder's bits are left alone.
// - Hidden and system live in the extended attribute user.DOSATTRIB, the
//   text "0x%x" that Wine and older Samba use; it is removed when neither
//   is set.
// - Archive is set for every regular file.
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace platform::posix {

// Read-only, folder and archive from a (followed) stat.
std::int32_t BaseAttr(const struct stat& st);

bool HasWriteBit(mode_t mode);

// Hidden and system from user.DOSATTRIB of path, or of fd when >= 0. Sets
// *unsupported when the file system keeps no user xattrs.
std::int32_t ReadDosAttrib(const char* path, int fd, bool* unsupported);

// Stores hidden and system of flags in user.DOSATTRIB of fd. False with
// errno set when the file system refused; *unsupported when it keeps no
// user xattrs.
bool WriteDosAttrib(int fd, std::int32_t flags, bool* unsupported);

}  // namespace platform::posix
