/*
 * Wraps the two FAT attribute ioctls as plain functions that KernelFatAttributeCalls hands out;
 * GetAttributes writes *attr only when the ioctl succeeds.
 */
#include "platform/posix/fat_attributes.h"

#include <linux/msdos_fs.h>
#include <sys/ioctl.h>

namespace platform::posix {

namespace {

int GetAttributes(int fd, std::uint32_t* attr) {
  __u32 value = 0;
  if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &value) != 0) return -1;
  *attr = value;
  return 0;
}

int SetAttributes(int fd, std::uint32_t attr) {
  __u32 value = attr;
  return ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &value);
}

}  // namespace

FatAttributeCalls KernelFatAttributeCalls() { return {GetAttributes, SetAttributes}; }

}  // namespace platform::posix
