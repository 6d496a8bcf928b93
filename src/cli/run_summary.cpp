#include "cli/run_summary.h"

#include <cstdio>
#include <string>

#include "cli/byte_text.h"
#include "cli/terminal_output.h"
#include "cli/terminal_text.h"
#include "FileSub/FileSub.h"
#include "platform/drive_path.h"

namespace cli {

namespace {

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

std::string Files(std::uint64_t count) {
  return GroupedNumber(count) + (count == 1 ? " file" : " files");
}

}  // namespace

void PrintRunSummary(const SummaryFacts& facts) {
  const RunTally& tally = facts.tally;
  std::string text = "Copied " + Files(tally.filesCopied) + " (" +
                     ByteCountText(tally.bytesCopied) + "), " +
                     GroupedNumber(tally.filesUnchanged) + " unchanged, " +
                     GroupedNumber(tally.notBackedUp) + " not backed up (×), in " +
                     DurationText(facts.took) + ".\n";
  if (tally.notBackedUp > 0) {
    const std::string log = platform::drive_path::Join(filesub::ExeFolder(), "Muravelt.log");
    text += "The entries not backed up are the report's lines with ×, " +
            std::string(facts.crossLinesOnStderr ? "listed above" : "on standard output") +
            " and in " + ToTerminal(log) + ".\n";
  }
  switch (facts.outcome) {
    case engine::RunOutcome::WriteFailed:
      text += "The medium did not take every write (see above): the copies made "
              "before stay on it; check it before you count on this backup.\n";
      break;
    case engine::RunOutcome::Aborted:
      text += "Aborted: the copies made so far are on the medium. It may be removed "
              "once it is ejected.\n";
      break;
    default:
      text += "Everything is on the medium. It may be removed once it is ejected.\n";
      break;
  }
  std::fflush(stdout);
  WriteText(stderr, text);
  std::fflush(stderr);
}

}  // namespace cli
