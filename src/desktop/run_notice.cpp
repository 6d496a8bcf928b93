/*
 * Reads a run's report lines into RunFigures and turns those figures into a notice's title and
 * body. CountReport fills filesCopied and problems, MediumName supplies the medium, and
 * NoticeOfRun builds both texts in CP932 and converts them to UTF-8 only at the end.
 */
#include "desktop/run_notice.h"

#include <string_view>

#include "platform/cp932.h"

namespace desktop {

namespace {

// The markers of report_writer.h; a blank never ends a double-byte
// character, so a match after it is a whole character.
constexpr std::string_view kCopiedMarker = " ★";
// A " ×" anywhere in a line marks an entry that was not backed up.
constexpr std::string_view kNotCopiedMarker = " ×";
// A line that starts with the marker has no blank before it, so it is checked for at the start.
constexpr std::string_view kNotCopiedStart = "×";

// A notice is read at a glance: the rest is in the log.
constexpr std::size_t kProblemsShown = 3;

bool IsProblem(const std::string& line) {
  return line.find(kNotCopiedMarker) != std::string::npos ||
         line.compare(0, kNotCopiedStart.size(), kNotCopiedStart) == 0;
}

std::string TrimmedLeft(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  // A line of blanks, or an empty one, gives an empty string rather than a substring.
  return start == std::string::npos ? std::string() : line.substr(start);
}

std::string TitleOf(const RunFigures& figures) {
  switch (figures.ending) {
    case RunEnding::Complete:
      return figures.medium + " のバックアップが終わりました";
    case RunEnding::Aborted:
      return figures.medium + " のバックアップを中断しました";
    case RunEnding::Stopped:
      return figures.medium + " のバックアップが途中で止まりました";
  }
  // Reached only when ending holds a value outside the enum; the title is then just the medium.
  return figures.medium;
}

}  // namespace

void CountReport(const platform::StringList& report, RunFigures* figures) {
  for (int i = 0, count = report.Count(); i < count; ++i) {
    const std::string& line = report.Get(i);
    // The problem test comes first, so a line with both markers counts as a problem and not as a
    // copied file.
    if (IsProblem(line))
      figures->problems.push_back(TrimmedLeft(line));
    else if (line.find(kCopiedMarker) != std::string::npos)
      ++figures->filesCopied;
  }
}

std::string MediumName(const std::string& comment, char letter) {
  if (!comment.empty()) return comment;
  return std::string(1, platform::cp932::AsciiUpper(letter)) + ":";
}

RunNotice NoticeOfRun(const RunFigures& figures) {
  std::string body = "コピーしたファイル: " + std::to_string(figures.filesCopied) + "\n";
  body += "問題: " + std::to_string(figures.problems.size()) + "\n";
  // With 5 problems, the first 3 are listed and the next line reads "ほか 2 件".
  for (std::size_t i = 0; i < figures.problems.size() && i < kProblemsShown; ++i)
    body += "  " + figures.problems[i] + "\n";
  if (figures.problems.size() > kProblemsShown)
    body += "  ほか " + std::to_string(figures.problems.size() - kProblemsShown) +
            " 件 (Muravelt.log を見てください)\n";
  body += figures.removable ? "メディアを取り外せます。" : "まだ取り外さないでください。";
  // The body is joined in CP932 before conversion, so only one lossy conversion is made per text.
  return {platform::cp932::ToUtf8Lossy(TitleOf(figures)),
          platform::cp932::ToUtf8Lossy(body)};
}

}  // namespace desktop
