// One backup run: every "DIR" folder of the context's folder list mirrored
// onto its backup drive under its last name (the walk is FolderWalk's, the
// copies CopyStep's, made by a pool of RunContext::workers threads while
// the walk goes on: copy_step.h tells who does what, and how an abort and
// a failing medium reach the workers). A file is copied only when the medium lacks a file of
// that name with the same DOS date-time and size; nothing on the medium is
// deleted.
//
// A run holds its medium's lock (Env::LockDrive) from before its header to
// its end, so that two runs never write one medium at once: the second
// gets MediumBusy at once and writes nothing, not even its header. It
// writes only onto the medium it started with (FolderWalk::GuardMedium),
// and its end puts what it wrote on the medium (Env::FlushDrive); a medium
// that goes away or does not take the flush stops it as a full one does.
//
// Platform errors (platform::PlatformError) raised during the run end it at
// that point and reach the caller. A file that cannot be copied is a report
// line of its own and the run goes on; a medium that fails, fills up, turns
// read-only or goes away stops it (RunOutcome::WriteFailed).
#pragma once

#include <string>

#include "engine/copy_step.h"
#include "engine/folder_walk.h"
#include "engine/run_context.h"
#include "engine/run_state.h"
#include "engine/run_view.h"

namespace engine {

// How a run ended, for callers that report it.
enum class RunOutcome { Complete, Aborted, WriteFailed, MediumBusy };

class BackupRun {
 public:
  BackupRun(const RunContext& context, RunState& state, RunView& view)
      : context_(context), state_(state), view_(view), copy_(context.env, context.workers, state, view),
        walk_(context, state, view) {}

  // One run over the folder list; state.Depth and state.AbortFlag as the
  // caller left them (0 and false for a fresh run).
  RunOutcome RunBackup();
  // Copies the folder source into destination as a run copies a listed
  // folder into its mirror, with the same report lines but no header (a
  // restore; destination is empty or missing).
  RunOutcome RestoreFolder(const std::string& source, const std::string& destination);

 private:
  RunOutcome Outcome() const;
  // Puts the run's writes on the medium; a medium that does not take them,
  // or that has gone, stops the run.
  void FlushMedium();
  // The last line of a run its medium failed at the end, unless it was
  // stopped before.
  void StopAtEnd(const std::string& line);

  const RunContext context_;
  RunState& state_;
  RunView& view_;
  CopyStep copy_;
  FolderWalk walk_;
};

}  // namespace engine
