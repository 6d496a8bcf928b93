#include "cli/report_line_kind.h"

#include <string>

#include "platform/cp932.h"

namespace cli {

namespace {

// A copied file's line ends with its marker and "yyyy-mm-dd hh:mm:ss".
constexpr std::size_t kDateTimeLength = 19;

}  // namespace

ReportLineKind KindOfReportLine(std::string_view line) {
  static const std::string copied = platform::cp932::FromUtf8Lossy(" ★");
  static const std::string notCopied = platform::cp932::FromUtf8Lossy(" ×");
  static const std::string note = platform::cp932::FromUtf8Lossy(" ※");
  static const std::string folder = " << Dir >>";
  if (line.size() >= copied.size() + kDateTimeLength &&
      line.substr(line.size() - kDateTimeLength - copied.size(), copied.size()) == copied)
    return ReportLineKind::Copied;
  // A name may hold the marker too: a folder's line ends with its own.
  if (line.ends_with(folder)) return ReportLineKind::Other;
  // " " is never the second byte of a double-byte character, so what
  // follows it is a whole character.
  if (line.find(notCopied) != std::string_view::npos) return ReportLineKind::NotBackedUp;
  return line.find(note) != std::string_view::npos ? ReportLineKind::Note : ReportLineKind::Other;
}

}  // namespace cli
