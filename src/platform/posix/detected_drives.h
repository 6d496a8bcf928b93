// The drive table without drives.conf: c: for "/", then each file system
// mounted strictly below /media, /run/media or /mnt (the latest mount on a
// point), with the letters of drive_letters.h, which a file in the
// program's folder keeps from one run to the next. The rules are in
// src/platform/README.md (Drives).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/posix/drive_letters.h"
#include "platform/posix/mount_table.h"
#include "platform/posix_env.h"

namespace platform::posix {

// What the system tells of a block device such as "/dev/sdb1".
struct VolumeProbes {
  std::function<bool(const std::string& device)> isRemovable;
  std::function<std::string(const std::string& device)> uuidOf;
};

// /sys/block/<disk>/removable and the links of /dev/disk/by-uuid.
VolumeProbes SystemVolumeProbes();

// The volumes among mounts, in mount-point order. The kind comes from the
// type (iso9660, udf: cdrom; tmpfs, ramfs: ram; nfs, nfs4, cifs, smb3,
// smbfs: network); a block device is removable when its disk says so or
// when it is mounted below /media or /run/media, where the desktop mounts
// what it treats as removable; anything else is fixed.
std::vector<Volume> VolumesOf(const std::vector<MountEntry>& mounts, const VolumeProbes& probes);

class DetectedDrives {
 public:
  // memoryFile: where the letters of the volumes seen are kept.
  DetectedDrives(std::string memoryFile, VolumeProbes probes);

  // The table for mounts; the letters of the volumes mounted before stay.
  std::vector<DriveMapping> Update(const std::vector<MountEntry>& mounts);

 private:
  std::string memoryFile_;
  VolumeProbes probes_;
  std::vector<LetteredVolume> present_;
};

}  // namespace platform::posix
