// Drive paths of the Linux Env: the drive table by letter, a drive path's
// host path, and the way back.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/posix_env.h"

namespace platform::posix {

// A drive path resolved to its host form.
struct HostPath {
  std::string host;                     // UTF-8, absolute
  const DriveMapping* drive = nullptr;  // the drive it is on
  int depth = 0;                        // components below the drive's folder
  // Whether every component below the drive's folder is a name that
  // Windows file systems hold (IsWindowsName in host_names.h).
  bool windowsNames = true;
};

class DriveTable {
 public:
  // Letters are taken to lower case and trailing "/" dropped.
  explicit DriveTable(std::vector<DriveMapping> drives);

  // nullptr for a letter without a drive.
  const DriveMapping* DriveOf(char letter) const;
  std::vector<DriveInfo> Drives() const;

  // The host form of a drive path (see PosixEnv::ToHostPath); false with
  // *error set to its Windows code when there is none: 3 for a path
  // without a drive letter, 21 for a letter without a drive, 123 for a
  // component that is no host name's CP932 form (host_names.h).
  bool Resolve(std::string_view path, HostPath* out, int* error) const;
  // See PosixEnv::ToDrivePath.
  std::optional<std::string> ToDrivePath(const std::string& hostPath) const;

 private:
  std::vector<DriveMapping> drives_;  // in letter order
  std::array<int, 26> index_{};       // by letter, -1 for none
};

// The folder that holds an absolute host path; "/" for "/" itself.
std::string HostParentOf(const std::string& path);

}  // namespace platform::posix
