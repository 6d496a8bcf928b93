// DOS attributes on Linux.
//
// - Read-only is the absence of every write permission bit. Setting it
//   clears every write bit, clearing it adds the owner's write bit; a
//   folder's bits are left alone.
// - Hidden and system live in the extended attribute user.DOSATTRIB, the
//   text "0x%x"; it is removed when neither is set. A file system without
//   user xattrs keeps no flags, and that is no error.
// - Archive is set for every regular file.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <vector>

namespace platform::posix {

// Read-only, folder and archive from a (followed) stat.
std::int32_t BaseAttr(const struct stat& st);

bool HasWriteBit(mode_t mode);

// Hidden and system through user.DOSATTRIB, remembering the devices whose
// file systems keep no user xattrs so that they are not asked again.
class DosFlags {
 public:
  // Hidden and system of hostPath, a file or folder on device dev.
  std::int32_t Read(const char* hostPath, dev_t dev);
  // Hidden and system of the open file fd on device dev.
  std::int32_t ReadOpen(int fd, dev_t dev);
  // The same without the memory of devices (a file about to be replaced).
  static std::int32_t ReadUncached(int fd);
  // Stores hidden and system of flags for the open file fd on device dev.
  // False with errno set when the file system refused for another reason
  // than keeping no user xattrs.
  bool Write(int fd, dev_t dev, std::int32_t flags);

 private:
  bool Kept(dev_t dev) const;
  void MarkNotKept(dev_t dev);

  std::vector<dev_t> noXattr_;
};

}  // namespace platform::posix
