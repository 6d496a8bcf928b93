// The Linux Env: drive letters mapped to host folders through a drive
// table, files with flock() locks, DOS attributes and times in each
// medium's own form (see media.h), errors as error_state.h maps them.
//
// The drive table is the file drives.conf in the program's folder (see
// program_folder.h), or without it the file systems mounted under /media,
// /run/media and /mnt, followed while the program runs; its grammar and the
// detection rules are in src/platform/README.md.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/posix/fat_attributes.h"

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

// The first of tableFiles that exists (drives.conf files); nullopt when
// none does. Throws PlatformError, with the system's reason, for a table
// that cannot be looked at or read.
std::optional<std::vector<DriveMapping>> LoadDriveTable(
    const std::vector<std::string>& tableFiles);

struct PosixEnvOptions {
  // The drive table: drives.conf's, or a test's.
  std::vector<DriveMapping> drives;
  // Set in place of drives: the table is detected from the mounts and
  // follows them while the Env lives, each volume keeping its letter in
  // this file (posix/detected_drives.h).
  std::optional<std::string> letterFile;
  // UTF-8 host path that ExePath() reports: the executable, or its name in
  // the folder that keeps the program's files (posix/program_folder.h).
  std::string exeHostPath;
  std::function<DateTime()> clock;        // local clock; empty: the system's
  // Write paths are resolved with openat2() where the kernel has it; false
  // takes the walk that older kernels get (posix/write_paths.h).
  bool useOpenat2 = true;
  // The mounts, which tell each medium's file system (posix/media.h); tests
  // give a file of that form.
  std::string mountTable = "/proc/self/mountinfo";
  // The FAT attribute calls (posix/fat_attributes.h); tests give fakes.
  posix::FatAttributeCalls fatCalls = posix::KernelFatAttributeCalls();
};

class PosixEnv : public Env {
 public:
  // The host folder of a drive path, or nullopt when its drive is unknown
  // or the path has no host form (or one its medium cannot hold). "\" and
  // "/" separate; "." and empty components are skipped; ".." goes up but
  // never above the drive's folder; components are host names' CP932
  // forms (host_names.h).
  virtual std::optional<std::string> ToHostPath(const std::string& path) = 0;
  // The drive path of an absolute host path, through the drive whose
  // folder holds it most closely, its components in their CP932 forms;
  // nullopt when no drive holds it. The letter comes in upper case:
  // "C:\opt\muravelt".
  virtual std::optional<std::string> ToDrivePath(const std::string& hostPath) = 0;
};

std::unique_ptr<PosixEnv> NewPosixEnv(PosixEnvOptions options);

// The options of the running program: its folder, its drive table and the
// system clock. Throws PlatformError for a malformed drives.conf or a data
// folder that cannot be made.
PosixEnvOptions DefaultPosixEnvOptions();

}  // namespace platform
