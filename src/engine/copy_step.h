// The run's step of the walk (folder_walk.h): it makes the missing mirror
// folders and copies every file that differs from its copy on the medium.
//
// A copy is written under the folder's temporary name (kCopyTempName) and
// put in place of the medium's copy, by one rename, only once it is whole,
// closed, stamped with the source's time and given its attributes; until
// then the medium keeps the previous copy, also through a crash.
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
// Open failures end the program through filesub::FatalError: a source
// another program holds, a temporary file that cannot be created, a copy
// that cannot be replaced (read-only, hidden or system, or held).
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
  CopyStep(platform::Env* env, RunState& state, RunView& view)
      : env_(env), state_(state), view_(view) {}

  void OnMissingFolder(const std::string& destinationFolder);
  // Copies one file and adds its report line: the copied-file line, or the
  // reason it was not copied.
  void OnFileDiffers(const WalkedFile& file, ReportWriter& report);
  void OnFileMatches(const WalkedFile&, ReportWriter&) {}

 private:
  // Puts a copy of the open source in in place of the medium's, one stage
  // after the other: the temporary file, its data (move_data.h), the test
  // that the source did not change, its date, its close, its attributes,
  // the rename. What failed, if anything; both files are closed then.
  CopyFailure CopyIntoPlace(FileHandle& in, const WalkedFile& file);
  // The stages that end the program where a create-anew would fail (the
  // others are the .cpp's): CreateTemp opens the temporary file in
  // destinationFile's folder; PutInPlace renames it to destinationFile.
  FileHandle CreateTemp(const std::string& destinationFile);
  CopyFailure PutInPlace(const std::string& destinationFile);

  // Ends the program when destinationFile is a copy that a create-anew
  // would refuse to replace.
  void CheckReplaceable(const std::string& destinationFile);
  // Ends the program as a create-anew of destinationFile that failed.
  [[noreturn]] void CannotReplace(const std::string& destinationFile);
  void RemoveTemp();
  // The line of a file not copied; a copy that could not be written stops
  // the run.
  void ReportFailure(const CopyFailure& failure, const WalkedFile& file,
                     ReportWriter& report);

  platform::Env* const env_;
  RunState& state_;
  RunView& view_;
  std::string temp_;  // the temporary file of the copy in hand
};

}  // namespace engine
