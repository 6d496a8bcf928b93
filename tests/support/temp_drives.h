// A private set of drives for a test, installed as the process-wide Env for
// the fixture's life. The executable is placed at C:\prog\muravelt, so the
// settings file and the log land in ExeHostFolder(). Host paths are UTF-8
// with "/" separators. One implementation per system, chosen by the build:
//
// - Linux (temp_drives_posix.cpp): each letter maps to a fresh folder
//   <root>/<letter> under one temporary root, c: (fixed) at once.
// - Wine (temp_drives_win32.cpp): real drive letters, and host paths are
//   Windows paths: Z: is the Linux root. Wine knows the kind and the label
//   of a letter only if the letter was there when its server started:
//   scripts/test-windows.sh makes those letters (each a removable, fixed,
//   RAM, network or CD-ROM drive, its label in a .windows-label file, see
//   there), and Map empties their folders. Asking one of them for another
//   kind, or for another folder, throws. Any other letter is a fixed drive
//   without a label whatever kind is asked: a symbolic link
//   $WINEPREFIX/dosdevices/x: to a fresh folder under one temporary root on
//   the Linux side (made through Wine's start of Linux programs, /bin/ln).
//   C: stays Wine's own drive, and what a test leaves in its root goes with
//   the fixture. The drives belong to the whole Wine prefix, so these tests
//   run one at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/env.h"

#ifndef _WIN32
namespace platform {
class PosixEnv;
}
#endif

namespace testing_support {

class TempDrives {
 public:
  TempDrives();
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  // Maps letter to a new folder and reinstalls the Env. Returns the host
  // folder.
  std::string Map(char letter,
                  platform::DriveKind kind = platform::DriveKind::Removable);
  // Maps letter to an existing host folder (under Wine one on Z:).
  void MapTo(char letter, const std::string& hostFolder,
             platform::DriveKind kind = platform::DriveKind::Removable);

  // The host path of relative on letter's drive.
  std::string Host(char letter, const std::string& relative = "") const;
  // The folder that holds the fixture's own drive folders.
  const std::string& Root() const;
  // The host folder of the executable.
  std::string ExeHostFolder() const { return Host('c', "prog"); }

  // Places the executable at hostPath (its folder is created) and
  // reinstalls the Env.
  void SetExeHostPath(const std::string& hostPath);
  // Fixes the local clock of the Env.
  void SetClock(const platform::DateTime& now);

  platform::Env* env() const;

#ifndef _WIN32
  platform::PosixEnv* posix_env() const;
  // false: write paths take the walk of kernels without openat2().
  void UseOpenat2(bool use);
#endif

 private:
  struct State;  // the system's own
  std::unique_ptr<State> state_;
};

// Host file helpers for test setup and checks.
void WriteHostFile(const std::string& path, const std::string& bytes);
std::string ReadHostFile(const std::string& path);
void MakeHostDirs(const std::string& path);
// Sets a host file's modification time from a local date-time and
// nanoseconds past its second (to the system's tick: 100 ns on Windows).
void SetHostMTime(const std::string& path, const platform::DateTime& local,
                  std::int64_t nanoseconds = 0);

#ifdef _WIN32
// The Linux path of a host path on Z:.
std::string LinuxPath(const std::string& hostPath);
// Starts a Linux program through Wine, which does not wait for its end.
void StartLinuxProgram(const std::string& program, const std::vector<std::string>& args);
#endif

}  // namespace testing_support
