#include "ui/common/run_notice_text.h"

#include <cctype>

#include "ui/common/auto_texts.h"
#include "ui/common/form_texts.h"

namespace ui::flows {

namespace {

std::string Upper(const std::string& drive) {
  std::string text = drive;
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

RunFigures CountFigures(const platform::StringList& report) {
  RunFigures figures;
  for (const std::string& line : report.Lines()) {
    // A copied file's line ends in its date-time, so its "★" is the marker.
    if (line.find(" ★") != std::string::npos)
      ++figures.copied;
    else if (line.find("×") != std::string::npos)
      ++figures.problems;
  }
  return figures;
}

NoticeText RunEndNotice(const std::string& drive, const std::string& comment,
                        engine::RunOutcome outcome, const RunFigures& figures, bool ejecting) {
  std::string medium = texts::kNoticeMedium + Upper(drive);
  if (!comment.empty()) medium += "（" + comment + "）";
  if (outcome == engine::RunOutcome::MediumBusy)
    return {texts::kApplicationTitle, medium + '\n' + texts::kNoticeBusy};
  return {texts::kNoticeRunTitle,
          medium + '\n' + texts::kNoticeCopied + std::to_string(figures.copied) + '\n' +
              texts::kNoticeProblems + std::to_string(figures.problems) + '\n' +
              (ejecting ? texts::kNoticeEjecting : texts::kNoticeRemovable)};
}

NoticeText UntrustedNotice(const std::string& drive) {
  return {texts::kNoticeUntrustedTitle, texts::kNoticeMedium + Upper(drive) + texts::kNoticeUntrusted};
}

NoticeText EjectNotice(const std::string& drive, bool ok, const std::string& reason) {
  const std::string medium = texts::kNoticeMedium + Upper(drive);
  return {texts::kNoticeRemovedTitle,
          ok ? medium + texts::kNoticeRemoved : medium + texts::kNoticeNotRemoved + reason};
}

}  // namespace ui::flows
