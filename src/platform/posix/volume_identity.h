// What tells one volume from another across mounts, insertions and
// restarts: the name a drive letter is remembered by (drive_letters.h),
// and the volume part of FolderIdentity.
//
// - A block device (a USB stick, an SD card, a disk): its file system's
//   UUID where the udev links under /dev/disk/by-uuid name it, else its
//   device number and label (the last name of its mount point, where the
//   desktop mounts it by its label): "uuid:1234-ABCD", "dev:8:17:STICK".
// - Anything else (tmpfs, network shares, FUSE without a device): its type,
//   source and mount point, which stay the same at every mount:
//   "tmpfs:tmpfs:/media/me/RAM".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/posix/mount_table.h"

namespace platform::posix {

// The UUID of the file system on a block device such as "/dev/sdb1", from
// the links of /dev/disk/by-uuid; empty for none.
std::string UuidFromUdevLinks(const std::string& device);

std::string VolumeIdentity(const MountEntry& mount,
                           const std::function<std::string(const std::string&)>& uuidOf);

// A number for identity, apart from every device number (its top bit set).
std::uint64_t VolumeNumber(const std::string& identity);

}  // namespace platform::posix
