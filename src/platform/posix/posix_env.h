// The Linux Env: drive letters mapped to host folders through a drive
// table, files with flock() locks, DOS attributes in permission bits and
// the extended attribute user.DOSATTRIB (see dos_attributes.h), errors as
// error_state.h maps them.
//
// The drive table is the file drives.conf in the program's folder (see
// program_folder.h), or without it the file systems mounted under /media, /run/media and /mnt;
// its grammar and the detection rules are in src/platform/README.md.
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
// detected table. Throws PlatformError, with the system's reason, for a
// table that cannot be looked at or read.
std::vector<DriveMapping> LoadDriveTable(const std::vector<std::string>& tableFiles);

struct PosixEnvOptions {
  std::vector<DriveMapping> drives;
  // UTF-8 host path that ExePath() reports: the executable, or its name in
  // the folder that keeps the program's files (posix/program_folder.h).
  std::string exeHostPath;
  std::function<DateTime()> clock;        // local clock; empty: the system's
  // Write paths are resolved with openat2() where the kernel has it; false
  // takes the walk that older kernels get (posix/write_paths.h).
  bool useOpenat2 = true;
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
