// The run's step of the walk (folder_walk.h): it makes the missing mirror
// folders and has every file that differs from its copy on the medium
// copied (file_copier.h) by the run's copy pool (copy_pool.h), then writes
// the file's lines in its place in the report.
//
// Who does what:
// - The run thread walks, decides each entry, makes the mirror folders,
//   hands each copy to the pool in walk order and writes every report
//   line, in walk order, through the walk's ReportWriter, which holds the
//   place of each copy in hand (ReportWriter::Hold). It alone calls the
//   view and changes the run's state; the view is shown each file's name
//   as its copy ends. While it waits for the pool (no
//   room for another copy, or the walk's end) it keeps refreshing the
//   gauge and pumping the view's events.
// - The workers make the copies, calling the Env alone; each holds one
//   source open at a time and copies through a buffer of its own.
// - Between two listed folders nothing is in hand: the walk waits for
//   the copies of one before it looks at the next (and at its medium).
// - Abort: the walk stops after the entry in hand, as without workers;
//   the copies it handed in (at most CopyPool::Capacity(), a few per
//   worker) are made and get their lines, so the report and the medium
//   are those of a run stopped at that entry.
// - A full, failing or vanished medium: the copy that finds it stops the
//   pool at once (no copy after it starts; one that ran out of room beside
//   other copies is first tried again alone), the run thread sees it after
//   the entry in hand and stops the walk, and the lines of the copies in
//   hand still come in walk order; each of them was put in place or left
//   nothing behind. What the walk did ahead of the failing copy is left
//   out of the report (ReportWriter), bar what a copy in hand needs; it
//   may have made a mirror folder, never a file.
// - The run ends only once no worker has a copy in hand.
//
// A file that cannot be copied gets a report line of its own, indent +
// name + a cross mark + the reason (and that the previous copy is kept,
// when there is one), and the run goes on: a source gone since the
// listing, a source that cannot be read whole or that changed while it was
// copied, a copy whose time or attributes cannot be set, a file larger
// than the medium's file system allows. A copy that cannot be written
// whole for another reason (the medium is full) is reported the same way
// and stops the run as an abort would (RunStatus::WriteFailed). A source
// held open elsewhere or no longer a file, a name over 240 bytes and a
// temporary file or rename that fails are lines of their own too. A
// medium that refuses a write (write-protected, failing, not ready) stops
// the run as a full one does, also when what it refuses is a copy's time,
// access or attributes. A copy that fails on the medium while the walk
// finds its medium gone (GuardMedium: pulled out, or another in its place)
// says that the medium is not there, whatever the failing call answered (a
// missing path, a device error), and stops the run too. What the medium
// cannot keep of a copy (its
// time, some attributes) is said once a run, and the copy is put in place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/copy_pool.h"
#include "engine/folder_walk.h"
#include "engine/report_writer.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/env.h"

namespace engine {

class CopyStep final : public HeldLines {
 public:
  // workers: the pool's size (RunContext::workers).
  CopyStep(platform::Env* env, int workers, RunState& state, RunView& view);

  // Failures on the medium ask walk whether the medium has gone.
  void GuardMedium(FolderWalk& walk) { guard_ = &walk; }

  void OnMissingFolder(const std::string& destinationFolder);
  // Hands the file to the pool; its lines come in its place.
  void OnFileDiffers(const WalkedFile& file, ReportWriter& report);
  // Hands the file to the pool, which looks up its copy first: so the
  // look-ups of a folder the medium's listing does not answer are made
  // by the workers too.
  void OnFileUnlisted(const WalkedFile& file, ReportWriter& report);
  void OnFileMatches(const WalkedFile&, ReportWriter& report);
  // After each entry: writes the lines of the copies done, and stops the
  // walk when the pool found the medium failing.
  void AfterEntry(ReportWriter& report);
  // Waits for the copies in hand and writes their lines, so that the
  // walk looks at the next listed folder, and at the medium, with no copy
  // in hand, and ends with none.
  void AfterListedFolder(ReportWriter& report);

  Held WriteHeld(std::uint64_t ticket, ReportWriter& report) override;

 private:
  // Writes what it can and pumps the view until done() holds.
  template <class Done>
  void Await(ReportWriter& report, Done done);
  // Waits a little for a copy to end, then gives the view its turn.
  void WaitTurn();
  // The line of a file whose name the file routines refuse.
  void RefuseName(const std::string& name, const char* problem, bool hadCopy,
                  ReportWriter& report);
  void Hand(const WalkedFile& file, bool unlisted, ReportWriter& report);
  // True when the outcome stops the run.
  bool WriteOutcome(const CopyOutcome& outcome, const CopyJob& job, ReportWriter& report);
  void TellWhatMediumDrops(const CopyOutcome& outcome, const CopyJob& job,
                           ReportWriter& report);
  // The line of a file not copied; a copy that could not be written, or
  // whose medium has gone, stops the run there (true).
  bool ReportFailure(const CopyFailure& failure, const CopyJob& job, bool hadCopy,
                     ReportWriter& report);

  platform::Env* const env_;
  const int workers_;
  RunState& state_;
  RunView& view_;
  std::optional<CopyPool> pool_;  // from the first copy to the walk's end
  FolderWalk* guard_ = nullptr;
  // What the run has said the medium drops.
  bool timesTold_ = false;
  std::int32_t attrsTold_ = 0;
};

}  // namespace engine
