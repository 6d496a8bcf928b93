// A copy of muravelt-cli in a temporary folder: c: (fixed) holds the
// executable at C:\prog, e: (removable) is the medium. On Linux the drives
// are the copy's own drives.conf; under Wine they are the fixture's drive
// letters.
#pragma once

#include <string>
#include <vector>

#include "platform/env.h"
#include "process_runner.h"
#include "temp_drives.h"

namespace cli_test {

using testing_support::ProcessOptions;
using testing_support::ProcessResult;
using testing_support::RunProcess;

#ifdef _WIN32
inline constexpr const char* kExeName = "muravelt-cli.exe";
#else
inline constexpr const char* kExeName = "muravelt-cli";
#endif

// The host path of a copy's temporary file in hostFolder ("~mv...tmp"),
// or "" when there is none.
std::string TempCopyIn(const std::string& hostFolder);

class CliSandbox {
 public:
  CliSandbox();

  // Maps another drive; returns its host folder.
  std::string Map(char letter, platform::DriveKind kind,
                  const std::string& hostFolder = "");

  // Runs muravelt-cli with args.
  ProcessResult Run(const std::vector<std::string>& args,
                    const ProcessOptions& options = {}) const;

  // Host paths, UTF-8, relative with "/".
  std::string Host(char letter, const std::string& relative = "") const {
    return drives_.Host(letter, relative);
  }
  // The folder that holds the sandbox's own folders (its drives but C:).
  const std::string& Root() const { return drives_.Root(); }
  std::string Exe() const { return ExeFile(kExeName); }
  std::string ExeFile(const std::string& name) const {
    return drives_.ExeHostFolder() + "/" + name;
  }

  // Chooses e: and writes the medium's list, trusted as a list this PC
  // wrote is unless told otherwise (a list edited elsewhere).
  void PrepareMedium(const std::string& listUtf8, bool trusted = true);

  // Makes a host file read-only as the system keeps it.
  static void MakeReadOnly(const std::string& hostPath);

 private:
  testing_support::TempDrives drives_;
#ifndef _WIN32
  void WriteDriveTable() const;

  struct Drive {
    char letter;
    platform::DriveKind kind;
    std::string hostFolder;
  };
  std::vector<Drive> table_;
#endif
};

// The lines of a text, split at "\n" (a "\r" before it dropped).
std::vector<std::string> Lines(const std::string& text);

}  // namespace cli_test
