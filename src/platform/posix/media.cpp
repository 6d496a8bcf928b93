/*
 * Keeps one Device record per dev_t, built from the latest mount of that device, telling where a
 * file's DOS attributes live (NTFS attribute, FAT attribute byte, or permission bits plus user
 * xattrs) and how its times are kept. Public calls copy a record out under mutex_ through Of, ask
 * the file system without the lock, and hand what they learned back through Learned, which drops
 * it if Forget bumped generation_ meanwhile. StoreOf settles an unknown store by asking the first
 * file met. SetAttr, SetModes, SetTime, AttrOf and Keeps clear userXattrs, modesKept or timesKept
 * once a medium shows it does not keep that thing.
 */
#include "platform/posix/media.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "platform/error_codes.h"
#include "platform/posix/dos_attributes.h"
#include "platform/posix/error_state.h"
#include "platform/posix/fat_time.h"
#include "platform/posix/local_time.h"
#include "platform/posix/ntfs_attributes.h"
#include "platform/posix/volume_identity.h"
#include "platform/posix/write_paths.h"

namespace platform::posix {

namespace {

// The four bits a medium stores; faDirectory comes from the stat instead.
constexpr std::int32_t kDosBits = faReadOnly | faHidden | faSysFile | faArchive;
// Read-only clears all three; clearing read-only gives back only the owner's bit.
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool IsFat(const std::string& type) { return type == "vfat" || type == "msdos"; }

bool IsFuse(const std::string& type) {
  // Bare fuse and fuseblk, and subtyped ones such as fuse.sshfs or fuseblk.exfat.
  return type == "fuse" || type == "fuseblk" || type.rfind("fuse.", 0) == 0 ||
         type.rfind("fuseblk.", 0) == 0;
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The answers that say a file system has no such thing, as opposed to a
// file that could not be asked.
bool HasNone(int e) {
  // Any of these makes StoreOf settle on Modes; other errors leave the store unknown, so the next
  // file is asked again.
  return e == ENOTSUP || e == ENOSYS || e == ENODATA || e == ENOTTY || e == EINVAL;
}

// fd, or a descriptor of path opened for asking: its attribute byte.
bool FatGet(FatAttributeCalls fat, const char* path, int fd, std::uint32_t* value) {
  // An open fd is asked directly; otherwise path is opened non-blocking only to ask, and UniqueFd
  // closes it.
  if (fd >= 0) return fat.get(fd, value) == 0;
  UniqueFd own(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  return own.get() >= 0 && fat.get(own.get(), value) == 0;
}

// A folder and what the store gives for the four DOS bits.
std::int32_t WithStored(const struct stat& st, std::uint32_t stored) {
  return (S_ISDIR(st.st_mode) ? faDirectory : 0) | static_cast<std::int32_t>(stored & kDosBits);
}

// FAT stamps and FUSE's want SetTime.
bool IsCareType(const std::string& type) {
  return IsFat(type) || IsFuse(type);
}

// Whether folder, or a mount beneath it, is on FAT or reached through FUSE.
bool HoldsCareMounts(const std::string& folder, const std::vector<MountEntry>& mounts) {
  const MountEntry* holder = nullptr;
  for (const MountEntry& m : mounts) {
    // above: m.point is folder or one of its ancestors, matched by whole components, so /mnt/a
    // does not hold /mnt/ab; "/" holds everything.
    const bool above = m.point == "/" || folder == m.point ||
                       (folder.compare(0, m.point.size(), m.point) == 0 &&
                        folder.size() > m.point.size() && folder[m.point.size()] == '/');
    // beneath: m.point lies strictly inside folder; for folder "/" every mount counts.
    const bool beneath = folder == "/" || (m.point.compare(0, folder.size(), folder) == 0 &&
                                           m.point.size() > folder.size() &&
                                           m.point[folder.size()] == '/');
    if (beneath && IsCareType(m.type)) return true;
    // The longest point above wins, and through >= a later mount at the same point replaces an
    // earlier one. Example: for /mnt/usb/x with / on ext4 and /mnt/usb on vfat, the holder is
    // /mnt/usb, so the answer is true.
    if (above && (holder == nullptr || m.point.size() >= holder->point.size())) holder = &m;
  }
  return holder != nullptr && IsCareType(holder->type);
}

// The latest mount of device in mounts.
const MountEntry* MountOf(const std::vector<MountEntry>& mounts, dev_t dev) {
  // From the end, since the table is in mount order and the latest mount of a device is the one in
  // effect.
  for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) {
    if (it->device == dev) return &*it;
  }
  return nullptr;
}

}  // namespace

void Media::Forget(std::vector<MountEntry> mounts) {
  // Built before locking, so the lock is held only for the swap.
  auto now = std::make_shared<const Mounts>(std::move(mounts));
  std::lock_guard<std::mutex> lock(mutex_);
  mounts_ = std::move(now);
  // The new generation makes Learned and TimesNeedCare drop results found with the old mounts.
  ++generation_;
  devices_.clear();
  careFolders_.clear();
}

Media::Device Media::Of(dev_t dev, std::shared_ptr<const Mounts>* mounts) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The shared_ptr copy lets the caller use the mounts without the lock, even after a Forget
  // replaces mounts_.
  if (mounts != nullptr) *mounts = mounts_;
  return OfLocked(dev);
}

Media::Device& Media::OfLocked(dev_t dev) {
  for (Device& d : devices_) {
    if (d.dev == dev) return d;
  }
  // A new record starts as Modes, and stays so when no mount or no recognized type is found.
  Device d{dev, generation_, Store::Modes};
  if (const MountEntry* m = MountOf(*mounts_, dev)) {
    const std::string& type = m->type;
    d.windowsNames = IsFat(type) || type == "ntfs3" || type == "ntfs" || type == "exfat" ||
                     type == "fuseblk" || type.rfind("fuseblk.", 0) == 0;
    if (IsFat(type)) {
      d.store = Store::Fat;
      d.fatTime = true;
      // The offset comes from the mount's options, with the kernel's own offset passed in.
      d.minutesEast = FatMinutesEast(m->options, KernelMinutesWest());
    } else if (type == "ntfs3" || type == "ntfs") {
      d.store = Store::Ntfs;
    } else if (type == "exfat") {
      // Left unknown: StoreOf asks the first file whether the driver answers for the FAT attribute
      // byte.
      d.store = Store::Unknown;
      d.exfat = true;
    } else if (IsFuse(type)) {
      // Left unknown: StoreOf tries the NTFS attribute on the first file.
      d.store = Store::Unknown;
      d.fuse = true;
      // A subtype tells exFAT's driver, which keeps no permission bits.
      if (EndsWith(type, ".exfat")) d.modesKept = false;
    }
  }
  // The returned reference holds only while mutex_ is held; a later push_back may move the
  // records.
  devices_.push_back(d);
  return devices_.back();
}

void Media::Learned(const Device& d) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A record found under older mounts is dropped.
  if (d.generation != generation_) return;
  Device& kept = OfLocked(d.dev);
  // Each fact only ever goes one way, so answers of two threads merge.
  if (kept.store == Store::Unknown) kept.store = d.store;
  kept.userXattrs = kept.userXattrs && d.userXattrs;
  kept.modesKept = kept.modesKept && d.modesKept;
  kept.timesKept = kept.timesKept && d.timesKept;
  // 0 means not yet asked, so the first volume found is kept.
  if (kept.volume == 0) kept.volume = d.volume;
}

Media::Store Media::StoreOf(Device& d, const char* path, int fd) {
  if (d.store != Store::Unknown) return d.store;
  if (d.exfat) {
    std::uint32_t value;
    // Success settles Fat; a "none" errno settles Modes; any other failure leaves Unknown for the
    // next file.
    if (FatGet(fat_, path, fd, &value)) d.store = Store::Fat;
    else if (HasNone(errno)) d.store = Store::Modes;
  } else {
    std::uint32_t value;
    if (ReadNtfsAttrib(path, fd, &value)) d.store = Store::Ntfs;
    else if (HasNone(errno)) d.store = Store::Modes;
  }
  // d is the caller's copy, so it carries the answer for the rest of that call, and Learned shares
  // it.
  if (d.store != Store::Unknown) Learned(d);
  return d.store;
}

std::int32_t Media::AttrOf(const struct stat& st, const char* path, int fd, bool withFlags) {
  const std::int32_t base = BaseAttr(st);
  // Without flags no device is looked up at all.
  if (!withFlags) return base;
  Device d = Of(st.st_dev);
  const Store store = StoreOf(d, path, fd);
  std::uint32_t stored;
  switch (store) {
    case Store::Ntfs:
      // A read failure on NTFS or FAT falls back to base rather than failing the call.
      return ReadNtfsAttrib(path, fd, &stored) ? WithStored(st, stored) : base;
    case Store::Fat:
      return FatGet(fat_, path, fd, &stored) ? WithStored(st, stored) : base;
    case Store::Modes:
    case Store::Unknown:
      break;
  }
  // Modes: read-only comes from base, and hidden and system from the user xattr while the device
  // keeps them.
  if (!d.userXattrs) return base;
  bool unsupported = false;
  const std::int32_t flags = ReadDosAttrib(path, fd, &unsupported);
  // The first "unsupported" answer turns user xattrs off for the device, so later calls skip the
  // read.
  if (unsupported) {
    d.userXattrs = false;
    Learned(d);
  }
  return base | flags;
}

bool Media::SetAttr(int fd, const struct stat& st, std::int32_t attr) {
  Device d = Of(st.st_dev);
  std::uint32_t stored;
  switch (StoreOf(d, nullptr, fd)) {
    case Store::Ntfs: {
      if (!ReadNtfsAttrib(nullptr, fd, &stored)) return false;
      // Only the four DOS bits are replaced; any other stored bits stay as they are.
      const std::uint32_t wanted = (stored & ~std::uint32_t{kDosBits}) |
                                   static_cast<std::uint32_t>(attr & kDosBits);
      // No write when nothing changes.
      return wanted == stored || WriteNtfsAttrib(fd, wanted);
    }
    case Store::Fat:
      // The folder bit is the kernel's to keep.
      return fat_.set(fd, static_cast<std::uint32_t>(attr & kDosBits)) == 0;
    case Store::Modes:
    case Store::Unknown:
      break;
  }
  return SetModes(d, fd, st, attr);
}

bool Media::SetModes(Device& d, int fd, const struct stat& st, std::int32_t attr) {
  const mode_t mode = st.st_mode & 07777;
  mode_t wanted = mode;
  // A folder's mode is left alone. A file made writable gets only the owner's write bit.
  if (!S_ISDIR(st.st_mode)) wanted = (attr & faReadOnly) ? mode & ~kWriteBits : mode | S_IWUSR;
  // True only when the change removes the last write bit.
  const bool makeReadOnly = !HasWriteBit(wanted) && HasWriteBit(mode);
  // Write access first, read-only last: a user xattr needs write permission.
  if (wanted != mode && !makeReadOnly && ::fchmod(fd, wanted) != 0) return false;
  bool unsupported = false;
  if (d.userXattrs && !WriteDosAttrib(fd, attr, &unsupported)) return false;
  if (unsupported) {
    d.userXattrs = false;
    Learned(d);
  }
  if (wanted != mode && makeReadOnly && ::fchmod(fd, wanted) != 0) return false;
  // Through FUSE the mode is read back; a write bit that did not end as asked marks modes as not
  // kept on this device.
  if (wanted != mode && d.fuse && d.modesKept) {
    struct stat now;
    if (::fstat(fd, &now) == 0 && HasWriteBit(now.st_mode) != HasWriteBit(wanted)) {
      d.modesKept = false;
      Learned(d);
    }
  }
  return true;
}

DosDateTime Media::TimeOf(const struct stat& st) {
  const Device d = Of(st.st_dev);
  // FAT counts the stamp at the mount's offset; other media use the host's local time.
  return d.fatTime ? FatDosTimeOf(st.st_mtim.tv_sec, d.minutesEast) : DosTimeOf(st.st_mtim.tv_sec);
}

bool Media::SetTime(int fd, DosDateTime time, int* error, const std::int64_t* exact) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *error = WindowsCodeOf(errno);
    return false;
  }
  Device d = Of(st.st_dev);
  const std::optional<time_t> stamp =
      d.fatTime ? FatStampOf(FromDos(time), d.minutesEast) : TimeOfLocal(FromDos(time));
  if (!stamp) {
    *error = kErrInvalidParameter;
    return false;
  }
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Through FUSE the access time is set to now as well, as exFAT's driver ignores a lone
  // modification time; elsewhere it is left as is.
  times[0].tv_nsec = d.fuse ? UTIME_NOW : UTIME_OMIT;
  times[1].tv_sec = *stamp;
  times[1].tv_nsec = 0;
  // exact replaces the whole second only where it lists as the same DOS time, so its fraction is
  // kept without changing what a listing shows.
  if (exact && !d.fatTime && DosTimeOf(TimespecOf(*exact).tv_sec) == time)
    times[1] = TimespecOf(*exact);
  if (::futimens(fd, times) != 0) {
    *error = WindowsCodeOf(errno);
    return false;
  }
  // Only FUSE is read back.
  if (!d.fuse) return true;
  if (::fstat(fd, &st) != 0) {
    *error = WindowsCodeOf(errno);
    return false;
  }
  // A mismatch marks times as not kept for the device and fails with kErrNotSupported, though
  // futimens itself succeeded.
  if (TimeOf(st) == time) return true;
  d.timesKept = false;
  Learned(d);
  *error = kErrNotSupported;
  return false;
}

bool Media::TimesNeedCare(const std::string& hostFolder) {
  std::shared_ptr<const Mounts> mounts;
  std::uint64_t generation;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A cached answer for the same folder string is returned under the lock.
    for (const auto& [folder, care] : careFolders_) {
      if (folder == hostFolder) return care;
    }
    mounts = mounts_;
    generation = generation_;
  }
  // The mounts name real paths; a folder that is not there is asked again.
  char real[PATH_MAX];
  // An unresolvable folder is answered by its given path and not cached.
  if (::realpath(hostFolder.c_str(), real) == nullptr) return HoldsCareMounts(hostFolder, *mounts);
  const bool care = HoldsCareMounts(real, *mounts);
  std::lock_guard<std::mutex> lock(mutex_);
  // Cached only if no Forget ran since the mounts were copied.
  if (generation == generation_) careFolders_.emplace_back(hostFolder, care);
  return care;
}

bool Media::HoldsWindowsNamesOnly(dev_t dev) { return Of(dev).windowsNames; }

std::uint64_t Media::VolumeOf(dev_t dev) {
  std::shared_ptr<const Mounts> mounts;
  Device d = Of(dev, &mounts);
  if (d.volume == 0) {
    const MountEntry* m = MountOf(*mounts, dev);
    // Found once per device and mount generation; without a mount, the device number itself.
    d.volume = m ? VolumeNumber(VolumeIdentity(*m, UuidFromUdevLinks))
                 : static_cast<std::uint64_t>(dev);
    Learned(d);
  }
  return d.volume;
}

DriveKeeps Media::Keeps(const struct stat& st, const char* folder) {
  Device d = Of(st.st_dev);
  DriveKeeps keeps;
  keeps.times = d.timesKept;
  const Store store = StoreOf(d, folder, -1);
  // NTFS and FAT return without setting attributes here.
  if (store == Store::Ntfs || store == Store::Fat) return keeps;
  if (d.userXattrs) {
    bool unsupported = false;
    // Read only to learn whether user xattrs are supported; the value is ignored.
    ReadDosAttrib(folder, -1, &unsupported);
    if (unsupported) {
      d.userXattrs = false;
      Learned(d);
    }
  }
  // Read-only is kept where permission bits stay, hidden and system only where user xattrs are
  // kept.
  keeps.attributes = (d.modesKept ? faReadOnly : 0) | (d.userXattrs ? faHidden | faSysFile : 0);
  return keeps;
}

}  // namespace platform::posix
