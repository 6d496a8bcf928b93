// The notice at the end of a run that started on its own (a medium was
// inserted): what the user would otherwise have had to look up in the log.
// The figures come from the run's report; the texts are built in CP932 and
// given out in UTF-8, as the desktop's notification service takes them.
#pragma once

#include <string>
#include <vector>

#include "platform/string_list.h"

namespace desktop {

enum class RunEnding {
  Complete,
  Aborted,
  // The medium did not take the run's writes (full, gone, its flush failed).
  Stopped,
};

struct RunFigures {
  std::string medium;                 // CP932: the medium's comment, else its drive ("E:")
  int filesCopied = 0;
  std::vector<std::string> problems;  // CP932: the report's lines of entries not backed up
  RunEnding ending = RunEnding::Complete;
  // Whether what the run wrote is on the medium, so that it may be pulled
  // out now.
  bool removable = false;
};

// The copied files and the problems of a run's report (CP932 lines):
// the " ★" lines, and the lines with a " ×" (or starting with "×").
void CountReport(const platform::StringList& report, RunFigures* figures);

// What a medium is called in a notice: its comment, else its drive in
// upper case ("E:").
std::string MediumName(const std::string& comment, char letter);

struct RunNotice {
  std::string titleUtf8;
  std::string bodyUtf8;
};

// The title names the medium and how the run ended; the body gives the
// files copied, the problems (the first few lines of them) and whether the
// medium can be removed now.
RunNotice NoticeOfRun(const RunFigures& figures);

}  // namespace desktop
