// What the Linux Env knows of the file system of each device it meets:
// where it keeps a file's DOS attributes and how it keeps its time, so
// that a copy carries them in the medium's own form and a medium read on
// Windows later shows what the copies were given.
//
// - NTFS (ntfs-3g, the kernel's ntfs3): read-only, hidden, system and
//   archive in system.ntfs_attrib_be (ntfs_attributes.h).
// - FAT (the kernel's vfat and msdos): the same four in the attribute byte
//   (fat_attributes.h); times as fat_time.h tells.
// - exFAT through the kernel: the FAT attribute byte where the driver
//   answers for it, else as below.
// - Any other file system: dos_attributes.h. Where it keeps no user
//   xattrs, hidden and system are not kept.
// - FAT, exFAT and NTFS hold only the names Windows holds.
// - Through FUSE (exFAT's driver ignores a modification time set alone,
//   and every permission change): a time is set together with the access
//   time and read back; a read-only made by the permission bits is read
//   back too. What did not stay is not kept on that device from then on.
//
// A device's form comes from its mount (mount_table.h): the type, and for
// FUSE and exFAT a look at the file in hand. Everything is found again when
// the mounts change (Forget). The media also tell what volume a device is.
//
// Safe to call from several threads at once: the records are copied out
// under a lock, the file system asked without it, and what was learned put
// back unless the mounts changed meanwhile. Two threads may then both ask
// about a new device; their answers agree.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/env.h"
#include "platform/posix/fat_attributes.h"
#include "platform/posix/mount_table.h"

namespace platform::posix {

class Media {
 public:
  explicit Media(FatAttributeCalls fat) : fat_(fat) {}

  // Drops what was found, for the mounts that now hold.
  void Forget(std::vector<MountEntry> mounts);

  // The DOS attributes of the file or folder that st describes, at path or
  // open as fd (-1 when not open). Without withFlags (faSkipDosFlags),
  // hidden and system are left out and read-only is the permission bits'.
  std::int32_t AttrOf(const struct stat& st, const char* path, int fd, bool withFlags);
  // Gives the file or folder open as fd (st its stat) the read-only,
  // hidden, system and archive bits of attr that its medium keeps; the
  // others are dropped. False with errno set when the medium refused.
  bool SetAttr(int fd, const struct stat& st, std::int32_t attr);

  // The last-write time of st as a listing gives it.
  DosDateTime TimeOf(const struct stat& st);
  // Sets the last-write time of the open file fd. False with *error, its
  // Windows code: kErrNotSupported when the medium did not keep it. With
  // exact (ns since 1970), a medium without FAT's date-times gets that
  // where it lists as time.
  bool SetTime(int fd, DosDateTime time, int* error, const std::int64_t* exact = nullptr);
  // Whether a file beneath hostFolder may lie where SetTime must be used:
  // on FAT or through FUSE. Files elsewhere may be stamped directly.
  bool TimesNeedCare(const std::string& hostFolder);

  // What the files of the file system of folder (st its stat) keep.
  DriveKeeps Keeps(const struct stat& st, const char* folder);

  // Whether the file system of device holds Windows names only (FAT, exFAT,
  // NTFS, and a block device through FUSE, where their drivers run):
  // IsWindowsName in host_names.h.
  bool HoldsWindowsNamesOnly(dev_t dev);

  // The volume of device: the number of its identity (volume_identity.h)
  // while it is mounted, so that another medium in the same slot differs
  // and the same medium inserted again does not; else the device number.
  std::uint64_t VolumeOf(dev_t dev);

 private:
  enum class Store : std::uint8_t { Unknown, Modes, Ntfs, Fat };
  using Mounts = std::vector<MountEntry>;
  struct Device {
    dev_t dev;
    std::uint64_t generation = 0;  // of the mounts it was found with
    Store store;
    bool fatTime = false;  // local date-times at minutesEast (fat_time.h)
    int minutesEast = 0;
    bool fuse = false;
    bool exfat = false;      // the kernel's: asked for the FAT attribute byte
    bool userXattrs = true;  // Modes: hidden and system kept
    bool modesKept = true;   // Modes: read-only kept
    bool timesKept = true;
    bool windowsNames = false;  // HoldsWindowsNamesOnly
    std::uint64_t volume = 0;  // VolumeOf, 0 until asked
  };

  // A copy of dev's record, made when new; *mounts, when given, gets the
  // mounts it was found with.
  Device Of(dev_t dev, std::shared_ptr<const Mounts>* mounts = nullptr);
  Device& OfLocked(dev_t dev);
  // Puts back what a call learned of d.
  void Learned(const Device& d);
  // d's store, found with the file at path or fd when still unknown.
  Store StoreOf(Device& d, const char* path, int fd);
  bool SetModes(Device& d, int fd, const struct stat& st, std::int32_t attr);

  FatAttributeCalls fat_;
  std::mutex mutex_;  // guards what follows
  std::shared_ptr<const Mounts> mounts_ = std::make_shared<const Mounts>();
  std::uint64_t generation_ = 0;  // of mounts_
  std::vector<Device> devices_;
  std::vector<std::pair<std::string, bool>> careFolders_;  // TimesNeedCare
};

}  // namespace platform::posix
