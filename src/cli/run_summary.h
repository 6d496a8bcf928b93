// The closing lines of a backup on standard error, never in the report or
// the log: what it did, how long it took and whether the medium may be
// removed.
#pragma once

#include <chrono>

#include "cli/run_tally.h"
#include "engine/backup_run.h"

namespace cli {

struct SummaryFacts {
  RunTally tally;
  std::chrono::steady_clock::duration took{};
  engine::RunOutcome outcome = engine::RunOutcome::Complete;
  // The lines with a cross mark went to standard error as well.
  bool crossLinesOnStderr = false;
};

void PrintRunSummary(const SummaryFacts& facts);

}  // namespace cli
