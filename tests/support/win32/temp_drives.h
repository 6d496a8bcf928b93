// The temporary drives of a test under Wine; the same fixture as
// tests/support/temp_drives.h, on real drive letters.
//
// Wine knows the kind and the label of a letter only if the letter was
// there when its server started: scripts/test-windows.sh makes those
// letters (each a removable, fixed, RAM, network or CD-ROM drive, its label
// in a .windows-label file, see there), and Map empties their folders.
// Asking one of them for another kind, or for another folder, throws. Any
// other letter is a fixed drive without a label whatever kind is asked: a
// symbolic link $WINEPREFIX/dosdevices/x: to a fresh folder under one
// temporary root on the Linux side (made through Wine's start of Linux
// programs, /bin/ln). Host paths are Windows paths in UTF-8 with "/"
// separators: Z: is the Linux root. C: stays Wine's own drive: the
// executable is placed at C:\prog\muravelt, and what a test leaves in the
// root of C: goes with the fixture. The drives belong to the whole Wine
// prefix, so these tests run one at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "platform/env.h"
#include "platform/win32/win32_env.h"

namespace testing_support {

class TempDrives {
 public:
  TempDrives();
  ~TempDrives();
  TempDrives(const TempDrives&) = delete;
  TempDrives& operator=(const TempDrives&) = delete;

  std::string Map(char letter,
                  platform::DriveKind kind = platform::DriveKind::Removable);
  // hostFolder must lie on Z: (the Linux side).
  void MapTo(char letter, const std::string& hostFolder,
             platform::DriveKind kind = platform::DriveKind::Removable);

  std::string Host(char letter, const std::string& relative = "") const;
  const std::string& Root() const { return root_; }
  std::string ExeHostFolder() const { return Host('c', "prog"); }
  void SetExeHostPath(const std::string& hostPath);
  void SetClock(const platform::DateTime& now);

  platform::Env* env() const { return env_.get(); }

 private:
  void Install();

  std::string root_;
  std::vector<char> linked_;
  std::vector<char> presets_;
  std::vector<std::string> cRootBefore_;
  platform::Win32EnvOptions options_;
  std::unique_ptr<platform::Env> env_;
  platform::Env* previous_ = nullptr;
};

void WriteHostFile(const std::string& path, const std::string& bytes);
std::string ReadHostFile(const std::string& path);
void MakeHostDirs(const std::string& path);
void SetHostMTime(const std::string& path, const platform::DateTime& local);

// The Linux path of a host path on Z:.
std::string LinuxPath(const std::string& hostPath);
// Starts a Linux program through Wine, which does not wait for its end.
void StartLinuxProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace testing_support
