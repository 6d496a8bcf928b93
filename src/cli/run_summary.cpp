/*
 * Flushes standard output first, so the summary on standard error follows it.
 */
#include "cli/run_summary.h"

#include <cstdio>

#include "cli/terminal_output.h"

namespace cli {

void PrintRunSummary(const SummaryFacts& facts) {
  const std::string text = RunSummaryText(facts);
  std::fflush(stdout);
  WriteText(stderr, text);
  std::fflush(stderr);
}

}  // namespace cli
