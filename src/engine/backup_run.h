// One backup run: every "DIR" folder of FolderList mirrored onto
// BackupDrive under its last name. A file is copied only when the medium
// lacks a file of that name with the same DOS date-time and size; nothing
// on the medium is deleted.
//
// Platform errors (platform::PlatformError) raised during the run end it at
// that point and reach the caller; open failures of a copy end the program
// through filesub::FatalError.
//
// Entries that cannot be backed up get a report line of their own, indent +
// name + " " + a cross mark + the reason, and the run goes on:
// entries the listing marks (FindData::Issue), a source gone since the
// listing, a source that cannot be read whole. A copy that cannot be
// written whole (the medium is full) is removed, reported the same way, and
// stops the run as an abort would (RunState::WriteFailed).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/env.h"

namespace engine {

// How a run ended, for callers that report it.
enum class RunOutcome { Complete, Aborted, WriteFailed };

// Where a listed folder goes: BackupDrive + "\" + its last name, such as
// "e:\Data" for "C:\Work\Data" ("e:\" for a drive root).
std::string MirrorFolderOf(const std::string& listedFolder);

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
  // Copies one file and adds its report line: the copied-file line, or the
  // reason it was not copied.
  void CopyOneFile(const std::string& sourceFile,
                   const std::string& destinationFile,
                   const platform::FindData& entry);

 private:
  // The entries of source, without "." and "..", read whole; stops early
  // when the run is stopped.
  std::vector<platform::FindData> ListFolder(const std::string& source);
  // Adds indent + name + marker + detail at the current depth; returns it.
  std::string ReportEntry(const std::string& name, std::string_view marker,
                          std::string_view detail = {});

  RunState& state_;
  RunView& view_;
  platform::FindData found_;  // reused by every IsSameFile
};

}  // namespace engine
