// One backup run: every "DIR" folder of FolderList mirrored onto
// BackupDrive under its last name. A file is copied only when the medium
// lacks a file of that name with the same DOS date-time and size; nothing
// on the medium is deleted.
//
// Platform errors (platform::PlatformError) raised during the run end it at
// that point and reach the caller; open failures of a copy end the program
// through filesub::FatalError.
#pragma once

#include <string>

#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/env.h"

namespace engine {

// How a run ended, for callers that report it.
enum class RunOutcome { Complete, Aborted, WriteFailed };

class BackupRun {
 public:
  BackupRun(RunState& state, RunView& view) : state_(state), view_(view) {}

  // One run over FolderList; state.Depth and state.AbortFlag as the caller
  // left them (0 and false for a fresh run).
  RunOutcome RunBackup();
  void BackupFolder(const std::string& path);
  void MirrorTree(const std::string& source, const std::string& destination);
  bool IsSameFile(const std::string& destinationFile,
                  const platform::FindData& entry);
  void CopyOneFile(const std::string& sourceFile,
                   const std::string& destinationFile,
                   const platform::FindData& entry);

 private:
  RunState& state_;
  RunView& view_;
};

}  // namespace engine
