// One backup run: every "DIR" folder of the context's folder list mirrored
// onto its backup drive under its last name (the walk is FolderWalk's). A file is
// copied only when the medium lacks a file of that name with the same DOS
// date-time and size; nothing on the medium is deleted.
//
// Platform errors (platform::PlatformError) raised during the run end it at
// that point and reach the caller; open failures of a copy end the program
// through filesub::FatalError.
//
// A copy is written under the folder's temporary name (kCopyTempName) and
// put in place of the medium's copy, by one rename, only once it is whole,
// closed, stamped with the source's time and given its attributes; until
// then the medium keeps the previous copy, also through a crash.
//
// Entries that cannot be backed up get a report line of their own, indent +
// name + " " + a cross mark + the reason (and that the previous copy is
// kept, when there is one), and the run goes on: those the walk passes over
// (see folder_walk.h), a source gone since the listing, a source that
// cannot be read whole or that changed while it was copied, a copy whose
// time or attributes cannot be set, a file larger than the medium's file
// system allows. A copy that cannot be written whole for another reason
// (the medium is full) is reported the same way and stops the run as an
// abort would (RunState::WriteFailed).
#pragma once

#include <string>

#include "engine/folder_walk.h"
#include "engine/run_context.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/env.h"

namespace engine {

// How a run ended, for callers that report it.
enum class RunOutcome { Complete, Aborted, WriteFailed };

class BackupRun {
 public:
  BackupRun(const RunContext& context, RunState& state, RunView& view)
      : context_(context), state_(state), view_(view), walk_(context, state, view) {}

  // One run over the folder list; state.Depth and state.AbortFlag as the caller
  // left them (0 and false for a fresh run).
  RunOutcome RunBackup();
  // Copies the folder source into destination as a run copies a listed
  // folder into its mirror, with the same report lines but no header (a
  // restore; destination is empty or missing).
  RunOutcome CopyFolder(const std::string& source, const std::string& destination);

 private:
  friend class FolderWalk;  // the walk's step
  void MakeFolder(const std::string& destinationFolder);
  // Copies one file and adds its report line: the copied-file line, or the
  // reason it was not copied.
  void FileDiffers(const std::string& sourceFile,
                   const std::string& destinationFile,
                   const platform::FindData& entry);
  void FileMatches(const std::string&, const std::string&,
                   const platform::FindData&) {}
  RunOutcome Outcome() const;
  // Ends the program as a create-anew of destinationFile that failed.
  [[noreturn]] void CannotReplace(const std::string& destinationFile);
  // Opens the temporary file for a copy into destinationFile's folder.
  std::int32_t CreateTemp(const std::string& destinationFile);
  void RemoveTemp();

  std::string temp_;  // the temporary file of the copy in hand

  const RunContext context_;
  RunState& state_;
  RunView& view_;
  FolderWalk walk_;
};

}  // namespace engine
