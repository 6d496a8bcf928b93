// Where a run is, whether it is to stop, and what it has come to: set by
// the walk, its step, the view's abort button and the run log.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct RunStatus {
  std::int32_t Depth = 0;  // of the folder the walk is in; 0 between listed folders
  bool AbortFlag = false;
  // Set when a copy could not be written whole (the medium is full): the
  // run stops as after an abort. WriteFailure holds the report line.
  bool WriteFailed = false;
  std::string WriteFailure;
  // Set once the report holds a line of an entry that was not backed up.
  bool SomeNotBackedUp = false;
  // Set when the run's end put what it wrote on its medium (its flush went
  // through, or each copy was flushed), so that the medium may be removed.
  bool Flushed = false;
  // Set by WriteRunLog once the abort marker is in the report.
  bool AbortMarked = false;

  bool Stopped() const { return AbortFlag || WriteFailed; }

  // Clears what a previous run left (depth, stop and log marks) for a new
  // run.
  void ResetForRun() {
    Depth = 0;
    AbortFlag = false;
    WriteFailed = false;
    WriteFailure.clear();
    SomeNotBackedUp = false;
    Flushed = false;
    AbortMarked = false;
  }
};

}  // namespace engine
