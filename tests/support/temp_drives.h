// A private set of drives for a test: each letter mapped to a fresh folder
// under one temporary root, installed as the process-wide Env for the
// fixture's life. The executable is placed at C:\prog\muravelt, so the
// settings file and the log land in <root>/c/prog.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/date_time.h"
#include "platform/env.h"
#include "platform/posix_env.h"
#include "scoped_env.h"

namespace testing_support {

class TempDrives {
 public:
  // Maps c: (fixed) at once.
  TempDrives();
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  // Maps letter to a new folder <root>/<letter> and reinstalls the Env.
  // Returns the host folder.
  std::string Map(char letter,
                  platform::DriveKind kind = platform::DriveKind::Removable);
  // Maps letter to an existing host folder.
  void MapTo(char letter, const std::string& hostFolder,
             platform::DriveKind kind = platform::DriveKind::Removable);

  // <root>/<letter>/<relative>, relative in UTF-8 with "/" separators.
  std::string Host(char letter, const std::string& relative = "") const;
  const std::string& Root() const { return root_; }
  // The host folder of the executable: <root>/c/prog.
  std::string ExeHostFolder() const { return Host('c', "prog"); }

  // Places the executable at hostPath (UTF-8; its folder is created) and
  // reinstalls the Env.
  void SetExeHostPath(const std::string& hostPath);

  // Fixes the local clock of the Env.
  void SetClock(const platform::DateTime& now);
  // false: write paths take the walk of kernels without openat2().
  void UseOpenat2(bool use);

  platform::PosixEnv* env() const { return env_.get(); }

 private:
  void Install();

  std::string root_;
  platform::PosixEnvOptions options_;
  std::unique_ptr<platform::PosixEnv> env_;
  std::optional<ScopedEnv> installed_;
};

// Host file helpers for test setup and checks (UTF-8 paths).
void WriteHostFile(const std::string& path, const std::string& bytes);
std::string ReadHostFile(const std::string& path);
void MakeHostDirs(const std::string& path);
// Sets a host file's modification time from a local date-time.
void SetHostMTime(const std::string& path, const platform::DateTime& local);

}  // namespace testing_support
