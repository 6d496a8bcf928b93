// The closing lines of a backup on standard error, never in the report or
// the log: what it did and how long it took, then a last line that says
// what is true of the medium: whether everything listed is on it or how
// many entries are not (and where they are listed), and whether it may be
// removed, which only a run whose writes were flushed onto it says.
#pragma once

#include <chrono>
#include <string>

#include "cli/run_tally.h"
#include "engine/backup_run.h"

namespace cli {

struct SummaryFacts {
  RunTally tally;
  std::chrono::steady_clock::duration took{};
  engine::RunOutcome outcome = engine::RunOutcome::Complete;
  // The run's end put its writes on the medium (engine::RunStatus::Flushed).
  bool flushed = false;
  // The lines with a cross mark went to standard error as well.
  bool crossLinesOnStderr = false;
  std::string logUtf8;  // the log's path, as the terminal shows it
};

// The lines, each ending with "\n".
std::string RunSummaryText(const SummaryFacts& facts);
// RunSummaryText on standard error, after what standard output holds.
void PrintRunSummary(const SummaryFacts& facts);

}  // namespace cli
