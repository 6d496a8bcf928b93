// The last line of a backup's summary says what is true of the medium.
#include "cli/run_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli {
namespace {

using engine::RunOutcome;

// Expects the text to end in a newline, drops it and returns what follows the last newline left.
// With none left, rfind gives npos, npos + 1 wraps to 0 and the whole text comes back. For
// "a\nb\n", the trimmed "a\nb" has its last newline at 1, so "b" is returned.
std::string LastLine(const std::string& text) {
  EXPECT_TRUE(text.ends_with("\n")) << text;
  const std::string lines = text.substr(0, text.size() - 1);
  return lines.substr(lines.rfind('\n') + 1);
}

// The table pins the wording. A count of 1 reads "1 entry ... its", and more read in the plural.
// crossLinesOnStderr switches "on standard output" to "listed above". A failed write ends in
// kStopped whatever the count. Only a flush that went through adds kRemovable; otherwise
// kNotFlushed follows.
TEST(RunSummary, TheLastLineSaysWhatIsOnTheMediumAndWhetherItMayBeRemoved) {
  const std::string kRemovable = " It may be removed once it is ejected.";
  const std::string kNotFlushed =
      " Its last writes may not be on it: do not remove it before 'muravelt-cli eject' says "
      "it can be removed.";
  const std::string kStopped =
      "The medium did not take every write (see above): not everything listed is on it; the "
      "copies made before stay on it, check it before you count on this backup.";
  const struct {
    const char* what;
    RunOutcome outcome;
    std::uint64_t notBackedUp;
    bool flushed;
    bool crossLinesOnStderr;
    std::string last;
  } cases[] = {
      {"complete", RunOutcome::Complete, 0, true, false,
       "Everything listed is on the medium." + kRemovable},
      {"one ×", RunOutcome::Complete, 1, true, false,
       "1 entry is not on the medium, everything else listed is: its report line has ×, on "
       "standard output and in /p/Muravelt.log." + kRemovable},
      {"some ×", RunOutcome::Complete, 3, true, true,
       "3 entries are not on the medium, everything else listed is: their report lines have ×, "
       "listed above and in /p/Muravelt.log." + kRemovable},
      {"aborted", RunOutcome::Aborted, 0, true, false,
       "Aborted: not everything listed is on the medium, only the copies made so far." +
           kRemovable},
      {"aborted with ×", RunOutcome::Aborted, 2, true, true,
       "Aborted: not everything listed is on the medium, only the copies made so far; 2 "
       "entries were not backed up: their report lines have ×, listed above and in "
       "/p/Muravelt.log." + kRemovable},
      // Its flush went through: what it took is on it.
      {"full medium", RunOutcome::WriteFailed, 1, true, false, kStopped + kRemovable},
      {"flush failed", RunOutcome::WriteFailed, 1, false, false, kStopped + kNotFlushed},
      {"medium gone", RunOutcome::WriteFailed, 4, false, true, kStopped + kNotFlushed},
  };
  // Every case copies one file of zero bytes, so the first line's counts differ only in the
  // not-backed-up figure. That line is checked only up to "in ", leaving what follows it
  // unchecked.
  for (const auto& c : cases) {
    SummaryFacts facts;
    facts.tally.filesCopied = 1;
    facts.tally.notBackedUp = c.notBackedUp;
    facts.outcome = c.outcome;
    facts.flushed = c.flushed;
    facts.crossLinesOnStderr = c.crossLinesOnStderr;
    facts.logUtf8 = "/p/Muravelt.log";
    const std::string text = RunSummaryText(facts);
    EXPECT_EQ(LastLine(text), c.last) << c.what;
    EXPECT_TRUE(text.starts_with("Copied 1 file (0 bytes), 0 unchanged, " +
                                 std::to_string(c.notBackedUp) + " not backed up (×), in "))
        << c.what << ": " << text;
  }
}

}  // namespace
}  // namespace cli
