/*
 * Turns the mount table into the drive table. VolumesOf keeps the mounts strictly below /media/,
 * /run/media/ or /mnt/, and only the latest mount on each point. It sorts them by point and gives
 * each an identity and a kind, using probes that read sysfs and the udev links.
 * DetectedDrives::Update hands these volumes, the letters it gave out on its last call and the
 * letter file to GiveLetters. It keeps the result for its next call.
 */
#include "platform/posix/detected_drives.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/posix/volume_identity.h"
#include "platform/posix/whole_files.h"

namespace platform::posix {

namespace {

// Strictly below: the point must be longer than root, so "/media/" itself is no volume. Each root
// ends in '/', so "/mediax" is not below "/media/".
bool Below(const std::string& point, std::string_view root) {
  return point.size() > root.size() && point.compare(0, root.size(), root) == 0;
}

// /sys/block/<dev>/removable of the device, or of the disk that holds the
// partition.
bool SysfsRemovable(const std::string& device) {
  char resolved[PATH_MAX];
  std::string dev = device;
  // Follows links such as those under /dev/disk, so the last component is the kernel's name, e.g.
  // "sdb1". When realpath fails, the device path is used as given.
  if (::realpath(device.c_str(), resolved) != nullptr) dev = resolved;
  const std::string name = dev.substr(dev.rfind('/') + 1);
  if (name.empty()) return false;
  const std::string sys = "/sys/class/block/" + name;
  // The class link resolves into the device tree, where a partition's folder lies inside its
  // disk's, e.g. .../block/sdb/sdb1. So when the node has no removable file, its parent's is the
  // disk's.
  if (::realpath(sys.c_str(), resolved) == nullptr) return false;
  const std::string node = resolved;
  std::string value;
  // A partition: its disk is the parent folder.
  if (!ReadWholeFile(node + "/removable", &value) &&
      !ReadWholeFile(node.substr(0, node.rfind('/')) + "/removable", &value))
    return false;
  return !value.empty() && value[0] == '1';
}

DriveKind KindOf(const MountEntry& m, const VolumeProbes& probes) {
  const std::string& t = m.type;
  // The type is checked first, so a tmpfs mounted below /media is still Ram.
  if (t == "iso9660" || t == "udf") return DriveKind::CdRom;
  if (t == "tmpfs" || t == "ramfs") return DriveKind::Ram;
  if (t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs")
    return DriveKind::Network;
  // A source outside /dev/ is never probed for removability.
  if (m.source.rfind("/dev/", 0) != 0) return DriveKind::Fixed;
  if (Below(m.point, "/media/") || Below(m.point, "/run/media/") || probes.isRemovable(m.source))
    return DriveKind::Removable;
  return DriveKind::Fixed;
}

}  // namespace

VolumeProbes SystemVolumeProbes() { return {SysfsRemovable, UuidFromUdevLinks}; }

std::vector<Volume> VolumesOf(const std::vector<MountEntry>& mounts, const VolumeProbes& probes) {
  std::vector<const MountEntry*> shown;
  for (const MountEntry& m : mounts) {
    if (!Below(m.point, "/media/") && !Below(m.point, "/run/media/") && !Below(m.point, "/mnt/"))
      continue;
    // A later mount on the same point hides the earlier one.
    std::erase_if(shown, [&](const MountEntry* o) { return o->point == m.point; });
    shown.push_back(&m);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const MountEntry* a, const MountEntry* b) { return a->point < b->point; });
  std::vector<Volume> volumes;
  for (const MountEntry* m : shown)
    volumes.push_back({VolumeIdentity(*m, probes.uuidOf), KindOf(*m, probes), m->point});
  return volumes;
}

DetectedDrives::DetectedDrives(std::string memoryFile, VolumeProbes probes)
    : memoryFile_(std::move(memoryFile)), probes_(std::move(probes)) {}

std::vector<DriveMapping> DetectedDrives::Update(const std::vector<MountEntry>& mounts) {
  // Read at each change, so that another copy of the program's letters count.
  LetterMemory memory;
  std::string text;
  if (ReadWholeFile(memoryFile_, &text)) memory.Read(text);
  const std::string before = memory.Text();
  present_ = GiveLetters(VolumesOf(mounts, probes_), present_, memory);
  // Written back only when GiveLetters remembered a new volume, so an unchanged run leaves the
  // file untouched.
  if (memory.Text() != before) WriteWholeFile(memoryFile_, memory.Text());
  std::vector<DriveMapping> table = {{'c', DriveKind::Fixed, "/"}};
  for (const LetteredVolume& v : present_)
    table.push_back({v.letter, v.volume.kind, v.volume.point});
  return table;
}

}  // namespace platform::posix
