// The attribute byte of FAT (read-only 0x01, hidden 0x02, system 0x04,
// folder 0x10, archive 0x20, as DOS has them), read and set on an open
// file or folder with the ioctls of the kernel's vfat and msdos. Tests put
// their own calls in place of the kernel's, since the vfat module is not
// on every machine.
#pragma once

#include <cstdint>

namespace platform::posix {

struct FatAttributeCalls {
  // 0, or -1 with errno set, as ioctl() gives.
  using Get = int (*)(int fd, std::uint32_t* attr);
  using Set = int (*)(int fd, std::uint32_t attr);
  Get get;
  Set set;
};

// FAT_IOCTL_GET_ATTRIBUTES and FAT_IOCTL_SET_ATTRIBUTES.
FatAttributeCalls KernelFatAttributeCalls();

}  // namespace platform::posix
