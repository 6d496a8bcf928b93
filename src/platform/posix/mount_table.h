// The mounts of the process as /proc/self/mountinfo lists them, read again
// only when the kernel says they changed: it wakes a poll() on the open
// table with POLLPRI | POLLERR after every mount and unmount, so a look
// costs one call while nothing changes.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

struct MountEntry {
  dev_t device = 0;     // the st_dev of the files on it
  std::string point;    // where it is mounted, escapes decoded, no trailing "/"
  std::string type;     // "ext4", "vfat", "fuseblk", "fuse.sshfs" ...
  std::string source;   // "/dev/sdb1", "tmpfs", "server:/export", escapes decoded
  std::string options;  // the file system's own options, such as "rw,tz=UTC"
};

// The mounts of mountinfo text, in mount order; a malformed line is
// passed over.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Whether the comma-separated options hold name (as "name" or "name=...");
// *value then gets what follows the "=".
bool HasMountOption(std::string_view options, std::string_view name, std::string* value = nullptr);

class MountWatch {
 public:
  // path: /proc/self/mountinfo, or a file of its form, which never changes
  // (tests).
  explicit MountWatch(std::string path);
  ~MountWatch();
  MountWatch(const MountWatch&) = delete;
  MountWatch& operator=(const MountWatch&) = delete;

  // Reads the table again when it has changed since the last look; true
  // when it did, and at the first look. A table that cannot be read is
  // empty.
  bool Look();
  const std::vector<MountEntry>& Entries() const { return entries_; }
  // The latest mount of the file system of device; nullptr for none.
  const MountEntry* OfDevice(dev_t device) const;

 private:
  void Read();

  std::string path_;
  int fd_ = -1;
  bool looked_ = false;
  std::vector<MountEntry> entries_;
};

}  // namespace platform::posix
