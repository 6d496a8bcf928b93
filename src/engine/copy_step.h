// The run's step of the walk (folder_walk.h): it makes the missing mirror
// folders and copies every file that differs from its copy on the medium.
//
// A copy is written under a temporary name of the run's own (see
// IsCopyTempName) and put in place of the medium's copy, by one rename,
// only once it is whole, closed, stamped with the source's time and given
// its attributes; until then the medium keeps the previous copy, also
// through a crash.
//
// A file that cannot be copied gets a report line of its own, indent +
// name + a cross mark + the reason (and that the previous copy is kept,
// when there is one), and the run goes on: a source gone since the
// listing, a source that cannot be read whole or that changed while it was
// copied, a copy whose time or attributes cannot be set, a file larger
// than the medium's file system allows. A copy that cannot be written
// whole for another reason (the medium is full) is reported the same way
// and stops the run as an abort would (RunStatus::WriteFailed).
//
// A copy that replaces an older one is flushed before the rename (on
// Windows every copy is); an older copy that is read-only, hidden or
// system is replaced all the same. A source held open elsewhere or no
// longer a file, a name over 240 bytes and a temporary file or rename
// that fails are lines of their own too. A medium that refuses a write
// (write-protected, failing, not ready) stops the run as a full one does.
// What the medium cannot keep of a copy (its time, some attributes) is
// said once a run, and the copy is put in place.
#pragma once

#include <cstdint>
#include <string>

#include "engine/copy_failure.h"
#include "engine/file_handle.h"
#include "engine/folder_walk.h"
#include "engine/move_data.h"
#include "engine/report_writer.h"
#include "engine/run_state.h"
#include "engine/run_view.h"
#include "platform/env.h"

namespace engine {

class CopyStep {
 public:
  CopyStep(platform::Env* env, RunState& state, RunView& view);

  void OnMissingFolder(const std::string& destinationFolder);
  // Copies one file and adds its report line: the copied-file line, or the
  // reason it was not copied.
  void OnFileDiffers(const WalkedFile& file, ReportWriter& report);
  void OnFileMatches(const WalkedFile&, ReportWriter&) {}

 private:
  // Puts a copy of the open source in in place of the medium's, one stage
  // after the other: the temporary file, its access, its data
  // (move_data.h), the test that the source did not change, its date, its
  // flush and close, its attributes, the rename. What failed, if anything;
  // both files are closed then.
  CopyFailure CopyIntoPlace(FileHandle& in, const WalkedFile& file);
  // Opens the temporary file in destinationFile's folder; failure is set
  // when it cannot.
  std::int32_t CreateTemp(const std::string& destinationFile, CopyFailure& failure);
  CopyFailure StampDate(FileHandle& out, platform::DosDateTime time);
  CopyFailure SetAttributes(std::int32_t attr);
  CopyFailure PutInPlace(const WalkedFile& file);
  void TellWhatMediumDrops(const WalkedFile& file, ReportWriter& report);
  void RemoveTemp();
  // The line of a file not copied; a copy that could not be written stops
  // the run.
  void ReportFailure(const CopyFailure& failure, const WalkedFile& file,
                     ReportWriter& report);

  platform::Env* const env_;
  RunState& state_;
  RunView& view_;
  const std::string tempName_;  // this run's, in every folder
  std::string temp_;            // the temporary file of the copy in hand
  // Of the copy in hand: the medium kept no time; the attributes given.
  bool undated_ = false;
  bool tempMade_ = false;
  std::int32_t attr_ = 0;
  // What the run has said the medium drops.
  bool timesTold_ = false;
  std::int32_t attrsTold_ = 0;
};

}  // namespace engine
