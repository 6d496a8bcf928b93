/*
 * Builds the tray notice texts. Fixed CP932 texts go through a lossy UTF-8 conversion, while a
 * run's end is summed up by desktop::NoticeOfRun from figures counted out of its report.
 */
#include "ui/common/run_notice_text.h"

#include "desktop/run_notice.h"
#include "platform/cp932.h"
#include "ui/common/auto_texts.h"
#include "ui/common/form_texts.h"

namespace ui::flows {

namespace {

NoticeText Utf8(const std::string& titleCp932, const std::string& bodyCp932) {
  return {platform::cp932::ToUtf8Lossy(titleCp932), platform::cp932::ToUtf8Lossy(bodyCp932)};
}

std::string MediumOf(const std::string& drive) {
  // An empty drive passes a space as the letter, so an empty string is never indexed.
  return texts::kNoticeMedium + desktop::MediumName("", drive.empty() ? ' ' : drive[0]);
}

}  // namespace

NoticeText RunEndNotice(const std::string& drive, const std::string& comment,
                        engine::RunOutcome outcome, const platform::StringList& report) {
  // A busy medium takes a short text that skips both the report count and the desktop notice
  // builder.
  if (outcome == engine::RunOutcome::MediumBusy)
    return Utf8(texts::kApplicationTitle, MediumOf(drive) + '\n' + texts::kNoticeBusy);
  desktop::RunFigures figures;
  figures.medium = desktop::MediumName(comment, drive.empty() ? ' ' : drive[0]);
  desktop::CountReport(report, &figures);
  // With MediumBusy already returned above, any outcome other than Complete or Aborted is shown as
  // Stopped.
  figures.ending = outcome == engine::RunOutcome::Complete  ? desktop::RunEnding::Complete
                   : outcome == engine::RunOutcome::Aborted ? desktop::RunEnding::Aborted
                                                            : desktop::RunEnding::Stopped;
  // The run puts what it wrote on the medium at its end, unless the
  // medium failed it.
  figures.removable = outcome != engine::RunOutcome::WriteFailed;
  const desktop::RunNotice notice = desktop::NoticeOfRun(figures);
  return {notice.titleUtf8, notice.bodyUtf8};
}

NoticeText UntrustedNotice(const std::string& drive) {
  return Utf8(texts::kNoticeUntrustedTitle, MediumOf(drive) + texts::kNoticeUntrusted);
}

NoticeText EjectNotice(const std::string& drive, bool ok, const std::string& reasonCp932) {
  // The reason is a sentence of its own that names the drive.
  return Utf8(texts::kNoticeRemovedTitle, ok ? MediumOf(drive) + texts::kNoticeRemoved
                                             : texts::kNoticeMedium + reasonCp932 + "。");
}

}  // namespace ui::flows
