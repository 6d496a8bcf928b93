// The terminal's side of a run, set up the same way for backup, restore,
// verify and the dry run: the run's state with its gauge on the drive it
// fills or checks, the progress on the status line when standard error is
// a terminal, the first stop signal as the abort button (interrupt.h), and
// a PlatformError told as the window tells it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/status_line.h"
#include "engine/run_state.h"
#include "platform/env.h"

namespace cli {

enum class RunKind {
  // Writes files (backup, restore). A reader of the report that goes away
  // (| head) must not end it half-way and lose its log or leave a tree half
  // restored: the lines that reader misses just fail to be written.
  Copies,
  // Writes nothing (verify): a reader that goes away ends it.
  Checks,
  // Prints its list as it finds it (the dry run), with no status line to
  // make way for; a reader that goes away ends it.
  Lists,
};

class TerminalRun {
 public:
  // gaugeDrive: a drive path or a drive such as "e:", measured through env.
  // quiet: no status line, even on a terminal.
  TerminalRun(RunKind kind, platform::Env* env, const std::string& gaugeDrive,
              bool quiet = false);

  engine::RunState& State() { return state_; }
  // The view's status line; null when standard error is no terminal, the
  // run lists or is quiet.
  StatusLine* Status() { return status_ ? &*status_ : nullptr; }

  // Runs run, then takes the status line off the screen and flushes
  // standard output. A PlatformError from run is told on standard error
  // after the report lines so far; then false.
  bool Run(const std::function<void()>& run);

 private:
  engine::RunState state_;
  std::optional<StatusLine> status_;
};

}  // namespace cli
