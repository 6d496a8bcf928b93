// The Linux Env: drive letters mapped to host folders.
//
// The drive table is the file "drives.conf" in the program's folder (see
// posix/program_folder.h) when it exists, one drive a line:
//     e: removable /media/me/MO
// the letter with its colon, the kind (fixed, removable, cdrom, ram,
// network), then the host folder as the rest of the line; "#" starts a
// comment. Without the file: "c:" fixed for "/", then every file system
// mounted under /media, /run/media or /mnt, in mount-point order, from "d:"
// on, its kind taken from the mount.
//
// drives.conf details: letters and kinds in either case; blanks are spaces
// or tabs; a "#" at the start of a line or after a blank starts a comment
// (a "#" inside a word belongs to it); the folder must be absolute, its
// trailing "/" are dropped; a letter may appear once. Detection: mount
// points strictly below the three folders; a later mount on the same point
// hides the earlier; kinds: iso9660, udf cdrom; tmpfs, ramfs ram; nfs,
// nfs4, cifs, smb3, smbfs network; a /dev device whose disk says
// /sys/block/<disk>/removable = 1 removable; else fixed. Letters past z
// are not given.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"

namespace platform {

struct DriveMapping {
  char letter = 'c';  // lower case
  DriveKind kind = DriveKind::Fixed;
  std::string hostFolder;  // absolute, UTF-8, no trailing "/" except for "/"
};

// Parses drives.conf text. Throws PlatformError naming fileName and the
// line for a malformed line.
std::vector<DriveMapping> ParseDriveTable(const std::string& text,
                                          const std::string& fileName);

// The table without drives.conf, from the mounts in mountsText (the
// contents of /proc/self/mounts); isRemovable tells whether a block device
// such as "/dev/sdb1" is removable.
std::vector<DriveMapping> DetectDriveTable(
    const std::string& mountsText,
    const std::function<bool(const std::string& device)>& isRemovable);

// The first of tableFiles that exists (drives.conf files), else the
// detected table.
std::vector<DriveMapping> LoadDriveTable(const std::vector<std::string>& tableFiles);

struct PosixEnvOptions {
  std::vector<DriveMapping> drives;
  // UTF-8 host path that ExePath() reports: the executable, or its name in
  // the folder that keeps the program's files (posix/program_folder.h).
  std::string exeHostPath;
  std::function<DateTime()> clock;        // local clock; empty: the system's
};

class PosixEnv : public Env {
 public:
  // The host folder of a drive path, or nullopt when its drive is unknown
  // or the path has no host form. "\" and "/" separate; "." and empty
  // components are skipped; ".." goes up but never above the drive's
  // folder; components are converted from CP932 to UTF-8.
  virtual std::optional<std::string> ToHostPath(const std::string& path) = 0;
  // The drive path of an absolute host path, through the drive whose
  // folder holds it most closely; nullopt when none does or a component has
  // no CP932 form. The letter comes in upper case: "C:\opt\muravelt".
  virtual std::optional<std::string> ToDrivePath(const std::string& hostPath) = 0;
};

std::unique_ptr<PosixEnv> NewPosixEnv(PosixEnvOptions options);

// The options of the running program: its folder, its drive table and the
// system clock. Throws PlatformError for a malformed drives.conf or a data
// folder that cannot be made.
PosixEnvOptions DefaultPosixEnvOptions();

}  // namespace platform
