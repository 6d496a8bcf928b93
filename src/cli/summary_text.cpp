// RunSummaryText (run_summary.h): apart from the printing, so that it
// needs nothing but the facts.
#include <cstdio>
#include <string>

#include "cli/byte_text.h"
#include "cli/run_summary.h"

namespace cli {

namespace {

// Under a minute it shows tenths, so 12.34 s gives "12.3 s". From a minute on it uses whole
// seconds split into minutes and two-digit seconds, so 125.9 s gives "2 min 05 s".
std::string DurationText(std::chrono::steady_clock::duration took) {
  const double seconds = std::chrono::duration<double>(took).count();
  char text[32];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%.1f s", seconds);
  } else {
    const auto whole = static_cast<long long>(seconds);
    std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
  }
  return text;
}

// Where the entries not backed up are listed.
std::string WhereListed(const SummaryFacts& facts) {
  // Exactly one entry takes the singular wording. Where the lines are said to be depends on
  // whether the view also copied them to standard error.
  const bool one = facts.tally.notBackedUp == 1;
  return std::string(one ? "its report line has" : "their report lines have") + " ×, " +
         (facts.crossLinesOnStderr ? "listed above" : "on standard output") + " and in " +
         facts.logUtf8;
}

// What is on the medium, as one sentence or two.
std::string WhatIsOnTheMedium(const SummaryFacts& facts) {
  const std::uint64_t missing = facts.tally.notBackedUp;
  const std::string entries = Counted(missing, "entry", "entries");
  // WriteFailed gives its sentence whatever the missing count. Aborted adds the missing entries
  // only when there are any. Complete and MediumBusy fall through to the plain count below.
  switch (facts.outcome) {
    case engine::RunOutcome::WriteFailed:
      return "The medium did not take every write (see above): not everything listed is on it; "
             "the copies made before stay on it, check it before you count on this backup.";
    case engine::RunOutcome::Aborted:
      if (missing == 0)
        return "Aborted: not everything listed is on the medium, only the copies made so far.";
      return "Aborted: not everything listed is on the medium, only the copies made so far; " +
             entries + (missing == 1 ? " was" : " were") + " not backed up: " +
             WhereListed(facts) + ".";
    case engine::RunOutcome::Complete:
    case engine::RunOutcome::MediumBusy: break;
  }
  if (missing == 0) return "Everything listed is on the medium.";
  return entries + (missing == 1 ? " is" : " are") +
         " not on the medium, everything else listed is: " + WhereListed(facts) + ".";
}

}  // namespace

std::string RunSummaryText(const SummaryFacts& facts) {
  const RunTally& tally = facts.tally;
  // The first line carries the tally figures and the duration. The second line starts with the
  // sentence about the medium.
  std::string text = "Copied " + Counted(tally.filesCopied, "file", "files") + " (" +
                     ByteCountText(tally.bytesCopied) + "), " +
                     GroupedNumber(tally.filesUnchanged) + " unchanged, " +
                     GroupedNumber(tally.notBackedUp) + " not backed up (×), in " +
                     DurationText(facts.took) + ".\n";
  text += WhatIsOnTheMedium(facts);
  // Whether the medium may be removed now depends only on whether its writes were flushed.
  text += facts.flushed
              ? " It may be removed once it is ejected.\n"
              : " Its last writes may not be on it: do not remove it before 'muravelt-cli "
                "eject' says it can be removed.\n";
  return text;
}

}  // namespace cli
